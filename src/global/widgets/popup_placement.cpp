/*
 * An event filter owned by the menu corrects the menu's position at each show, in screen
 * coordinates, against the window of its parent widget.
 */
#include "popup_placement.h"

#include <QEvent>
#include <QMenu>

#include <algorithm>

namespace pelorin::global {

namespace {

/// Moves its menu into the window when the menu is shown.
class MenuPlacer : public QObject
{
public:
    explicit MenuPlacer(QMenu *menu)
        : QObject(menu)
        , m_menu(menu)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_menu && event->type() == QEvent::Show)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QWidget *owner = m_menu->parentWidget();
        if (!owner)
            return;
        const QWidget *window = owner->window();
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        QRect menu = m_menu->geometry();
        if (menu.bottom() > area.bottom()) {
            // No room below: open above the widget the menu belongs to.
            const int above = owner->mapToGlobal(QPoint(0, 0)).y() - menu.height();
            // With the owner at y 700 and a menu 300 high the top becomes 400, but never above the
            // window's top.
            menu.moveTop(std::max(area.top(), above));
        }
        // An 800 wide window at 0 has right() 799, so a 200 wide menu starts at 600 at most. The
        // inner max keeps the bounds in order for a menu wider than the window.
        menu.moveLeft(std::clamp(
            menu.left(), area.left(), std::max(area.left(), area.right() - menu.width() + 1)));
        if (menu.topLeft() != m_menu->pos())
            m_menu->move(menu.topLeft());
    }

    QMenu *m_menu;
};

} // namespace

void keepMenuInsideWindow(QMenu *menu)
{
    if (menu)
        menu->installEventFilter(new MenuPlacer(menu));
}

} // namespace pelorin::global
