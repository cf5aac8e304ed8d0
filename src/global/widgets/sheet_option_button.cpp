/*
 * Draws a button row by hand: an optional icon, one or two lines of text and an optional check at
 * the end. The size hints and paintEvent work from the same fonts, paddings and leading and
 * trailing widths, so a layout change has to keep them in step. Hover and mark are flags that
 * paintEvent reads, so whatever changes them also asks for a repaint; marking asks for a new
 * layout too, since the check takes up width.
 */
#include "global/widgets/sheet_option_button.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin::global {

namespace {

constexpr int kIconSize = 24;
constexpr int kPadding = 12;
constexpr int kGap = 16;

QFont titleFont()
{
    return Theme::font(11, QFont::DemiBold);
}

QFont subtitleFont()
{
    return Theme::font(9.5);
}

} // namespace

SheetOptionButton::SheetOptionButton(const QString &icon,
                                     const QString &title,
                                     const QString &subtitle,
                                     QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_title(title)
    , m_subtitle(subtitle)
{
    setText(title);
    setAccessibleName(title);
    if (!subtitle.isEmpty())
        setAccessibleDescription(subtitle);
    setToolTip(subtitle);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The same radius as the highlight that paintEvent fills.
    setProperty("focusRingRadius", 10);
    // A row of a menu: Enter picks it, as Space does.
}

// While marked, the accessible description reads "Current" in place of the subtitle; unmarking
// puts the subtitle back.
void SheetOptionButton::setMarked(bool marked)
{
    m_marked = marked;
    setAccessibleDescription(marked ? QStringLiteral("Current") : m_subtitle);
    updateGeometry();
    update();
}

QSize SheetOptionButton::sizeHint() const
{
    const QFontMetrics title(titleFont());
    int height = title.height();
    int width = title.horizontalAdvance(m_title);
    if (!m_subtitle.isEmpty()) {
        const QFontMetrics subtitle(subtitleFont());
        height += 2 + subtitle.height();
        width = std::max(width, subtitle.horizontalAdvance(m_subtitle));
    }
    // With lines of 18 and 16 px the height is 18 + 2 + 16 + 24 = 60; a lone 18 px title comes to
    // 42 and is raised to 48.
    return {kPadding * 2 + leadingWidth() + trailingWidth() + width,
            std::max(48, height + 2 * kPadding)};
}

QSize SheetOptionButton::minimumSizeHint() const
{
    // The text may shrink to 80 px, as paintEvent elides it: with an icon and no mark, 24 + 40 +
    // 80 = 144. The height stays, since the lines don't wrap.
    return {kPadding * 2 + leadingWidth() + trailingWidth() + 80, sizeHint().height()};
}

int SheetOptionButton::leadingWidth() const
{
    return m_icon.isEmpty() ? 0 : kIconSize + kGap;
}

int SheetOptionButton::trailingWidth() const
{
    return m_marked ? kGap + kIconSize : 0;
}

void SheetOptionButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SheetOptionButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SheetOptionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme::Colors &colors = Theme::colors();
    // A press from the keyboard comes without hover, so isDown is tested as well.
    if (m_hovered || isDown()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(path, Theme::withAlpha(colors.onSurface, isDown() ? 0.10 : 0.05));
    }
    if (!m_icon.isEmpty()) {
        const QRect icon(kPadding, (height() - kIconSize) / 2, kIconSize, kIconSize);
        painter.drawPixmap(
            icon, IconFont::pixmap(m_icon, colors.primary, kIconSize, devicePixelRatioF()));
    }
    if (m_marked) {
        const QRect check(
            this->width() - kPadding - kIconSize, (height() - kIconSize) / 2, kIconSize, kIconSize);
        painter.drawPixmap(check,
                           IconFont::pixmap(QStringLiteral("check"),
                                            QColor(Theme::Shade::green500),
                                            kIconSize,
                                            devicePixelRatioF()));
    }
    const int left = kPadding + leadingWidth();
    // In a marked row 300 px wide with an icon, left is 52 and the text gets 300 - 52 - 12 - 40 =
    // 196. The floor of 0 covers a row narrower than its fixed parts.
    const int width = std::max(this->width() - left - kPadding - trailingWidth(), 0);
    const QFontMetrics title(titleFont());
    const QFontMetrics subtitle(subtitleFont());
    const int block = title.height() + (m_subtitle.isEmpty() ? 0 : 2 + subtitle.height());
    // Centres the lines as one block: 36 px of text in a 60 px row starts at 12.
    int top = (height() - block) / 2;
    painter.setPen(colors.onSurface);
    painter.setFont(titleFont());
    painter.drawText(QRect(left, top, width, title.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     title.elidedText(m_title, Qt::ElideRight, width));
    if (m_subtitle.isEmpty())
        return;
    top += title.height() + 2;
    painter.setPen(colors.onSurfaceVariant);
    painter.setFont(subtitleFont());
    painter.drawText(QRect(left, top, width, subtitle.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     subtitle.elidedText(m_subtitle, Qt::ElideRight, width));
}

} // namespace pelorin::global
