/*
 * Builds the content of the settings dialog and moves the user's profile between its widgets and
 * the auth service. The constructor lays out header, tabs, pages and sign-out bar, then queues a
 * profile load that fills the fields and the status, do-not-disturb and picture members. Those
 * members are the working copy: handlers change them first, then call the update methods that
 * redraw the card and the Preferences tab. Requests run as coroutines, and the dialog may be
 * destroyed while one waits, so each holds a QPointer to the screen and tests it before touching
 * members again. Name and email on the card come from the settings box instead, and follow its
 * change signal.
 */
#include "settings_screens.h"

#include "core/services/auth_service.h"
#include "core/services/corvale_service.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/field_icon.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/sheet_option_button.h"
#include "global/widgets/theme.h"
#include "global/widgets/window_size_watch.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shell/settings_screen/password_sheet.h"
#include "shell/settings_screen/preferences_tab.h"
#include "shell/settings_screen/profile_card.h"
#include "shell/settings_screen/settings_look.h"
#include "shell/settings_screen/support_tab.h"
#include "shell/side_nav/corvale_entry.h"
#include "shell/sign_out.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

// Shown on the card by updateCard while the settings box holds no email string.
const QString placeholderEmail = QStringLiteral("user@example.com");
// Room for the wide profile card, kept small enough that "Save Changes" and "SIGN OUT" show
// without scrolling in a 720-pixel-high window.
constexpr int wideBandHeight = 128;

/// Sends one change of the profile; the failure text shown for it, or an empty text when it was
/// saved.
QCoro::Task<QString> sendProfileUpdate(std::shared_ptr<core::AuthService> service,
                                       core::ProfileUpdate update)
{
    // An empty result is what the callers read as success. The text is taken inside the handler
    // because the helper gets no exception argument and depends on the one being handled. Both
    // parameters are taken by value, so the service and the update live in the coroutine's own
    // frame even if the dialog goes away during the wait.
    QString failure;
    try {
        const QJsonObject reply = co_await service->updateProfile(update);
        Q_UNUSED(reply)
    } catch (...) {
        failure = currentShownFailureText();
    }
    co_return failure;
}

} // namespace

// The selector lists these in this order, and the chosen text itself is stored in m_status and
// sent to the service. statusColor compares against the same spellings, so a status added or
// renamed here needs a matching branch there, or it is drawn in the fallback colour.
const QStringList SettingsScreens::statuses{QStringLiteral("Available"),
                                            QStringLiteral("Busy"),
                                            QStringLiteral("In a meeting"),
                                            QStringLiteral("Focusing"),
                                            QStringLiteral("Away"),
                                            QStringLiteral("Offline")};

