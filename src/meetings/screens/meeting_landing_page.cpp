/*
 * Builds the guest join form and runs the join as a coroutine. The meeting ID is cleaned once in
 * the constructor, and that one value feeds the label, the copied link and the request. The join
 * button and Return in the name field both lead to join(), which checks the name, asks the
 * provider for a conference address and hands it to the desktop actions. A failure frees the
 * button again and either reveals the password field or shows a message.
 */
#include "meeting_landing_page.h"

#include "core/screens/auth_scaffold.h"
#include "core/screens/brand_header.h"
#include "global/utils/app_exception.h"
#include "global/widgets/busy_bar.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/services/share_links.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/meeting_page_rules.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"
#include "platform/state/provider_container.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

namespace {

// Centres by default; the two labels of the ID box pass false to stay left-aligned beside the copy
// button.
QLabel *line(const QString &text, QWidget *parent, int points, bool bold, bool centred = true)
{
    auto *label = global::makeLabel(text, parent, true);
    label->setFont(Theme::font(points, bold ? QFont::Bold : QFont::Normal));
    if (centred)
        label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

MeetingLandingPage::MeetingLandingPage(platform::ProviderContainer &container,
                                       QString meetingId,
                                       std::optional<QString> password,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_desktop(std::make_shared<global::DesktopActions>())
    , m_joinId(cleanMeetingId(meetingId))
{
    setObjectName(QStringLiteral("meetingLandingPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scaffold = new core::AuthScaffold(500, this);
    outer->addWidget(scaffold);
    QVBoxLayout *column = scaffold->column();
    column->setSpacing(14);
    auto *brand = new core::BrandHeader(scaffold);
    brand->setWide(false);
    column->addWidget(brand);
    auto *heading = line(QStringLiteral("Ready to Collaborate?"), scaffold, 18, true);
    column->addWidget(heading);
    column->addWidget(line(QStringLiteral("Experience HD video meetings, seamless screen sharing, "
                                          "and instant recordings—all in one place."),
                           scaffold,
                           10.5,
                           false));
    // This sweep has to run before the card is built: it whitens the labels that exist so far,
    // while those of the card keep their own colours. Labels added to the scaffold further down
    // are therefore whitened one by one.
    for (QLabel *label : scaffold->findChildren<QLabel *>()) {
        global::setTextColor(label, Qt::white);
    }

    auto *card = new QFrame(scaffold);
    card->setObjectName(QStringLiteral("landingMeetingCard"));
    Theme::makeCard(card);
    auto *body = new QVBoxLayout(card);
    body->setContentsMargins(20, 18, 20, 18);
    body->setSpacing(10);
    // The page asks for no meeting details: the card's meeting is fixed for the page's life.
    const QDateTime start = platform::Clock::current().now().addSecs(300);
    body->addWidget(line(QStringLiteral("Team Sync Weekly"), card, 14, true));
    // The start lies 300 seconds after the page was built, so a page built at 14:02 shows 14:07 in
    // local time. The label is not refreshed afterwards.
    m_start =
        line(platform::DateFormat::formatSkeleton(start.toLocalTime(), QStringLiteral("yMMMMd"))
                 + QLatin1Char(' ')
                 + platform::DateFormat::formatSkeleton(start.toLocalTime(), QStringLiteral("jm")),
             card,
             10.5,
             false);
    body->addWidget(m_start);
    auto *idBox = new QFrame(card);
    idBox->setObjectName(QStringLiteral("landingIdBox"));
    auto *idRow = new QHBoxLayout(idBox);
    idRow->setContentsMargins(12, 8, 8, 8);
    auto *idColumn = new QVBoxLayout;
    idColumn->setSpacing(2);
    idColumn->addWidget(line(QStringLiteral("Meeting ID"), idBox, 9, false, false));
    // Only the label holds the grouped form; copying and joining use m_joinId itself.
    m_id = line(groupedJoinId(m_joinId), idBox, 13, true, false);
    m_id->setObjectName(QStringLiteral("landingMeetingId"));
    idColumn->addWidget(m_id);
    idRow->addLayout(idColumn, 1);
    m_copy = new QToolButton(idBox);
    m_copy->setObjectName(QStringLiteral("landingCopyLink"));
    m_copy->setAccessibleName(QStringLiteral("Copy link"));
    m_copy->setToolTip(QStringLiteral("Copy link"));
    m_copy->setIcon(
        global::IconFont::icon(QStringLiteral("content-copy"), Theme::colors().onSurfaceVariant));
    m_copy->setAutoRaise(true);
    idRow->addWidget(m_copy);
    body->addWidget(idBox);

    m_name = new QLineEdit(card);
    m_name->setObjectName(QStringLiteral("landingName"));
    m_name->setAccessibleName(QStringLiteral("Your Name"));
    m_name->setPlaceholderText(QStringLiteral("Your Name"));
    Theme::setFieldVariant(m_name, Theme::FieldVariant::Outlined);
    body->addWidget(m_name);
    m_nameError = global::makeLabel(QStringLiteral("Please enter your name"), card);
    global::setTextColor(m_nameError, Theme::colors().error);
    m_nameError->hide();
    body->addWidget(m_nameError);
    // Without a password parameter the field starts empty and hidden, and join() then sends no
    // password until a failure reveals the field.
    m_password = new QLineEdit(password.value_or(QString()), card);
    m_password->setObjectName(QStringLiteral("landingPassword"));
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_password->setPlaceholderText(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    Theme::setFieldVariant(m_password, Theme::FieldVariant::Outlined);
    // A password parameter, also an empty one, shows the field from the start.
    m_password->setVisible(password.has_value());
    body->addWidget(m_password);
    m_join = global::makePushButton(
        QStringLiteral("Join in Browser"), Theme::ButtonVariant::Filled, card);
    m_join->setObjectName(QStringLiteral("landingJoin"));
    // While joining, the button holds the progress indicator in place of its text.
    auto *joinRow = new QHBoxLayout(m_join);
    joinRow->setContentsMargins(24, 0, 24, 0);
    m_joinProgress = global::makeBusyBar(QStringLiteral("Joining"), m_join);
    m_joinProgress->setObjectName(QStringLiteral("landingJoinProgress"));
    m_joinProgress->setFixedWidth(120);
    m_joinProgress->hide();
    joinRow->addWidget(m_joinProgress, 0, Qt::AlignCenter);
    body->addWidget(m_join);
    column->addWidget(card);

    auto *download =
        line(QStringLiteral("Download Our App for the Ultimate Experience"), scaffold, 12, true);
    global::setTextColor(download, Qt::white);
    column->addWidget(download);
    auto *app = global::makePushButton(
        QStringLiteral("Download Pelorin App"), Theme::ButtonVariant::Outlined, scaffold);
    app->setIcon(global::IconFont::icon(QStringLiteral("download"), Theme::colors().primary));
    column->addWidget(app);
    auto *tiles = new QHBoxLayout;
    for (const auto &[icon, name] : {std::pair{"apple", "macOS"},
                                     std::pair{"microsoft", "Windows"},
                                     std::pair{"android", "Android"},
                                     std::pair{"apple-ios", "iOS"},
                                     std::pair{"linux", "Linux"}}) {
        auto *tile = new QVBoxLayout;
        auto *glyph = new QLabel(scaffold);
        // The glyph is drawn once, at the pixel ratio the page has during construction.
        glyph->setPixmap(global::IconFont::pixmap(
            QString::fromLatin1(icon), Qt::white, 32, devicePixelRatioF()));
        glyph->setAlignment(Qt::AlignCenter);
        glyph->setAccessibleName(QString::fromLatin1(name));
        tile->addWidget(glyph);
        auto *label = line(QString::fromLatin1(name), scaffold, 9, false);
        global::setTextColor(label, Qt::white);
        tile->addWidget(label);
        tiles->addLayout(tile);
    }
    column->addLayout(tiles);
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    for (const char *text : {"Privacy", "Terms"}) {
        auto *button = global::makePushButton(
            QString::fromLatin1(text), Theme::ButtonVariant::TextOnDark, scaffold);
        footer->addWidget(button);
    }
    footer->addStretch(1);
    column->addLayout(footer);

    connect(m_join, &QPushButton::clicked, this, [this] { join(); });
    // Return does not go through the button, so the enabled state is checked here to keep a second
    // join from starting while one runs.
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (m_join->isEnabled())
            join();
    });
    connect(m_copy, &QToolButton::clicked, this, [this] {
        // The copied link carries no password.
        m_desktop->copyText(shareLink(m_joinId));
        MeetingDialog::showMessage(this, QStringLiteral("Meeting link copied"));
    });
}

// The field is a child widget, deleted only later by the QWidget destructor, so it can still be
// used here.
MeetingLandingPage::~MeetingLandingPage()
{
    // The password goes with the page.
    m_password->clear();
}

// A text such as "room 123456789012" gives "123456789012", and a run of fourteen digits gives its
// first twelve. Digits split by hyphens or spaces form no run of twelve, so "123-456-789-012"
// comes back unchanged apart from the trimming.
QString MeetingLandingPage::cleanMeetingId(const QString &meetingId)
{
    static const QRegularExpression twelveDigits(QStringLiteral("(\\d{12})"));
    const QString trimmed = meetingId.trimmed();
    const QRegularExpressionMatch match = twelveDigits.match(trimmed);
    return match.hasMatch() ? match.captured(1) : trimmed;
}

// Must not be null, as copying and joining dereference it unchecked. A join already waiting for
// its reply keeps the actions it started with.
void MeetingLandingPage::setDesktopActions(std::shared_ptr<global::DesktopActions> actions)
{
    m_desktop = std::move(actions);
}

// Keeps the flag, the button and the progress bar in step, so the joining state should change only
// through here. The text is emptied because the bar lies inside the button and would otherwise
// cover it.
void MeetingLandingPage::setJoining(bool joining)
{
    m_joining = joining;
    m_join->setEnabled(!joining);
    m_join->setText(joining ? QString() : QStringLiteral("Join in Browser"));
    m_joinProgress->setVisible(joining);
}

// Runs straight through to the co_await, so the name check and the busy state take effect within
// the click. The page may be destroyed during the wait, hence the guarded self pointer, which the
// failure path tests before it touches a widget.
QCoro::Task<> MeetingLandingPage::join()
{
    QPointer<MeetingLandingPage> self(this);
    m_nameError->hide();
    setJoining(true);
    const QString name = m_name->text().trimmed();
    // A name of only spaces counts as empty after trimming. The busy state is already on at this
    // point and has to be undone before returning.
    if (name.isEmpty()) {
        m_nameError->show();
        setJoining(false);
        co_return;
    }
    // isHidden() reports the field's own state, whereas isVisible() would also be false while a
    // parent is hidden. The value is taken before the wait and tells the failure path whether this
    // request carried a password.
    const bool passwordShown = !m_password->isHidden();
    // No password and an empty password are different requests: a hidden field leaves nullopt, a
    // shown but blank one sends an empty string.
    PublicJoinParams request{m_joinId, name, std::nullopt};
    if (passwordShown)
        request.password = m_password->text().trimmed();
    platform::ProviderContainer &container = m_container;
    // This copy keeps the actions alive through the wait, when m_desktop can be replaced or the
    // page destroyed.
    std::shared_ptr<global::DesktopActions> desktop = m_desktop;
    try {
        QCoro::Task<QJsonObject> joined =
            container.future(publicJoinMeetingProvider(params(std::move(request))));
        const QJsonObject reply = co_await std::move(joined);
        // A reply without a "url" string gives an empty address, which is refused below and ends
        // as a failed join.
        const QString address = reply.value(QStringLiteral("url")).toString();
        const QUrl url(address);
        // Only an absolute http or https address leaves the program.
        if (!MeetingPageRules::isMeetingAddress(url) || !desktop->openExternally(url))
            throw global::AppException(QStringLiteral("Could not launch ") + address);
        // Joined: the button stays busy until the page is opened anew.
    } catch (...) {
        // The helper takes no argument and works on the exception being handled, so it has to be
        // called inside this handler. It runs before the self test because it needs nothing from
        // the page.
        const QString failure = global::currentShownFailureText();
        if (!self)
            co_return;
        self->setJoining(false);
        // The first refusal for want of a password reveals the field instead of showing a message.
        // If the field was already shown, the same failure is reported below, so the user learns
        // that the password was rejected. The match is case-sensitive and depends on the wording
        // of the failure text, so a change to that wording must be repeated here.
        if (!passwordShown
            && (failure.contains(QLatin1String("Room password"))
                || failure.contains(QLatin1String("Invalid password")))) {
            self->m_password->show();
            self->m_password->setFocus();
            co_return;
        }
        MeetingDialog::showMessage(self, QStringLiteral("Join failed: ") + failure);
    }
}

} // namespace pelorin::meetings
