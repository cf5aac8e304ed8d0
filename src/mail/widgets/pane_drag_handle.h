#pragma once

#include <QWidget>

namespace pelorin::mail {

/// The 8-pixel grip between the list and detail panes: a horizontal drag, or the Left and
/// Right keys, report how far the divider should move.
class PaneDragHandle : public QWidget
{
    Q_OBJECT

public:
    static constexpr int handleWidth = 8;
    /// How far one press of Left or Right moves the divider.
    static constexpr int keyStep = 10;

    explicit PaneDragHandle(QWidget *parent = nullptr);

Q_SIGNALS:
    /// The pointer moved horizontally by delta pixels while dragging.
    void dragged(double delta);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_dragging = false;
    double m_lastX = 0;
};

} // namespace pelorin::mail
