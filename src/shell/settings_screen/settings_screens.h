#pragma once

#include "shell/settings_screen/password_sheet.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace pelorin::core {
class AuthService;
}

namespace pelorin::platform {
class ProviderContainer;
class Router;
} // namespace pelorin::platform

namespace pelorin::global {
class Avatar;
class BottomSheet;
} // namespace pelorin::global

namespace pelorin::shell {

class PreferencesTab;
class ProfileCard;

/// The settings dialog's content: profile card, "Account", "Preferences" and "Support" tabs and
/// the "SIGN OUT" bar. Edits live here until saved; closing drops them.
class SettingsScreens : public QWidget
{
    Q_OBJECT

public:
    /// The statuses offered, in order.
    static const QStringList statuses;

    /// Starts loading the own profile; origin is the widget the dialog was opened from (its
    /// router is the one sign-out moves).
    SettingsScreens(platform::ProviderContainer &container,
                    QWidget *origin,
                    QWidget *parent = nullptr);

    /// The colour a status is drawn in; unknown statuses get the brand blue.
    static QColor statusColor(const QString &status);

    /// True when the card uses its wide layout (window at least 400 wide).
    bool isWide() const { return m_wide; }
    QString availabilityStatus() const { return m_status; }
    bool doNotDisturb() const { return m_doNotDisturb; }

    /// Opens the password sheet; null without a frame to hold it.
    global::BottomSheet *showPasswordSheet();
    /// Opens the status selector; onChosen gets the chosen status before the sheet closes.
    global::BottomSheet *showSelector(std::function<void(const QString &)> onChosen);

    /// Checks the password texts and starts the change when they pass.
    void handlePasswordSave();
    QCoro::Task<> saveProfile();
    QCoro::Task<> logout();

Q_SIGNALS:
    /// The close button was pressed.
    void closeRequested();
    /// The profile load ended (either way).
    void profileLoaded();

private:
    QWidget *buildHeader();
    QWidget *buildAccountTab();
    QWidget *buildSignOutBar();
    QWidget *buildEditableField(QLineEdit *&field, const QString &label, const QString &icon);

    void updateLayout();
    void updateCard();
    void updateStatusViews();
    void updateProfileImage();
    void updateSaveButton();
    QCoro::Task<> pickImage();
    platform::Router *router() const;

    QCoro::Task<> loadUserData();
    QCoro::Task<> updateStatus(QString status);
    QCoro::Task<> updateDndPreference(bool value);
    QCoro::Task<> changePassword(QString current, QString next, QString confirmation);

    platform::ProviderContainer &m_container;
    QPointer<QWidget> m_origin;
    std::shared_ptr<core::AuthService> m_service;

    QString m_status = QStringLiteral("Available");
    bool m_doNotDisturb = false;
    std::optional<QString> m_profilePicture;
    bool m_pictureChanged = false;
    bool m_saving = false;
    bool m_wide = true;
    PasswordTexts m_passwords;
    QPointer<global::BottomSheet> m_passwordSheet;

    QWidget *m_headerBand = nullptr;
    ProfileCard *m_card = nullptr;
    PreferencesTab *m_preferences = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_fullName = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_location = nullptr;
    QPushButton *m_saveButton = nullptr;
};

} // namespace pelorin::shell
