/*
 * Shows one picture in a dialog and lets the user zoom and pan it. The picture's state is a zoom
 * over the fitted scale and a pan, the offset in pixels of the picture's centre from the view's
 * centre. Wheel, mouse and key handlers change these two and ask for a repaint, and painting
 * derives the target rectangle from them afresh. The dialog starts the load in its constructor and
 * hands the result to the view, which begins in the loading state.
 */
#include "image_preview_dialog.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/image_loader.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::convo {

ZoomImageView::ZoomImageView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("imagePreview"));
    setAccessibleName(QStringLiteral("Picture"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
}

// A new picture drops the zoom and pan of the previous one. Clearing the loading flag is what
// turns the placeholder of a null image into the broken mark.
void ZoomImageView::setImage(const QImage &image)
{
    m_image = image;
    m_loading = false;
    m_zoom = 1.0;
    m_pan = {};
    setAccessibleDescription(image.isNull() ? QStringLiteral("The picture could not be loaded")
                                            : QString());
    update();
}

void ZoomImageView::setLoading(bool loading)
{
    m_loading = loading;
    update();
}

qreal ZoomImageView::fitScale() const
{
    if (m_image.isNull() || m_image.width() == 0 || m_image.height() == 0)
        return 1.0;
    // The cap of 1.0 keeps a small picture at its own size instead of enlarging it. In a 900 by
    // 640 view, an 1800 by 640 picture gets min(0.5, 1.0, 1.0) = 0.5, while a 300 by 200 one stays
    // at 1.0.
    return std::min({qreal(width()) / m_image.width(), qreal(height()) / m_image.height(), 1.0});
}

void ZoomImageView::zoomBy(qreal factor, QPointF around)
{
    const qreal next = std::clamp(m_zoom * factor, 1.0, 8.0);
    // The pan must grow by the ratio really applied, not by factor: at zoom 8.0 a further step
    // gives 1.0 here, so the picture stands still. For a cursor 100 pixels right of the centre, no
    // pan and a ratio of 1.25, the new pan is (0 - 100) * 1.25 + 100 = -25.
    const qreal applied = next / m_zoom;
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Keep the point under the cursor in place.
    m_pan = (m_pan - (around - centre)) * applied + (around - centre);
    m_zoom = next;
    // Near an edge this may override the fixed cursor point, since covering the view comes first.
    clampPan();
    update();
}

void ZoomImageView::clampPan()
{
    const qreal scale = fitScale() * m_zoom;
    // The pan may go as far as half the overflow: a picture drawn 1200 wide in a 900 wide view
    // moves 150 either way. Without overflow the limit is 0, which holds the picture centred on
    // that axis.
    const qreal spareX = std::max(0.0, (m_image.width() * scale - width()) / 2.0);
    const qreal spareY = std::max(0.0, (m_image.height() * scale - height()) / 2.0);
    m_pan.setX(std::clamp(m_pan.x(), -spareX, spareX));
    m_pan.setY(std::clamp(m_pan.y(), -spareY, spareY));
}

void ZoomImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x12, 0x12, 0x12));
    if (m_image.isNull()) {
        const qreal ratio = devicePixelRatioF();
        const QString glyph =
            m_loading ? QStringLiteral("image") : QStringLiteral("image-broken-variant");
        painter.drawPixmap(
            rect().center() - QPoint(24, 24),
            global::IconFont::pixmap(glyph, QColor(global::Theme::Shade::grey500), 48, ratio));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const qreal scale = fitScale() * m_zoom;
    const QSizeF size(m_image.width() * scale, m_image.height() * scale);
    const QPointF topLeft(width() / 2.0 - size.width() / 2 + m_pan.x(),
                          height() / 2.0 - size.height() / 2 + m_pan.y());
    painter.drawImage(QRectF(topLeft, size), m_image);
}

void ZoomImageView::wheelEvent(QWheelEvent *event)
{
    zoomBy(event->angleDelta().y() > 0 ? 1.2 : 1 / 1.2, event->position());
}

void ZoomImageView::mousePressEvent(QMouseEvent *event)
{
    m_dragFrom = event->position();
}

void ZoomImageView::mouseMoveEvent(QMouseEvent *event)
{
    m_pan += event->position() - m_dragFrom;
    // Moving the start point along makes the next event add just its own step; otherwise the whole
    // distance would be added again.
    m_dragFrom = event->position();
    clampPan();
    update();
}

void ZoomImageView::keyPressEvent(QKeyEvent *event)
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(1.25, centre);
        return;
    case Qt::Key_Minus:
        zoomBy(1 / 1.25, centre);
        return;
    case Qt::Key_0:
        m_zoom = 1.0;
        m_pan = {};
        update();
        return;
    case Qt::Key_Left:
        // The arrows move the view over the picture, so Left shifts the picture to the right.
        m_pan.rx() += 40;
        break;
    case Qt::Key_Right:
        m_pan.rx() -= 40;
        break;
    case Qt::Key_Up:
        m_pan.ry() += 40;
        break;
    case Qt::Key_Down:
        m_pan.ry() -= 40;
        break;
    default:
        // The base class ignores keys it has no use for, so they travel on to the dialog, where
        // Escape closes it.
        QWidget::keyPressEvent(event);
        return;
    }
    clampPan();
    update();
}

ImagePreviewDialog::ImagePreviewDialog(QUrl url, QWidget *parent, global::ImageLoader *loader)
    : QDialog(parent)
    , m_view(new ZoomImageView(this))
{
    setObjectName(QStringLiteral("imagePreviewDialog"));
    setWindowTitle(QStringLiteral("Picture"));
    setAccessibleName(QStringLiteral("Picture"));
    // Closing destroys the dialog, so whoever keeps a pointer to it across the close needs a
    // guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 640);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The close control stands in a dark bar of its own above the picture, so no part of the
    // picture lies under it.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setProperty("darkSurface", true);
    bar->setAutoFillBackground(true);
    QPalette dark = bar->palette();
    dark.setColor(QPalette::Window, QColor(0x12, 0x12, 0x12));
    bar->setPalette(dark);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    row->addStretch(1);
    global::IconButtonLook look;
    look.iconSize = 22;
    look.color = Qt::white;
    look.side = 36;
    auto *close =
        global::makeIconButton(QStringLiteral("close"), QStringLiteral("Close"), bar, look);
    close->setObjectName(QStringLiteral("closePreview"));
    row->addWidget(close);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    QWidget::setTabOrder(close, m_view);
    m_view->setFocus();
    global::ImageLoader *source = loader ? loader : global::ImageLoader::shared();
    source->load(url, this, [this](const QImage &image) {
        // The view is updated before the signal goes out, so listeners find the new picture
        // already in place.
        m_view->setImage(image);
        emit imageSettled(!image.isNull());
    });
}

} // namespace pelorin::convo
