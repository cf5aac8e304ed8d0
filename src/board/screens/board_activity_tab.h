#pragma once

#include <QString>
#include <QWidget>

class QListView;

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
    explicit BoardActivityTab(platform::ProviderContainer &container, QWidget *parent = nullptr);

    ActivityListModel *activities() const { return m_model; }
    QListView *list() const { return m_list; }
    /// The loading, error or empty text shown instead of the list, else empty.
    QString statusText() const;

private:
    void show();

    platform::ProviderContainer &m_container;
    ListStatePages *m_pages = nullptr;
    QListView *m_list = nullptr;
    ActivityListModel *m_model = nullptr;
};

} // namespace pelorin::board
