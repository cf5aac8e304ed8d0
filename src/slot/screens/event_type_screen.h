#pragma once

#include "slot/models/booking.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace pelorin::slot {

class BookingView;
class DialogSchedule;
class DialogSet;
class EventTypeCard;
class GeneralSet;

/// The event types tab: "Events" with "New Event", and two event-type cards whose actions open
/// the availability, booking view and settings dialogs or copy the event type's join link.
class EventTypeScreen : public QWidget
{
    Q_OBJECT

public:
    explicit EventTypeScreen(QWidget *parent = nullptr);

    /// The link an event-type card copies: the web app's address, "/join/" and the card's
    /// identifier.
    static QString joinLink();

    QList<EventTypeCard *> cards() const { return m_cards; }
    QPushButton *newEventButton() const { return m_newEvent; }
    /// The bookings the booking view lists, seeded when the tab was built.
    const QList<Booking> &bookings() const { return m_bookings; }

    DialogSchedule *showModalAvail();
    BookingView *showModalSchedule();
    DialogSet *showModalSettings();
    GeneralSet *showNewEvent();
    /// Puts the join link on the clipboard and says so in the message bar.
    void copyJoinLink();

private:
    QList<Booking> m_bookings;
    QList<EventTypeCard *> m_cards;
    QPushButton *m_newEvent = nullptr;
};

} // namespace pelorin::slot
