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
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shell/settings_screen/support_contacts.h"
#include "shell/side_nav/corvale_entry.h"
#include "shell/sign_out.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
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

const QColor brandBlue(0x00, 0x32, 0xA3);
const QString placeholderEmail = QStringLiteral("user@example.com");

QLabel *iconLabel(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(IconFont::pixmap(name, color, size, parent ? parent->devicePixelRatioF() : 1));
    label->setFixedSize(size, size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QScrollArea *scrolling(QWidget *page, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setAccessibleName(page->accessibleName());
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

QString chipStyle(const QColor &color)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                          " border-radius: 14px; padding: 4px 12px; font-size: 12px; }")
        .arg(color.name());
}

} // namespace

const QStringList SettingsScreens::statuses{QStringLiteral("Available"),
                                            QStringLiteral("Busy"),
                                            QStringLiteral("In a meeting"),
                                            QStringLiteral("Focusing"),
                                            QStringLiteral("Away"),
                                            QStringLiteral("Offline")};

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
    strip->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(16, 6, 16, 6);
    m_tabs = new QTabBar(strip);
    m_tabs->setAccessibleName(QStringLiteral("Settings tabs"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFont(Theme::brandFont(14, QFont::DemiBold));
    m_tabs->setStyleSheet(
        QStringLiteral("QTabBar::tab { color: #757575; background: transparent; padding: 8px 18px;"
                       " border-radius: 8px; }"
                       "QTabBar::tab:selected { color: #0032A3; background: white; }"));
    for (const QString &name :
         {QStringLiteral("Account"), QStringLiteral("Preferences"), QStringLiteral("Support")})
        m_tabs->addTab(name);
    stripLayout->addWidget(m_tabs);
    stripLayout->addStretch(1);
    layout->addWidget(strip);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(scrolling(buildAccountTab(), m_pages));
    m_pages->addWidget(scrolling(buildPreferencesTab(), m_pages));
    m_pages->addWidget(scrolling(buildSupportTab(), m_pages));
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildSignOutBar());
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    platform::Box &settings = settingsBox(m_container);
    connect(&settings, &platform::Box::changed, this, [this] { updateCard(); });
    updateCard();
    updateStatusViews();
    updateProfileImage();
    // Loads once the dialog has placed this content in its frame, where messages go.
    QMetaObject::invokeMethod(
        this, [this] { loadUserData(); }, Qt::QueuedConnection);
}

// ---- looks ----

QColor SettingsScreens::statusColor(const QString &status)
{
    if (status == QStringLiteral("Available"))
        return QColor(0x4C, 0xAF, 0x50);
    if (status == QStringLiteral("Busy"))
        return QColor(0xF4, 0x43, 0x36);
    if (status == QStringLiteral("In a meeting"))
        return QColor(0x9C, 0x27, 0xB0);
    if (status == QStringLiteral("Focusing"))
        return QColor(0x21, 0x96, 0xF3);
    if (status == QStringLiteral("Away"))
        return QColor(0xFF, 0x98, 0x00);
    if (status == QStringLiteral("Offline"))
        return QColor(0x9E, 0x9E, 0x9E);
    return brandBlue;
}

bool SettingsScreens::launchUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const QStringList allowed{QStringLiteral("http"),
                              QStringLiteral("https"),
                              QStringLiteral("mailto"),
                              QStringLiteral("tel")};
    if (!url.isValid() || !allowed.contains(scheme))
        return false;
    return QDesktopServices::openUrl(url);
}

QString SettingsScreens::dialledNumber(const QString &number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits.append(c);
    }
    return QStringLiteral("+") + digits;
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
    close->setIcon(IconFont::icon(QStringLiteral("close"), QColor(0x42, 0x42, 0x42), 24));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &SettingsScreens::closeRequested);
    auto *title = makeLabel(QStringLiteral("Settings"), header);
    title->setFont(Theme::brandFont(24, QFont::Bold));
    top->addWidget(close);
    top->addWidget(title);
    top->addStretch(1);
    layout->addLayout(top);

    m_headerBand = new QWidget(header);
    m_headerBand->setFixedHeight(160);
    auto *bandLayout = new QVBoxLayout(m_headerBand);
    bandLayout->setContentsMargins(0, 8, 0, 8);
    bandLayout->addWidget(buildProfileCard());
    layout->addWidget(m_headerBand);
    return header;
}

