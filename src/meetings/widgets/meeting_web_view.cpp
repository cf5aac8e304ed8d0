/*
 * Shows a meeting's web page under a bar with its title, "Minimise" and "Leave". A stack holds the
 * progress, the failure text and, once made, the page, and whichever is current is the view's
 * state. The first show schedules createPage, which gets the page from a plugin, wires its events
 * to the stack and calls loadAddress. setMeeting changes the title or address later, and the two
 * buttons act through the meeting notifier, not on the view itself.
 */
#include "meeting_web_view.h"

#include "global/widgets/busy_bar.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/services/meeting_notifier.h"
#include "meetings/widgets/load_state_parts.h"
#include "meetings/widgets/meeting_page_loader.h"
#include "meetings/widgets/meeting_page_plugin.h"
#include "meetings/widgets/meeting_page_rules.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

MeetingWebView::MeetingWebView(platform::ProviderContainer &container,
                               const QString &url,
                               const QString &title,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_url(QUrl(url))
{
    setObjectName(QStringLiteral("meetingWebView"));
    setAccessibleName(QStringLiteral("Meeting"));
    // Without this the palette's window colour would not be painted for a plain child widget.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x10, 0x15, 0x1f));
    setPalette(background);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("meetingTopBar"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, QColor(Theme::seedColor));
    barPalette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(barPalette);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(8);
    auto *icon = new QLabel(bar);
    icon->setPixmap(global::IconFont::pixmap(QStringLiteral("video"), Qt::white, 20));
    icon->setAccessibleName(QStringLiteral("Meeting"));
    row->addWidget(icon);
    m_title = global::makeLabel(title, bar);
    m_title->setObjectName(QStringLiteral("meetingTitle"));
    m_title->setFont(Theme::font(12, QFont::DemiBold));
    m_title->setPalette(barPalette);
    m_title->setMinimumWidth(40);
    // Ignoring the size hint lets a long title be cut off instead of pushing the buttons out or
    // widening the window; the minimum of 40 keeps a piece of it in view.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);

    m_minimize = new QPushButton(QStringLiteral("Minimise"), bar);
    m_minimize->setObjectName(QStringLiteral("minimiseMeetingButton"));
    m_minimize->setIcon(global::IconFont::icon(QStringLiteral("window-minimize"), Qt::white, 18));
    m_minimize->setAccessibleName(QStringLiteral("Minimise"));
    m_minimize->setToolTip(QStringLiteral("Hide the meeting; it keeps running"));
    m_minimize->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;background:transparent;border:1px solid rgba(255,255,255,0.6);"
        "border-radius:16px;padding:6px 14px;}"
        "QPushButton:hover,QPushButton:focus{background:rgba(255,255,255,0.15);}"));
    row->addWidget(m_minimize);

    m_leave = new QPushButton(QStringLiteral("Leave"), bar);
    m_leave->setObjectName(QStringLiteral("leaveMeetingButton"));
    m_leave->setIcon(global::IconFont::icon(QStringLiteral("phone-hangup"), Qt::white, 18));
    m_leave->setAccessibleName(QStringLiteral("Leave"));
    m_leave->setToolTip(QStringLiteral("Leave the meeting"));
    m_leave->setStyleSheet(
        QStringLiteral("QPushButton{color:white;background:#c62828;border:none;border-radius:16px;"
                       "padding:6px 16px;}"
                       "QPushButton:hover,QPushButton:focus{background:#e53935;}"));
    row->addWidget(m_leave);
    column->addWidget(bar);

    m_stack = new QStackedWidget(this);
    m_progressPage = new QWidget(m_stack);
    auto *progressColumn = new QVBoxLayout(m_progressPage);
    progressColumn->addStretch(1);
    auto *loadingText = global::makeLabel(QStringLiteral("Joining the meeting…"), m_progressPage);
    loadingText->setAlignment(Qt::AlignCenter);
    const QColor lightText(0xe8, 0xec, 0xf4);
    global::setTextColor(loadingText, lightText);
    progressColumn->addWidget(loadingText);
    m_progress = global::makeBusyBar(QStringLiteral("Meeting page loading"), m_progressPage);
    m_progress->setObjectName(QStringLiteral("meetingProgress"));
    m_progress->setFixedWidth(240);
    m_progress->setMaximumHeight(6);
    progressColumn->addWidget(m_progress, 0, Qt::AlignHCenter);
    progressColumn->addStretch(1);
    // The first page added to a stack becomes current, so the view counts as loading before any
    // page exists.
    m_stack->addWidget(m_progressPage);

    m_failure = makeStateMessage(QStringLiteral("meetingFailure"), m_stack);
    global::setTextColor(m_failure, lightText);
    m_failure->setMargin(24);
    m_stack->addWidget(m_failure);
    column->addWidget(m_stack, 1);

    // Only the notifier is told; hiding or removing this view is left to whoever follows the
    // meeting's state.
    connect(m_minimize, &QPushButton::clicked, this, [this] {
        m_container.notifier(meetingProvider).minimize();
    });
    connect(m_leave, &QPushButton::clicked, this, [this] {
        m_container.notifier(meetingProvider).end();
    });
}

