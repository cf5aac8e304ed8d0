/*
 * Builds the sprint dialog on the dated form base and sends its content as either a create or an
 * update. The constructor fills the fields from the given sprint, or leaves them blank. submitForm
 * then runs the base's input check, packs the service call into a closure and passes it to save
 * with the refresh and the success text. The choice made by updates() steers both the call and
 * that text.
 */
#include "sprint_form.h"

#include "board/services/board_providers.h"
#include "board/widgets/form_field.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <tuple>

namespace pelorin::board {

// The base is initialised before m_sprint, so its arguments can still read the parameter; the body
// must use m_sprint because the parameter has been moved from by then. An empty status text is
// passed on as no status.
SprintForm::SprintForm(QWidget *origin,
                       platform::ProviderContainer &container,
                       std::optional<Sprint> sprint)
    : DatedItemForm(origin,
                    container,
                    sprint ? QStringLiteral("Edit Sprint") : QStringLiteral("Create New Sprint"),
                    Sizing{600, 0.9},
                    sprint && !sprint->status().isEmpty() ? std::optional(sprint->status())
                                                          : std::nullopt)
    , m_sprint(std::move(sprint))
{
    setObjectName(QStringLiteral("SprintForm"));
    QVBoxLayout *body = bodyLayout();
    // Assigns both parts of the returned pair to existing members, which submitForm later reads
    // the name from.
    std::tie(m_name, m_nameField) = addNameField(QStringLiteral("run"),
                                                 QStringLiteral("Sprint Name"),
                                                 m_sprint ? m_sprint->name() : QString());

    // A missing or invalid date stays unset instead of reaching addDates as an invalid QDate. Only
    // the calendar day is kept; the time of day is dropped.
    std::optional<QDate> start;
    std::optional<QDate> end;
    if (m_sprint && m_sprint->startDate().isValid())
        start = m_sprint->startDate().date();
    if (m_sprint && m_sprint->endDate().isValid())
        end = m_sprint->endDate().date();
    addDates(start, end);

    m_goal = new QPlainTextEdit(m_sprint ? m_sprint->goal() : QString(), this);
    // Tab moves on to the next field rather than inserting a tab character into the goal.
    m_goal->setTabChangesFocus(true);
    // Room for three lines plus 24 pixels: a line spacing of 16 gives a height of 72.
    m_goal->setFixedHeight(m_goal->fontMetrics().lineSpacing() * 3 + 24);
    body->addWidget(new FormField(QStringLiteral("Sprint Goal"), m_goal, this));

    addStatusSelector(
        QStringLiteral("sprint"),
        {QStringLiteral("Sprint Status"), QString(), QStringLiteral("Error loading statuses: ")},
        true);

    m_submit = addSubmitButtons(m_sprint ? QStringLiteral("Update Sprint")
                                         : QStringLiteral("Create Sprint"),
                                [this] { submitForm(); });
}

bool SprintForm::updates() const
{
    return m_sprint && m_sprint->id() != QLatin1String("nosprint");
}

QCoro::Task<> SprintForm::submitForm()
{
    // Must come before the closure is built, since that dereferences the result. A failed check
    // ends the submission without a service call.
    const std::optional<CheckedInput> input = checkInput(QStringLiteral("Please select a status"),
                                                         QStringLiteral("Please select a board"));
    if (!input)
        co_return;
    // Lets the refresh closure below capture the container alone, so that it does not depend on
    // the form.
    platform::ProviderContainer *scope = &m_container;
    const bool updating = updates();
    // The checked dates and board are copied in, while name, goal and status are read from the
    // form when the closure runs.
    auto write = [this, scope, input = *input, updating] {
        const auto service = scope->read(boardServiceProvider);
        const QString name = m_name->text().trimmed();
        const QString goal = m_goal->toPlainText().trimmed();
        // Both dates become midnight in local time, so the end is the start of the last day, not
        // its close.
        const QDateTime start(input.start, QTime(0, 0));
        const QDateTime end(input.end, QTime(0, 0));
        // The two calls take their arguments in different orders: the update has end before start,
        // the create start before end. Both are QDateTime, so a swap would still compile. The
        // board id goes out only on creation.
        return updating ? service->updateSprint(m_sprint->id(), end, goal, name, start, *m_statusId)
                        : service->createSprint(name, input.boardId, start, end, goal, *m_statusId);
    };
    co_await save(
        scope,
        std::move(write),
        [scope] { scope->invalidate(getAllSprintsProvider); },
        updating ? QStringLiteral("Sprint updated successfully")
                 : QStringLiteral("Sprint created successfully"));
}

} // namespace pelorin::board
