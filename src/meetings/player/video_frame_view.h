#pragma once

#include <QImage>
#include <QWidget>

namespace pelorin::meetings {

/// Draws the latest picture of a video, scaled to fit on black. A painted widget rather than a
/// native video window, so that the player's controls can lie over it.
class VideoFrameView : public QWidget
{
    Q_OBJECT

public:
    explicit VideoFrameView(QWidget *parent = nullptr);

    void setFrame(QImage frame);
    bool hasFrame() const { return !m_frame.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
};

} // namespace pelorin::meetings
