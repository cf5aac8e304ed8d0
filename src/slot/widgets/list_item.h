#pragma once

#include "slot/models/booking.h"

#include <QListView>

namespace pelorin::slot {

class BookingListModel;

/// A scrolling list of booking cards, one per booking in list order.
class ListItem : public QListView
{
    Q_OBJECT

public:
    /// gap: room between two cards; sideMargin: room left and right of the cards.
    ListItem(QList<Booking> bookings, int gap, int sideMargin, QWidget *parent = nullptr);

    BookingListModel *bookingModel() const { return m_model; }

private:
    BookingListModel *m_model = nullptr;
};

} // namespace pelorin::slot
