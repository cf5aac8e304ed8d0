/*
 * Adapts the colour entry form to labels by overriding its two request steps, send and sendDelete.
 */
#pragma once

#include "board/screens/color_entry_form.h"

#include <optional>

namespace pelorin::board {

/// Creates, renames, recolours or deletes one label of the selected board.
class LabelForm : public ColorEntryForm
{
    Q_OBJECT

public:
    // Each argument after container may be left out; labelId alone decides between creating and
    // editing, even when a name or colour is given.
    LabelForm(QWidget *origin,
              platform::ProviderContainer &container,
              std::optional<QString> name = std::nullopt,
              std::optional<QColor> color = std::nullopt,
              std::optional<QString> labelId = std::nullopt);

protected:
    QCoro::Task<> send(std::shared_ptr<BoardService> service,
                       QString boardId,
                       QString colorText,
                       QString name) override;
    QCoro::Task<> sendDelete(std::shared_ptr<BoardService> service) override;
};

} // namespace pelorin::board
