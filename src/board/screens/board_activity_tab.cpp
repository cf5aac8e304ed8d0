#include "board_activity_tab.h"

#include "board/services/board_providers.h"
#include "board/widgets/activity_delegate.h"
#include "board/widgets/activity_list_model.h"
#include "board/widgets/list_state_pages.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QListView>
#include <QTimer>

namespace pelorin::board {

BoardActivityTab::BoardActivityTab(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setAccessibleName(QStringLiteral("Activity Log"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new ListStatePages(this);
    layout->addWidget(m_pages);

    m_model = new ActivityListModel(this);
    m_list = new QListView(m_pages);
    m_list->setAccessibleName(QStringLiteral("Activities"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ActivityDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pages->setContent(m_list);

    m_refresh = new QTimer(this);
    m_refresh->setInterval(refreshEvery);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        m_model->setNow(platform::Clock::current().now());
    });

    container.watch(boardActivityProvider, this, [this](const auto &) { show(); });
    show();
}

void BoardActivityTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Back on screen, the times are taken again at once, then every refreshEvery.
    m_model->setNow(platform::Clock::current().now());
    m_refresh->start();
}

void BoardActivityTab::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_refresh->stop();
}

QString BoardActivityTab::statusText() const
{
    return m_pages->shownText();
}

void BoardActivityTab::show()
{
    const auto activities = m_container.read(boardActivityProvider);
    if (activities.hasValue()) {
        m_model->setActivities(activities.value(), platform::Clock::current().now());
        if (activities.value().isEmpty())
            m_pages->showText(QStringLiteral("No recent activity found."));
        else
            m_pages->showContent();
    } else if (activities.hasError()) {
        m_pages->showText(QStringLiteral("Failed to load activities: ")
                          + activities.errorMessage());
    } else {
        m_pages->showLoading();
    }
}

} // namespace pelorin::board
