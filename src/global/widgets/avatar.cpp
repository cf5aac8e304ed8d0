/*
 * Paints a round face and keeps it right while pictures load asynchronously. The setters store
 * what to draw and ask for a repaint, and paintFace() then picks the first thing there is:
 * picture, initials, placeholder glyph. Picture changes go through one request counter, so an
 * answer from the loader counts only if no later picture was asked for or set meanwhile. Initials
 * and background stay stored beneath a picture and show again when it is cleared.
 */
#include "avatar.h"

#include "icon_font.h"
#include "image_loader.h"
#include "theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace pelorin::global {

// The background is read from the theme once, here, and stays until setInitials() or setName()
// replaces it.
Avatar::Avatar(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_background(Theme::colors().surfaceVariant)
{
    setFixedSize(diameter, diameter);
    setAccessibleName(QStringLiteral("Avatar"));
    setProperty("focusRingRadius", diameter / 2.0);
}

// The stored diameter, the widget's size and the ring radius must change together, because
// paintFace() measures by m_diameter and not by the widget's rectangle.
void Avatar::setDiameter(int diameter)
{
    m_diameter = diameter;
    setFixedSize(diameter, diameter);
    setProperty("focusRingRadius", diameter / 2.0);
    update();
}

void Avatar::setName(const QString &name)
{
    // A blank name leaves the initials empty, so the placeholder glyph is drawn on the name's
    // colour.
    setInitials(initialsOf(name), colorFor(name));
    setAccessibleName(name.trimmed().isEmpty() ? QStringLiteral("Avatar") : name);
}

void Avatar::setInitials(const QString &initials, const QColor &background)
{
    m_initials = initials;
    m_background = background;
    update();
}

void Avatar::setImageUrl(const QUrl &url)
{
    // The load remembers this number. Any later setImageUrl() or setImage() raises the counter and
    // so makes the load stale.
    const quint64 request = ++m_imageRequest;
    m_image = {};
    update();
    if (url.isEmpty() || !ImageLoader::isAllowed(url)) {
        // Emitted before this function returns, so a listener must be connected before the call.
        Q_EMIT imageLoaded(false);
        return;
    }
    ImageLoader *loader = m_loader ? m_loader.data() : ImageLoader::shared();
    loader->load(url, this, [this, request](const QImage &image) {
        // A stale answer is dropped without imageLoaded(), so a replaced load never reports its
        // end.
        if (request != m_imageRequest)
            return;
        m_image = image;
        update();
        Q_EMIT imageLoaded(!image.isNull());
    });
}

void Avatar::setImageBytes(const QByteArray &bytes)
{
    // Emits no imageLoaded(), and a null image from the decoder leaves the initials or the glyph
    // showing.
    setImage(ImageLoader::decode(bytes));
}

void Avatar::setImage(const QImage &image)
{
    // Without this, a load still under way would later overwrite the picture set here.
    ++m_imageRequest;
    m_image = image;
    update();
}

void Avatar::setPlaceholderIcon(const QString &iconName)
{
    m_placeholderIcon = iconName;
    update();
}

QString Avatar::initialsOf(const QString &name)
{
    // simplified() trims the ends and joins runs of white space, so no word is empty and at(0) is
    // valid: "  anna  maria lopez" gives "AM".
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString result;
    for (const QString &word : words) {
        result += word.at(0).toUpper();
        if (result.size() == 2)
            break;
    }
    return result;
}

QColor Avatar::colorFor(const QString &name)
{
    // Picked so white initials stay readable on each of them.
    static const QRgb palette[] = {0xFF3949AB,
                                   0xFF00897B,
                                   0xFFE65100,
                                   0xFF8E24AA,
                                   0xFF2E7D32,
                                   0xFFD81B60,
                                   0xFF1E88E5,
                                   0xFF6D4C41,
                                   0xFFF4511E,
                                   0xFF546E7A,
                                   0xFF00838F,
                                   0xFF5E35B1};
    // FNV-1a rather than qHash: qHash is seeded per run and the colour must stay put.
    quint32 hash = 2166136261u;
    // Case and outer spaces do not count, so "Anna" and " anna " share a colour. An empty key
    // leaves the start value, and 2166136261 % 12 = 1 picks the second entry. Reordering or
    // resizing the palette recolours existing names.
    const QString key = name.trimmed().toLower();
    for (const QChar ch : key) {
        hash ^= ch.unicode();
        hash *= 16777619u;
    }
    return QColor::fromRgba(palette[hash % std::size(palette)]);
}

QSize Avatar::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void Avatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFace(painter);
}

void Avatar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT clicked();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Avatar::focusInEvent(QFocusEvent *event)
{
    // The kit's focus ring marks the focus.
    QWidget::focusInEvent(event);
}

void Avatar::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
}

void Avatar::paintFace(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset keeps the smoothed edge inside the widget: at diameter 40 the circle
    // runs from 0.5 to 39.5.
    const QRectF circle(0.5, 0.5, m_diameter - 1.0, m_diameter - 1.0);
    QPainterPath clip;
    clip.addEllipse(circle);

    if (!m_image.isNull()) {
        painter.setClipPath(clip);
        // Cover the circle: scale the shorter side to the diameter and centre the rest.
        const QSizeF scaled =
            QSizeF(m_image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        // At diameter 40 a 200x100 picture becomes 78x39 and starts at x = 20 - 39 = -19; the clip
        // cuts both sides.
        const QRectF target(circle.center().x() - scaled.width() / 2,
                            circle.center().y() - scaled.height() / 2,
                            scaled.width(),
                            scaled.height());
        painter.drawImage(target, m_image);
        return;
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawEllipse(circle);
    const bool dark = m_background.lightnessF() < 0.6f;
    const QColor ink = dark ? QColor(Qt::white) : Theme::colors().onSurfaceVariant;
    if (!m_initials.isEmpty()) {
        QFont f = Theme::font();
        // At diameter 40 two initials get 15 px and a single one 18 px; the floor of 8 keeps small
        // avatars legible.
        f.setPixelSize(std::max(8, int(m_diameter * (m_initials.size() > 1 ? 0.38 : 0.45))));
        f.setWeight(QFont::DemiBold);
        painter.setFont(f);
        painter.setPen(ink);
        painter.drawText(circle, Qt::AlignCenter, m_initials);
        return;
    }
    const int glyph = int(m_diameter * 0.6);
    const QPixmap pm = IconFont::pixmap(m_placeholderIcon, ink, glyph, devicePixelRatioF());
    if (!pm.isNull())
        painter.drawPixmap(QPointF((m_diameter - glyph) / 2.0, (m_diameter - glyph) / 2.0), pm);
}

void Avatar::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the widget cancels the click. The test uses the whole square, so its
    // corners count too.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

} // namespace pelorin::global
