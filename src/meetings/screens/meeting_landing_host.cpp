/*
 * Puts the join page into a dialog and leaves the route when that dialog closes. The constructor
 * creates the page hidden, the first show event moves it into the dialog, and the dialog's closed
 * signal queues the navigation away. Page and dialog are held by guarded pointers, which read as
 * null once their objects are destroyed.
 */
#include "meeting_landing_host.h"

#include "global/utils/route_paths.h"
#include "meetings/screens/meeting_landing_page.h"
#include "meetings/widgets/meeting_dialog.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"

#include <QShortcut>
#include <QTimer>

namespace pelorin::meetings {

MeetingLandingHost::MeetingLandingHost(platform::ProviderContainer &container,
                                       QString meetingId,
                                       std::optional<QString> password,
                                       QWidget *parent)
    : QWidget(parent)
    , m_page(new MeetingLandingPage(container, std::move(meetingId), std::move(password), this))
{
    // The dialog takes the page over once this host shows.
    m_page->hide();
    setObjectName(QStringLiteral("meetingLandingHost"));
    setAccessibleName(QStringLiteral("Join meeting"));
}

MeetingLandingPage *MeetingLandingHost::page() const
{
    return m_page;
}

MeetingDialog *MeetingLandingHost::dialog() const
{
    return m_dialog;
}

void MeetingLandingHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events can repeat, so a dialog that still exists is kept, and once the page is
    // destroyed no new one is opened.
    if (m_dialog || !m_page)
        return;
    m_page->show();
    m_dialog = MeetingDialog::open(
        this, QStringLiteral("Join Meeting"), m_page, 1.0, MeetingDialog::Height::Page);
    auto *back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), m_dialog);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, m_dialog, &MeetingDialog::dismiss);
    // Left after the dialog's own closing has run, as the router then drops this page.
    connect(m_dialog, &MeetingDialog::closed, this, [this] {
        // With this host as context, the queued call is dropped if the host is destroyed first.
        QTimer::singleShot(0, this, &MeetingLandingHost::leave);
    });
}

void MeetingLandingHost::leave()
{
    platform::Router *router = platform::RouterView::routerOf(this);
    if (!router)
        return;
    // With no earlier page to return to, the root route is the fallback.
    if (router->canPop())
        router->pop();
    else
        router->go(global::RoutePaths::root);
}

} // namespace pelorin::meetings