// The order of construction matters: buildHeader creates m_card and the Preferences page creates
// m_preferences, and the update calls near the end use both without a null check. The service is
// read from the container once and kept for the life of the screen.
SettingsScreens::SettingsScreens(platform::ProviderContainer &container,
                                 QWidget *origin,
                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_origin(origin)
    , m_service(container.read(core::authServiceProvider))
{
    setAccessibleName(QStringLiteral("Settings"));
    setObjectName(QStringLiteral("settingsScreens"));
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());

    auto *strip = new QWidget(this);
    SettingsLook::makeTabStrip(strip);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(16, 6, 16, 6);
    // A tab's index is used directly as the index of its page, so the names added here and the
    // pages added to m_pages must keep the same order: 0 Account, 1 Preferences, 2 Support.
    m_tabs = new QTabBar(strip);
    m_tabs->setAccessibleName(QStringLiteral("Settings tabs"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    m_tabs->setProperty("variant", QStringLiteral("tiles"));
    for (const QString &name :
         {QStringLiteral("Account"), QStringLiteral("Preferences"), QStringLiteral("Support")})
        m_tabs->addTab(name);
    stripLayout->addWidget(m_tabs);
    stripLayout->addStretch(1);
    layout->addWidget(strip);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(SettingsLook::scrolling(buildAccountTab(), m_pages));
    m_preferences = new PreferencesTab(this);
    // From this tab a chosen status is sent at once, whatever the width of the window. It is
    // stored before the views are redrawn, because they read m_status.
    connect(m_preferences, &PreferencesTab::statusRowClicked, this, [this] {
        showSelector([this](const QString &status) {
            m_status = status;
            updateStatusViews();
            updateStatus(status);
        });
    });
    // The new value is stored before the request goes out, so a profile save started meanwhile
    // already carries it. updateDndPreference puts the old value back if the request fails.
    connect(m_preferences, &PreferencesTab::doNotDisturbToggled, this, [this](bool checked) {
        m_doNotDisturb = checked;
        updateDndPreference(checked);
    });
    m_pages->addWidget(SettingsLook::scrolling(m_preferences, m_pages));
    m_pages->addWidget(SettingsLook::scrolling(new SupportTab(this), m_pages));
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildSignOutBar());
    // No first call is needed to bring the two together: the tab bar and the stack both start at
    // index 0.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    // The card's layout follows the window's width.
    new global::WindowSizeWatch(this, [this] { updateLayout(); });
    platform::Box &settings = settingsBox(m_container);
    // This is how a new name reaches the card after a save: the refreshed profile is written to
    // the settings box, and its change signal redraws the card. With this as context object, the
    // connection ends when the screen is destroyed.
    connect(&settings, &platform::Box::changed, this, [this] { updateCard(); });
    updateCard();
    updateStatusViews();
    // No picture is known yet, so this gives the avatar an empty image until the load delivers
    // one.
    updateProfileImage();
    // Loads once the dialog has placed this content in its frame, where messages go.
    QMetaObject::invokeMethod(
        this, [this] { loadUserData(); }, Qt::QueuedConnection);
}

// ---- looks ----

QColor SettingsScreens::statusColor(const QString &status)
{
    // The comparisons are exact and case-sensitive: "Away" is orange, while "away" would fall
    // through to the last line.
    if (status == QStringLiteral("Available"))
        return QColor(global::Theme::Shade::green500);
    if (status == QStringLiteral("Busy"))
        return QColor(global::Theme::Shade::red500);
    if (status == QStringLiteral("In a meeting"))
        return QColor(global::Theme::Shade::purple500);
    if (status == QStringLiteral("Focusing"))
        return QColor(global::Theme::Shade::blue500);
    if (status == QStringLiteral("Away"))
        return QColor(global::Theme::Shade::orange500);
    if (status == QStringLiteral("Offline"))
        return QColor(global::Theme::Shade::grey500);
    // Also reached by a status from the service that is not in the offered list, since
    // loadUserData accepts any string.
    return SettingsLook::brandBlue;
}

QWidget *SettingsScreens::buildHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(16, 12, 16, 8);

    auto *top = new QHBoxLayout;
    auto *close = new QPushButton(header);
    close->setObjectName(QStringLiteral("settingsCloseButton"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIcon(
        IconFont::icon(QStringLiteral("close"), QColor(global::Theme::Shade::grey800), 24));
    SettingsLook::makeCloseButton(close);
    close->setCursor(Qt::PointingHandCursor);
    // The screen does not close itself; it only signals, and whoever holds it has to act on that.
    connect(close, &QPushButton::clicked, this, &SettingsScreens::closeRequested);
    auto *title = makeLabel(QStringLiteral("Settings"), header);
    title->setFont(Theme::brandFont(24, QFont::Bold));
    top->addWidget(close);
    top->addWidget(title);
    top->addStretch(1);
    layout->addLayout(top);

    // The band starts at the wide height to agree with the initial value of m_wide. It is kept as
    // a member because updateLayout changes its height when the window crosses the breakpoint.
    m_headerBand = new QWidget(header);
    m_headerBand->setFixedHeight(wideBandHeight);
    auto *bandLayout = new QVBoxLayout(m_headerBand);
    bandLayout->setContentsMargins(0, 8, 0, 8);
    m_card = new ProfileCard(m_headerBand);
    connect(m_card, &ProfileCard::avatarClicked, this, [this] { pickImage(); });
    connect(m_card, &ProfileCard::statusClicked, this, [this] {
        // Only the wide card sends the choice at once; the narrow one leaves it to the next save.
        const bool wide = m_wide;
        // The width is captured when the card is clicked, so resizing the window while the sheet
        // is open does not change whether the choice is sent at once.
        showSelector([this, wide](const QString &status) {
            m_status = status;
            updateStatusViews();
            if (wide)
                updateStatus(status);
        });
    });
    bandLayout->addWidget(m_card);
    layout->addWidget(m_headerBand);
    return header;
}

// The created field is handed back twice: through the reference, which sets the member the load
// and save code uses, and as the return value, so that the caller can put it straight into a
// layout. Adding it to the page's layout then moves it from this screen to the page.
QWidget *
SettingsScreens::buildEditableField(QLineEdit *&field, const QString &label, const QString &icon)
{
    field = new QLineEdit(this);
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    addLeadingIcon(field, icon, label, SettingsLook::brandBlue);
    SettingsLook::makeField(field);
    return field;
}

QWidget *SettingsScreens::buildAccountTab()
{
    auto *page = new QWidget(this);
    page->setAccessibleName(QStringLiteral("Account"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(10);
    layout->addWidget(
        buildEditableField(m_fullName, QStringLiteral("Full Name"), QStringLiteral("account")));
    layout->addWidget(
        buildEditableField(m_email, QStringLiteral("Email"), QStringLiteral("email-outline")));
    layout->addWidget(
        buildEditableField(m_phone, QStringLiteral("Phone"), QStringLiteral("phone")));
    layout->addWidget(
        buildEditableField(m_location, QStringLiteral("Location"), QStringLiteral("map-marker")));
    // The names can be set only now, because the members are null until the buildEditableField
    // calls above have run.
    m_fullName->setObjectName(QStringLiteral("fullNameField"));
    m_email->setObjectName(QStringLiteral("emailField"));
    m_phone->setObjectName(QStringLiteral("phoneField"));
    m_location->setObjectName(QStringLiteral("locationField"));

    auto *password = new QPushButton(page);
    password->setObjectName(QStringLiteral("changePasswordRow"));
    password->setAccessibleName(QStringLiteral("Change Password"));
    password->setFlat(true);
    password->setCursor(Qt::PointingHandCursor);
    // The style rule selects the button by its object name, so the name has to be set before this
    // line reads it.
    password->setStyleSheet(SettingsLook::rowButtonStyle(password->objectName(), 48));
    // The button has no text or icon of its own; its face is made of labels laid out inside it.
    auto *rowLayout = new QHBoxLayout(password);
    rowLayout->setContentsMargins(8, 0, 8, 0);
    rowLayout->addWidget(SettingsLook::iconLabel(
        QStringLiteral("lock-outline"), SettingsLook::brandBlue, 22, password));
    auto *rowText = makeLabel(QStringLiteral("Change Password"), password);
    rowText->setFont(Theme::brandFont(15, QFont::Medium));
    // The label covers most of the button, so pointer events have to pass through it to give the
    // button its hover and its clicks.
    rowText->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLayout->addWidget(rowText, 1);
    rowLayout->addWidget(
        SettingsLook::iconLabel(QStringLiteral("chevron-right"), Qt::gray, 22, password));
    connect(password, &QPushButton::clicked, this, [this] { showPasswordSheet(); });
    layout->addWidget(password);

    m_saveButton = new QPushButton(QStringLiteral("Save Changes"), page);
    m_saveButton->setObjectName(QStringLiteral("saveProfileButton"));
    m_saveButton->setAccessibleName(QStringLiteral("Save Changes"));
    SettingsLook::makeSaveButton(m_saveButton);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveProfile(); });
    layout->addWidget(m_saveButton);
    layout->addStretch(1);
    return page;
}

// The bar sits in the outer layout below the stacked pages, not inside one of them, so it stays in
// view on each tab and does not scroll with the content.
QWidget *SettingsScreens::buildSignOutBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(20, 8, 20, 14);
    auto *signOut = new QPushButton(QStringLiteral("SIGN OUT"), bar);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    signOut->setAccessibleName(QStringLiteral("SIGN OUT"));
    signOut->setIcon(
        IconFont::icon(QStringLiteral("logout"), QColor(global::Theme::Shade::red700), 20));
    signOut->setMinimumHeight(48);
    signOut->setCursor(Qt::PointingHandCursor);
    signOut->setFont(Theme::brandFont(15, QFont::Bold));
    SettingsLook::makeSignOutButton(signOut);
    connect(signOut, &QPushButton::clicked, this, [this] { logout(); });
    layout->addWidget(signOut);
    return bar;
}

// ---- drawing state ----

void SettingsScreens::updateLayout()
{
    // The width measured is that of the top-level window, not of this widget, so the dialog's own
    // size does not decide the layout.
    m_wide = Breakpoints::isAtLeast(window()->width(), Breakpoints::compact);
    // The narrow card needs a taller band, 200 instead of 128 pixels. The band height and the
    // card's mode have to change together.
    m_headerBand->setFixedHeight(m_wide ? wideBandHeight : 200);
    m_card->setWide(m_wide);
    updateCard();
}

// Reads the stored name and email rather than the edit fields, so text being typed does not show
// on the card. Only a value that is not a string gets the fallback: a missing name shows "User",
// while a stored empty name is shown as empty.
void SettingsScreens::updateCard()
{
    const platform::Box &settings = settingsBox(m_container);
    const QJsonValue name = settings.value(SettingsKeys::userName);
    const QJsonValue email = settings.value(SettingsKeys::userEmail);
    const QString nameText = name.isString() ? name.toString() : QStringLiteral("User");
    const QString emailText = email.isString() ? email.toString() : placeholderEmail;
    m_card->showUser(nameText, emailText);
}

// Keeps the card and the Preferences tab in step by drawing both from the same members. Callers
// change m_status or m_doNotDisturb first and call this afterwards.
void SettingsScreens::updateStatusViews()
{
    const QColor color = statusColor(m_status);
    m_card->showStatus(m_status, color);
    m_preferences->showState(m_status, color, m_doNotDisturb);
}

// m_profilePicture has two meanings, told apart by m_pictureChanged. When the flag is set, it
// holds the base64 text of a picked file, which is decoded and drawn directly. When it is clear,
// it holds the service's reference to a picture, which is resolved against the base URL. Whoever
// writes the text must set the flag to match.
void SettingsScreens::updateProfileImage()
{
    if (!m_profilePicture) {
        m_card->avatar()->setImage(QImage());
        return;
    }
    if (m_pictureChanged) {
        m_card->avatar()->setImageBytes(QByteArray::fromBase64(m_profilePicture->toLatin1()));
        return;
    }
    m_card->avatar()->setImageUrl(
        CorvaleEntry::resolvePicture(*m_profilePicture, m_service->baseUrl()));
}

void SettingsScreens::updateSaveButton()
{
    // Both the enabled state and the text derive from m_saving, so call this after each change of
    // the flag. The accessible name was set separately and stays "Save Changes" while the button
    // shows the ellipsis.
    m_saveButton->setEnabled(!m_saving);
    m_saveButton->setText(m_saving ? QStringLiteral("\u2026") : QStringLiteral("Save Changes"));
}

// Picking only changes the preview and the working copy; the picture is sent with the next
// saveProfile.
QCoro::Task<> SettingsScreens::pickImage()
{
    QPointer<SettingsScreens> self(this);
    try {
        // The file is read on a worker, and one over the picture cap is left alone.
        global::FilePicker picker;
        const std::optional<QByteArray> bytes =
            co_await picker.pickPicture(this, QStringLiteral("Choose a picture"));
        // The screen may have been destroyed while the picker was open, so this test has to come
        // before any member is used. Without bytes the current picture stays as it is.
        if (!self || !bytes)
            co_return;
        // Stored as base64 text because the member is a string shared with the service's picture
        // reference; the flag below marks which of the two it is.
        m_profilePicture = QString::fromLatin1(bytes->toBase64());
        m_pictureChanged = true;
        updateProfileImage();
    } catch (...) {
        // A failed pick changes nothing.
    }
}

platform::Router *SettingsScreens::router() const
{
    if (platform::Router *found = platform::RouterView::routerOf(m_origin))
        return found;
    if (platform::Router *found = platform::RouterView::routerOf(this))
        return found;
    return m_container.read(routerProvider);
}

// ---- sheets ----

BottomSheet *SettingsScreens::showPasswordSheet()
{
    AppFrame *frame = AppFrame::of(this);
    if (!frame)
        return nullptr;
    auto *content = new PasswordSheet;
    // Each edit is copied into m_passwords, so the check and the request work from that copy and
    // do not need the sheet's widgets, which are gone once the sheet has closed.
    connect(content,
            &PasswordSheet::fieldEdited,
            this,
            [this](PasswordSheet::Field field, const QString &text) {
                switch (field) {
                case PasswordSheet::Field::Current:
                    m_passwords.current = text;
                    break;
                case PasswordSheet::Field::Next:
                    m_passwords.next = text;
                    break;
                case PasswordSheet::Field::Confirmation:
                    m_passwords.confirmation = text;
                    break;
                }
            });
    connect(content, &PasswordSheet::saveRequested, this, [this] { handlePasswordSave(); });
    // Kept: the sheet opens over the whole window, outside this dialog.
    m_passwordSheet = frame->showBottomSheet(content, this);
    return m_passwordSheet;
}

BottomSheet *SettingsScreens::showSelector(std::function<void(const QString &)> onChosen)
{
    AppFrame *frame = AppFrame::of(this);
    if (!frame)
        return nullptr;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("statusSelector"));
    content->setProperty(BottomSheet::spansFrameProperty, true);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(4);
    auto *title = makeLabel(QStringLiteral("Set your status"), content);
    title->setFont(Theme::brandFont(18, QFont::Bold));
    layout->addWidget(title);
    // The rows need the sheet, which is made once they exist.
    auto guard = std::make_shared<QPointer<BottomSheet>>();
    // Each row's handler shares one guarded pointer that is still null here and is filled after
    // the sheet is made. Clicks arrive later, from the event loop, so they find it set. If the
    // sheet has been destroyed by then, the pointer reads null and the dismissal is skipped.
    for (const QString &status : statuses) {
        auto *row = new SheetOptionButton(QString(), status, {}, content);
        row->setMarked(status == m_status);
        connect(row, &QAbstractButton::clicked, this, [onChosen, status, guard] {
            // The choice is handed over before the sheet is dismissed, so the callback runs while
            // the sheet still exists.
            onChosen(status);
            if (*guard)
                (*guard)->dismiss();
        });
        layout->addWidget(row);
    }
    BottomSheet *sheet = frame->showBottomSheet(content, this);
    *guard = sheet;
    return sheet;
}

