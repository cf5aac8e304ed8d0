#include "board_config_view.h"

#include "board/screens/board_activity_tab.h"
#include "board/screens/board_item_manager.h"
#include "board/screens/board_settings_tab.h"
#include "board/services/board_providers.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>

namespace pelorin::board {

namespace {

const QStringList &tabIcons()
{
    static const QStringList icons{QStringLiteral("settings"),
                                   QStringLiteral("label"),
                                   QStringLiteral("layers"),
                                   QStringLiteral("run"),
                                   QStringLiteral("check-circle-outline"),
                                   QStringLiteral("history")};
    return icons;
}

constexpr QRgb indigo = 0xFF3F51B5;

} // namespace

const QStringList &BoardConfigView::tabLabels()
{
    static const QStringList labels{QStringLiteral("Settings"),
                                    QStringLiteral("Labels"),
                                    QStringLiteral("Project Statuses"),
                                    QStringLiteral("Sprint Statuses"),
                                    QStringLiteral("Task Statuses"),
                                    QStringLiteral("Activity Log")};
    return labels;
}

BoardConfigView::TabLook BoardConfigView::tabLook(int windowWidth)
{
    if (windowWidth < 600)
        return TabLook::IconOnly;
    if (windowWidth < 900)
        return TabLook::IconAboveShortLabel;
    return TabLook::IconBesideLabel;
}

QString BoardConfigView::shortLabel(const QString &label)
{
    return label.size() > 8 ? label.left(6) + QStringLiteral("…") : label;
}

BoardConfigView::BoardConfigView(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("BoardConfigView"));
    setAccessibleName(QStringLiteral("Board settings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("configTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Settings tabs"));
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideNone);
    const global::Theme::Colors &colors = global::Theme::colors();
    m_tabs->setStyleSheet(
        QStringLiteral("QTabBar::tab { color: %1; background: transparent; border: none; "
                       "border-bottom: 2px solid transparent; padding: 8px 14px; } "
                       "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; } "
                       "QTabBar::tab:focus { background: %3; }")
            .arg(colors.onSurfaceVariant.name(),
                 QColor::fromRgba(indigo).name(),
                 colors.surfaceContainerHigh.name()));
    m_pages = new QStackedWidget(this);
    // The label manager, then one status manager per type.
    const QStringList managerTypes{
        QString(), QStringLiteral("project"), QStringLiteral("sprint"), QStringLiteral("task")};
    for (int i = 0; i < tabLabels().size(); ++i) {
        m_tabs->addTab(tabLabels().at(i));
        m_tabs->setTabToolTip(i, tabLabels().at(i));
        m_tabs->setAccessibleTabName(i, tabLabels().at(i));
        QWidget *page = nullptr;
        if (i == 0)
            page = new BoardSettingsTab(container, m_pages);
        else if (i == tabLabels().size() - 1)
            page = new BoardActivityTab(container, m_pages);
        else
            page = new BoardItemManager(container, managerTypes.at(i - 1), m_pages);
        page->setAccessibleName(tabLabels().at(i));
        m_pages->addWidget(page);
    }
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    applyTabLook();
}

void BoardConfigView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyTabLook();
}

QString BoardConfigView::shownLabel(int tab) const
{
    return m_tabs->tabData(tab).toString();
}

void BoardConfigView::applyTabLook()
{
    const int width = window() ? window()->width() : this->width();
    const TabLook look = tabLook(width);
    if (m_lookSet && look == m_look)
        return;
    m_look = look;
    m_lookSet = true;
    const QColor grey = global::Theme::colors().onSurfaceVariant;
    const QColor chosen = QColor::fromRgba(indigo);
    const qreal ratio = devicePixelRatioF();
    QFont small = font();
    small.setPointSizeF(10);
    const QFontMetrics metrics(small);
    // The middle look stacks the icon over its label in one picture, as wide as the widest
    // shortened label ("Settings" keeps its eight letters); the others use the bar's own text
    // beside the icon.
    int widest = 20;
    for (const QString &label : tabLabels())
        widest = std::max(widest, metrics.horizontalAdvance(shortLabel(label)) + 2);
    const QSize stacked(widest, 20 + 2 + metrics.height());
    const auto picture = [&](int i, const QColor &color) {
        if (look != TabLook::IconAboveShortLabel)
            return global::IconFont::pixmap(tabIcons().at(i), color, 20, ratio);
        QPixmap pixmap(stacked * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.drawPixmap((stacked.width() - 20) / 2,
                           0,
                           global::IconFont::pixmap(tabIcons().at(i), color, 20, ratio));
        painter.setFont(small);
        painter.setPen(color);
        painter.drawText(QRect(0, 22, stacked.width(), metrics.height()),
                         Qt::AlignCenter,
                         shortLabel(tabLabels().at(i)));
        return pixmap;
    };
    for (int i = 0; i < tabLabels().size(); ++i) {
        QIcon icon;
        icon.addPixmap(picture(i, grey), QIcon::Normal, QIcon::Off);
        icon.addPixmap(picture(i, chosen), QIcon::Normal, QIcon::On);
        m_tabs->setTabIcon(i, icon);
        QString shown;
        if (look == TabLook::IconAboveShortLabel)
            shown = shortLabel(tabLabels().at(i));
        else if (look == TabLook::IconBesideLabel)
            shown = tabLabels().at(i);
        m_tabs->setTabData(i, shown);
        m_tabs->setTabText(i, look == TabLook::IconBesideLabel ? shown : QString());
    }
    m_tabs->setIconSize(look == TabLook::IconAboveShortLabel ? stacked : QSize(20, 20));
}

} // namespace pelorin::board
