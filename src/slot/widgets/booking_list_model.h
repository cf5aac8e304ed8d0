#pragma once

#include "global/models/record_list_model.h"
#include "slot/models/booking.h"

namespace pelorin::slot {

/// The bookings of a list of booking cards, one row each, in the given order; a booking is
/// known by its title and date.
class BookingListModel : public global::RecordListModel<Booking>
{
    Q_OBJECT

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        DateRole,
        DurationRole,
        ParticipantsRole,
        StatusRole,
    };

    explicit BookingListModel(QList<Booking> bookings, QObject *parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant recordData(const Booking &booking, int role) const override;
};

} // namespace pelorin::slot
