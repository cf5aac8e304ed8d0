#pragma once

#include <QListView>
#include <QPointer>

class QMenu;

namespace pelorin::meetings {

class RoomMemberDelegate;
class RoomMemberListModel;

/// The members of a room, scrolling with its bar always shown. The arrows move between
/// members; Enter, Space or a click on the selector opens the role menu, Delete or the red
/// button removes the member, without asking.
class RoomMemberListView : public QListView
{
    Q_OBJECT

public:
    explicit RoomMemberListView(QWidget *parent = nullptr);

    RoomMemberListModel *memberModel() const { return m_model; }
    RoomMemberDelegate *memberDelegate() const { return m_delegate; }

    /// Opens the role menu of row under its selector and returns it, or null for a row without
    /// one. Choosing another role than the member's emits roleChosen.
    QMenu *openRoleMenu(int row);
    /// Emits removalRequested for row when the user may remove members.
    void requestRemoval(int row);

Q_SIGNALS:
    void roleChosen(const QString &memberId, const QString &role);
    void removalRequested(const QString &memberId);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    RoomMemberListModel *m_model = nullptr;
    RoomMemberDelegate *m_delegate = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace pelorin::meetings
