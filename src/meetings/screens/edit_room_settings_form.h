#pragma once

#include "meetings/models/meeting_room.h"
#include "platform/state/async_value.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class ToggleSwitch;
}

namespace pelorin::meetings {

class MeetingDialog;

/// A room's name, recording and password settings, and its deletion. Admins and moderators
/// edit and save; only an admin deletes, never the personal room; everyone may copy the
/// password, which is hidden until revealed.
class EditRoomSettingsForm : public QWidget
{
    Q_OBJECT

public:
    EditRoomSettingsForm(platform::ProviderContainer &container,
                         MeetingRoom room,
                         QWidget *parent = nullptr);

    /// Opens the form for room over origin's window, titled "Room Settings".
    static MeetingDialog *
    open(QWidget *origin, platform::ProviderContainer &container, MeetingRoom room);

    bool mayEdit() const { return m_mayEdit; }
    bool mayDelete() const { return m_mayDelete; }
    QWidget *body() const { return m_body; }
    QLabel *messageLabel() const { return m_message; }
    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_nameError; }
    global::ToggleSwitch *autoRecordSwitch() const { return m_autoRecord; }
    global::ToggleSwitch *requirePasswordSwitch() const { return m_requirePassword; }
    QWidget *passwordArea() const { return m_passwordArea; }
    QLineEdit *passwordField() const { return m_password; }
    QLabel *passwordError() const { return m_passwordError; }
    QAction *copyAction() const { return m_copy; }
    QAction *revealAction() const { return m_reveal; }
    QToolButton *deleteButton() const { return m_delete; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    QCoro::Task<> save();
    QCoro::Task<> deleteRoom();

private:
    void renderMembership(const platform::AsyncValue<std::optional<QJsonObject>> &value);
    void copyPassword();
    void close();
    /// After a change of the room: the rooms reloaded, then done said and the form closed.
    static void closeAfterChange(const QPointer<EditRoomSettingsForm> &self,
                                 platform::ProviderContainer &container,
                                 const QString &done);

    platform::ProviderContainer &m_container;
    MeetingRoom m_room;
    bool m_mayEdit = false;
    bool m_mayDelete = false;
    QProgressBar *m_progress = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_body = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    global::ToggleSwitch *m_autoRecord = nullptr;
    global::ToggleSwitch *m_requirePassword = nullptr;
    QWidget *m_passwordArea = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_passwordError = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_reveal = nullptr;
    QWidget *m_footer = nullptr;
    QToolButton *m_delete = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace pelorin::meetings
