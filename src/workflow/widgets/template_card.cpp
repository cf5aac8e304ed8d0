/*
 * Draws a whole template card by hand in one paint pass and turns a click or a key press into the
 * tapped signal, which carries the card's template. The card has no child widgets, so every
 * position in paintEvent is worked out from the widget's rectangle, the badge first, then the text
 * beside it and the footer measured up from the bottom. Hover and focus change only the painting,
 * and Qt repaints on focus changes while the hover handlers ask for it themselves.
 */
#include "template_card.h"

#include "global/widgets/accessible_roles.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "workflow_card_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace pelorin::workflow {

namespace {
constexpr int radius = 20;
constexpr int padding = 16;
} // namespace

TemplateCard::TemplateCard(WorkflowTemplate workflowTemplate, QWidget *parent)
    : QWidget(parent)
    , m_template(std::move(workflowTemplate))
{
    // A reader meets a button that uses the template, as a tap does.
    global::AccessibleRoles::markButton(this);
    setAccessibleName(m_template.title);
    setAccessibleDescription(m_template.description + QStringLiteral(". Use Template"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(minimumContentHeight);
}

void TemplateCard::click()
{
    Q_EMIT tapped(m_template);
}

void TemplateCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent(WorkflowCardDelegate::accent);
    // The card leaves room for its shadow, mostly below. A widget of 300 by 136 gives a card from
    // (1, 1) to (299, 133), and the shadow then reaches from (0, 2) to (300, 136), just inside the
    // widget.
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, m_isHovered ? 22 : 12));
    painter.drawRoundedRect(card.adjusted(-1, 1, 1, 3), radius, radius);
    painter.setBrush(Qt::white);
    // Keyboard focus shows as a thicker accent border in place of the grey one.
    painter.setPen(hasFocus() ? QPen(accent, 2) : QPen(QColor(global::Theme::Shade::grey200), 1));
    painter.drawRoundedRect(card, radius, radius);

    const QRectF badge(card.left() + padding, card.top() + padding, 44, 44);
    QColor tint = accent;
    tint.setAlphaF(0.08f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(badge, 12, 12);
    painter.drawPixmap(
        badge.center() - QPointF(12, 12),
        global::IconFont::pixmap(m_template.iconName, accent, 24, devicePixelRatioF()));

    // The text column lies between the badge and the right padding. For the 300 wide widget the
    // badge ends at 61, so the text starts at 75 and is 208 wide.
    const qreal textLeft = badge.right() + 14;
    const qreal textWidth = card.right() - padding - textLeft;
    QFont titleFont = font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::Bold);
    const QFontMetrics titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(QColor(global::Theme::Shade::grey900));
    painter.drawText(QRectF(textLeft, badge.top(), textWidth, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_template.title, Qt::ElideRight, int(textWidth)));

    QFont bodyFont = font();
    bodyFont.setPixelSize(13);
    const QFontMetrics bodyMetrics(bodyFont);
    // The footer is 20 high and sits on the bottom padding, so extra height goes to the
    // description.
    const qreal footerTop = card.bottom() - padding - 20;
    const qreal bodyTop = badge.top() + titleMetrics.height() + 4;
    // Whole lines that fit above the footer with a gap of 4; at least one is kept even when the
    // card is too low. A space of 54 with a line spacing of 16 gives 3 lines.
    const int lines = std::max(1, int((footerTop - 4 - bodyTop) / bodyMetrics.lineSpacing()));
    painter.setFont(bodyFont);
    painter.setPen(QColor(global::Theme::Shade::grey600));
    // Wrap the description over the lines that fit, eliding the last one.
    QStringList words = m_template.description.split(QLatin1Char(' '));
    QStringList shown;
    for (int line = 0; line < lines && !words.isEmpty(); ++line) {
        QString text;
        while (!words.isEmpty()) {
            const QString next =
                text.isEmpty() ? words.first() : text + QLatin1Char(' ') + words.first();
            // A word wider than the column is still taken when it is the first of its line.
            // Otherwise no word would be removed and the remaining lines would come out empty.
            if (bodyMetrics.horizontalAdvance(next) > textWidth && !text.isEmpty())
                break;
            text = next;
            words.removeFirst();
        }
        // The last line gets all the words left over before it is elided, so the ellipsis appears
        // at the column's edge. When the words run out in time, no ellipsis is added.
        if (line == lines - 1 && !words.isEmpty())
            text = bodyMetrics.elidedText(text + QLatin1Char(' ') + words.join(QLatin1Char(' ')),
                                          Qt::ElideRight,
                                          int(textWidth));
        shown.append(text);
    }
    for (int line = 0; line < shown.size(); ++line) {
        painter.drawText(QRectF(textLeft,
                                bodyTop + line * bodyMetrics.lineSpacing(),
                                textWidth,
                                bodyMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         shown.at(line));
    }

    QFont footerFont = font();
    footerFont.setPixelSize(13);
    footerFont.setWeight(QFont::DemiBold);
    painter.setFont(footerFont);
    painter.setPen(accent);
    const QRectF footer(card.left() + padding, footerTop, card.width() - 2 * padding, 20);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Use Template"));
    painter.drawPixmap(
        QPointF(footer.right() - 18, footer.center().y() - 9),
        global::IconFont::pixmap(QStringLiteral("arrow-right"), accent, 18, devicePixelRatioF()));
}

void TemplateCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the card and released outside it does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped(m_template);
}

void TemplateCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        Q_EMIT tapped(m_template);
        return;
    }
    // Other keys go to the base class, which leaves them unaccepted so that a parent can use them.
    QWidget::keyPressEvent(event);
}

void TemplateCard::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    // The hover state shows in the shadow, whose alpha goes from 12 to 22, so it needs a repaint.
    update();
    QWidget::enterEvent(event);
}

void TemplateCard::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace pelorin::workflow
