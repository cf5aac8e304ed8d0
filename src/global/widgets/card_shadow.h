#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

class QPainter;

namespace pelorin::global {

/// A soft shadow under a rounded card, drawn by a sibling stacked below it from a small picture
/// shared by the shadows of its kind. Unlike a graphics effect it does not render and blur the card
/// again at each repaint of something inside it (a caret blinking in a field, for one).
class CardShadow : public QWidget
{
    Q_OBJECT

public:
    /// Puts a shadow under card, which must have a parent; it follows the card's geometry and
    /// visibility and goes with it.
    static CardShadow *
    attach(QWidget *card, int blurRadius, QPoint offset, QColor color, int cornerRadius);

    /// Draws ahead, on any thread, what shadows of this kind share, so that the first one shown
    /// costs little.
    static void preparePatch(int blurRadius, const QColor &color, int cornerRadius, qreal ratio);

    /// Draws the picture under a card of cardSize at the painter's origin.
    void paint(QPainter &painter, QSize cardSize, qreal ratio);
    /// The same picture drawn layer by layer over its whole size (what paint() reproduces).
    QPixmap layers(QSize size, qreal ratio) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CardShadow(QWidget *card, int blurRadius, QPoint offset, QColor color, int cornerRadius);
    void follow();

    QWidget *m_card;
    int m_blur;
    QPoint m_offset;
    QColor m_color;
    int m_corner;
    // Only a card smaller than the shared picture has its own, drawn layer by layer.
    QPixmap m_small;
};

} // namespace pelorin::global
