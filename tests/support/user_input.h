#pragma once

// Input as a user gives it: each key goes to the widget that has the focus at that moment,
// modifiers are pressed on their own before the key they change, a click lands on whatever is
// under the pointer and the wheel turns over it. A focus that moves while the user types thus
// takes the rest of the typing, as it would on screen.

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <initializer_list>

namespace pelorin::testing {

/// Sends one key event to the focused widget (else the active window), through the shortcut
/// override first, as the window system's keys arrive.
inline void sendKey(QEvent::Type type,
                    int key,
                    Qt::KeyboardModifiers modifiers,
                    const QString &text = QString())
{
    QWidget *to = QApplication::focusWidget();
    if (!to)
        to = QApplication::activeWindow();
    if (!to)
        return;
    QKeyEvent event(type, key, modifiers, text);
    QSpontaneKeyEvent::setSpontaneous(&event);
    if (type == QEvent::KeyPress
        && qt_sendShortcutOverrideEvent(to, event.timestamp(), key, modifiers, text, false, 1))
        return;
    qApp->notify(to, &event);
}

/// Presses and releases key.
inline void tapKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendKey(QEvent::KeyPress, key, modifiers);
    sendKey(QEvent::KeyRelease, key, modifiers);
}

/// Holds the modifiers down one by one, taps key, lets them go in turn (Ctrl+A, Shift+Tab).
inline void pressChord(std::initializer_list<Qt::Key> modifierKeys, int key)
{
    Qt::KeyboardModifiers held;
    const auto modifierOf = [](Qt::Key modifierKey) {
        switch (modifierKey) {
        case Qt::Key_Shift:
            return Qt::ShiftModifier;
        case Qt::Key_Control:
            return Qt::ControlModifier;
        case Qt::Key_Alt:
            return Qt::AltModifier;
        default:
            return Qt::MetaModifier;
        }
    };
    for (Qt::Key modifierKey : modifierKeys) {
        sendKey(QEvent::KeyPress, modifierKey, held);
        held |= modifierOf(modifierKey);
    }
    if (key != 0)
        tapKey(key, held);
    for (auto it = std::rbegin(modifierKeys); it != std::rend(modifierKeys); ++it) {
        sendKey(QEvent::KeyRelease, *it, held);
        held &= ~modifierOf(*it);
    }
}

