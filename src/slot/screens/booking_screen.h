#pragma once

#include <QWidget>

class QPushButton;

namespace pelorin::global {
class BottomSheet;
}

namespace pelorin::slot {

class ListItem;

/// The booking history tab: "Booking History", the "Filter" button and one card per
/// demonstration booking, seeded from the clock when the tab is built.
class BookingScreen : public QWidget
{
    Q_OBJECT

public:
    explicit BookingScreen(QWidget *parent = nullptr);

    ListItem *bookingList() const { return m_list; }
    QPushButton *filterButton() const { return m_filter; }

    /// Opens the filter sheet in the nearest application frame; returns it, or null without a
    /// frame. The sheet changes nothing in the list.
    global::BottomSheet *showFilterModal();

private:
    ListItem *m_list = nullptr;
    QPushButton *m_filter = nullptr;
};

} // namespace pelorin::slot
