#include "board_activity_tab.h"

#include "board/services/board_providers.h"
#include "board/widgets/activity_delegate.h"
#include "board/widgets/activity_list_model.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QStackedWidget>

namespace pelorin::board {

BoardActivityTab::BoardActivityTab(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setAccessibleName(QStringLiteral("Activity Log"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    auto *loading = new QWidget(m_pages);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *bar = new QProgressBar(loading);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(160);
    bar->setAccessibleName(QStringLiteral("Loading"));
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(bar, 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_pages->addWidget(loading);

    m_status = new QLabel(m_pages);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_pages->addWidget(m_status);

    m_model = new ActivityListModel(this);
    m_list = new QListView(m_pages);
    m_list->setAccessibleName(QStringLiteral("Activities"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ActivityDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pages->addWidget(m_list);

    container.watch(boardActivityProvider, this, [this](const auto &) { show(); });
    show();
}

QString BoardActivityTab::statusText() const
{
    return m_pages->currentWidget() == m_status ? m_status->text() : QString();
}

void BoardActivityTab::show()
{
    const auto activities = m_container.read(boardActivityProvider);
    if (activities.hasValue()) {
        m_model->setActivities(activities.value(), platform::Clock::current().now());
        if (activities.value().isEmpty()) {
            m_status->setText(QStringLiteral("No recent activity found."));
            m_pages->setCurrentWidget(m_status);
        } else {
            m_pages->setCurrentWidget(m_list);
        }
    } else if (activities.hasError()) {
        m_status->setText(QStringLiteral("Failed to load activities: ")
                          + activities.errorMessage());
        m_pages->setCurrentWidget(m_status);
    } else {
        m_pages->setCurrentIndex(0);
    }
}

} // namespace pelorin::board
