#include "shell_gate.h"

#include "core/screens/create_workspace_screen.h"
#include "core/services/corvale_service.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/focus_landing.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"
#include "shell/sign_out.h"
#include "side_navigation.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

Q_LOGGING_CATEGORY(lcGate, "pelorin.shell")

QWidget *centredPage(QWidget *content, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(content, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

} // namespace

ShellGate::ShellGate(platform::ProviderContainer &container, QWidget *navigator, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("shellGate"));
    setAccessibleName(QStringLiteral("Workspace"));
    // The module pages wait, hidden, until the frame takes them.
    navigator->setParent(this);
    navigator->hide();
    // The keyboard lands in the page shown, not on the rails round it.
    global::FocusLanding::markStart(navigator);

    m_stack = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    auto *progress = new QProgressBar(this);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(220);
    progress->setAccessibleName(QStringLiteral("Loading"));
    m_loading = centredPage(progress, m_stack);
    m_stack->addWidget(m_loading);

    m_errorLabel = makeLabel(QString(), this, true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    // A failed load is no dead end: the user can ask again or leave the account.
    m_retryButton = new QPushButton(QStringLiteral("Retry"), this);
    m_retryButton->setObjectName(QStringLiteral("retryButton"));
    m_retryButton->setAccessibleName(QStringLiteral("Retry"));
    Theme::setButtonVariant(m_retryButton, Theme::ButtonVariant::Filled);
    m_signOutButton = new QPushButton(QStringLiteral("Sign out"), this);
    m_signOutButton->setObjectName(QStringLiteral("signOutButton"));
    m_signOutButton->setAccessibleName(QStringLiteral("Sign out"));
    Theme::setButtonVariant(m_signOutButton, Theme::ButtonVariant::Text);
    connect(m_retryButton, &QPushButton::clicked, this, &ShellGate::retry);
    connect(m_signOutButton, &QPushButton::clicked, this, [this] { signOut(); });
    auto *failure = new QWidget(this);
    auto *failureLayout = new QVBoxLayout(failure);
    failureLayout->setSpacing(16);
    failureLayout->addWidget(m_errorLabel, 0, Qt::AlignCenter);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_signOutButton);
    buttons->addWidget(m_retryButton);
    failureLayout->addLayout(buttons);
    failureLayout->setAlignment(buttons, Qt::AlignCenter);
    m_failed = centredPage(failure, m_stack);
    m_stack->addWidget(m_failed);

    // While start-up holds the window's first frame, the Corvale list on its way holds it on:
    // the window first shows the workspace rather than a loading bar for a moment.
    if (AppFrame *frame = AppFrame::of(this); frame && frame->isHoldingFirstFrame())
        frame->holdFirstFrame(this, AppFrame::firstFrameLimit);

    m_container.watch(
        core::userCorvalesProvider, this, [this](const platform::AsyncValue<QJsonArray> &value) {
            // A reload keeps the previous result on screen until the new one.
            if (value.isLoading())
                m_listLoadedHere = true;
            if (value.isLoading() && !value.isReloading()) {
                m_phase = Phase::Loading;
                m_stack->setCurrentWidget(m_loading);
            } else if (value.hasError() && !value.isLoading()) {
                m_phase = Phase::Failed;
                releaseFirstFrame();
                m_errorLabel->setText(QStringLiteral("Error: ")
                                      + shownFailureText(value.errorMessage()));
                m_stack->setCurrentWidget(m_failed);
            } else if (value.hasValue() && !value.isLoading()) {
                showItems(value.value());
            }
        });
    m_container.watch(core::currentWorkspaceProvider, this, [this](const QString &) {
        const platform::AsyncValue<QJsonArray> value = m_container.read(core::userCorvalesProvider);
        if (m_phase == Phase::Frame && value.hasValue())
            selectFirstIfUnknown(value.value());
    });
}

QString ShellGate::errorText() const
{
    return m_errorLabel->text();
}

void ShellGate::retry()
{
    m_phase = Phase::Loading;
    m_stack->setCurrentWidget(m_loading);
    m_container.invalidate(core::userCorvalesProvider);
}

QCoro::Task<> ShellGate::signOut()
{
    QPointer<ShellGate> self(this);
    m_signOutButton->setEnabled(false);
    co_await signOutShowingFailure(this, &m_container);
    if (self)
        self->m_signOutButton->setEnabled(true);
}

void ShellGate::releaseFirstFrame()
{
    if (AppFrame *frame = AppFrame::of(this))
        frame->releaseFirstFrame(this);
}

void ShellGate::showItems(const QJsonArray &items)
{
    releaseFirstFrame();
    if (items.isEmpty()) {
        // Built only now: it loads the user's invitations, which a user with Corvales never needs.
        if (!m_noCorvale) {
            m_noCorvale = new core::CreateWorkspaceScreen(m_container, m_stack);
            m_noCorvale->setObjectName(QStringLiteral("firstCorvalePage"));
            m_stack->addWidget(m_noCorvale);
        }
        m_phase = Phase::NoCorvale;
        m_stack->setCurrentWidget(m_noCorvale);
        return;
    }
    if (!m_frame && m_navigator) {
        m_navigator->show();
        m_frame = new SideNavigation(m_container, m_navigator, m_stack);
        m_stack->addWidget(m_frame);
        // A list kept from before this gate is asked for again; the frame shows it meanwhile.
        // One loaded for this gate is fresh already.
        if (!m_listLoadedHere) {
            QCoro::Task<QJsonArray> corvales = m_container.refresh(core::userCorvalesProvider);
            Q_UNUSED(corvales);
        }
    }
    const bool firstFrame = m_phase != Phase::Frame;
    m_phase = Phase::Frame;
    if (m_frame)
        m_stack->setCurrentWidget(m_frame);
    // The gate took the focus from the sign-in page it replaced: the page shown in the frame
    // has it instead, and its first control once it has one.
    auto *pages = qobject_cast<QStackedWidget *>(m_navigator);
    if (m_frame && pages && pages->currentWidget() && window()->focusWidget() == this)
        pages->currentWidget()->setFocus(Qt::OtherFocusReason);
    selectFirstIfUnknown(items);
    // The frame shows at once rather than after the pages behind it have handled the replies
    // already in (a paint waits for every pending event).
    if (firstFrame && m_frame && isVisible())
        repaint();
}

void ShellGate::selectFirstIfUnknown(const QJsonArray &items)
{
    const QString current = m_container.read(core::currentWorkspaceProvider);
    QStringList ids;
    for (const QJsonValue &item : items) {
        ids.append(platform::textOfValue(item.toObject()
                                             .value(QStringLiteral("corvale"))
                                             .toObject()
                                             .value(QStringLiteral("id"))));
    }
    if (ids.contains(current) || m_selectScheduled)
        return;
    m_selectScheduled = true;
    const QString first = ids.first();
    QPointer<ShellGate> self(this);
    // After the frame that showed the mismatch.
    QTimer::singleShot(0, this, [self, first] {
        if (!self)
            return;
        self->m_selectScheduled = false;
        try {
            core::makeCorvaleCurrent(self->m_container, first);
        } catch (...) {
            qCWarning(lcGate) << "First Corvale not stored:" << currentExceptionText();
        }
    });
}

} // namespace pelorin::shell
