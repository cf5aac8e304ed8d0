#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QWidget;

namespace pelorin::global {

/// Watches a widget for a long press: the left mouse button held 500 ms without the pointer
/// moving more than a few pixels. It reports the press point and swallows the release that ends
/// such a press, so the widget does not take it for a click. The one long press of the program:
/// lists, tiles and the workflow canvas all use it. A widget that filters the same events and
/// must see the release first installs its filter after making the detector.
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

    /// Where a press may become a long press, in the target's coordinates (default: anywhere).
    void setStartsAt(std::function<bool(QPoint)> startsAt) { m_startsAt = std::move(startsAt); }
    /// How far (Manhattan length) the pointer may stray before the press stops counting.
    void setSlop(int pixels) { m_slop = pixels; }
    /// Lets the release that ends a long press reach the target too (a view that tracks its
    /// own drag must see it).
    void setPassesRelease(bool passes) { m_passesRelease = passes; }
    /// Stops the current press from becoming a long press (a drag took it over).
    void cancel() { m_timer.stop(); }

Q_SIGNALS:
    /// The press held long enough, at its point in the target's coordinates.
    void longPressed(QPoint at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_target;
    QTimer m_timer;
    QPoint m_pressPoint;
    std::function<bool(QPoint)> m_startsAt;
    int m_slop = slop;
    bool m_passesRelease = false;
    bool m_fired = false;
    bool m_tap = false;
};

} // namespace pelorin::global
