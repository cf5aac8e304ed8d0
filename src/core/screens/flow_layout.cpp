/*
 * Fills each line with items until the next one would not fit, then starts another line below.
 * arrange() does this both for measuring and for placing: heightForWidth() calls it with apply
 * false, setGeometry() with true, so the promised height matches the final layout.
 */
#include "flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace pelorin::core {

FlowLayout::FlowLayout(QWidget *parent, int spacing, bool centred)
    : QLayout(parent)
    , m_gap(spacing)
    , m_centred(centred)
{}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // Items can wrap down to one per line, so the widest and the tallest item set the minimum.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Placed
    {
        QLayoutItem *item;
        QSize size;
    };
    QList<Placed> line;
    int lineWidth = 0;
    int lineHeight = 0;
    int y = area.y();

    const auto flush = [&] {
        if (line.isEmpty())
            return;
        if (apply) {
            int x = area.x();
            if (m_centred)
                x += std::max(0, (area.width() - lineWidth) / 2);
            for (const Placed &placed : std::as_const(line)) {
                placed.item->setGeometry(QRect(QPoint(x, y), placed.size));
                x += placed.size.width() + m_gap;
            }
        }
        y += lineHeight + m_gap;
        line.clear();
        lineWidth = 0;
        lineHeight = 0;
    };

    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the area is cut to its width, and never below 1 px.
        const int width = std::min(item->sizeHint().width(), std::max(1, area.width()));
        const int height =
            item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        // With an area of 100, a gap of 16 and three items 40 wide, the second needs 96 and fits;
        // the third needs 152 and starts a new line.
        const int needed = line.isEmpty() ? width : lineWidth + m_gap + width;
        if (!line.isEmpty() && needed > area.width())
            flush();
        // Worked out again because flush() may just have emptied the line.
        lineWidth = line.isEmpty() ? width : lineWidth + m_gap + width;
        lineHeight = std::max(lineHeight, height);
        line.append({item, QSize(width, height)});
    }
    flush();
    // flush() adds a gap after the last line too, which is taken off here: lines of 20 and 30 with
    // a gap of 16 move y by 82, and 66 is used.
    const int used = y - area.y() - (y > area.y() ? m_gap : 0);
    const QMargins margins = contentsMargins();
    return used + margins.top() + margins.bottom();
}

} // namespace pelorin::core
