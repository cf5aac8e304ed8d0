#pragma once

#include <QDialog>
#include <QImage>
#include <QPointF>
#include <QUrl>

class QToolButton;

namespace pelorin::global {
class ImageLoader;
}

namespace pelorin::convo {

/// A picture that can be zoomed (wheel, "+" and "-") and panned (dragging, arrow keys);
/// "0" fits it again. Zoom runs from the fitted size to eight times it.
class ZoomImageView : public QWidget
{
    Q_OBJECT

public:
    explicit ZoomImageView(QWidget *parent = nullptr);

    /// Shows the picture fitted; a null image shows the broken-picture mark.
    void setImage(const QImage &image);
    void setLoading(bool loading);
    /// The zoom over the fitted size (1 fitted).
    qreal zoom() const { return m_zoom; }
    /// Zooms by factor around a point of the view.
    void zoomBy(qreal factor, QPointF around);
    QPointF pan() const { return m_pan; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    qreal fitScale() const;
    void clampPan();

    QImage m_image;
    bool m_loading = true;
    qreal m_zoom = 1.0;
    QPointF m_pan;
    QPointF m_dragFrom;
};

/// The dialog of a tapped picture: only a zoomable, pannable view of it, loaded through the
/// image loader, on a dark background, with a close button.
class ImagePreviewDialog : public QDialog
{
    Q_OBJECT

public:
    ImagePreviewDialog(QUrl url, QWidget *parent = nullptr, global::ImageLoader *loader = nullptr);

    ZoomImageView *view() const { return m_view; }

Q_SIGNALS:
    /// The picture arrived (or failed).
    void imageSettled(bool ok);

private:
    ZoomImageView *m_view;
};

} // namespace pelorin::convo