// ---- handlers ----

QCoro::Task<> SettingsScreens::loadUserData()
{
    QPointer<SettingsScreens> self(this);
    // A copy of the shared pointer in the coroutine's frame keeps the service alive for the
    // request even if the screen, and with it m_service, is destroyed.
    std::shared_ptr<core::AuthService> service = m_service;
    QString failure;
    try {
        const QJsonObject profile = co_await service->getProfile();
        if (!self)
            co_return;
        // A field that is missing from the reply or is not a string becomes empty text.
        m_fullName->setText(profile.value(QStringLiteral("full_name")).toString());
        m_email->setText(profile.value(QStringLiteral("email")).toString());
        m_phone->setText(profile.value(QStringLiteral("phone_number")).toString());
        m_location->setText(profile.value(QStringLiteral("location")).toString());
        const QJsonValue status = profile.value(QStringLiteral("availabilitystatus"));
        // Only a missing or non-string status becomes "Available"; other strings are kept as they
        // came, even when the selector does not offer them.
        m_status = status.isString() ? status.toString() : QStringLiteral("Available");
        m_doNotDisturb = profile.value(QStringLiteral("do_not_disturb")).toBool(false);
        const QJsonValue picture = profile.value(QStringLiteral("profile_picture"));
        // If the user picked a picture before the reply arrived, the pick wins. Overwriting the
        // text while the flag stays set would make updateProfileImage decode a reference as
        // base64.
        if (picture.isString() && !m_pictureChanged)
            m_profilePicture = picture.toString();
        updateStatusViews();
        updateProfileImage();
    } catch (...) {
        failure = currentShownFailureText();
    }
    // Tested again because a failed request skips the check inside the try block, and the screen
    // may have gone by then too.
    if (!self)
        co_return;
    if (!failure.isEmpty())
        AppFrame::showMessage(
            self, QStringLiteral("Failed to load profile: ") + failure, MessageKind::Error);
    // Sent after success and failure alike, but not when the screen was destroyed during the load.
    Q_EMIT self->profileLoaded();
}

