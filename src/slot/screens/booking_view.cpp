/*
 * Fills an overlay dialog with a title, a list of the bookings it is given and a button that
 * dismisses it. The base class receives an empty widget, and the constructor then lays out the
 * content in body().
 */
#include "booking_view.h"

#include "global/widgets/plain_label.h"
#include "slot/widgets/button_save.h"
#include "slot/widgets/list_item.h"
#include "slot/widgets/slot_look.h"

#include <QVBoxLayout>

namespace pelorin::slot {

namespace {
// Sets the height share alone and leaves the other sizing fields at their defaults.
OverlayDialog::Sizing viewSizing()
{
    OverlayDialog::Sizing sizing;
    sizing.heightShare = 0.95;
    return sizing;
}
} // namespace

BookingView::BookingView(QWidget *origin, QList<Booking> bookings)
    : OverlayDialog(origin,
                    QStringLiteral("Booking View"),
                    viewSizing(),
                    new QWidget,
                    QMargins(30, 25, 30, 25),
                    false)
{
    setPanelLook(Qt::white, 16);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = global::makeLabel(QStringLiteral("Booking View"), body());
    title->setFont(SlotLook::font(24, QFont::Bold));
    layout->addWidget(title);
    layout->addSpacing(12);
    m_list = new ListItem(std::move(bookings), 0, 10, body());
    // The stretch gives the list the spare height, which keeps the button at the bottom.
    layout->addWidget(m_list, 1);
    layout->addSpacing(20);
    m_close = new ButtonSave(
        QStringLiteral("Close"), [this] { dismiss(); }, body());
    layout->addWidget(m_close);
}

} // namespace pelorin::slot
