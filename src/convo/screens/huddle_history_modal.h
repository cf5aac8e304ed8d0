#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QListView;
class QMenu;
class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

class ListStates;
class HuddleListModel;

/// The signed-in user's past huddles: who called, when and how; each entry opens its
/// participants or is cleared, and "Clear All" clears the history. Every opening loads anew.
class HuddleHistoryModal : public QWidget
{
    Q_OBJECT

public:
    explicit HuddleHistoryModal(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// Opens the history in a dialog over origin's window and returns once it closes.
    static QCoro::Task<> open(QWidget *origin, platform::ProviderContainer &container);

    QListView *list() const { return m_list; }
    HuddleListModel *entries() const { return m_model; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *clearAllButton() const { return m_clearAll; }
    /// 0 loading, 1 a text, 2 the entries.
    int stateIndex() const;

    /// The menu of the entry in row ("View Participants", "Clear") at a point of the list.
    QMenu *openMenu(int row, QPoint at);
    QCoro::Task<> viewParticipants(QString huddleId);
    QCoro::Task<> clear(QString huddleId);
    QCoro::Task<> clearAll();

private:
    void render();

    platform::ProviderContainer &m_container;
    ListStates *m_states = nullptr;
    QLabel *m_message = nullptr;
    QListView *m_list = nullptr;
    HuddleListModel *m_model = nullptr;
    QPushButton *m_clearAll = nullptr;
};

} // namespace pelorin::convo
