#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

namespace pelorin::global {

/// Draws an icon-font glyph when and at the size an icon is asked for, rather than rendering
/// every size and mode up front; pixmaps are kept in the shared pixmap cache, so the same glyph
/// in the same colour is drawn once for all icons that show it.
class IconFontEngine : public QIconEngine
{
public:
    IconFontEngine(const QString &glyph, const QColor &color, int size);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap
    scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QPixmap render(int side, QIcon::Mode mode, qreal ratio = 1.0);

    QString m_glyph;
    QColor m_color;
    int m_size = 0;
};

} // namespace pelorin::global
