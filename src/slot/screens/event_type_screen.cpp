/*
 * Lays out the events tab and connects its buttons to the dialogs they open. A fixed header stands
 * over a scroll area holding the cards, whose signals lead to the showModal functions or to
 * copyJoinLink(). Each of the functions that open a dialog makes a new one with the tab as its
 * origin, opens it and returns it; the tab keeps no pointer to it. The bookings are the one piece
 * of data the tab holds for a dialog.
 */
#include "event_type_screen.h"

#include "booking_view.h"
#include "dialog_schedule.h"
#include "dialog_set.h"
#include "event_type_card.h"
#include "general_set.h"
#include "global/services/api_config.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/page_scroll_area.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "slot/widgets/slot_look.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin::slot {

namespace {
constexpr int cardCount = 2;
} // namespace

// The demo bookings are made from the clock's time at construction. A booking view opened later is
// given this list, not one made for the moment it opens.
EventTypeScreen::EventTypeScreen(QWidget *parent)
    : QWidget(parent)
    , m_bookings(Booking::demoBookings(platform::Clock::current().now()))
{
    setAccessibleName(QStringLiteral("Events"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    auto *title = global::makeLabel(QStringLiteral("Events"), this);
    title->setFont(SlotLook::font(24, QFont::Bold));
    header->addWidget(title, 1);
    m_newEvent = new QPushButton(QStringLiteral("New Event"), this);
    m_newEvent->setAccessibleName(QStringLiteral("New Event"));
    global::Theme::setButtonVariant(m_newEvent, global::Theme::ButtonVariant::Text);
    m_newEvent->setIcon(
        global::IconFont::icon(QStringLiteral("plus"), global::Theme::colors().primary, 18));
    m_newEvent->setIconSize({18, 18});
    header->addWidget(m_newEvent);
    layout->addLayout(header);
    layout->addSpacing(14);

    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        QStringLiteral("background: %1;").arg(QColor::fromRgba(SlotLook::hairline).name()));
    layout->addWidget(divider);
    layout->addSpacing(16);

    auto *scroll = global::makePageScrollArea(this, global::PageGround::SeeThrough);
    // The list takes the focus to scroll from the keyboard; a screen reader names it.
    scroll->setFocusPolicy(Qt::StrongFocus);
    scroll->setAccessibleName(QStringLiteral("Event types"));
    // Has no parent until setWidget() below hands it to the scroll area. Its layout has to be in
    // place before that call for the scroll area to size it.
    auto *list = new QWidget;
    auto *cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(0);
    for (int i = 0; i < cardCount; ++i) {
        auto *card = new EventTypeCard(list);
        connect(card, &EventTypeCard::copyRequested, this, &EventTypeScreen::copyJoinLink);
        connect(card, &EventTypeCard::availabilityRequested, this, [this] { showModalAvail(); });
        connect(card, &EventTypeCard::scheduleRequested, this, [this] { showModalSchedule(); });
        connect(card, &EventTypeCard::settingsRequested, this, [this] { showModalSettings(); });
        cards->addWidget(card);
        m_cards << card;
    }
    // The cards have a fixed height, so the stretch takes the spare room and keeps them together
    // at the top.
    cards->addStretch(1);
    scroll->setWidget(list);
    // QScrollArea::setWidget() turns the automatic background on, so this has to come after it;
    // set earlier, it would be undone and the list would cover the see-through ground.
    list->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    connect(m_newEvent, &QPushButton::clicked, this, [this] { showNewEvent(); });
}

// The identifier is static, so both cards copy the same link and no card needs to be passed in.
QString EventTypeScreen::joinLink()
{
    return global::ApiConfig::webAppUrl() + QStringLiteral("/join/") + EventTypeCard::identifier;
}

DialogSchedule *EventTypeScreen::showModalAvail()
{
    auto *dialog = new DialogSchedule(this);
    dialog->open();
    return dialog;
}

BookingView *EventTypeScreen::showModalSchedule()
{
    auto *dialog = new BookingView(this, m_bookings);
    dialog->open();
    return dialog;
}

DialogSet *EventTypeScreen::showModalSettings()
{
    auto *dialog = new DialogSet(this);
    dialog->open();
    return dialog;
}

GeneralSet *EventTypeScreen::showNewEvent()
{
    auto *dialog = new GeneralSet(this);
    dialog->open();
    return dialog;
}

void EventTypeScreen::copyJoinLink()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(joinLink());
    global::AppFrame::showMessage(this, QStringLiteral("Instant meeting link copied"));
}

} // namespace pelorin::slot
