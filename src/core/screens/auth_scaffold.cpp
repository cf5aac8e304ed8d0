#include "auth_scaffold.h"

#include "core/screens/auth_look.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/focus_landing.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin::core {

AuthScaffold::AuthScaffold(int maxColumnWidth, QWidget *parent)
    : QWidget(parent)
    , m_maxColumnWidth(maxColumnWidth)
{
    setFont(AuthLook::font(14));
    // The gradient covers the whole page, so what lies under it is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The kit draws the scroll bar and the focus ring light on the blue page.
    setProperty("darkSurface", true);

    m_scroll = new QScrollArea(this);
    m_scroll->setAccessibleName(QStringLiteral("Account page"));
    // The page scrolls with the wheel and follows the focus; it is no Tab stop of its own.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The gradient is painted by this widget; the scroll area and its page stay see-through.
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QWidget#authPage { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);

    auto *page = new QWidget(m_scroll->viewport());
    page->setObjectName(QStringLiteral("authPage"));
    page->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(page);
    m_pageLayout = rows;
    rows->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    m_columnWidget = new QWidget(page);
    m_column = new QVBoxLayout(m_columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    centre->addWidget(m_columnWidget, 100);
    centre->addStretch(1);
    rows->addLayout(centre);
    rows->addStretch(1);
    m_scroll->setWidget(page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // Until it is laid out, the page is taken to be as wide as its window, which it fills: made
    // narrow first, the page would be set up twice.
    applyWidth(window()->width());
}

void AuthScaffold::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgb(AuthLook::brandBlue));
    gradient.setColorAt(1, QColor::fromRgb(AuthLook::deepBlue));
    painter.fillRect(rect(), gradient);
}

void AuthScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth(width());
}

void AuthScaffold::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    global::FocusLanding::land(
        this, global::FocusLanding::Start::Field, global::FocusLanding::From::Window);
}

void AuthScaffold::applyWidth(int width)
{
    const bool wide = global::Breakpoints::isWide(width);
    if (wide) {
        m_columnWidget->setMaximumWidth(m_maxColumnWidth);
        m_pageLayout->setContentsMargins(24, 28, 24, 28);
    } else {
        m_columnWidget->setMaximumWidth(QWIDGETSIZE_MAX);
        m_pageLayout->setContentsMargins(16, 20, 16, 20);
    }
    if (wide == m_wide)
        return;
    m_wide = wide;
    Q_EMIT wideChanged(wide);
}

} // namespace pelorin::core
