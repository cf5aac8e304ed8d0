#pragma once

#include "global/widgets/painted_row_delegate.h"
#include "meetings/models/meeting_history_model.h"

#include <optional>

namespace pelorin::meetings {

/// Paints one past meeting as a card with rounded corners: a round video icon, the title (two
/// lines at most), the room, start and participants (one line, or three in a narrow window),
/// a green "Recording" line when the meeting was recorded, and at the right an "Insights"
/// button and the menu button.
class HistoryCardDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    static constexpr int gap = 10;

    enum class Action { Insights, Menu };

    using PaintedRowDelegate::PaintedRowDelegate;

    /// The form of the window: narrow below 600 pixels.
    void setNarrow(bool narrow) { m_narrow = narrow; }
    bool isNarrow() const { return m_narrow; }
    /// The width every card is given (the list's).
    void setCardWidth(int width) { m_width = width; }

    /// The title's pixel size: 16, or 14 in a narrow window.
    static int titlePixels(bool narrow) { return narrow ? 14 : 16; }
    /// Where an action's button stands on the card drawn in rect (the row).
    static QRect actionRect(const QRect &rect, Action action);
    static std::optional<Action> actionAt(const QRect &rect, QPoint point);
    /// The title as drawn on a card of that width.
    static QString shownTitle(const MeetingHistoryModel &entry, int width, bool narrow);
    /// The row's height for a card of that width.
    static int heightFor(const MeetingHistoryModel &entry, int width, bool narrow);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event,
                   QAbstractItemView *view,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    bool m_narrow = false;
    int m_width = 600;
};

} // namespace pelorin::meetings
