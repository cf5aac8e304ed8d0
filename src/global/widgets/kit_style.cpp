/*
 * Paints check boxes, radio buttons, arrows and flat tool buttons in the theme's colours and
 * passes the rest on to Fusion. drawPrimitive picks a helper by element; each helper works only
 * from the style option, the theme colours it reads on that call and, for tool buttons, the
 * widget, so nothing is remembered between paints. The sizes that pixelMetric reports and the
 * helpers draw come from one constant, so layout and painting must change together. polish adjusts
 * combo boxes once they take on the style.
 */
#include "kit_style.h"

#include "theme.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace pelorin::global {

namespace {

// Side in pixels of the check and radio indicators, both as reported to layouts and as the upper
// limit when drawing.
constexpr int indicatorSize = 18;

QColor disabledColor(const QColor &color)
{
    return Theme::withAlpha(color, 0.38);
}

// Draws a filled box with a tick when on, with a dash when partly on, and an outline when off.
// State_NoChange counts as on here, and only the choice of mark tells the two apart.
void drawCheckIndicator(const QStyleOption *option, QPainter *painter)
{
    const Theme::Colors &c = Theme::colors();
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & (QStyle::State_On | QStyle::State_NoChange);
    // A rect smaller than the indicator shrinks it instead of letting it spill: 14 by 20 gives a
    // side of 14. Centring through QRectF keeps the half pixel that QRect's whole-number centre
    // would drop.
    const int side = std::min({indicatorSize, option->rect.width(), option->rect.height()});
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option->rect).center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? c.primary : disabledColor(c.onSurface));
        painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
        QPen mark(c.onPrimary, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(mark);
        // The mark keeps 4 pixels from the edge. At side 18 that leaves 4 to 14 both ways, so the
        // tick runs from (4, 9) through (7.8, 13) to (14, 5.2).
        const QRectF inner = box.adjusted(4, 4, -4, -4);
        if (option->state & QStyle::State_NoChange) {
            painter->drawLine(QPointF(inner.left(), inner.center().y()),
                              QPointF(inner.right(), inner.center().y()));
        } else {
            QPainterPath tick;
            tick.moveTo(inner.left(), inner.center().y());
            tick.lineTo(inner.left() + inner.width() * 0.38, inner.bottom() - inner.height() * 0.1);
            tick.lineTo(inner.right(), inner.top() + inner.height() * 0.12);
            painter->drawPath(tick);
        }
    } else {
        const QColor border = enabled ? c.onSurfaceVariant : disabledColor(c.onSurface);
        painter->setPen(QPen(border, 2.0));
        painter->setBrush(Qt::NoBrush);
        // The 2-pixel pen straddles its path, so an inset of 2 puts the outer edge 1 pixel in,
        // level with the filled box. Toggling therefore does not change the visible size.
        painter->drawRoundedRect(box.adjusted(2, 2, -2, -2), 2, 2);
    }
    // The hover disc reaches 4 pixels past the box on each side, radius 13 at side 18, and takes
    // up half of the 8-pixel label spacing. It is painted last, as a thin tint over the mark.
    if (enabled && (option->state & QStyle::State_MouseOver)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::withAlpha(c.primary, 0.08));
        painter->drawEllipse(box.center(), side * 0.5 + 4, side * 0.5 + 4);
    }
    painter->restore();
}

void drawRadioIndicator(const QStyleOption *option, QPainter *painter)
{
    const Theme::Colors &c = Theme::colors();
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & QStyle::State_On;
    const int side = std::min({indicatorSize, option->rect.width(), option->rect.height()});
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option->rect).center());
    // Disabled is tested first, so a disabled button that is on still fades; ring and dot share
    // this one colour.
    const QColor ink = !enabled ? disabledColor(c.onSurface) : on ? c.primary : c.onSurfaceVariant;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, 2.0));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(box.adjusted(2, 2, -2, -2));
    if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        // At side 18 the dot's radius is about 4 and the ring's inner edge lies at 6, which leaves
        // a gap of about 2 pixels.
        painter->drawEllipse(box.center(), side * 0.22, side * 0.22);
    }
    painter->restore();
}

