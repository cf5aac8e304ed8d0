#include "global/widgets/row_controls.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace pelorin::global {

RowControls::RowControls(QAbstractItemView *view, ClickHandler click, KeyHandler key)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_click(std::move(click))
    , m_key(std::move(key))
{
    m_viewport->installEventFilter(this);
    view->installEventFilter(this);
}

bool RowControls::isMenuKey(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Menu
           || (key.key() == Qt::Key_F10 && key.modifiers() & Qt::ShiftModifier);
}

bool RowControls::eventFilter(QObject *watched, QEvent *event)
{
    if (m_key && watched == m_view && event->type() == QEvent::KeyPress) {
        const QModelIndex current = m_view->currentIndex();
        return current.isValid()
               && m_key(
                   current.row(), m_view->visualRect(current), *static_cast<QKeyEvent *>(event));
    }
    if (m_click && watched == m_viewport && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_view->indexAt(at);
        return mouse->button() == Qt::LeftButton && index.isValid()
               && m_click(index.row(), m_view->visualRect(index), at);
    }
    return false;
}

} // namespace pelorin::global
