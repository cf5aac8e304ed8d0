#pragma once

#include <QRect>

class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace pelorin::global {

/// Brings what the keyboard moves to wholly into view: the control Tab or a shortcut focuses, a
/// list's current item moved to by a key. Each scroll area holding it scrolls, the innermost
/// first, so a list inside a page that scrolls shows its item too, and it comes out from under
/// the room a list keeps for a floating button (BottomRoom). The mouse moves nothing: a change
/// a press makes, or any change while a button is down, stays where the pointer put it, so the
/// release lands on what was pressed.
class KeyboardReveal
{
public:
    /// Starts following the keyboard for the whole application; later calls do nothing.
    static void install();

    /// Scrolls each scroll area holding widget until rect (in widget's coordinates) shows whole
    /// and clear of the area's bottom room; what is taller or wider than the room there keeps
    /// its top and left edge in view.
    static void reveal(QWidget *widget, const QRect &rect);
    /// The same for an item of view, which the view scrolls to first.
    static void reveal(QAbstractItemView *view, const QModelIndex &index);
    /// What the focus stands on in widget: a focused view's current item, else the whole widget.
    static void revealFocusOf(QWidget *widget);

    /// True while the keyboard moves the focus: a key came since the event loop last turned, and
    /// no mouse button is down.
    static bool keyboardMoving();
};

} // namespace pelorin::global
