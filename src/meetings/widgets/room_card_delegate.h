#pragma once

#include "global/widgets/painted_row_delegate.h"
#include "meetings/models/meeting_room.h"

#include <optional>

namespace pelorin::meetings {

/// Paints one room of the rooms list as a raised card: the name (two lines at most) and the
/// identifier line, and the actions "Meet", copy link, "Access" (not on the personal room),
/// "Schedule" and "Settings". Below a card width of 600 it takes its narrow form: "Meet", copy
/// and a menu button in the actions row.
class RoomCardDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    static constexpr int wideFrom = 600;
    static constexpr int smallBelow = 360;
    static constexpr int gap = 10;

    enum class Action { Meet, Copy, Access, Schedule, Settings, Menu };

    using PaintedRowDelegate::PaintedRowDelegate;

    /// "ID: " follows it: the identifier grouped in fours and trimmed; none gives the empty text.
    static QString spacedId(const std::optional<QString> &identifier);
    static bool isNarrowAt(int width) { return width < wideFrom; }
    static int namePixelsAt(int width) { return width < smallBelow ? 15 : 17; }
    static int idPixelsAt(int width) { return width < smallBelow ? 12 : 14; }
    /// The text cut to at most two lines of width, the last ending in an ellipsis when cut.
    static QString twoLines(const QString &text, const QFont &font, int width);

    /// The name as drawn on a card of that width.
    static QString shownName(const MeetingRoom &room, int width);
    /// Where an action's button is drawn on the card in rect (the row); empty when the card
    /// has none in its form.
    static QRect actionRect(const QRect &rect, const MeetingRoom &room, Action action);
    /// The action whose button lies under point, if any.
    static std::optional<Action> actionAt(const QRect &rect, const MeetingRoom &room, QPoint point);
    /// The row's height for a card of that width.
    static int heightFor(const MeetingRoom &room, int width);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace pelorin::meetings
