/*
 * Shows sample bookings under a title row and opens a filter form over them. The list is filled
 * once, in the constructor, from a single reading of the clock. The Filter button leads to
 * showFilterModal(), which asks the surrounding application frame to put up the sheet.
 */
#include "booking_screen.h"

#include "booking_filter_sheet.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "slot/widgets/list_item.h"
#include "slot/widgets/slot_look.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::slot {

BookingScreen::BookingScreen(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Booking History"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 0, 20, 0);
    auto *title = global::makeLabel(QStringLiteral("Booking History"), this);
    title->setFont(SlotLook::font(24));
    header->addWidget(title, 1);
    m_filter = new QPushButton(QStringLiteral("Filter"), this);
    m_filter->setAccessibleName(QStringLiteral("Filter"));
    global::Theme::setButtonVariant(m_filter, global::Theme::ButtonVariant::Outlined);
    header->addWidget(m_filter);
    layout->addLayout(header);

    m_list = new ListItem(Booking::demoBookings(platform::Clock::current().now()), 12, 16, this);
    layout->addWidget(m_list, 1);

    connect(m_filter, &QPushButton::clicked, this, [this] { showFilterModal(); });
}

global::BottomSheet *BookingScreen::showFilterModal()
{
    // Looked up on each call rather than in the constructor, when the screen may not be in its
    // frame yet.
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame)
        return nullptr;
    // The form is created only after the check above, so none is left without an owner when there
    // is no frame.
    return frame->showBottomSheet(new BookingFilterSheet, this);
}

} // namespace pelorin::slot
