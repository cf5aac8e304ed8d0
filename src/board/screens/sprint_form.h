#pragma once

#include "board/models/sprint.h"
#include "board/widgets/board_dialog.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class DateRangeFields;
class FormField;
class StatusChipSelector;

/// The dialog that creates a sprint on the selected board or edits a given one: name, start and
/// end dates, goal (the sprint's description) and a sprint status.
class SprintForm : public BoardDialog
{
    Q_OBJECT

public:
    SprintForm(QWidget *origin,
               platform::ProviderContainer &container,
               std::optional<Sprint> sprint = std::nullopt);

    static SprintForm *openOver(QWidget *origin,
                                platform::ProviderContainer &container,
                                std::optional<Sprint> sprint = std::nullopt);

    /// Validates and checks, then creates or updates the sprint; closes only on success.
    QCoro::Task<> submitForm();

    /// Whether a sprint is updated: one was given and it is not the "No Sprint" group.
    bool updates() const;
    QLineEdit *nameField() const { return m_name; }
    FormField *nameFormField() const { return m_nameField; }
    QPlainTextEdit *goalField() const { return m_goal; }
    /// The start and end dates.
    DateRangeFields *dates() const { return m_dates; }
    StatusChipSelector *statusSelector() const { return m_status; }
    QPushButton *submitButton() const { return m_submit; }

private:
    platform::ProviderContainer &m_container;
    std::optional<Sprint> m_sprint;
    std::optional<QString> m_statusId;
    QLineEdit *m_name = nullptr;
    FormField *m_nameField = nullptr;
    QPlainTextEdit *m_goal = nullptr;
    DateRangeFields *m_dates = nullptr;
    StatusChipSelector *m_status = nullptr;
    QPushButton *m_submit = nullptr;
};

} // namespace pelorin::board
