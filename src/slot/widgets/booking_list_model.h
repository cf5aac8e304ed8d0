#pragma once

#include "slot/models/booking.h"

#include <QAbstractListModel>

namespace pelorin::slot {

/// The bookings of a list of booking cards, one row each, in the given order.
class BookingListModel : public QAbstractListModel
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

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Booking> m_bookings;
};

} // namespace pelorin::slot
