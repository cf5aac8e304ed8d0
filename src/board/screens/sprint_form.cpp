#include "sprint_form.h"

#include "board/services/board_providers.h"
#include "board/widgets/date_range_fields.h"
#include "board/widgets/form_field.h"
#include "board/widgets/status_chip_selector.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <tuple>

namespace pelorin::board {

SprintForm::SprintForm(QWidget *origin,
                       platform::ProviderContainer &container,
                       std::optional<Sprint> sprint)
    : BoardDialog(origin,
                  sprint ? QStringLiteral("Edit Sprint") : QStringLiteral("Create New Sprint"),
                  Sizing{600, 0.9})
    , m_container(container)
    , m_sprint(std::move(sprint))
{
    setObjectName(QStringLiteral("SprintForm"));
    if (m_sprint) {
        if (!m_sprint->status().isEmpty())
            m_statusId = m_sprint->status();
    }
    QVBoxLayout *body = bodyLayout();
    std::tie(m_name, m_nameField) = addNameField(QStringLiteral("run"),
                                                 QStringLiteral("Sprint Name"),
                                                 m_sprint ? m_sprint->name() : QString());

    std::optional<QDate> start;
    std::optional<QDate> end;
    if (m_sprint && m_sprint->startDate().isValid())
        start = m_sprint->startDate().date();
    if (m_sprint && m_sprint->endDate().isValid())
        end = m_sprint->endDate().date();
    m_dates = new DateRangeFields(start, end, this);
    body->addWidget(m_dates);

    m_goal = new QPlainTextEdit(m_sprint ? m_sprint->goal() : QString(), this);
    m_goal->setTabChangesFocus(true);
    m_goal->setFixedHeight(m_goal->fontMetrics().lineSpacing() * 3 + 24);
    body->addWidget(new FormField(QStringLiteral("Sprint Goal"), m_goal, this));

    m_status = new StatusChipSelector(
        container,
        QStringLiteral("sprint"),
        {QStringLiteral("Sprint Status"), QString(), QStringLiteral("Error loading statuses: ")},
        m_statusId,
        this);
    connect(m_status, &StatusChipSelector::statusChosen, this, [this](const QString &id) {
        m_statusId = id;
        m_status->setHint(QString());
    });
    body->addWidget(m_status);

    m_submit = addSubmitButtons(m_sprint ? QStringLiteral("Update Sprint")
                                         : QStringLiteral("Create Sprint"),
                                [this] { submitForm(); });
}

SprintForm *SprintForm::openOver(QWidget *origin,
                                 platform::ProviderContainer &container,
                                 std::optional<Sprint> sprint)
{
    return opened(new SprintForm(origin, container, std::move(sprint)));
}

bool SprintForm::updates() const
{
    return m_sprint && m_sprint->id() != QLatin1String("nosprint");
}

QCoro::Task<> SprintForm::submitForm()
{
    if (!m_nameField->checkFilled())
        co_return;
    if (!m_statusId) {
        m_status->setHint(QStringLiteral("Please select a status"));
        showMessage(QStringLiteral("Please select a status"));
        co_return;
    }
    if (const QString problem = m_dates->check(); !problem.isEmpty()) {
        showMessage(problem);
        co_return;
    }
    const QDate startDay = *m_dates->start();
    const QDate endDay = *m_dates->end();
    platform::ProviderContainer *scope = &m_container;
    const std::optional<QString> boardId =
        selectedBoard(scope, QStringLiteral("Please select a board"));
    if (!boardId)
        co_return;
    const bool updating = updates();
    auto write = [this, scope, startDay, endDay, boardId = *boardId, updating] {
        const auto service = scope->read(boardServiceProvider);
        const QString name = m_name->text().trimmed();
        const QString goal = m_goal->toPlainText().trimmed();
        const QDateTime start(startDay, QTime(0, 0));
        const QDateTime end(endDay, QTime(0, 0));
        return updating ? service->updateSprint(m_sprint->id(), end, goal, name, start, *m_statusId)
                        : service->createSprint(name, boardId, start, end, goal, *m_statusId);
    };
    co_await save(
        scope,
        std::move(write),
        [scope] { scope->invalidate(getAllSprintsProvider); },
        updating ? QStringLiteral("Sprint updated successfully")
                 : QStringLiteral("Sprint created successfully"));
}

} // namespace pelorin::board
