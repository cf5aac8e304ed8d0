#include "board_dialog.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::board {

namespace {
constexpr int radius = 16;
constexpr int windowMargin = 20;
const QColor scrim(0, 0, 0, 138);
} // namespace

BoardDialog::BoardDialog(QWidget *origin, const QString &title, Sizing sizing)
    : OverlayFrame(origin->window(), origin, scrim)
    , m_sizing(sizing)
{
    setAccessibleName(title);
    setPanelRadius(radius);
    hide();
    panel()->setAccessibleName(title);
    auto *column = new QVBoxLayout(panel());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(panel());
    m_header->setObjectName(QStringLiteral("boardDialogHeader"));
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(24, 14, 12, 14);
    m_title = global::makeLabel(title, m_header, true);
    m_title->setFont(global::Theme::font(15, QFont::Bold));
    headerRow->addWidget(m_title, 1);
    m_close = new QToolButton(m_header);
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setAutoRaise(true);
    m_close->setIcon(global::IconFont::icon(QStringLiteral("close"), {}, 22));
    m_close->setIconSize(QSize(22, 22));
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, &BoardDialog::dismiss);
    headerRow->addWidget(m_close, 0, Qt::AlignTop);
    column->addWidget(m_header);

    m_scroll = new QScrollArea(panel());
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fields inside are the Tab stops; the area follows the focused one.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(24, 16, 18, 16);
    m_bodyLayout->setSpacing(16);
    m_scroll->setWidget(m_body);
    m_body->setAutoFillBackground(false);
    m_body->installEventFilter(this);
    column->addWidget(m_scroll, 1);

    m_footer = new QWidget(panel());
    m_footer->setObjectName(QStringLiteral("boardDialogFooter"));
    m_footer->setStyleSheet(
        QStringLiteral("QWidget#boardDialogFooter { border-top: 1px solid %1; }")
            .arg(global::Theme::colors().outlineVariant.name()));
    m_bottomBar = new QHBoxLayout(m_footer);
    m_bottomBar->setContentsMargins(24, 12, 24, 16);
    m_bottomBar->setSpacing(16);
    m_bottomBar->addStretch(1);
    column->addWidget(m_footer);
    layoutPanel();
}

QRect BoardDialog::panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight)
{
    int width = 0;
    if (sizing.widthByShare)
        width = int(window.width() * (window.width() > 600 ? 0.8 : 0.95));
    else
        width = sizing.maxWidth;
    const int height = std::min(contentHeight, int(window.height() * sizing.maxHeightShare));
    const int margin = sizing.widthByShare ? 0 : windowMargin;
    return centredPanel(window, QSize(width, height), QMargins(margin, margin, margin, margin));
}

void BoardDialog::open()
{
    // Room the body does not need goes below the fields, not into them.
    m_bodyLayout->addStretch(1);
    showOnTop();
    if (!global::FocusRules::moveFocusWithin(m_body, true))
        setFocus(Qt::PopupFocusReason);
}

void BoardDialog::showMessage(const QString &text, global::MessageKind kind) const
{
    global::AppFrame::showMessage(const_cast<BoardDialog *>(this), text, kind);
}

void BoardDialog::setTintedHeader()
{
    m_header->setStyleSheet(
        QStringLiteral("QWidget#boardDialogHeader { background: %1; border-bottom: 1px solid %2; }")
            .arg(global::Theme::colors().primaryContainer.name(),
                 global::Theme::colors().outlineVariant.name()));
}

QPushButton *BoardDialog::addCancelButton()
{
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_footer);
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    global::Theme::setButtonVariant(cancel, global::Theme::ButtonVariant::Text);
    connect(cancel, &QPushButton::clicked, this, &BoardDialog::dismiss);
    m_bottomBar->addWidget(cancel);
    return cancel;
}

QPushButton *BoardDialog::addPrimaryButton(const QString &text)
{
    auto *primary = new QPushButton(text, m_footer);
    primary->setAccessibleName(text);
    primary->setDefault(true);
    global::Theme::setButtonVariant(primary, global::Theme::ButtonVariant::Filled);
    m_bottomBar->addWidget(primary);
    m_primary = primary;
    return primary;
}

QRect BoardDialog::panelRect() const
{
    return panel()->geometry();
}

int BoardDialog::contentHeight(int panelWidth) const
{
    QLayout *layout = m_bodyLayout;
    const int bodyHeight = layout->hasHeightForWidth() ? layout->totalHeightForWidth(panelWidth)
                                                       : layout->totalSizeHint().height();
    const int header = m_header->hasHeightForWidth() ? m_header->heightForWidth(panelWidth)
                                                     : m_header->sizeHint().height();
    return header + bodyHeight + m_footer->sizeHint().height() + 2;
}

QRect BoardDialog::panelPlace() const
{
    const QRect first = panelGeometry(size(), m_sizing, 0);
    return panelGeometry(size(), m_sizing, contentHeight(first.width()));
}

void BoardDialog::paintEvent(QPaintEvent *event)
{
    OverlayFrame::paintEvent(event);
    // The panel is see-through: its rounded white fill is drawn here, smoothed at the corners.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(panel()->geometry()), radius, radius);
}

void BoardDialog::keyPressEvent(QKeyEvent *event)
{
    // A line edit leaves Enter to its dialog; multi-line editors keep it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_primary
        && m_primary->isEnabled()) {
        m_primary->click();
        event->accept();
        return;
    }
    OverlayFrame::keyPressEvent(event);
}

bool BoardDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A body that grows or shrinks (a list loaded, a message line) moves the panel's edges.
    if (watched == m_body && event->type() == QEvent::LayoutRequest && isVisible())
        QMetaObject::invokeMethod(
            this, [this] { layoutPanel(); }, Qt::QueuedConnection);
    return OverlayFrame::eventFilter(watched, event);
}

} // namespace pelorin::board
