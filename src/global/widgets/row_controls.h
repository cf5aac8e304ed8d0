#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class QAbstractItemView;
class QKeyEvent;

namespace pelorin::global {

/// The input of a painted list whose rows draw controls of their own (a menu button, a remove
/// cross, a picture): a left click let go on a row and a key pressed on the current row go to
/// the owner's handlers with the row and its rectangle in the viewport, and what a handler takes
/// goes no further. The menu key and Shift+F10 are one key (isMenuKey).
class RowControls : public QObject
{
    Q_OBJECT

public:
    /// A click let go at `at` on row; true when taken.
    using ClickHandler = std::function<bool(int row, const QRect &rowRect, QPoint at)>;
    /// A key pressed while row is current; true when taken.
    using KeyHandler = std::function<bool(int row, const QRect &rowRect, const QKeyEvent &key)>;

    /// Watches view's clicks and keys for as long as the view lives; a handler may be empty.
    RowControls(QAbstractItemView *view, ClickHandler click, KeyHandler key);

    /// The key that opens a row's menu: the menu key or Shift+F10.
    static bool isMenuKey(const QKeyEvent &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view;
    // Kept apart: the filter still hears the viewport while the view is being destroyed, when
    // the view can no longer be asked for it.
    QWidget *m_viewport;
    ClickHandler m_click;
    KeyHandler m_key;
};

} // namespace pelorin::global
