#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QGridLayout;
class QToolButton;

namespace pelorin::global {

/// A grid of colour swatches that marks the chosen one. Every swatch is a button named after
/// its colour, reachable with Tab and the arrow keys.
class BlockColorPicker : public QWidget
{
    Q_OBJECT

public:
    struct Swatch
    {
        QColor color;
        QString name;
    };

    explicit BlockColorPicker(QList<Swatch> swatches,
                              QColor current = {},
                              int columns = 5,
                              QWidget *parent = nullptr);

    /// The primary shades of the standard palette: red, pink, purple, deep purple, indigo,
    /// blue, light blue, cyan, teal, green, light green, lime, yellow, amber, orange, deep
    /// orange, brown, grey, blue grey, and opaque black.
    static QList<Swatch> standardSwatches();

    QColor currentColor() const { return m_current; }
    void setCurrentColor(const QColor &color);
    /// The swatch button of a colour name, or null.
    QToolButton *swatchButton(const QString &name) const;

Q_SIGNALS:
    void colorChanged(const QColor &color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateMarks();

    QList<Swatch> m_swatches;
    QList<QToolButton *> m_buttons;
    QColor m_current;
    int m_columns = 5;
};

} // namespace pelorin::global
