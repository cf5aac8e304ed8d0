/*
 * Serves booking records to views by role, on top of a record list that is given a key function
 * and an equality test. BookingCard reads the custom roles to paint, while the accessible text is
 * put together here with BookingCard's date format.
 */
#include "booking_list_model.h"

#include "booking_card.h"

namespace pelorin::slot {

BookingListModel::BookingListModel(QList<Booking> bookings, QObject *parent)
    : RecordListModel(
        [](const Booking &booking) {
            // The key joins title and date to the millisecond, such as "Demo", a line break and
            // "2024-05-01T09:00:00.000", so bookings with one title at different times stay
            // distinct.
            return booking.title + QLatin1Char('\n') + booking.date.toString(Qt::ISODateWithMs);
        },
        parent)
{
    setSame([](const Booking &a, const Booking &b) { return a == b; });
    setRecords(std::move(bookings));
}

QVariant BookingListModel::recordData(const Booking &booking, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return booking.title;
    case DateRole:
        return booking.date;
    case DurationRole:
        return booking.duration;
    case ParticipantsRole:
        return booking.participants;
    case StatusRole:
        return booking.status;
    case Qt::AccessibleTextRole:
        // Painted text is not readable by assistive tools, so the card's contents are repeated
        // here, with the participants uncut.
        return QStringList{booking.status,
                           booking.title,
                           BookingCard::dateText(booking.date),
                           booking.duration,
                           booking.participants.join(QStringLiteral(", "))}
            .join(QStringLiteral(", "));
    default:
        return {};
    }
}

QHash<int, QByteArray> BookingListModel::roleNames() const
{
    return {{TitleRole, "title"},
            {DateRole, "date"},
            {DurationRole, "duration"},
            {ParticipantsRole, "participants"},
            {StatusRole, "status"}};
}

} // namespace pelorin::slot
