/*
 * Shows a bar for a minimised meeting, from which the user can bring it back or end it. The card
 * keeps no meeting state of its own: the provider's state sets its text and visibility, and clicks
 * and keys only call the notifier. The card therefore disappears when the state changes, not when
 * it is pressed.
 */
#include "meeting_restore_card.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/services/meeting_notifier.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace pelorin::meetings {

using global::Theme;

MeetingRestoreCard::MeetingRestoreCard(platform::ProviderContainer &container, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("meetingRestoreCard"));
    // Lets the card be reached with Tab as well as by click, which keyPressEvent() depends on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // A child widget does not paint its palette's Window colour by itself; without this the seed
    // colour set below would not show.
    setAutoFillBackground(true);
    QPalette card = palette();
    card.setColor(QPalette::Window, QColor(Theme::seedColor));
    card.setColor(QPalette::WindowText, Qt::white);
    setPalette(card);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(global::IconFont::pixmap(QStringLiteral("video"), Qt::white, 20));
    row->addWidget(icon);
    m_text = global::makeLabel(QString(), this);
    m_text->setObjectName(QStringLiteral("restoreCardText"));
    m_text->setPalette(card);
    // Ignoring the label's wished width keeps a long title from widening the card; the stretch of
    // 1 gives the label the room left beside the icon and the button.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_text, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("endMeetingButton"));
    m_close->setIcon(global::IconFont::icon(QStringLiteral("close"), Qt::white, 18));
    m_close->setAccessibleName(QStringLiteral("End meeting"));
    m_close->setToolTip(QStringLiteral("End meeting"));
    m_close->setAutoRaise(true);
    row->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, [this] {
        m_container.notifier(meetingProvider).end();
    });
    hide();

    m_container.watch(meetingProvider, this, [this](const MeetingState &state) {
        // A meeting that is on screen, or none at all, keeps the card hidden. The text is set in
        // either case, with "Meeting" standing in for a missing title.
        const bool shown = state.url && state.minimized;
        const QString text = state.title.value_or(QStringLiteral("Meeting"))
                             + QStringLiteral(" in progress… tap to restore");
        m_text->setText(text);
        setAccessibleName(text);
        setVisible(shown);
    });
}

QString MeetingRestoreCard::text() const
{
    return m_text->text();
}

void MeetingRestoreCard::restore()
{
    m_container.notifier(meetingProvider).restore();
}

// Acts on release, and only inside the card, so a user who pressed by mistake can drag off it to
// cancel. The close button handles its own clicks, so ending a meeting does not also restore it.
void MeetingRestoreCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        restore();
    QFrame::mouseReleaseEvent(event);
}

void MeetingRestoreCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        restore();
        // Returning without the base class leaves the event accepted, so the key does not travel
        // on to the parent.
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace pelorin::meetings