MeetingWebView::~MeetingWebView() = default;

QString MeetingWebView::title() const
{
    return m_title->text();
}

QString MeetingWebView::failureText() const
{
    // Asks the stack, not the label, because the label keeps its last text after a new load has
    // replaced the failure.
    return m_stack->currentWidget() == m_failure ? m_failure->text() : QString();
}

bool MeetingWebView::isPageLoading() const
{
    return m_stack->currentWidget() == m_progressPage;
}

void MeetingWebView::setMeeting(const QString &url, const QString &title)
{
    m_title->setText(title);
    const QUrl next(url);
    // An unchanged address returns here with just the title updated, so a running meeting is not
    // reloaded.
    if (next == m_url)
        return;
    m_url = next;
    // Before the page exists the address is simply stored; createPage loads whatever m_url holds
    // by then.
    if (m_page)
        loadAddress();
}

void MeetingWebView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing the view again, as after a minimise, must not build a second page and lose the
    // running one.
    if (m_pageRequested)
        return;
    m_pageRequested = true;
    // After this frame, so the bar and the progress are on screen while the engine loads.
    QPointer<MeetingWebView> self(this);
    // A zero timer fires once control is back in the event loop, after this show has been handled.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->createPage();
    });
}

void MeetingWebView::createPage()
{
    QString error;
    MeetingPagePlugin *plugin = MeetingPageLoader::plugin(&error);
    if (!plugin) {
        showFailure(QStringLiteral("Could not open the meeting: ") + error);
        return;
    }
    // The page keeps these callbacks, so each one checks that the view still exists before it
    // touches a member.
    QPointer<MeetingWebView> self(this);
    MeetingPage::Events events;
    events.loadStarted = [self] {
        // A load that starts while a failure is shown does not hide it. loadAddress switches to
        // the progress page itself, so a load begun there is unaffected.
        if (self && self->m_stack->currentWidget() != self->m_failure) {
            self->m_progress->setRange(0, 0);
            self->m_stack->setCurrentWidget(self->m_progressPage);
        }
    };
    events.loadProgress = [self](int percent) {
        // At 0 the bar stays in its busy state, which the range 0 to 0 gives; from 1 on it shows
        // real progress.
        if (self && percent > 0) {
            self->m_progress->setRange(0, 100);
            self->m_progress->setValue(percent);
        }
    };
    events.loadFinished = [self](bool ok) {
        // createPage receives the callbacks before m_page is assigned, so an event during that
        // call would find no page to show.
        if (!self || !self->m_page)
            return;
        if (ok)
            self->m_stack->setCurrentWidget(self->m_page->widget());
        else
            self->showFailure(QStringLiteral("The meeting page could not be loaded."));
        emit self->pageLoaded(ok);
    };
    events.crashed = [self](const QString &reason) {
        if (self)
            self->showFailure(reason);
    };
    // The order matters: m_page is set and its widget is in the stack before loading starts, since
    // loadFinished makes that widget current and a stack accepts only widgets it contains.
    m_page = plugin->createPage(m_stack, std::move(events));
    m_stack->addWidget(m_page->widget());
    loadAddress();
}

void MeetingWebView::loadAddress()
{
    // Needs m_page to be set. A rejected address ends in the failure text without reaching the
    // page.
    if (!MeetingPageRules::isMeetingAddress(m_url)) {
        showFailure(QStringLiteral("Invalid meeting address"));
        return;
    }
    // Back to the busy state, so the percentage of an earlier load does not show at the start of
    // this one.
    m_progress->setRange(0, 0);
    m_stack->setCurrentWidget(m_progressPage);
    m_page->load(m_url);
}

void MeetingWebView::showFailure(const QString &text)
{
    // The text stays up until loadAddress starts another load or a load finishes successfully.
    m_failure->setText(text);
    m_stack->setCurrentWidget(m_failure);
}

} // namespace pelorin::meetings
