#pragma once

#include "board/screens/color_entry_form.h"

#include <optional>

namespace pelorin::board {

/// Creates, renames, recolours or deletes one status of the selected board; its type is
/// "project", "sprint" or "task".
class StatusForm : public ColorEntryForm
{
    Q_OBJECT

public:
    StatusForm(QWidget *origin,
               platform::ProviderContainer &container,
               QString type,
               std::optional<QString> name = std::nullopt,
               std::optional<QColor> color = std::nullopt,
               std::optional<QString> statusId = std::nullopt);

    /// "Project", "Sprint" or "Task": the type with its first letter upper-cased.
    static QString typeLabel(const QString &type);

protected:
    QCoro::Task<> send(std::shared_ptr<BoardService> service,
                       QString boardId,
                       QString colorText,
                       QString name) override;
    QCoro::Task<> sendDelete(std::shared_ptr<BoardService> service) override;

private:
    QString m_type;
};

} // namespace pelorin::board