// Draws an open, two-stroke arrow. Each path goes from one arm's end through the tip to the other,
// and is half as deep as it is wide; the down arrow is the default case.
void drawChevron(QStyle::PrimitiveElement element, const QStyleOption *option, QPainter *painter)
{
    const Theme::Colors &c = Theme::colors();
    const bool enabled = option->state & QStyle::State_Enabled;
    // Half the arrow's width: a 16 by 16 rect gives 16 * 0.22 + 1.5, about 5, so the arrow is some
    // 10 wide and 5 deep. The fixed part keeps it readable in small rects.
    const qreal half = std::min(option->rect.width(), option->rect.height()) * 0.22 + 1.5;
    const QPointF centre = QRectF(option->rect).center();
    QPainterPath path;
    switch (element) {
    case QStyle::PE_IndicatorArrowUp:
        path.moveTo(centre + QPointF(-half, half / 2));
        path.lineTo(centre + QPointF(0, -half / 2));
        path.lineTo(centre + QPointF(half, half / 2));
        break;
    case QStyle::PE_IndicatorArrowLeft:
        path.moveTo(centre + QPointF(half / 2, -half));
        path.lineTo(centre + QPointF(-half / 2, 0));
        path.lineTo(centre + QPointF(half / 2, half));
        break;
    case QStyle::PE_IndicatorArrowRight:
        path.moveTo(centre + QPointF(-half / 2, -half));
        path.lineTo(centre + QPointF(half / 2, 0));
        path.lineTo(centre + QPointF(-half / 2, half));
        break;
    default:
        path.moveTo(centre + QPointF(-half, -half / 2));
        path.lineTo(centre + QPointF(0, half / 2));
        path.lineTo(centre + QPointF(half, -half / 2));
        break;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = enabled ? c.onSurfaceVariant : disabledColor(c.onSurface);
    painter->setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this, a brush left on the painter would fill the open path into a triangle.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->restore();
}

// An icon-only tool button that lies flat on its page shows hover, press and a checked state as
// a round fill, as round as the focus ring drawn round it; a wider one as a pill. Fusion's
// square frame would poke out of the ring. Returns false for tool buttons drawn otherwise.
bool drawRoundToolPanel(const QStyleOption *option, QPainter *painter, const QWidget *widget)
{
    const auto *button = qobject_cast<const QToolButton *>(widget);
    if (!button || !button->autoRaise() || button->toolButtonStyle() != Qt::ToolButtonIconOnly)
        return false;
    const Theme::Colors &c = Theme::colors();
    const QStyle::State state = option->state;
    QColor fill;
    // True with nothing painted still means handled: a disabled or idle button stays bare, and
    // Fusion's panel is not drawn either.
    if (!(state & QStyle::State_Enabled))
        return true;
    // The order sets which state shows when several hold: press beats checked, and checked beats
    // hover.
    if (state & QStyle::State_Sunken)
        fill = Theme::withAlpha(c.onSurface, 0.12);
    else if (state & QStyle::State_On)
        fill = Theme::withAlpha(c.primary, 0.12);
    else if (state & QStyle::State_MouseOver)
        fill = Theme::withAlpha(c.onSurface, 0.08);
    else
        return true;
    const QRectF rect(option->rect);
    const qreal side = std::min(rect.width(), rect.height());
    QRectF shape = rect;
    // A difference of up to 2 pixels counts as square: 40 by 38 becomes a centred circle of 38. A
    // 48 by 32 button keeps its rect and becomes a pill with corner radius 16.
    if (std::abs(rect.width() - rect.height()) <= 2) {
        shape = QRectF(0, 0, side, side);
        shape.moveCenter(rect.center());
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(shape, side / 2, side / 2);
    painter->restore();
    return true;
}

} // namespace

// The proxy takes ownership of the Fusion style made here, and naming it keeps the base the same
// whatever the platform's default style is.
KitStyle::KitStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

void KitStyle::drawPrimitive(PrimitiveElement element,
                             const QStyleOption *option,
                             QPainter *painter,
                             const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        drawCheckIndicator(option, painter);
        return;
    case PE_IndicatorRadioButton:
        drawRadioIndicator(option, painter);
        return;
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
        drawChevron(element, option, painter);
        return;
    case PE_FrameFocusRect:
        // The focus ring marks the keyboard focus; a dotted frame would read as a second one.
        return;
    case PE_PanelButtonTool:
        if (drawRoundToolPanel(option, painter, widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

int KitStyle::pixelMetric(PixelMetric metric,
                          const QStyleOption *option,
                          const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return indicatorSize;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return 8;
    case PM_ScrollBarExtent:
        return 8;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int KitStyle::styleHint(StyleHint hint,
                        const QStyleOption *option,
                        const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    switch (hint) {
    // A combo box's list opens below it, as the kit's other drop-down panels do.
    case SH_ComboBox_Popup:
        return 0;
    case SH_ScrollBar_ContextMenu:
        // Zero turns off the scroll bar's own right-click menu.
        return 0;
    // Fusion would take a large circle when the font has one, a star otherwise.
    case SH_LineEdit_PasswordCharacter:
        return passwordCharacter;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

// The delegate is matched by class name because Qt keeps that class private. A delegate set by
// other code is left alone, and polishing again changes nothing, since the replacement no longer
// matches. The box owns the new delegate.
void KitStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Qt's own delegate of a combo box's list ignores the style sheet's item rows; the styled
    // one draws them as the kit's menu rows.
    if (auto *box = qobject_cast<QComboBox *>(widget);
        box && box->itemDelegate() && box->itemDelegate()->inherits("QComboBoxDelegate"))
        box->setItemDelegate(new QStyledItemDelegate(box));
}

} // namespace pelorin::global
