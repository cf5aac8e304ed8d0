#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace pelorin::global {

/// The page's floating add button: a 56-pixel rounded square (radius 16) in 0xFF044895 with a
/// white plus, over which a band of white at 20 % opacity sweeps once every 2 s, endlessly,
/// from the first time it is shown. Its owner places it at the lower end corner.
///
/// The sweep is the only thing a page repaints while nobody touches it, so it is kept cheap:
/// at most `framesPerSecond` repaints of the button's opaque inside (sweepLayer), so nothing
/// under the button repaints with it, and none while its window is hidden, minimised or not the
/// active one, or while the button itself cannot be seen. The band's place follows the clock, so
/// a sweep that pauses resumes where the time says it is.
class ShimmerAddButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int side = 56;
    static constexpr int margin = 16;
    /// Each frame costs about half a millisecond whatever is drawn: a wake of the event loop, a
    /// repaint, and the display server's round trip before the backing store is painted again.
    /// The band is faint and soft-edged, so steps of a sixth of a second still read as a sweep.
    static constexpr int framesPerSecond = 6;
    /// The room a list under the button keeps below its last row (BottomRoom).
    static constexpr int clearance = side + 2 * margin;

    explicit ShimmerAddButton(const QString &accessibleName, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {side, side}; }
    /// Moves the button to the lower right corner of its parent.
    void placeInCorner();
    /// True while the sweep repaints the button.
    bool isShimmering() const;
    /// The opaque layer inside the button's edge that each frame of the sweep repaints.
    QWidget *sweepLayer() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Face;

    /// Paints the button's fill, plus, focus ring (when withFocus) and band (when withBand);
    /// with the band, or without the ring, as a square for the face's mask to cut.
    void paintInside(QPainter &painter, bool withBand, bool withFocus = true) const;
    /// Where the band's left edge stands now.
    qreal bandStart() const;
    /// Whether a frame of the sweep would reach the screen now.
    bool canBeSeen() const;
    /// Shown, not minimised, in the active window: the cheap part of canBeSeen().
    bool shownInActiveWindow() const;
    /// canBeSeen() for the next frame, asking what covers the button only now and then.
    bool mayStillBeSeen();
    /// Starts or stops the frame timer to match canBeSeen().
    void followVisibility();
    void nextFrame();
    void watchWindow();

    QTimer m_frames;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_window;
    Face *m_face = nullptr;
    int m_framesSinceViewCheck = 0;
};

} // namespace pelorin::global
