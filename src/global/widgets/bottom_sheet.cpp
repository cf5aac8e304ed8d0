#include "bottom_sheet.h"

#include "accessible_roles.h"
#include "app_frame.h"
#include "focus_rules.h"
#include "global/utils/signal_waiter.h"
#include "icon_font.h"
#include "modal_guard.h"
#include "page_scroll_area.h"
#include "theme.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace pelorin::global {

namespace {
constexpr int maxPanelWidth = 640;
constexpr int radius = 16;
constexpr int handleArea = 24;
constexpr int sideMargin = 24;
constexpr int bottomMargin = 24;
constexpr qreal scrimOpacity = 0.32;
constexpr int animationMs = 220;
constexpr int closeSize = 28;
constexpr int handleWidth = 160;
constexpr qreal draggableStartShare = 0.5;
} // namespace

BottomSheet::BottomSheet(QWidget *content, AppFrame *frame)
    : QWidget(frame)
    , m_content(content)
{
    setObjectName(QStringLiteral("bottomSheet"));
    setAccessibleName(QStringLiteral("Bottom sheet"));
    AccessibleRoles::markDialog(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, handleArea, 0, 0);
    // Made first so it comes first in the Tab order; shown only on a draggable sheet.
    m_handle = new QWidget(m_panel);
    m_handle->setObjectName(QStringLiteral("bottomSheetHandle"));
    m_handle->setAccessibleName(QStringLiteral("Sheet height"));
    m_handle->setAccessibleDescription(
        QStringLiteral("Drag, or press Up or Down, to make the sheet taller or shorter"));
    m_handle->setToolTip(QStringLiteral("Drag to resize"));
    // A click focuses it as it would a slider, so Up and Down go on where a drag left off.
    m_handle->setFocusPolicy(Qt::StrongFocus);
    m_handle->setCursor(Qt::SizeVerCursor);
    m_handle->setProperty("focusRingRadius", handleArea / 2);
    m_handle->installEventFilter(this);
    m_handle->hide();
    m_scroll = makePageScrollArea(m_panel, PageGround::SeeThrough);
    layout->addWidget(m_scroll);
    // A visible way out for the keyboard and the mouse, at the top edge's end.
    m_close = new QToolButton(m_panel);
    m_close->setObjectName(QStringLiteral("bottomSheetCloseButton"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setIcon(IconFont::icon(QStringLiteral("close"), Theme::colors().onSurfaceVariant, 18));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFixedSize(closeSize, closeSize);
    connect(m_close, &QToolButton::clicked, this, &BottomSheet::dismiss);

    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(sideMargin, 0, sideMargin, bottomMargin);
    if (content)
        holderLayout->addWidget(content);
    m_scroll->setWidget(holder);
    // setWidget() turns background filling on; the panel colour must show through.
    holder->setAutoFillBackground(false);
    // The panel grows and shrinks with its content (a field shown later) up to its cap.
    holder->installEventFilter(this);

    m_animation = new QPropertyAnimation(this, "progress", this);
    m_animation->setDuration(animationMs);
    setGeometry(frame->rect());
}

BottomSheet *BottomSheet::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *sheet = qobject_cast<BottomSheet *>(w))
            return sheet;
    }
    return nullptr;
}

BottomSheet *BottomSheet::replace(QPointer<BottomSheet> &current, QWidget *from, QWidget *content)
{
    if (current)
        current->dismiss();
    AppFrame *frame = AppFrame::of(from);
    if (!frame) {
        delete content;
        current = nullptr;
        return nullptr;
    }
    current = frame->showBottomSheet(content, from);
    return current;
}

void BottomSheet::setDraggable(bool draggable)
{
    m_draggable = draggable;
    m_pulledHeight = -1;
    m_dragOrigin.reset();
    m_handle->setVisible(draggable);
    keepContentAtTop();
    layoutPanel();
    update();
}

void BottomSheet::setPanelHeight(int height)
{
    m_fixedHeight = std::max(height, 0);
    keepContentAtTop();
    layoutPanel();
    update();
}

QWidget *BottomSheet::page(const QString &accessibleName, QVBoxLayout **layout)
{
    auto *page = new QWidget;
    page->setAccessibleName(accessibleName);
    *layout = pageLayout(page);
    return page;
}

QVBoxLayout *BottomSheet::pageLayout(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(4);
    return column;
}

void BottomSheet::keepContentAtTop()
{
    // A panel taller than its content leaves the room below it empty.
    if (QLayout *layout = m_scroll->widget()->layout(); layout && m_content)
        layout->setAlignment(m_content, Qt::AlignTop);
}

void BottomSheet::open()
{
    // A content with a close control of its own keeps that one: a sheet shows one close control.
    const QList<QAbstractButton *> buttons =
        m_content ? m_content->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
    for (const QAbstractButton *button : buttons) {
        if (button->accessibleName() == QLatin1String("Close") && !button->isHidden())
            m_close->hide();
    }
    m_guard = new ModalGuard(this);
    show();
    raise();
    setProgress(0);
    m_animation->stop();
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
    // Tab follows the sheet's top edge (the handle, then the close control at its end) before the
    // content. Escape reaches the sheet from any focused control inside it; the first field (else
    // the default button) gets the focus.
    setTabOrder(m_handle, m_close);
    if (!FocusRules::focusFirstField(m_content))
        setFocus(Qt::PopupFocusReason);
}

