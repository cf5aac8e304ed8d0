#pragma once

#include "platform/state/subscription.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;

namespace pelorin::global {
class DesktopActions;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

class AttachmentListModel;
class ListStates;
class MessageImageStore;

/// The "Media" tab: the files sent in the conversation, page by page, with "Load More" under
/// the list while the server has more. It follows the channel's file list only while shown, so
/// a tab shown again starts from the first page. A file opens outside the program.
class FilesTab : public QWidget
{
    Q_OBJECT

public:
    FilesTab(QString channelId, platform::ProviderContainer &container, QWidget *parent = nullptr);

    void setDesktopActions(std::shared_ptr<global::DesktopActions> actions);
    /// Opens a file's address (relative ones against the API base) in another program; an
    /// address that is not http or https with a host is ignored.
    QCoro::Task<> open(QString address);

    QListView *list() const { return m_list; }
    AttachmentListModel *files() const { return m_model; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *loadMoreButton() const { return m_loadMore; }
    /// 0 loading, 1 a text, 2 the list.
    int stateIndex() const;
    bool isWatching() const { return m_watch.isActive(); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void render();

    QString m_channelId;
    platform::ProviderContainer &m_container;
    std::shared_ptr<global::DesktopActions> m_desktop;
    platform::Subscription m_watch;
    MessageImageStore *m_images = nullptr;
    ListStates *m_states = nullptr;
    QLabel *m_message = nullptr;
    QListView *m_list = nullptr;
    AttachmentListModel *m_model = nullptr;
    QPushButton *m_loadMore = nullptr;
    QProgressBar *m_moreProgress = nullptr;
};

} // namespace pelorin::convo
