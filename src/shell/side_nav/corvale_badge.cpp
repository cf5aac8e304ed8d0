/*
 * Draws one round switcher entry and gives screen readers in words what the drawing shows. The
 * constructor sets the texts and the fixed size, then asks for the logo unless the entry is
 * deleted or has no logo address. Until an image arrives, paintEvent falls back to the initials;
 * the load callback stores the image and repaints.
 */
#include "corvale_badge.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/image_loader.h"
#include "global/widgets/theme.h"
#include "rail_look.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin::shell {

using namespace pelorin::global;

CorvaleBadge::CorvaleBadge(const CorvaleEntry &entry, bool isCurrent, QWidget *parent)
    : QAbstractButton(parent)
    , m_entry(entry)
    , m_isCurrent(isCurrent)
{
    setToolTip(entry.name);
    setAccessibleName(entry.name);
    // What the badge draws in place of the name: the initials, or the deletion mark.
    QStringList drawn;
    if (entry.isDeleted)
        drawn.append(QStringLiteral("pending deletion"));
    else if (!entry.initials.isEmpty())
        drawn.append(entry.initials);
    if (isCurrent)
        drawn.append(QStringLiteral("current Corvale"));
    setAccessibleDescription(drawn.join(QStringLiteral(", ")));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The fixed 44 by 44 square leaves 22 px from the centre to each edge, which bounds the discs
    // and the focus ring.
    setFixedSize(sizeHint());
    if (!entry.isDeleted && !entry.logoUrl.isEmpty()) {
        ImageLoader::shared()->load(entry.logoUrl, this, [this](const QImage &image) {
            m_picture = image;
            update();
        });
    }
}

void CorvaleBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // The white disc's radius of 18 leaves a 3 px rim round a logo of radius 15; the hover disc,
    // at 14 + 3 = 17, leaves 2 px.
    const qreal outer = m_isCurrent ? 18 : 14;
    painter.setPen(Qt::NoPen);
    if (m_isCurrent) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, outer, outer);
    } else if (underMouse()) {
        painter.setBrush(QColor(255, 255, 255, 40));
        painter.drawEllipse(centre, outer + 3, outer + 3);
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor(RailLook::focusBlue), 2));
        painter.setBrush(Qt::NoBrush);
        // With its 2 px pen the ring reaches 20.5 + 1 = 21.5, just inside the 22 available.
        painter.drawEllipse(centre, 20.5, 20.5);
        // Without this reset the grey initials disc would get a blue outline while focused.
        painter.setPen(Qt::NoPen);
    }
    if (m_entry.isDeleted) {
        const QPixmap mark = IconFont::pixmap(QStringLiteral("delete-forever"),
                                              QColor(global::Theme::Shade::red600),
                                              18,
                                              devicePixelRatioF());
        painter.drawPixmap(QPointF(centre.x() - 9, centre.y() - 9), mark);
        return;
    }
    if (!m_picture.isNull()) {
        const qreal radius = 15;
        const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        QPainterPath clip;
        clip.addEllipse(box);
        // The clip stays on for the rest of the painting, so the disc and ring must be drawn
        // before it.
        painter.setClipPath(clip);
        painter.drawImage(box, m_picture);
        return;
    }
    const qreal radius = 14;
    painter.setBrush(QColor(global::Theme::Shade::grey500));
    painter.drawEllipse(centre, radius, radius);
    QFont font = Theme::font(9, QFont::Bold);
    // The pixel size replaces the point size given above, so the initials keep their proportion to
    // the 28 px disc.
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(m_isCurrent ? Qt::black : Qt::white);
    painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                     Qt::AlignCenter,
                     m_entry.initials);
}

} // namespace pelorin::shell
