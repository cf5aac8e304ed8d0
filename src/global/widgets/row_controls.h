#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QKeyEvent;

namespace pelorin::global {

/// One control a painted row draws (a role picker, a remove cross): its name for a screen
/// reader, where the row draws it (viewport coordinates), what pressing it does.
struct RowControl
{
    QString name;
    QRect rect;
    std::function<void()> press;
};

/// The controls of row, drawn in rowRect, in Tab order.
using RowControlsOf =
    std::function<QList<RowControl>(const QModelIndex &row, const QRect &rowRect)>;

/// The input of a painted list whose rows draw controls of their own (a menu button, a remove
/// cross, a picture): a left click and a key pressed on the current row go to the owner's
/// handlers with the row and its rectangle in the viewport, and what a handler takes goes no
/// further. A click counts only when pressed and let go on one control of one row (controlAt
/// tells the controls apart; without it a row is one control), as a push button's does; the row is
/// the record pressed, so a row moved or gone in between takes no click. A double click's second
/// press arms nothing, and a row removed while the button is down (the click's own removal among
/// them) leaves the release nothing to click: one double click on a remove cross removes one
/// record. The menu key and Shift+F10 are one key (isMenuKey).
class RowControls : public QObject
{
    Q_OBJECT

public:
    /// A click let go at `at` on row; true when taken.
    using ClickHandler = std::function<bool(int row, const QRect &rowRect, QPoint at)>;
    /// A key pressed while row is current; true when taken.
    using KeyHandler = std::function<bool(int row, const QRect &rowRect, const QKeyEvent &key)>;

    /// Which control of row is at `at`: a number of the owner's choosing, -1 where none is.
    using ControlAt = std::function<int(int row, const QRect &rowRect, QPoint at)>;

    /// Watches view's clicks and keys for as long as the view lives; a handler may be empty.
    RowControls(QAbstractItemView *view,
                ClickHandler click,
                KeyHandler key,
                ControlAt controlAt = {});

    /// The key that opens a row's menu: the menu key or Shift+F10.
    static bool isMenuKey(const QKeyEvent &key);

    /// Installs the mouse's and the keyboard's handling of the controls view's rows draw, from
    /// one description: a click pressed and let go on one control presses it, and Tab reaches
    /// each as a named stop (RowControlStops). For as long as view lives.
    static void attach(QAbstractItemView *view, RowControlsOf controls);

    /// A member row's controls: its role picker and its remove cross, each where the row draws
    /// one (an empty rect: none).
    static QList<RowControl> roleAndRemove(const QString &name,
                                           const QString &roleText,
                                           const QRect &picker,
                                           const QRect &cross,
                                           std::function<void()> pickRole,
                                           std::function<void()> remove);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int controlAt(int row, const QRect &rowRect, QPoint at) const;
    /// Forgets the press: its release clicks nothing.
    void disarm();
    /// Follows removals in the view's model as it is now.
    void watchRemovals();

    QAbstractItemView *m_view;
    // Kept apart: the filter still hears the viewport while the view is being destroyed, when
    // the view can no longer be asked for it.
    QWidget *m_viewport;
    ClickHandler m_click;
    KeyHandler m_key;
    ControlAt m_controlAt;
    // Where the left button went down: its row, followed as rows come and go above it, and its
    // control, or -1.
    QPersistentModelIndex m_pressedRow;
    int m_pressedControl = -1;
    QPointer<QAbstractItemModel> m_watchedModel;
};

} // namespace pelorin::global
