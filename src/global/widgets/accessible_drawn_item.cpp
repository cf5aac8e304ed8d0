/*
 * Answers where a drawn item belongs by asking its owner widget, which is held weakly, so window
 * and parent turn null once that widget is destroyed.
 */
#include "accessible_drawn_item.h"

#include <QWindow>

namespace pelorin::global {

AccessibleDrawnItem::AccessibleDrawnItem(QWidget *owner)
    : m_owner(owner)
{}

QWindow *AccessibleDrawnItem::window() const
{
    // Asks the top-level widget, since a child widget often has no native window of its own; the
    // handle is null until one is created.
    return m_owner ? m_owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface *AccessibleDrawnItem::parent() const
{
    return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
}

} // namespace pelorin::global