QWidget *SettingsScreens::buildProfileCard()
{
    auto *card = new QFrame(m_headerBand);
    card->setObjectName(QStringLiteral("profileCard"));
    card->setStyleSheet(
        QStringLiteral("QFrame#profileCard { background: white; border-radius: 16px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    card->setGraphicsEffect(shadow);

    m_cardLayout = new QBoxLayout(QBoxLayout::LeftToRight, card);
    m_cardLayout->setContentsMargins(16, 12, 16, 12);
    m_cardLayout->setSpacing(12);

    m_avatar = new Avatar(80, card);
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    m_avatar->setAccessibleName(QStringLiteral("Profile picture"));
    m_avatar->setPlaceholderIcon(QStringLiteral("camera"));
    m_avatar->setCursor(Qt::PointingHandCursor);
    connect(m_avatar, &Avatar::clicked, this, [this] { pickImage(); });

    m_cardText = new QWidget(card);
    auto *textLayout = new QVBoxLayout(m_cardText);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(2);
    m_cardName = makeLabel(QString(), m_cardText);
    m_cardName->setObjectName(QStringLiteral("profileName"));
    m_cardEmail = makeLabel(QString(), m_cardText);
    m_cardEmail->setObjectName(QStringLiteral("profileEmail"));
    m_cardEmail->setStyleSheet(QStringLiteral("color: #757575;"));
    m_cardEmail->setFont(Theme::brandFont(14));
    textLayout->addStretch(1);
    textLayout->addWidget(m_cardName);
    textLayout->addWidget(m_cardEmail);
    textLayout->addStretch(1);

    m_statusChip = new QPushButton(card);
    m_statusChip->setObjectName(QStringLiteral("statusChip"));
    m_statusChip->setCursor(Qt::PointingHandCursor);
    m_statusChip->setLayoutDirection(Qt::RightToLeft);
    m_statusChip->setIcon(IconFont::icon(QStringLiteral("menu-down"), Qt::white, 18));
    connect(m_statusChip, &QPushButton::clicked, this, [this] {
        // Only the wide card sends the choice at once; the narrow one leaves it to the next save.
        const bool wide = m_wide;
        showSelector([this, wide](const QString &status) {
            m_status = status;
            updateStatusViews();
            if (wide)
                updateStatus(status);
        });
    });

    m_cardLayout->addWidget(m_avatar);
    m_cardLayout->addWidget(m_cardText, 1);
    m_cardLayout->addWidget(m_statusChip);
    return card;
}

QWidget *
SettingsScreens::buildEditableField(QLineEdit *&field, const QString &label, const QString &icon)
{
    field = new QLineEdit(this);
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    field->addAction(IconFont::icon(icon, brandBlue, 20), QLineEdit::LeadingPosition);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #D0D0D0;"
                                        " border-radius: 10px; padding: 10px; background: white; }"
                                        "QLineEdit:focus { border-color: #0032A3; }"));
    return field;
}