void BottomSheet::dismiss()
{
    if (m_closing)
        return;
    m_closing = true;
    // The page behind takes input again as soon as the sheet starts to leave.
    delete m_guard;
    m_animation->stop();
    m_animation->setEasingCurve(QEasingCurve::InCubic);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(0.0);
    connect(m_animation, &QPropertyAnimation::finished, this, [this]() {
        hide();
        Q_EMIT closed();
        deleteLater();
    });
    m_animation->start();
}

QCoro::Task<> BottomSheet::untilClosed()
{
    co_await SignalWaiter(this, &BottomSheet::closed);
}

void BottomSheet::setProgress(qreal progress)
{
    m_progress = progress;
    layoutPanel();
    update();
}

int BottomSheet::capHeight() const
{
    // A content may allow itself more of the frame than the usual 90 % ("sheetHeightCap").
    const qreal askedCap = m_content ? m_content->property("sheetHeightCap").toReal() : 0.0;
    const qreal cap = askedCap > 0.0 ? std::min(askedCap, 1.0) : 0.9;
    return int(height() * cap);
}

int BottomSheet::panelWidth() const
{
    if (m_content && m_content->property(spansFrameProperty).toBool())
        return width();
    return std::min(width(), maxPanelWidth);
}

int BottomSheet::naturalHeight() const
{
    int contentHeight = 0;
    if (QWidget *holder = m_scroll->widget()) {
        const int inner = panelWidth();
        contentHeight = holder->hasHeightForWidth() ? holder->heightForWidth(inner)
                                                    : holder->sizeHint().height();
    }
    return std::min(contentHeight + handleArea, capHeight());
}

int BottomSheet::startHeight() const
{
    return std::min(naturalHeight(), int(height() * draggableStartShare));
}

int BottomSheet::panelHeight() const
{
    if (m_fixedHeight > 0)
        return std::min(m_fixedHeight, capHeight());
    if (m_draggable) {
        const int start = startHeight();
        return m_pulledHeight < 0 ? start
                                  : std::clamp(m_pulledHeight, start, std::max(start, capHeight()));
    }
    return naturalHeight();
}

QRect BottomSheet::panelRect() const
{
    const int width = panelWidth();
    const int height = panelHeight();
    const int y = this->height() - int(height * m_progress);
    return {(this->width() - width) / 2, y, width, height};
}

void BottomSheet::layoutPanel()
{
    m_panel->setGeometry(panelRect());
    m_handle->setGeometry((m_panel->width() - handleWidth) / 2, 0, handleWidth, handleArea);
    m_close->move(m_panel->width() - closeSize - 8, 2);
    m_close->raise();
}

void BottomSheet::pullTo(int height)
{
    // Kept as asked; panelHeight() holds it between the start and the cap.
    m_pulledHeight = std::max(height, 0);
    layoutPanel();
    update();
}

bool BottomSheet::handleEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Screen coordinates: the handle moves with the edge it pulls.
        m_dragOrigin = int(mouse->globalPosition().y());
        m_dragOriginHeight = panelHeight();
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragOrigin)
            return false;
        pullTo(m_dragOriginHeight + *m_dragOrigin
               - int(static_cast<QMouseEvent *>(event)->globalPosition().y()));
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragOrigin)
            return false;
        m_dragOrigin.reset();
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        const int step = std::max(handleArea, height() / 10);
        pullTo(panelHeight() + (key == Qt::Key_Up ? step : -step));
        return true;
    }
    default:
        return false;
    }
}

bool BottomSheet::focusNextPrevChild(bool next)
{
    return FocusRules::moveFocusWithin(m_panel, next) || QWidget::focusNextPrevChild(next);
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor scrim = Theme::colors().scrim;
    scrim.setAlphaF(float(scrimOpacity * m_progress));
    painter.fillRect(rect(), scrim);

    const QRectF panel = m_panel->geometry();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::colors().surfaceContainerLow);
    // Round only the top corners: extend the rounded rect below the bottom edge.
    painter.drawRoundedRect(panel.adjusted(0, 0, 0, radius), radius, radius);
    painter.setBrush(Theme::colors().onSurfaceVariant);
    painter.setOpacity(0.4);
    painter.drawRoundedRect(QRectF(panel.center().x() - 16, panel.top() + 10, 32, 4), 2, 2);
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
    event->accept();
}

void BottomSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        event->accept();
        return;
    }
    // Enter left unused by a single-line field reaches the sheet: it takes the default action.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_content
        && FocusRules::clickDefaultButton(m_content)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_handle && m_draggable && handleEvent(event)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::LayoutRequest && m_scroll && watched == m_scroll->widget()) {
        layoutPanel();
        // Opened before its content had a field (a list still loading), the sheet held the
        // focus itself: it goes to the first field as soon as there is one.
        if (hasFocus() && !m_closing)
            FocusRules::focusFirstField(m_content);
    }
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

} // namespace pelorin::global
