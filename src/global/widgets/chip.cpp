/*
 * Paints a pill-shaped button with an optional leading icon, elided text and an optional remove
 * button, which is a real child widget. The size hint, the painting and the child's position share
 * the same spacing constants, so a change to one has to suit the others. Colours come from fill()
 * and ink(), which prefer the caller's colours to the theme's. The remove button and the keyboard
 * both end in closeRequested(); the chip does not remove itself.
 */
#include "chip.h"

#include "accessible_roles.h"
#include "icon_font.h"
#include "theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace pelorin::global {

namespace {
constexpr int chipHeight = 32;
constexpr int padding = 12;
constexpr int glyphSize = 18;
constexpr int gap = 6;
constexpr int closeSize = 20;
} // namespace

Chip::Chip(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    // A screen reader's press or toggle selects the chip as a click does.
    AccessibleRoles::markButton(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The size hint is the widest the chip gets; a layout may squeeze it down to
    // minimumSizeHint(), and the text is then elided.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void Chip::setIconName(const QString &name)
{
    m_iconName = name;
    // An icon adds 24 pixels (18 + 6) to the size hint, so the layout has to ask again.
    updateGeometry();
    update();
}

void Chip::setClosable(bool closable)
{
    // Without this check, a second setClosable(true) would create another button over the first.
    if (closable == isClosable())
        return;
    if (closable) {
        m_close = new QToolButton(this);
        m_close->setAutoRaise(true);
        m_close->setCursor(Qt::PointingHandCursor);
        // Keyboard focus stays on the chip itself, where Delete and Backspace do the button's
        // work.
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setFixedSize(closeSize, closeSize);
        m_close->setIconSize(QSize(16, 16));
        m_close->setStyleSheet(QStringLiteral(
            "QToolButton { border: none; border-radius: 10px; background: transparent; }"
            "QToolButton:hover { background: rgba(0, 0, 0, 30); }"));
        connect(m_close, &QToolButton::clicked, this, &Chip::closeRequested);
        updateCloseButton();
        // A child added to a parent that is already visible stays hidden until shown.
        m_close->show();
    } else {
        delete m_close;
        m_close = nullptr;
    }
    updateGeometry();
    update();
}

bool Chip::isClosable() const
{
    return m_close != nullptr;
}

QToolButton *Chip::closeButton() const
{
    return m_close;
}

// An invalid colour brings back the theme's choice for that part, which depends on the checked
// state.
void Chip::setColors(const QColor &background, const QColor &foreground)
{
    m_background = background;
    m_foreground = foreground;
    // The glyph is drawn in ink() when the icon is made, so a new foreground needs a new icon.
    updateCloseButton();
    update();
}

QColor Chip::fill() const
{
    if (m_background.isValid())
        return m_background;
    return isChecked() ? Theme::colors().secondaryContainer : Theme::colors().surfaceContainerLow;
}

QColor Chip::ink() const
{
    if (m_foreground.isValid())
        return m_foreground;
    return isChecked() ? Theme::colors().onSecondaryContainer : Theme::colors().onSurfaceVariant;
}

void Chip::updateCloseButton()
{
    if (!m_close)
        return;
    m_close->setIcon(IconFont::icon(QStringLiteral("close"), ink(), 16));
    m_close->setToolTip(QStringLiteral("Remove"));
    m_close->setAccessibleName(QStringLiteral("Remove ") + text());
    // In a chip 100 wide and 32 high, the button lands at x = 100 - 6 - 20 = 74, y = 6.
    m_close->move(width() - padding / 2 - closeSize, (this->height() - closeSize) / 2);
}

int Chip::trailingSpace() const
{
    // With a button: 20 for it, 6 to its right and 2 between it and the text, 28 in all; otherwise
    // plain padding of 12.
    return m_close ? closeSize + padding / 2 + 2 : padding;
}

QSize Chip::sizeHint() const
{
    // Two spare pixels: elidedText() cuts a text whose fractional width just exceeds the box.
    int width = padding + fontMetrics().horizontalAdvance(text()) + 2 + trailingSpace();
    // A text 50 wide with an icon and a remove button gives 12 + 50 + 2 + 28 + 24 = 116.
    if (!m_iconName.isEmpty() || !icon().isNull())
        width += glyphSize + gap;
    return {width, chipHeight};
}

QSize Chip::minimumSizeHint() const
{
    return {chipHeight, chipHeight};
}

void Chip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = pill.height() / 2;
    painter.setBrush(fill());
    // Only an unchecked chip without a background of its own gets an outline; the others stand out
    // by their fill.
    const bool outlined = !m_background.isValid() && !isChecked();
    painter.setPen(outlined ? QPen(Theme::colors().outlineVariant, 1) : QPen(Qt::NoPen));
    painter.drawRoundedRect(pill, radius, radius);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withAlpha(ink(), isDown() ? 0.12 : 0.06));
        painter.drawRoundedRect(pill, radius, radius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Theme::colors().primary, 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by one more pixel, so that the two-pixel focus ring is not cut off at the edge.
        painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    qreal x = padding;
    const qreal top = (chipHeight - glyphSize) / 2.0;
    // A named font icon wins over the button's own icon(); sizeHint() reserves room for just one.
    if (!m_iconName.isEmpty()) {
        painter.drawPixmap(QPointF(x, top),
                           IconFont::pixmap(m_iconName, ink(), glyphSize, devicePixelRatioF()));
        x += glyphSize + gap;
    } else if (!icon().isNull()) {
        icon().paint(&painter, QRect(int(x), int(top), glyphSize, glyphSize));
        x += glyphSize + gap;
    }
    const qreal right = width() - trailingSpace();
    // In a very narrow chip the trailing space can start left of x; the width is then held at 0.
    const QRectF textRect(x, 0, std::max(0.0, right - x), chipHeight);
    painter.setPen(ink());
    painter.setFont(font());
    painter.drawText(textRect,
                     Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, int(textRect.width())));
}

void Chip::keyPressEvent(QKeyEvent *event)
{
    // Without a remove button these keys go to the base class like the rest.
    if (m_close && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        Q_EMIT closeRequested();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Chip::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The button is placed from the right edge, so each new width moves it.
    updateCloseButton();
}

bool Chip::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        // paintEvent() reads underMouse(), so the hover tint needs a repaint on the way in and
        // out.
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

} // namespace pelorin::global