QWidget *SettingsScreens::buildAccountTab()
{
    auto *page = new QWidget(this);
    page->setAccessibleName(QStringLiteral("Account"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(
        buildEditableField(m_fullName, QStringLiteral("Full Name"), QStringLiteral("account")));
    layout->addWidget(
        buildEditableField(m_email, QStringLiteral("Email"), QStringLiteral("email-outline")));
    layout->addWidget(
        buildEditableField(m_phone, QStringLiteral("Phone"), QStringLiteral("phone")));
    layout->addWidget(
        buildEditableField(m_location, QStringLiteral("Location"), QStringLiteral("map-marker")));
    m_fullName->setObjectName(QStringLiteral("fullNameField"));
    m_email->setObjectName(QStringLiteral("emailField"));
    m_phone->setObjectName(QStringLiteral("phoneField"));
    m_location->setObjectName(QStringLiteral("locationField"));

    auto *password = new QPushButton(page);
    password->setObjectName(QStringLiteral("changePasswordRow"));
    password->setAccessibleName(QStringLiteral("Change Password"));
    password->setFlat(true);
    password->setCursor(Qt::PointingHandCursor);
    password->setMinimumHeight(48);
    auto *rowLayout = new QHBoxLayout(password);
    rowLayout->setContentsMargins(8, 0, 8, 0);
    rowLayout->addWidget(iconLabel(QStringLiteral("lock-outline"), brandBlue, 22, password));
    auto *rowText = makeLabel(QStringLiteral("Change Password"), password);
    rowText->setFont(Theme::brandFont(15, QFont::Medium));
    rowText->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLayout->addWidget(rowText, 1);
    rowLayout->addWidget(iconLabel(QStringLiteral("chevron-right"), Qt::gray, 22, password));
    connect(password, &QPushButton::clicked, this, [this] { showPasswordSheet(); });
    layout->addWidget(password);

    m_saveButton = new QPushButton(QStringLiteral("Save Changes"), page);
    m_saveButton->setObjectName(QStringLiteral("saveProfileButton"));
    m_saveButton->setAccessibleName(QStringLiteral("Save Changes"));
    m_saveButton->setMinimumHeight(48);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->setFont(Theme::brandFont(15, QFont::Bold));
    m_saveButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #0032A3; color: white; border: none;"
                       " border-radius: 10px; }"
                       "QPushButton:disabled { background: #5C7BC4; }"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveProfile(); });
    layout->addWidget(m_saveButton);
    layout->addStretch(1);
    return page;
}

