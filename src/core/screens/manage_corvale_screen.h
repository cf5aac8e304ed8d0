#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class Chip;
class PanelDialog;
} // namespace pelorin::global

namespace pelorin::core {

class CorvaleIdentityCard;
class CorvaleMembersCard;
class InviteRowsEditor;

/// Shows the "Invite link copied!" banner across the top of widget's window for 3 seconds.
void showTopNotification(QWidget *widget);

/// One Corvale as its member sees it: name, logo, privacy and the invite link, the members and
/// their roles, invitations by e-mail, leaving and deleting. What may be changed follows the
/// user's role, worked out from the members on every load.
class ManageCorvaleScreen : public QWidget
{
    Q_OBJECT

public:
    ManageCorvaleScreen(platform::ProviderContainer &container,
                        QString corvaleId,
                        QWidget *parent = nullptr);

    /// Opens the dialog for a Corvale inside parent's window (it closes with parent) and returns
    /// it; the dialog deletes itself when closed. This is what the Corvale switcher's settings
    /// button calls.
    static global::PanelDialog *
    openDialog(QWidget *parent, platform::ProviderContainer &container, const QString &corvaleId);

    /// The invite link shown for a public Corvale.
    static QString inviteLink();

    QString corvaleId() const { return m_corvaleId; }
    /// The members card.
    CorvaleMembersCard *membersCard() const { return m_members; }
    bool isLoading() const { return m_loading; }
    /// The user's role; empty until a load found the members.
    QString role() const { return m_role.value_or(QString()); }
    bool canUpdateSettings() const;
    bool canDeleteCorvale() const;
    bool isPublic() const { return m_isPublic; }
    /// Uses bytes as an image picked in the dialog.
    void setPickedLogo(const QByteArray &bytes);
    /// What a reload replaces on screen.
    enum class Reload {
        /// Every loaded field: name, privacy, logo and members.
        Everything,
        /// The members and roles only; the user's unsaved name, privacy and logo stay.
        MembersOnly,
    };
    /// Reloads the Corvale; waits for the reply.
    QCoro::Task<> fetchCorvale(Reload reload = Reload::Everything);

Q_SIGNALS:
    /// Emitted after every load, successful or not.
    void loaded();
    /// Emitted when the dialog should close (after a save, leave or delete, or the close button).
    void closeRequested();

private:
    QCoro::Task<> updateCorvale();
    QCoro::Task<> leaveCorvale();
    QCoro::Task<> deleteCorvale();
    /// Asks to confirm with action and "Cancel"; true only when confirmed while the screen
    /// still stands.
    QCoro::Task<bool> confirm(QString title, QString question, QString action);
    /// After a change the user's Corvales show: the message, the Corvales reloaded, then the
    /// dialog closed.
    static void closeAfterChange(const QPointer<ManageCorvaleScreen> &self,
                                 platform::ProviderContainer &container,
                                 const QString &message);
    void buildForm();
    void applyLoaded(const QJsonObject &corvale, const QString &userKey, Reload reload);
    void refreshForm();
    bool isCurrentUserLastAdmin() const;
    void closeDialog();

    platform::ProviderContainer &m_container;
    QString m_corvaleId;
    bool m_loading = true;
    bool m_isPublic = true;
    QString m_logo;
    QList<std::pair<QString, QString>> m_memberRoles;
    std::optional<QString> m_role;
    QString m_ownMembershipId;
    quint64 m_loadCount = 0;

    QStackedWidget *m_stack = nullptr;
    CorvaleIdentityCard *m_identity = nullptr;
    global::Chip *m_public = nullptr;
    global::Chip *m_private = nullptr;
    QLabel *m_privacyText = nullptr;
    QLabel *m_link = nullptr;
    QPushButton *m_copy = nullptr;
    CorvaleMembersCard *m_members = nullptr;
    QWidget *m_inviteCard = nullptr;
    InviteRowsEditor *m_invites = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_leave = nullptr;
};

} // namespace pelorin::core
