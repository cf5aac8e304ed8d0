#include "overlay_dialog.h"

#include "global/widgets/signal_waiter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::slot {

namespace {
constexpr int windowMargin = 16;
// Room kept around a scrolling body so that its scroll bar stays clear of the rounded corners.
const QMargins scrollFrame(0, 8, 6, 8);
const QColor scrim(0, 0, 0, 138);

bool isInside(const QWidget *widget, const QWidget *ancestor)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}
} // namespace

OverlayDialog::OverlayDialog(QWidget *origin,
                             const QString &accessibleName,
                             Sizing sizing,
                             QWidget *body,
                             QMargins padding,
                             bool scrolls)
    : QWidget(origin->window())
    , m_sizing(sizing)
    , m_body(body)
    , m_padding(padding)
{
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    hide();

    m_panel = new QWidget(this);
    m_panel->setAccessibleName(accessibleName);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(scrolls ? scrollFrame : padding);
    if (scrolls) {
        m_scroll = new QScrollArea(m_panel);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        m_scroll->viewport()->setAutoFillBackground(false);
        body->setContentsMargins(padding.left(),
                                 std::max(0, padding.top() - scrollFrame.top()),
                                 std::max(0, padding.right() - scrollFrame.right()),
                                 std::max(0, padding.bottom() - scrollFrame.bottom()));
        m_scroll->setWidget(body);
        // setWidget() turns background filling on; the panel's fill must show through.
        body->setAutoFillBackground(false);
        layout->addWidget(m_scroll);
    } else {
        layout->addWidget(body);
    }

    // The dialog belongs to the page it was opened from: losing the page closes it.
    connect(origin, &QObject::destroyed, this, &OverlayDialog::dismiss);
    parentWidget()->installEventFilter(this);
    layoutPanel();
}

QRect OverlayDialog::panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight)
{
    const int room = std::max(0, window.width() - 2 * windowMargin);
    int width = sizing.fixedWidth > 0
                    ? sizing.fixedWidth
                    : std::max(int(window.width() * sizing.widthShare), sizing.minWidth);
    width = std::min(width, room);
    const int maxHeight = std::max(0, window.height() - 2 * windowMargin);
    const int height =
        sizing.heightShare > 0 ? int(window.height() * sizing.heightShare) : contentHeight;
    const int clamped = std::min(height, maxHeight);
    return {(window.width() - width) / 2, (window.height() - clamped) / 2, width, clamped};
}

OverlayDialog *OverlayDialog::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *dialog = qobject_cast<OverlayDialog *>(w))
            return dialog;
    }
    return nullptr;
}

void OverlayDialog::open()
{
    layoutPanel();
    show();
    raise();
    if (!focusNextPrevChild(true))
        setFocus(Qt::PopupFocusReason);
}

void OverlayDialog::dismiss()
{
    if (m_closing)
        return;
    m_closing = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

QCoro::Task<> OverlayDialog::untilClosed()
{
    co_await global::SignalWaiter(this, &OverlayDialog::closed);
}

void OverlayDialog::setPanelLook(const QColor &fill, int radius)
{
    m_fill = fill;
    m_radius = radius;
    update();
}

QRect OverlayDialog::panelRect() const
{
    return m_panel->geometry();
}

int OverlayDialog::contentHeight(int panelWidth) const
{
    // A scrolling body carries most of the padding as its own margins, which its layout counts.
    const QMargins outside = m_scroll ? scrollFrame : m_padding;
    const int width = panelWidth - outside.left() - outside.right();
    QLayout *layout = m_body->layout();
    const int bodyHeight = layout && layout->hasHeightForWidth()
                               ? layout->totalHeightForWidth(width)
                               : m_body->sizeHint().height();
    return bodyHeight + outside.top() + outside.bottom();
}

void OverlayDialog::layoutPanel()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    const QRect first = panelGeometry(size(), m_sizing, 0);
    m_panel->setGeometry(panelGeometry(size(), m_sizing, contentHeight(first.width())));
    update();
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), scrim);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(m_panel->geometry()), m_radius, m_radius);
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
    event->accept();
}

void OverlayDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    // Tab walks the panel's controls in a ring and never reaches the page underneath.
    QWidget *start = focusWidget() && isInside(focusWidget(), m_panel) ? focusWidget() : m_panel;
    QWidget *candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != start && isInside(candidate, m_panel) && candidate->isVisibleTo(this)
            && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    return false;
}

} // namespace pelorin::slot
