#include "chip_flow.h"

#include <QEvent>

#include <algorithm>

namespace pelorin::board {

ChipFlow::ChipFlow(int gap, QWidget *parent)
    : QWidget(parent)
    , m_gap(gap)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void ChipFlow::addChip(QWidget *chip)
{
    chip->setParent(this);
    m_chips.append(chip);
    chip->show();
    arrange(width(), true);
    updateGeometry();
}

void ChipFlow::clear()
{
    for (QWidget *chip : std::as_const(m_chips)) {
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    updateGeometry();
}

int ChipFlow::arrange(int width, bool move) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QWidget *chip : m_chips) {
        const QSize size = chip->sizeHint().boundedTo(QSize(std::max(width, 40), 1000));
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (move)
            chip->setGeometry(x, y, size.width(), size.height());
        x += size.width() + m_gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    return m_chips.isEmpty() ? 0 : y + lineHeight;
}

int ChipFlow::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize ChipFlow::sizeHint() const
{
    // All chips on one line; the height for a narrower width comes from heightForWidth.
    int width = 0;
    for (QWidget *chip : m_chips)
        width += chip->sizeHint().width() + m_gap;
    return {std::max(width - m_gap, 40), arrange(QWIDGETSIZE_MAX, false)};
}

QSize ChipFlow::minimumSizeHint() const
{
    return {40, 0};
}

bool ChipFlow::event(QEvent *event)
{
    // A child without a layout above it asks its parent to lay out again as its size hint
    // changes: a chip's new label gets its whole width at once, not at the next resize.
    if (event->type() == QEvent::LayoutRequest) {
        arrange(width(), true);
        updateGeometry();
    }
    return QWidget::event(event);
}

void ChipFlow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

} // namespace pelorin::board
