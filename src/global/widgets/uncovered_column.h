#pragma once

class QWidget;

namespace pelorin::global {

/// A page's leading column whose controls a panel laid over the page's trailing edge leaves
/// uncovered (a conversation list beside the conversation): the panel narrows to the room
/// beside the column, down to its own least width.
class UncoveredColumn
{
public:
    /// Marks column as one to leave uncovered while it shows, or takes the mark off (a column
    /// that has become the whole page).
    static void mark(QWidget *column, bool uncovered = true);
    /// The right edge, in within's coordinates, of the rightmost marked column showing inside
    /// within; -1 when none shows.
    static int rightEdge(const QWidget *within);
};

} // namespace pelorin::global
