/*
 * Paints a header and keeps a body widget below it that opens and closes by animating its maximum
 * height. Presses and keys on the header just emit toggleRequested; the state changes when the
 * owner answers with setExpanded. The header is drawn by paintEvent and is no widget of its own,
 * so the layout reserves its height as a top margin and placeButtons positions the buttons by
 * hand.
 */
#include "group_panel.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>

namespace pelorin::board {

namespace {

constexpr int radius = 16;
constexpr int buttonSize = 36;

QPushButton *headerButton(const QString &icon, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setAccessibleName(tip);
    button->setToolTip(tip);
    button->setIcon(global::IconFont::icon(icon, Qt::white, 20));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(buttonSize, buttonSize);
    global::Theme::setButtonVariant(button, global::Theme::ButtonVariant::Text);
    return button;
}

} // namespace

GroupPanel::GroupPanel(const Head &head, QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_head(head)
    , m_body(body)
{
    // A press toggles without taking the focus; Tab reaches the header for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(head.title);
    setAccessibleDescription(head.subtitle);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, headerHeight, 0, 0);
    layout->setSpacing(0);
    body->setParent(this);
    layout->addWidget(body);
    if (head.editable) {
        m_edit = headerButton(QStringLiteral("pencil"), head.editTip, this);
        m_delete = headerButton(QStringLiteral("delete"), head.deleteTip, this);
        connect(m_edit, &QPushButton::clicked, this, &GroupPanel::editRequested);
        connect(m_delete, &QPushButton::clicked, this, &GroupPanel::deleteRequested);
    }
    m_animation = new QPropertyAnimation(body, "maximumHeight", this);
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    // Once open, the height limit is lifted so that the body can grow with its content. Once
    // closed, the body is hidden, which also takes its controls out of the Tab order.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_expanded)
            m_body->setMaximumHeight(QWIDGETSIZE_MAX);
        else
            m_body->hide();
    });
}

void GroupPanel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    // The flag is set before the animation starts because the finished handler reads it to choose
    // between lifting the limit and hiding the body.
    m_expanded = expanded;
    m_animation->stop();
    const int full = m_body->sizeHint().height();
    // A panel that is not on screen, itself or through a hidden ancestor, takes its final state at
    // once.
    if (!isVisible()) {
        m_body->setVisible(expanded);
        m_body->setMaximumHeight(expanded ? QWIDGETSIZE_MAX : 0);
        return;
    }
    m_body->show();
    // Closing starts from the height the body has now, capped at its size hint: a body caught at
    // 120 pixels of a full 300 shrinks from 120.
    m_animation->setStartValue(expanded ? 0 : std::min(full, m_body->height()));
    m_animation->setEndValue(expanded ? full : 0);
    m_animation->start();
}

void GroupPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF header(0, 0, width(), headerHeight);
    // The rounded rectangle is joined with a strip over its lowest 16 pixels, from 48 to 64, so
    // the top corners are round and the bottom ones square. Winding fill and simplified() merge
    // the two into one outline.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(header, radius, radius);
    path.addRect(QRectF(0, headerHeight - radius, width(), radius));
    QLinearGradient fill(header.topLeft(), header.bottomRight());
    fill.setColorAt(0, m_head.from);
    // An invalid second colour gives a plain header in the first one.
    fill.setColorAt(1, m_head.to.isValid() ? m_head.to : m_head.from);
    painter.fillPath(path.simplified(), fill);

    const int left = 20;
    // With buttons, 2 * 36 + 24 = 96 pixels stay free on the right, so a panel 400 wide leaves 400
    // - 20 - 96 = 284 for the text. Longer text is elided.
    const int right = m_head.editable ? 2 * buttonSize + 24 : 20;
    const int textWidth = std::max(0, width() - left - right);
    QFont title = font();
    title.setBold(true);
    title.setPixelSize(16);
    painter.setFont(title);
    painter.setPen(Qt::white);
    const bool hasSubtitle = !m_head.subtitle.isEmpty();
    // With a subtitle the title takes 10 to 34 and the subtitle 34 to 54; alone, the title is
    // centred in the full 64 pixels.
    const QRect titleRect(left, hasSubtitle ? 10 : 0, textWidth, hasSubtitle ? 24 : headerHeight);
    painter.drawText(titleRect,
                     Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_head.title, Qt::ElideRight, textWidth));
    if (hasSubtitle) {
        QFont small = font();
        small.setPixelSize(13);
        painter.setFont(small);
        QColor faded(Qt::white);
        faded.setAlphaF(0.7);
        painter.setPen(faded);
        painter.drawText(
            QRect(left, 34, textWidth, 20),
            Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(m_head.subtitle, Qt::ElideRight, textWidth));
    }
    if (hasFocus()) {
        QPen ring(Qt::white, 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(header.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
}

void GroupPanel::mousePressEvent(QMouseEvent *event)
{
    // The body begins at headerHeight, so a press below it, or one with another mouse button, goes
    // to the base class.
    if (event->position().y() < headerHeight && event->button() == Qt::LeftButton) {
        emit toggleRequested();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void GroupPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        emit toggleRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GroupPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void GroupPanel::placeButtons()
{
    // Both buttons are created together, so testing one covers the other.
    if (!m_edit)
        return;
    const int y = (headerHeight - buttonSize) / 2;
    // At a width of 400 the delete button starts at 352 and the edit button at 312, leaving 12
    // pixels to the edge and 4 between them; y is (64 - 36) / 2 = 14. Changes here must fit the
    // space paintEvent keeps free on the right.
    m_delete->move(width() - 12 - buttonSize, y);
    m_edit->move(width() - 16 - 2 * buttonSize, y);
}

} // namespace pelorin::board
