#include "overlay_dialog.h"

#include "global/widgets/focus_rules.h"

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
} // namespace

OverlayDialog::OverlayDialog(QWidget *origin,
                             const QString &accessibleName,
                             Sizing sizing,
                             QWidget *body,
                             QMargins padding,
                             bool scrolls)
    : OverlayFrame(origin->window(), origin, scrim)
    , m_sizing(sizing)
    , m_body(body)
    , m_padding(padding)
{
    setAccessibleName(accessibleName);
    hide();

    panel()->setAccessibleName(accessibleName);
    auto *layout = new QVBoxLayout(panel());
    layout->setContentsMargins(scrolls ? scrollFrame : padding);
    if (scrolls) {
        m_scroll = new QScrollArea(panel());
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
    layoutPanel();
}

QRect OverlayDialog::panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight)
{
    const int width = sizing.fixedWidth > 0
                          ? sizing.fixedWidth
                          : std::max(int(window.width() * sizing.widthShare), sizing.minWidth);
    const int height =
        sizing.heightShare > 0 ? int(window.height() * sizing.heightShare) : contentHeight;
    return centredPanel(window,
                        QSize(width, height),
                        QMargins(windowMargin, windowMargin, windowMargin, windowMargin));
}

void OverlayDialog::open()
{
    showOnTop();
    if (!global::FocusRules::moveFocusWithin(panel(), true))
        setFocus(Qt::PopupFocusReason);
}

void OverlayDialog::setPanelLook(const QColor &fill, int radius)
{
    m_fill = fill;
    m_radius = radius;
    update();
}

QRect OverlayDialog::panelRect() const
{
    return panel()->geometry();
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

QRect OverlayDialog::panelPlace() const
{
    const QRect first = panelGeometry(size(), m_sizing, 0);
    return panelGeometry(size(), m_sizing, contentHeight(first.width()));
}

void OverlayDialog::paintEvent(QPaintEvent *event)
{
    OverlayFrame::paintEvent(event);
    // The panel is see-through: its rounded fill is drawn here, smoothed at the corners.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(panel()->geometry()), m_radius, m_radius);
}

} // namespace pelorin::slot