QCoro::Task<> SettingsScreens::saveProfile()
{
    // The method is public, so the disabled button alone would not stop a second call while a save
    // is running.
    if (m_saving)
        co_return;
    QPointer<SettingsScreens> self(this);
    // Copied to a local because the profile is refreshed after the wait even if the screen has
    // gone, when m_container can no longer be reached through this. The container therefore has to
    // outlive a running save.
    platform::ProviderContainer *container = &m_container;
    std::shared_ptr<core::AuthService> service = m_service;
    m_saving = true;
    updateSaveButton();
    // The values are read before the request is sent, so text typed while it runs is not part of
    // this save.
    core::ProfileUpdate update;
    update.fullName = m_fullName->text();
    update.phoneNumber = m_phone->text();
    update.location = m_location->text();
    update.availabilityStatus = m_status;
    update.doNotDisturb = m_doNotDisturb;
    // The picture goes along only when a new one was picked; otherwise the update leaves it unset.
    // The decoding undoes the base64 step of pickImage, so the service gets the raw bytes of the
    // file.
    if (m_pictureChanged && m_profilePicture)
        update.profilePicture = QByteArray::fromBase64(m_profilePicture->toLatin1());
    QString failure;
    bool saved = false;
    try {
        const QJsonObject reply = co_await service->updateProfile(update);
        saved = true;
        if (self) {
            // When the reply names a picture, that reference replaces the base64 text of the pick.
            const QJsonValue picture = reply.value(QStringLiteral("profile_picture"));
            if (picture.isString()) {
                m_profilePicture = picture.toString();
            }
            // Cleared before the redraw, so that updateProfileImage resolves the new reference as
            // a URL instead of decoding it.
            m_pictureChanged = false;
            updateProfileImage();
        }
    } catch (...) {
        failure = currentShownFailureText();
    }
    if (saved) {
        // The refresh rewrites the user's name and picture in the settings box.
        QCoro::Task<QJsonObject> refresh = container->refresh(core::userProfileProvider);
        // The success message does not wait for the refresh, which is already running. The button
        // stays disabled until the refresh has ended, since m_saving is reset only at the bottom.
        if (self)
            AppFrame::showMessage(
                self, QStringLiteral("Profile saved successfully"), MessageKind::Success);
        try {
            const QJsonObject refreshed = co_await std::move(refresh);
            Q_UNUSED(refreshed)
        } catch (...) {
            // The profile itself has been saved at this point, so a failed refresh is logged and
            // not reported to the user as a failed save.
            qWarning("Profile reload after save failed");
        }
    } else if (self) {
        AppFrame::showMessage(
            self, QStringLiteral("Failed to save profile: ") + failure, MessageKind::Error);
    }
    // The last wait may have outlived the screen, so this test guards the member writes below.
    if (!self)
        co_return;
    m_saving = false;
    updateSaveButton();
}

