/*
 * Keeps a column width as a qreal and turns it into a fixed widget width while the sidebar is
 * wide. Drags and setWide() change m_width or m_wide and then call applyWidth(), the one place
 * that touches the widget's size limits.
 */
#include "resizable_sidebar.h"

#include "convo/widgets/chat_list_categories.h"
#include "global/widgets/pane_resize_handle.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pelorin::convo {

ResizableSidebar::ResizableSidebar(ChatListCategories *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("chatSidebar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    list->setParent(this);
    layout->addWidget(list, 1);
    m_handle = new global::PaneResizeHandle(handleWidth, 10, this);
    m_handle->setObjectName(QStringLiteral("chatSidebarHandle"));
    m_handle->setAccessibleName(QStringLiteral("Resize chat list"));
    m_handle->setAccessibleDescription(
        QStringLiteral("Drag, or press Left or Right, to resize the list"));
    layout->addWidget(m_handle);
    connect(m_handle, &global::PaneResizeHandle::dragged, this, &ResizableSidebar::dragBy);
    applyWidth();
}

qreal ResizableSidebar::clampWidth(qreal width)
{
    return std::clamp(width, minWidth, maxWidth);
}

void ResizableSidebar::dragBy(qreal delta)
{
    // The clamped value is stored, so movement past a limit is not remembered: 490 plus 30 gives
    // 500, and a following -30 gives 470.
    m_width = clampWidth(m_width + delta);
    applyWidth();
}

void ResizableSidebar::setWide(bool wide)
{
    // Only the step from narrow to wide resets the width to 300; a repeated setWide(true) keeps
    // the dragged width.
    if (wide && !m_wide)
        m_width = startWidth;
    m_wide = wide;
    m_handle->setVisible(wide);
    applyWidth();
}

void ResizableSidebar::applyWidth()
{
    if (m_wide) {
        // The handle is added on top of the column's width: 300 gives a widget of 305 pixels.
        setFixedWidth(int(std::lround(m_width)) + handleWidth);
    } else {
        // setFixedWidth() set both limits, so both must be lifted before the parent's layout can
        // stretch the sidebar again.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void ResizableSidebar::paintEvent(QPaintEvent *)
{
    if (!m_wide)
        return;
    QPainter painter(this);
    painter.setPen(global::Theme::colors().outlineVariant);
    // Follows the handle's laid-out place: a handle 5 pixels wide at x 300 puts the line at 302.
    const int x = m_handle->geometry().center().x();
    painter.drawLine(x, 0, x, height());
}

} // namespace pelorin::convo
