#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace pelorin::global {

/// A soft shadow under a rounded card, drawn by a sibling stacked below it from a picture made
/// once per size. Unlike a graphics effect it does not render and blur the card again at each
/// repaint of something inside it (a caret blinking in a field, for one).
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

    /// The picture under a card of cardSize, kept until the size changes.
    QPixmap picture(QSize cardSize, qreal ratio);
    /// The same picture drawn layer by layer over its whole size (what picture() reproduces).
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
    QPixmap m_cached;
};

} // namespace pelorin::global