// The text is taken by value because a reference could dangle once the coroutine is suspended. The
// update carries the status alone, so unsaved text in the Account fields is not sent with it.
QCoro::Task<> SettingsScreens::updateStatus(QString status)
{
    QPointer<SettingsScreens> self(this);
    core::ProfileUpdate update;
    update.availabilityStatus = status;
    const QString failure = co_await sendProfileUpdate(m_service, update);
    if (self && !failure.isEmpty())
        AppFrame::showMessage(
            self, QStringLiteral("Failed to update status: ") + failure, MessageKind::Error);
}

QCoro::Task<> SettingsScreens::updateDndPreference(bool value)
{
    QPointer<SettingsScreens> self(this);
    core::ProfileUpdate update;
    update.doNotDisturb = value;
    const QString failure = co_await sendProfileUpdate(m_service, update);
    if (!self || failure.isEmpty())
        co_return;
    AppFrame::showMessage(
        self, QStringLiteral("Failed to update preference: ") + failure, MessageKind::Error);
    // Undoes the change made when the switch was toggled. Turning it on passes true, so a failure
    // sets the member back to false, and the redraw takes the switch back with it.
    m_doNotDisturb = !value;
    updateStatusViews();
}

void SettingsScreens::handlePasswordSave()
{
    // An empty text means the passwords passed the check. Otherwise the problem is shown and the
    // sheet stays open, so the user can correct the entries.
    const QString problem = m_passwords.problem();
    if (!problem.isEmpty()) {
        AppFrame::showMessage(this, problem, MessageKind::Error);
        return;
    }
    // The call returns as soon as the request has to wait, so the sheet closes before the outcome
    // is known; changePassword reports it later as a message over the frame.
    changePassword(m_passwords.current, m_passwords.next, m_passwords.confirmation);
    // The pointer is null if no sheet was opened or it has already been destroyed.
    if (m_passwordSheet)
        m_passwordSheet->dismiss();
}

// The three texts are copies, so changes to m_passwords during the request do not affect what is
// sent.
QCoro::Task<> SettingsScreens::changePassword(QString current, QString next, QString confirmation)
{
    QPointer<SettingsScreens> self(this);
    std::shared_ptr<core::AuthService> service = m_service;
    QString failure;
    try {
        co_await service->changePassword(current, next, confirmation);
    } catch (...) {
        failure = currentShownFailureText();
    }
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        // The stored texts are cleared only once the service has accepted the change.
        m_passwords.clear();
        AppFrame::showMessage(
            self, QStringLiteral("Password updated successfully"), MessageKind::Success);
    } else {
        AppFrame::showMessage(
            self, QStringLiteral("Failed to change password: ") + failure, MessageKind::Error);
    }
}

// ---- sign-out ----

QCoro::Task<> SettingsScreens::logout()
{
    // No member is used after the wait, so this coroutine needs no guard of its own.
    co_await signOutShowingFailure(this, &m_container);
}

} // namespace pelorin::shell
