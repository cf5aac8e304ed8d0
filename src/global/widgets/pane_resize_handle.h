#pragma once

#include <QWidget>

namespace pelorin::global {

/// A thin vertical bar between two panes: a horizontal drag with the left button, and with a
/// key step the Left and Right keys, report how far the divider should move. The owner resizes
/// the neighbouring pane; a subclass names the bar and paints it.
class PaneResizeHandle : public QWidget
{
    Q_OBJECT

public:
    /// A bar of the given fixed width with the horizontal resize cursor; with a keyStep above
    /// zero it takes focus and each Left or Right press reports a move of keyStep pixels.
    PaneResizeHandle(int width, int keyStep, QWidget *parent = nullptr);

Q_SIGNALS:
    /// The divider should move by delta pixels (negative to the left).
    void dragged(qreal delta);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_keyStep = 0;
    bool m_dragging = false;
    qreal m_lastX = 0;
};

} // namespace pelorin::global
