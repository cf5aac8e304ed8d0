/*
 * Draws wrapped text with its own line spacing. Measuring and painting both go through layOut(),
 * so the height reported for a width is the height the lines take when drawn at it. The layout is
 * built anew each time; nothing is cached.
 */
#include "spaced_text_block.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pelorin::mail {

SpacedTextBlock::SpacedTextBlock(const QString &text, qreal lineHeight, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_lineHeight(lineHeight)
{
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal SpacedTextBlock::layOut(QTextLayout &layout, int width) const
{
    const QFontMetricsF metrics(font());
    // With a font height of 20 and a line height of 1.5, step is 30 and offset 5: lines start at 5
    // and 35, and two of them use 60.
    const qreal step = metrics.height() * m_lineHeight;
    // Half of the extra leading above each line, as line heights are usually spread.
    const qreal offset = (step - metrics.height()) / 2;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    layout.beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Keeps the line width positive when the widget has no width yet.
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y + offset));
        y += step;
    }
    layout.endLayout();
    return y;
}

int SpacedTextBlock::heightForWidth(int width) const
{
    QTextLayout layout(m_text);
    // Rounded up, so that 60.4 becomes 61 and the last line is not cut.
    return int(std::ceil(layOut(layout, width)));
}

QSize SpacedTextBlock::sizeHint() const
{
    const int width = 400;
    return {width, heightForWidth(width)};
}

QSize SpacedTextBlock::minimumSizeHint() const
{
    return {50, QFontMetrics(font()).height()};
}

void SpacedTextBlock::paintEvent(QPaintEvent *)
{
    QTextLayout layout(m_text);
    layOut(layout, width());
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    layout.draw(&painter, QPointF(0, 0));
}

void SpacedTextBlock::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The line step depends on the font, so the parent layout must ask for the height again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

} // namespace pelorin::mail