QWidget *SettingsScreens::buildPreferencesTab()
{
    auto *page = new QWidget(this);
    page->setAccessibleName(QStringLiteral("Preferences"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);

    auto *statusRow = new QPushButton(page);
    statusRow->setObjectName(QStringLiteral("statusRow"));
    statusRow->setAccessibleName(QStringLiteral("Status"));
    statusRow->setFlat(true);
    statusRow->setCursor(Qt::PointingHandCursor);
    statusRow->setMinimumHeight(60);
    auto *rowLayout = new QHBoxLayout(statusRow);
    rowLayout->setContentsMargins(8, 4, 8, 4);
    m_statusBadge = new QLabel(statusRow);
    m_statusBadge->setFixedSize(36, 36);
    m_statusBadge->setAlignment(Qt::AlignCenter);
    m_statusBadge->setTextFormat(Qt::PlainText);
    m_statusBadge->setText(QStringLiteral("\u25CF"));
    m_statusBadge->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLayout->addWidget(m_statusBadge);
    auto *texts = new QVBoxLayout;
    auto *title = makeLabel(QStringLiteral("Status"), statusRow);
    title->setFont(Theme::brandFont(15, QFont::Medium));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_statusSubtitle = makeLabel(QString(), statusRow);
    m_statusSubtitle->setObjectName(QStringLiteral("statusSubtitle"));
    m_statusSubtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    texts->addWidget(m_statusSubtitle);
    rowLayout->addLayout(texts, 1);
    rowLayout->addWidget(iconLabel(QStringLiteral("chevron-right"), Qt::gray, 22, statusRow));
    connect(statusRow, &QPushButton::clicked, this, [this] {
        showSelector([this](const QString &status) {
            m_status = status;
            updateStatusViews();
            updateStatus(status);
        });
    });
    layout->addWidget(statusRow);

    auto *dndRow = new QWidget(page);
    auto *dndLayout = new QHBoxLayout(dndRow);
    dndLayout->setContentsMargins(8, 4, 8, 4);
    dndLayout->addWidget(iconLabel(QStringLiteral("bell-off-outline"), brandBlue, 24, dndRow));
    auto *dndTitle = makeLabel(QStringLiteral("Do Not Disturb"), dndRow);
    dndTitle->setFont(Theme::brandFont(15, QFont::Medium));
    dndLayout->addWidget(dndTitle, 1);
    m_dndSwitch = new QCheckBox(dndRow);
    m_dndSwitch->setObjectName(QStringLiteral("doNotDisturbSwitch"));
    m_dndSwitch->setAccessibleName(QStringLiteral("Do Not Disturb"));
    m_dndSwitch->setCursor(Qt::PointingHandCursor);
    connect(m_dndSwitch, &QCheckBox::clicked, this, [this](bool checked) {
        m_doNotDisturb = checked;
        updateDndPreference(checked);
    });
    dndLayout->addWidget(m_dndSwitch);
    layout->addWidget(dndRow);
    layout->addStretch(1);
    return page;
}

QWidget *SettingsScreens::buildSupportTab()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("supportTab"));
    page->setAccessibleName(QStringLiteral("Support"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(16);

    struct Entry
    {
        QString title;
        QString icon;
        QString text;
    };
    const QList<Entry> entries{
        {QStringLiteral("Our Location"),
         QStringLiteral("map-marker"),
         SupportContacts::postalAddress},
        {QStringLiteral("Business Hours"),
         QStringLiteral("clock-outline"),
         SupportContacts::businessHours},
        {QStringLiteral("Support"),
         QStringLiteral("face-agent"),
         QStringLiteral("Phone: ") + SupportContacts::phoneNumber + QStringLiteral("\nEmail: ")
             + SupportContacts::supportEmail},
        {QStringLiteral("Partnerships"),
         QStringLiteral("handshake"),
         QStringLiteral("Email: ") + SupportContacts::partnershipsEmail},
    };
    for (const Entry &entry : entries) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(iconLabel(entry.icon, brandBlue, 24, page), 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *title = makeLabel(entry.title, page);
        title->setFont(Theme::brandFont(16, QFont::Bold));
        auto *text = makeLabel(entry.text, page, true);
        text->setFont(Theme::brandFont(14));
        text->setSelectable(true);
        column->addWidget(title);
        column->addWidget(text);
        row->addLayout(column, 1);
        layout->addLayout(row);
    }
    layout->addSpacing(20);

    struct Button
    {
        QString label;
        QColor color;
        QString icon;
        QUrl url;
    };
    const QString dialled = dialledNumber(SupportContacts::phoneNumber);
    const QList<Button> buttons{
        {QStringLiteral("WhatsApp"),
         QColor(0x25, 0xD3, 0x66),
         QStringLiteral("chat-outline"),
         QUrl(QStringLiteral("https://wa.me/") + dialled.mid(1) + QStringLiteral("?text=")
              + SupportContacts::chatGreeting)},
        {QStringLiteral("Email"),
         QColor(0x21, 0x96, 0xF3),
         QStringLiteral("email-outline"),
         QUrl(QStringLiteral("mailto:") + SupportContacts::supportEmail)},
        {QStringLiteral("Call"),
         QColor(0xFF, 0x98, 0x00),
         QStringLiteral("phone"),
         QUrl(QStringLiteral("tel:") + dialled)},
    };
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(10);
    for (const Button &spec : buttons) {
        auto *button = new QPushButton(spec.label, page);
        button->setObjectName(spec.label.toLower() + QStringLiteral("Button"));
        button->setAccessibleName(spec.label);
        button->setIcon(IconFont::icon(spec.icon, Qt::white, 20));
        button->setMinimumHeight(44);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(Theme::brandFont(14, QFont::DemiBold));
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                             " border: none; border-radius: 10px; }")
                                  .arg(spec.color.name()));
        const QUrl url = spec.url;
        connect(button, &QPushButton::clicked, this, [url] { launchUrl(url); });
        buttonRow->addWidget(button, 1);
    }
    layout->addLayout(buttonRow);
    layout->addStretch(1);
    return page;
}

QWidget *SettingsScreens::buildSignOutBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(20, 8, 20, 20);
    auto *signOut = new QPushButton(QStringLiteral("SIGN OUT"), bar);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    signOut->setAccessibleName(QStringLiteral("SIGN OUT"));
    signOut->setIcon(IconFont::icon(QStringLiteral("logout"), QColor(0xD3, 0x2F, 0x2F), 20));
    signOut->setMinimumHeight(48);
    signOut->setCursor(Qt::PointingHandCursor);
    signOut->setFont(Theme::brandFont(15, QFont::Bold));
    signOut->setStyleSheet(QStringLiteral("QPushButton { background: #FFEBEE; color: #D32F2F;"
                                          " border: none; border-radius: 10px; }"));
    connect(signOut, &QPushButton::clicked, this, [this] { logout(); });
    layout->addWidget(signOut);
    return bar;
}

