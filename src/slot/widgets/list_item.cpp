/*
 * QListView takes ownership of neither its model nor its delegate, so both are handed the view
 * itself when the constructor creates and installs them.
 */
#include "list_item.h"

#include "booking_card.h"
#include "booking_list_model.h"
#include "card_list_view.h"

namespace pelorin::slot {

ListItem::ListItem(QList<Booking> bookings, int gap, int sideMargin, QWidget *parent)
    : QListView(parent)
    , m_model(new BookingListModel(std::move(bookings), this))
{
    setAccessibleName(QStringLiteral("Bookings"));
    setModel(m_model);
    setItemDelegate(new BookingCard(gap, sideMargin, this));
    CardListView::configure(this);
}

} // namespace pelorin::slot
