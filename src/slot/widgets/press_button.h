#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>

namespace pelorin::slot {

/// A raised, press-animated button: pressed while the pointer is held on it (drawn at 70 %
/// opacity on a lower surface); releasing on it runs the action once, leaving it first cancels
/// the press and runs nothing. Space and Enter press it from the keyboard.
class PressButton : public QAbstractButton
{
    Q_OBJECT

public:
    /// Corner radii and inner spacing of one kind of press button.
    struct Shape
    {
        int radius = 8;
        int surfaceRadius = 8;
        int verticalPadding = 15;
    };

    /// Room around the painted surface for its shadow.
    static constexpr int shadowRoom = 4;

    PressButton(const QString &label,
                std::function<void()> action,
                const QColor &fill,
                Shape shape,
                QWidget *parent = nullptr);

    /// True between a press and its release or cancellation.
    bool isPressed() const { return m_pressed; }
    /// The opacity the button is animating towards: 0.7 while pressed, else 1.
    qreal targetOpacity() const;
    /// The elevation the surface is animating towards: 2 while pressed, else 6.
    qreal targetElevation() const;
    /// The fill colour.
    QColor fill() const { return m_fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setPressed(bool pressed);
    static bool isPressKey(int key);

    QColor m_fill;
    Shape m_shape;
    bool m_pressed = false;
    QVariantAnimation m_opacity;
    QVariantAnimation m_elevation;
};

} // namespace pelorin::slot