// ---- drawing state ----

void SettingsScreens::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    window()->removeEventFilter(this);
    window()->installEventFilter(this);
    updateLayout();
}

bool SettingsScreens::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Resize)
        updateLayout();
    return QWidget::eventFilter(watched, event);
}

void SettingsScreens::updateLayout()
{
    m_wide = Breakpoints::isAtLeast(window()->width(), Breakpoints::compact);
    m_headerBand->setFixedHeight(m_wide ? 160 : 200);
    if (m_wide) {
        m_cardLayout->setDirection(QBoxLayout::LeftToRight);
        m_cardLayout->setAlignment(m_avatar, Qt::Alignment());
        m_cardLayout->setAlignment(m_statusChip, Qt::AlignVCenter);
        m_cardName->setFont(Theme::brandFont(18, QFont::Bold));
        m_cardName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        m_cardLayout->setDirection(QBoxLayout::TopToBottom);
        m_cardLayout->setAlignment(m_avatar, Qt::AlignHCenter);
        m_cardLayout->setAlignment(m_statusChip, Qt::AlignHCenter);
        m_cardName->setFont(Theme::brandFont(16, QFont::Bold));
        m_cardName->setAlignment(Qt::AlignCenter);
    }
    m_cardEmail->setVisible(m_wide);
    updateCard();
}

void SettingsScreens::updateCard()
{
    const platform::Box &settings = settingsBox(m_container);
    const QJsonValue name = settings.value(SettingsKeys::userName);
    const QJsonValue email = settings.value(SettingsKeys::userEmail);
    const QString nameText = name.isString() ? name.toString() : QStringLiteral("User");
    const QString emailText = email.isString() ? email.toString() : placeholderEmail;
    // One line each, cut with an ellipsis at the card's width.
    const int room = std::max(80, m_cardText->width());
    m_cardName->setText(m_cardName->fontMetrics().elidedText(nameText, Qt::ElideRight, room));
    m_cardName->setToolTip(nameText);
    m_cardEmail->setText(m_cardEmail->fontMetrics().elidedText(emailText, Qt::ElideRight, room));
    m_cardEmail->setToolTip(emailText);
}

void SettingsScreens::updateStatusViews()
{
    const QColor color = statusColor(m_status);
    m_statusChip->setText(m_status);
    m_statusChip->setAccessibleName(QStringLiteral("Status: ") + m_status);
    m_statusChip->setStyleSheet(chipStyle(color));
    m_statusBadge->setStyleSheet(
        QStringLiteral("background: %1; color: white; border-radius: 18px; font-size: 10px;")
            .arg(color.name()));
    m_statusSubtitle->setText(m_status);
    m_statusSubtitle->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    m_dndSwitch->setChecked(m_doNotDisturb);
}

void SettingsScreens::updateProfileImage()
{
    if (!m_profilePicture) {
        m_avatar->setImage(QImage());
        return;
    }
    if (m_pictureChanged) {
        m_avatar->setImageBytes(QByteArray::fromBase64(m_profilePicture->toLatin1()));
        return;
    }
    m_avatar->setImageUrl(CorvaleEntry::resolvePicture(*m_profilePicture, m_service->baseUrl()));
}

void SettingsScreens::updateSaveButton()
{
    m_saveButton->setEnabled(!m_saving);
    m_saveButton->setText(m_saving ? QStringLiteral("\u2026") : QStringLiteral("Save Changes"));
}

