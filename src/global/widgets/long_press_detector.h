#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

namespace pelorin::global {

/// Watches a widget for a long press: the left mouse button held 500 ms without the pointer
/// moving more than a few pixels. It reports the press point and swallows the release that ends
/// such a press, so the widget does not take it for a click.
class LongPressDetector : public QObject
{
    Q_OBJECT

public:
    static constexpr int holdMs = 500;
    static constexpr int slop = 8;

    /// Watches target; lives as long as it.
    explicit LongPressDetector(QWidget *target);

    /// While the target handles a release: whether it ends a tap, a left press let go before
    /// the hold time without the pointer straying. Anything else is not a click.
    bool releaseEndsTap() const { return m_tap; }

Q_SIGNALS:
    /// The press held long enough, at its point in the target's coordinates.
    void longPressed(QPoint at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_target;
    QTimer m_timer;
    QPoint m_pressPoint;
    bool m_fired = false;
    bool m_tap = false;
};

} // namespace pelorin::global
