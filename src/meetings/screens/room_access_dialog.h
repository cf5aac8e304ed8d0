#pragma once

#include "global/widgets/type_ahead_field.h"
#include "meetings/models/meeting_room.h"
#include "platform/state/async_value.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

struct Done;
class MeetingDialog;
class MeetingService;
class RoomMemberListView;

/// Who belongs to a room; admins and moderators add users of the Corvale, change roles and
/// remove members. Every change reloads the room's member list, also when it was refused.
class RoomAccessDialog : public QWidget
{
    Q_OBJECT

public:
    RoomAccessDialog(platform::ProviderContainer &container,
                     MeetingRoom room,
                     QWidget *parent = nullptr);

    /// Opens the dialog for room over origin's window ("Access: " and the room's name).
    static MeetingDialog *
    open(QWidget *origin, platform::ProviderContainer &container, MeetingRoom room);

    /// The users found for text, as suggestions carrying their id; throws the shown text
    /// ("Exception: " and the message) on failure.
    static QCoro::Task<QList<global::Suggestion>>
    searchUsers(std::shared_ptr<MeetingService> service, QString text);

    bool mayEdit() const { return m_mayEdit; }
    QWidget *addArea() const { return m_addArea; }
    global::TypeAheadField *searchField() const { return m_search; }
    QComboBox *newRoleBox() const { return m_newRole; }
    QLabel *messageLabel() const { return m_message; }
    QProgressBar *progress() const { return m_progress; }
    RoomMemberListView *memberList() const { return m_list; }

    QCoro::Task<> addMember(QString userId);
    QCoro::Task<> changeRole(QString memberId, QString newRole);
    QCoro::Task<> removeMember(QString memberId);

private:
    void renderMembership(const platform::AsyncValue<std::optional<QJsonObject>> &value);
    void renderMembers(const platform::AsyncValue<QList<QJsonObject>> &value);
    /// Awaits a change of memberId's access, reloads the members, then shows done or the
    /// failure; whether the change went through and the dialog is still there.
    QCoro::Task<bool>
    applyChange(QCoro::Task<Done> change, QString roomId, QString memberId, QString done);

    platform::ProviderContainer &m_container;
    MeetingRoom m_room;
    bool m_mayEdit = false;
    QWidget *m_addArea = nullptr;
    global::TypeAheadField *m_search = nullptr;
    QComboBox *m_newRole = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_message = nullptr;
    RoomMemberListView *m_list = nullptr;
};

} // namespace pelorin::meetings