void SettingsScreens::pickImage()
{
    auto *dialog = new QFileDialog(this, QStringLiteral("Choose a picture"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            return;
        m_profilePicture = QString::fromLatin1(bytes.toBase64());
        m_pictureChanged = true;
        updateProfileImage();
    });
    dialog->open();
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
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("passwordSheet"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto *title = makeLabel(QStringLiteral("Change Password"), content);
    title->setFont(Theme::brandFont(20, QFont::Bold));
    layout->addWidget(title);

    const QList<std::pair<QString, QString *>> fields{
        {QStringLiteral("Current Password"), &m_currentPassword},
        {QStringLiteral("New Password"), &m_newPassword},
        {QStringLiteral("Confirm Password"), &m_confirmPassword},
    };
    for (const auto &[label, target] : fields) {
        auto *field = new QLineEdit(content);
        field->setAccessibleName(label);
        field->setPlaceholderText(label);
        field->setEchoMode(QLineEdit::Password);
        field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226;"
                                            " border: 1px solid #D0D0D0; border-radius: 10px;"
                                            " padding: 10px; }"));
        QString *text = target;
        connect(
            field, &QLineEdit::textChanged, this, [text](const QString &value) { *text = value; });
        layout->addWidget(field);
    }
    auto *save = new QPushButton(QStringLiteral("Save Changes"), content);
    save->setObjectName(QStringLiteral("savePasswordButton"));
    save->setAccessibleName(QStringLiteral("Save Changes"));
    save->setMinimumHeight(48);
    save->setFont(Theme::brandFont(15, QFont::Bold));
    save->setStyleSheet(QStringLiteral("QPushButton { background: #0032A3; color: white;"
                                       " border: none; border-radius: 10px; }"));
    layout->addWidget(save);

    connect(save, &QPushButton::clicked, this, [this] { handlePasswordSave(); });
    return frame->showBottomSheet(content);
}

BottomSheet *SettingsScreens::showSelector(std::function<void(const QString &)> onChosen)
{
    AppFrame *frame = AppFrame::of(this);
    if (!frame)
        return nullptr;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("statusSelector"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(4);
    auto *title = makeLabel(QStringLiteral("Set your status"), content);
    title->setFont(Theme::brandFont(18, QFont::Bold));
    layout->addWidget(title);
    // The rows need the sheet, which is made once they exist.
    auto guard = std::make_shared<QPointer<BottomSheet>>();
    for (const QString &status : statuses) {
        auto *row = new QPushButton(status, content);
        row->setAccessibleName(status);
        row->setFlat(true);
        row->setMinimumHeight(44);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 8px; }"));
        if (status == m_status) {
            row->setIcon(IconFont::icon(QStringLiteral("check"), QColor(0x4C, 0xAF, 0x50), 20));
            row->setProperty("current", true);
        }
        connect(row, &QPushButton::clicked, this, [onChosen, status, guard] {
            onChosen(status);
            if (*guard)
                (*guard)->dismiss();
        });
        layout->addWidget(row);
    }
    BottomSheet *sheet = frame->showBottomSheet(content);
    *guard = sheet;
    return sheet;
}

// ---- handlers ----