/// Types text key by key: a capital or a shifted sign has Shift pressed on its own first.
inline void typeText(const QString &text)
{
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    for (const QChar c : text) {
        const bool shift = c.isUpper() || shifted.contains(c);
        const int key = c.toUpper().unicode();
        if (shift)
            sendKey(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        sendKey(QEvent::KeyPress, key, modifiers, QString(c));
        sendKey(QEvent::KeyRelease, key, modifiers, QString(c));
        if (shift)
            sendKey(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    }
}

/// The widget a pointer at point (in window's coordinates) is over, as the window system finds
/// it: the topmost child there that takes the mouse, else the window.
inline QWidget *widgetAt(QWidget *window, const QPoint &point)
{
    QWidget *under = window->childAt(point);
    return under ? under : window;
}

/// Clicks at point of window on whatever is drawn on top there.
inline void clickAt(QWidget *window, const QPoint &point, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *under = widgetAt(window, point);
    QTest::mouseClick(under, button, {}, under->mapFrom(window, point));
}

/// Clicks on widget's centre (or on at, in its coordinates), on whatever is drawn on top there.
inline void clickOn(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    clickAt(widget->window(), widget->mapTo(widget->window(), at));
}

/// How long a hand holds a mouse button down in a click.
constexpr int clickHoldMs = 100;

/// Sends a button event of a held click to widget at the global point, as the window system
/// delivers it.
inline void sendHeldClickEvent(QWidget *widget,
                               QEvent::Type type,
                               const QPoint &global,
                               Qt::MouseButton button,
                               Qt::MouseButtons held)
{
    const QPointF local = widget->mapFromGlobal(global);
    QMouseEvent event(type, local, QPointF(global), button, held, Qt::NoModifier);
    QTest::lastMouseTimestamp += type == QEvent::MouseButtonDblClick ? 0 : 1;
    event.setTimestamp(ulong(QTest::lastMouseTimestamp));
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

/// Presses at point of window, on whatever is drawn on top there, and holds the button for
/// holdMs with the event loop running, as a hand does; then lets go where the pointer still is.
/// The release goes to the widget that took the press, as the window system's grab sends it,
/// so whatever moved under the pointer meanwhile is what the release meets. A double click
/// presses a second time at once, the second press followed by its double-click event.
inline void holdClickAt(QWidget *window,
                        const QPoint &point,
                        bool twice = false,
                        Qt::MouseButton button = Qt::LeftButton,
                        int holdMs = clickHoldMs)
{
    const QPoint global = window->mapToGlobal(point);
    for (int press = 0; press < (twice ? 2 : 1); ++press) {
        QPointer<QWidget> under = widgetAt(window, window->mapFromGlobal(global));
        sendHeldClickEvent(under, QEvent::MouseButtonPress, global, button, button);
        if (press == 1 && under)
            sendHeldClickEvent(under, QEvent::MouseButtonDblClick, global, button, button);
        QTest::qWait(holdMs);
        if (under)
            sendHeldClickEvent(under, QEvent::MouseButtonRelease, global, button, Qt::NoButton);
        QTest::lastMouseTimestamp += holdMs;
    }
}

/// A held click (holdClickAt) on widget's centre, or on at in its coordinates.
inline void holdClickOn(QWidget *widget, QPoint at = QPoint(-1, -1), bool twice = false)
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    holdClickAt(widget->window(), widget->mapTo(widget->window(), at), twice);
}

/// A double click of held presses (holdClickAt) on widget at `at`, in its coordinates.
inline void holdDoubleClickOn(QWidget *widget, QPoint at)
{
    holdClickOn(widget, at, true);
}

/// A secondary click on widget at point (in its coordinates), on whatever is drawn on top there,
/// then the context menu request the window system sends with it.
inline void secondaryClickOn(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at);
    QWidget *under = widgetAt(window, inWindow);
    const QPoint local = under->mapFrom(window, inWindow);
    QTest::mouseClick(under, Qt::RightButton, {}, local);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, under->mapToGlobal(local));
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(under, &event);
}

/// Clicks the row of a list view where it shows on screen.
inline void clickRow(QAbstractItemView *view, int row)
{
    const QRect place = view->visualRect(view->model()->index(row, 0));
    clickOn(view->viewport(), place.center());
}

/// The suggestion list of a type-ahead field that shows in window, or null.
inline QAbstractItemView *shownSuggestions(QWidget *window)
{
    const QList<QAbstractItemView *> lists =
        window->findChildren<QAbstractItemView *>(QStringLiteral("typeAheadSuggestions"));
    for (QAbstractItemView *list : lists) {
        if (list->isVisible())
            return list;
    }
    return nullptr;
}

/// Turns the wheel notches steps (positive: away from the user) with the pointer at point of
/// window, over whatever is drawn on top there; Qt hands an unused turn on to the parents.
inline void turnWheel(QWidget *window, const QPoint &point, int notches)
{
    QWidget *under = widgetAt(window, point);
    const QPointF local = under->mapFrom(window, point);
    QWheelEvent event(local,
                      under->mapToGlobal(local),
                      QPoint(),
                      QPoint(0, 120 * notches),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(under, &event);
}

/// Turns the wheel over widget's centre.
inline void turnWheelOver(QWidget *widget, int notches)
{
    turnWheel(widget->window(), widget->mapTo(widget->window(), widget->rect().center()), notches);
}

/// Turns the wheel over the scroll area holding widget until widget's centre shows, as a user
/// scrolls a long form to reach a field; false if it never comes into view.
inline bool scrollIntoView(QWidget *widget)
{
    QAbstractScrollArea *area = nullptr;
    for (QWidget *up = widget->parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(up);
    for (int turn = 0; turn < 100; ++turn) {
        if (widget->visibleRegion().contains(widget->rect().center()))
            return true;
        if (!area)
            return false;
        QWidget *viewport = area->viewport();
        const int below =
            widget->mapTo(viewport, widget->rect().center()).y() - viewport->height() / 2;
        turnWheelOver(viewport, below > 0 ? -1 : 1);
    }
    return false;
}

} // namespace pelorin::testing
