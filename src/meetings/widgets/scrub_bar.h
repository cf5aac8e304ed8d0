#pragma once

#include <QWidget>

namespace pelorin::meetings {

/// The player's progress bar: the played part, the buffered part beyond it, and a handle.
/// A press or a drag moves the playback position there; from the keyboard the arrows move it
/// by five seconds, Home and End to the ends.
class ScrubBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 keyStep = 5000;

    explicit ScrubBar(QWidget *parent = nullptr);

    /// Position, duration and buffered length in milliseconds.
    void setProgress(qint64 position, qint64 duration, qint64 buffered);
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    qint64 buffered() const { return m_buffered; }
    /// The position under x.
    qint64 positionAt(int x) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void seekRequested(qint64 position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void seekTo(qint64 position);

    qint64 m_position = 0;
    qint64 m_duration = 0;
    qint64 m_buffered = 0;
};

} // namespace pelorin::meetings
