#pragma once

#include "board/models/sprint.h"
#include "board/widgets/dated_item_form.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class QPlainTextEdit;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

/// The dialog that creates a sprint on the selected board or edits a given one: name, start and
/// end dates, goal (the sprint's description) and a sprint status.
class SprintForm : public DatedItemForm
{
    Q_OBJECT

public:
    SprintForm(QWidget *origin,
               platform::ProviderContainer &container,
               std::optional<Sprint> sprint = std::nullopt);

    /// Validates and checks, then creates or updates the sprint; closes only on success.
    QCoro::Task<> submitForm();

    /// Whether a sprint is updated: one was given and it is not the "No Sprint" group.
    bool updates() const;
    QPlainTextEdit *goalField() const { return m_goal; }

private:
    std::optional<Sprint> m_sprint;
    QPlainTextEdit *m_goal = nullptr;
};

} // namespace pelorin::board
