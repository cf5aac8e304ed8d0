#pragma once

#include "slot/models/booking.h"
#include "slot/widgets/overlay_dialog.h"

namespace pelorin::slot {

class ButtonSave;
class ListItem;

/// "Booking View": the given bookings as cards, in list order, and a "Close" button.
class BookingView : public OverlayDialog
{
    Q_OBJECT

public:
    BookingView(QWidget *origin, QList<Booking> bookings);

    ListItem *bookingList() const { return m_list; }
    ButtonSave *closeButton() const { return m_close; }

private:
    ListItem *m_list = nullptr;
    ButtonSave *m_close = nullptr;
};

} // namespace pelorin::slot
