#pragma once

#include <QString>
#include <QWidget>

#include <chrono>

class QListView;
class QTimer;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class ActivityListModel;
class ListStatePages;

/// The "Activity Log" tab of the board settings: the selected board's activities, newest as
/// the backend orders them, each with who did it and how long ago.
class BoardActivityTab : public QWidget
{
    Q_OBJECT

public:
    /// How often the shown times ("Just now", "5 min ago") are taken again while shown.
    static constexpr std::chrono::seconds refreshEvery{30};

    explicit BoardActivityTab(platform::ProviderContainer &container, QWidget *parent = nullptr);

    ActivityListModel *activities() const { return m_model; }
    QListView *list() const { return m_list; }
    /// The loading, error or empty text shown instead of the list, else empty.
    QString statusText() const;
    /// The timer that takes the shown times again; runs only while the tab is shown.
    QTimer *refreshTimer() const { return m_refresh; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void show();

    platform::ProviderContainer &m_container;
    ListStatePages *m_pages = nullptr;
    QListView *m_list = nullptr;
    ActivityListModel *m_model = nullptr;
    QTimer *m_refresh = nullptr;
};

} // namespace pelorin::board
