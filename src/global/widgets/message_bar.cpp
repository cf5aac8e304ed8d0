/*
 * Shows one short message over a frame and hides it again by timer or click. showMessage() sets
 * the look and text, then measures and places the bar through reposition(), shows it and starts
 * the timer. Timer and click both end in dismiss(), the one place that hides a shown bar and emits
 * dismissed(). The kind stored by showMessage() decides the colours of text, icon and fill.
 */
#include "message_bar.h"

#include "global/widgets/bottom_sheet.h"
#include "icon_font.h"
#include "plain_label.h"
#include "theme.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pelorin::global {

namespace {
constexpr int margin = 16;
constexpr int maxWidth = 640;
constexpr int minWidth = 288;
constexpr int iconSize = 20;
} // namespace

MessageBar::MessageBar(QWidget *frame)
    : QWidget(frame)
{
    setObjectName(QStringLiteral("messageBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Message"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(iconSize, iconSize);
    m_label = new PlainLabel({}, this);
    m_label->setWordWrap(true);
    m_label->setFont(Theme::font(10.5, QFont::Medium));
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_label, 1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBar::dismiss);
    // An explicitly hidden child stays hidden when its frame is shown, so the bar waits for the
    // first showMessage().
    hide();
}

void MessageBar::showMessage(const QString &text,
                             MessageKind kind,
                             std::chrono::milliseconds duration)
{
    // The kind comes first, because colors() reads it for the text and icon below.
    m_kind = kind;
    m_label->setText(text);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, colors().second);
    m_label->setPalette(pal);
    const QString iconName = kind == MessageKind::Success ? QStringLiteral("check-circle")
                             : kind == MessageKind::Error ? QStringLiteral("alert-circle")
                                                          : QString();
    const QPixmap icon =
        iconName.isEmpty()
            ? QPixmap()
            : IconFont::pixmap(iconName, colors().second, iconSize, devicePixelRatioF());
    m_icon->setPixmap(icon);
    // A hidden icon takes no room in the layout. This has to be settled before reposition(), which
    // widens the bar only for an icon that is to be seen.
    m_icon->setVisible(!icon.isNull());
    setAccessibleDescription(text);
    reposition();
    show();
    raise();
    update();
    // Starting a running timer restarts it, so a replacing message gets its full duration. The
    // replaced one emits no dismissed().
    m_timer.start(duration);
    QAccessibleEvent event(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void MessageBar::dismiss()
{
    m_timer.stop();
    // A bar already hidden emits nothing, so there is one dismissed() for each message run that
    // ends.
    if (isHidden())
        return;
    hide();
    Q_EMIT dismissed();
}

QString MessageBar::text() const
{
    return m_label->text();
}

void MessageBar::reposition()
{
    QWidget *frame = parentWidget();
    if (!frame)
        return;
    const int available = std::max(0, frame->width() - 2 * margin);
    const int textWidth = m_label->fontMetrics().horizontalAdvance(m_label->text());
    // 32 is the layout's left and right margins, 12 the gap after the icon: 64 in all with an
    // icon. isVisibleTo() is asked because isVisible() would be false while the bar itself is
    // still hidden.
    const int chrome = 32 + (m_icon->isVisibleTo(this) ? iconSize + 12 : 0);
    // A text 300 px wide with an icon wishes for 300 + 64 + 8 = 372. The frame's room wins over
    // the minimum: a frame of 300 leaves 268, less than minWidth.
    const int width = std::min({available, maxWidth, std::max(minWidth, textWidth + chrome + 8)});
    // Brings the layout up to date with the new text and icon before its height is asked for.
    layout()->activate();
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
    // Above an open sheet's panel, so its buttons (Cancel, Join) stay free to press.
    int bottom = frame->height();
    const auto sheets = frame->findChildren<BottomSheet *>(Qt::FindDirectChildrenOnly);
    for (const BottomSheet *sheet : sheets) {
        if (sheet->isVisible() && !sheet->isClosing())
            bottom = std::min(bottom, frame->height() - sheet->panelHeight());
    }
    // A tall sheet cannot push the bar off the top: with a frame of 600, a panel of 580 and a bar
    // of 44, 20 - 16 - 44 = -40 becomes 16.
    const int top = std::max(margin, bottom - margin - height);
    setGeometry((frame->width() - width) / 2, top, width, height);
}

std::pair<QColor, QColor> MessageBar::colors() const
{
    const auto &c = Theme::colors();
    switch (m_kind) {
    case MessageKind::Success:
        return {c.success, c.onSuccess};
    case MessageKind::Error:
        return {c.error, c.onError};
    case MessageKind::Plain:
        break;
    }
    return {c.inverseSurface, c.inverseOnSurface};
}

void MessageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft two-step shadow keeps the bar readable over any page.
    QColor shadow = Qt::black;
    // The lower, fainter step goes first: alpha 0.06 at offset 2, then 0.12 at offset 1. The fill
    // drawn afterwards stops 2 px short of the bottom, where the shadow stays visible.
    for (int i = 2; i >= 1; --i) {
        shadow.setAlphaF(0.06f * float(3 - i));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, i, 0, 0), 8, 8);
    }
    painter.setBrush(colors().first);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -2), 8, 8);
}

void MessageBar::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the bar before release leaves the message open.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        dismiss();
}

} // namespace pelorin::global