QCoro::Task<> SettingsScreens::loadUserData()
{
    QPointer<SettingsScreens> self(this);
    std::shared_ptr<core::AuthService> service = m_service;
    QString failure;
    try {
        const QJsonObject profile = co_await service->getProfile();
        if (!self)
            co_return;
        m_fullName->setText(profile.value(QStringLiteral("full_name")).toString());
        m_email->setText(profile.value(QStringLiteral("email")).toString());
        m_phone->setText(profile.value(QStringLiteral("phone_number")).toString());
        m_location->setText(profile.value(QStringLiteral("location")).toString());
        const QJsonValue status = profile.value(QStringLiteral("availabilitystatus"));
        m_status = status.isString() ? status.toString() : QStringLiteral("Available");
        m_doNotDisturb = profile.value(QStringLiteral("do_not_disturb")).toBool(false);
        const QJsonValue picture = profile.value(QStringLiteral("profile_picture"));
        if (picture.isString() && !m_pictureChanged)
            m_profilePicture = picture.toString();
        updateStatusViews();
        updateProfileImage();
    } catch (...) {
        failure = currentShownFailureText();
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        AppFrame::showMessage(
            self, QStringLiteral("Failed to load profile: ") + failure, MessageKind::Error);
    Q_EMIT self->profileLoaded();
}

QCoro::Task<> SettingsScreens::saveProfile()
{
    if (m_saving)
        co_return;
    QPointer<SettingsScreens> self(this);
    platform::ProviderContainer *container = &m_container;
    std::shared_ptr<core::AuthService> service = m_service;
    m_saving = true;
    updateSaveButton();
    core::ProfileUpdate update;
    update.fullName = m_fullName->text();
    update.phoneNumber = m_phone->text();
    update.location = m_location->text();
    update.availabilityStatus = m_status;
    update.doNotDisturb = m_doNotDisturb;
    if (m_pictureChanged && m_profilePicture)
        update.profilePicture = QByteArray::fromBase64(m_profilePicture->toLatin1());
    QString failure;
    bool saved = false;
    try {
        const QJsonObject reply = co_await service->updateProfile(update);
        saved = true;
        if (self) {
            const QJsonValue picture = reply.value(QStringLiteral("profile_picture"));
            if (picture.isString()) {
                m_profilePicture = picture.toString();
            }
            m_pictureChanged = false;
            updateProfileImage();
        }
    } catch (...) {
        failure = currentShownFailureText();
    }
    if (saved) {
        // The refresh rewrites the user's name and picture in the settings box.
        QCoro::Task<QJsonObject> refresh = container->refresh(core::userProfileProvider);
        if (self)
            AppFrame::showMessage(
                self, QStringLiteral("Profile saved successfully"), MessageKind::Success);
        try {
            const QJsonObject refreshed = co_await std::move(refresh);
            Q_UNUSED(refreshed)
        } catch (...) {
            qWarning("Profile reload after save failed");
        }
    } else if (self) {
        AppFrame::showMessage(
            self, QStringLiteral("Failed to save profile: ") + failure, MessageKind::Error);
    }
    if (!self)
        co_return;
    m_saving = false;
    updateSaveButton();
}

QCoro::Task<> SettingsScreens::updateStatus(QString status)
{
    QPointer<SettingsScreens> self(this);
    std::shared_ptr<core::AuthService> service = m_service;
    core::ProfileUpdate update;
    update.availabilityStatus = status;
    QString failure;
    try {
        const QJsonObject reply = co_await service->updateProfile(update);
        Q_UNUSED(reply)
    } catch (...) {
        failure = currentShownFailureText();
    }
    if (self && !failure.isEmpty())
        AppFrame::showMessage(
            self, QStringLiteral("Failed to update status: ") + failure, MessageKind::Error);
}

QCoro::Task<> SettingsScreens::updateDndPreference(bool value)
{
    QPointer<SettingsScreens> self(this);
    std::shared_ptr<core::AuthService> service = m_service;
    core::ProfileUpdate update;
    update.doNotDisturb = value;
    QString failure;
    try {
        const QJsonObject reply = co_await service->updateProfile(update);
        Q_UNUSED(reply)
    } catch (...) {
        failure = currentShownFailureText();
    }
    if (!self || failure.isEmpty())
        co_return;
    AppFrame::showMessage(
        self, QStringLiteral("Failed to update preference: ") + failure, MessageKind::Error);
    m_doNotDisturb = !value;
    updateStatusViews();
}

void SettingsScreens::handlePasswordSave()
{
    if (m_currentPassword.isEmpty() || m_newPassword.isEmpty() || m_confirmPassword.isEmpty()) {
        AppFrame::showMessage(
            this, QStringLiteral("Please fill all password fields"), MessageKind::Error);
        return;
    }
    if (m_newPassword != m_confirmPassword) {
        AppFrame::showMessage(this, QStringLiteral("Passwords do not match"), MessageKind::Error);
        return;
    }
    BottomSheet *sheet = nullptr;
    if (AppFrame *frame = AppFrame::of(this)) {
        const QList<BottomSheet *> sheets = frame->findChildren<BottomSheet *>();
        for (BottomSheet *candidate : sheets) {
            if (candidate->content()
                && candidate->content()->objectName() == QStringLiteral("passwordSheet"))
                sheet = candidate;
        }
    }
    changePassword(m_currentPassword, m_newPassword, m_confirmPassword);
    if (sheet)
        sheet->dismiss();
}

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
        m_currentPassword.clear();
        m_newPassword.clear();
        m_confirmPassword.clear();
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
    co_await signOutShowingFailure(this, &m_container);
}

} // namespace pelorin::shell
