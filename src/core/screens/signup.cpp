/*
 * Registers a new account and signs straight in with it. The coroutine handleSignup checks the
 * entries locally, registers the user, logs in with the same e-mail and password and begins the
 * session, then opens the questionnaire. Once registration has succeeded, a login reply without a
 * key or a problem with the session leads to the sign-in page instead. Unlike the sign-in page,
 * this one allows a single attempt at a time, guarded by m_loading. setWide arranges four of the
 * five fields in one or two columns.
 */
#include "signup.h"

#include "core/screens/auth_input_field.h"
#include "core/screens/auth_look.h"
#include "core/screens/extract_first_error_message.h"
#include "core/screens/loading_button.h"
#include "core/services/auth_service.h"
#include "core/services/session.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/utils/route_paths.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/plain_label.h"
#include "platform/json/json_text.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"

#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::core {

// Needs at least 7 UTF-16 units with an ASCII letter, an ASCII digit and a character from the
// list. "abcde1!" passes; "abc12!" is too short, and "abcde1-" fails because the hyphen is not
// listed. Other characters, such as accented letters or spaces, add to the length but meet none of
// the three conditions.
bool isPasswordStrong(const QString &password)
{
    static const QString specials = QStringLiteral("!@#$%^&*(),.?\":{}|<>");
    if (password.size() < 7)
        return false;
    bool hasLetter = false;
    bool hasDigit = false;
    bool hasSpecial = false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
            hasLetter = true;
        else if (u >= u'0' && u <= u'9')
            hasDigit = true;
        else if (specials.contains(c))
            hasSpecial = true;
    }
    return hasLetter && hasDigit && hasSpecial;
}

Signup::Signup(platform::ProviderContainer &container, QWidget *parent)
    : AuthCardPage({QStringLiteral("Sign up"),
                    QStringLiteral("Create Account"),
                    24,
                    QStringLiteral("Sign up")},
                   AuthLook::wideColumn,
                   parent)
    , m_container(container)
{
    QFrame *card = this->card();
    auto *subtitle =
        global::makeLabel(QStringLiteral("Join Pelorin to collaborate seamlessly"), card, true);
    subtitle->setProperty("authRole", QStringLiteral("muted"));
    subtitle->setFont(AuthLook::font(14));
    subtitle->setAlignment(Qt::AlignCenter);

    m_fullName = makeField(QStringLiteral("fullNameField"),
                           QStringLiteral("account-outline"),
                           QStringLiteral("Full Name"),
                           false);
    m_email = makeField(QStringLiteral("emailField"),
                        QStringLiteral("email-outline"),
                        QStringLiteral("Email Address"),
                        false);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_phone = makeField(QStringLiteral("phoneField"),
                        QStringLiteral("phone"),
                        QStringLiteral("Phone Number"),
                        false);
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_password = makeField(QStringLiteral("passwordField"),
                           QStringLiteral("lock-outline"),
                           QStringLiteral("Password"),
                           true);
    m_confirm = makeField(QStringLiteral("confirmPasswordField"),
                          QStringLiteral("lock-plus"),
                          QStringLiteral("Confirm Password"),
                          true);

    // Left empty here: setWide puts the fields into it, so the grid and the four fields must exist
    // before setWide first runs.
    m_fieldGrid = new QGridLayout;
    m_fieldGrid->setContentsMargins(0, 0, 0, 0);
    m_fieldGrid->setHorizontalSpacing(14);
    m_fieldGrid->setVerticalSpacing(16);

    m_create = new LoadingButton(QStringLiteral("Create Account"), card);
    m_create->setObjectName(QStringLiteral("createAccountButton"));
    cardLayout()->addWidget(subtitle);
    cardLayout()->addSpacing(4);
    cardLayout()->addWidget(m_fullName);
    cardLayout()->addLayout(m_fieldGrid);
    addPrimary(m_create);

    connect(m_create, &QPushButton::clicked, this, [this] { handleSignup(); });
    // Only the last field submits on Enter, but it can do so while a request is running, which is
    // why handleSignup tests m_loading itself.
    connect(m_confirm->lineEdit(), &QLineEdit::returnPressed, this, [this] { handleSignup(); });
    finish(AuthLook::makeRouteLine(QStringLiteral("Already have an account?"),
                                   QStringLiteral("Sign In"),
                                   QStringLiteral("signInButton"),
                                   global::RoutePaths::login,
                                   column()));
}

void Signup::setWide(bool wide)
{
    AuthCardPage::setWide(wide);
    // Each field leaves its old cell before it gets a new one, so switching layouts never leaves
    // it in two places. On the first call the fields are not in the grid yet, and removing them
    // has no effect.
    for (AuthInputField *input : {m_email, m_phone, m_password, m_confirm})
        m_fieldGrid->removeWidget(input);
    if (wide) {
        m_fieldGrid->addWidget(m_email, 0, 0);
        m_fieldGrid->addWidget(m_phone, 0, 1);
        m_fieldGrid->addWidget(m_password, 1, 0);
        m_fieldGrid->addWidget(m_confirm, 1, 1);
    } else {
        // Each field spans both columns. The grid may still have a second column from the wide
        // layout, and a field in column 0 alone would then leave that side unused.
        m_fieldGrid->addWidget(m_email, 0, 0, 1, 2);
        m_fieldGrid->addWidget(m_phone, 1, 0, 1, 2);
        m_fieldGrid->addWidget(m_password, 2, 0, 1, 2);
        m_fieldGrid->addWidget(m_confirm, 3, 0, 1, 2);
    }
}

// A plain flag is enough here, in contrast to the count in Signin, because handleSignup refuses to
// start while it is set.
void Signup::setLoading(bool loading)
{
    m_loading = loading;
    m_create->setLoading(loading);
}

// Does nothing when the page is not inside a router view. It uses the page, so a coroutine must
// test its QPointer before calling it.
void Signup::goTo(const QString &location)
{
    if (platform::Router *router = platform::RouterView::routerOf(this))
        router->go(location);
}

QCoro::Task<> Signup::handleSignup()
{
    // Tested after each wait, since the page may be destroyed meanwhile. The container pointer
    // below is kept for the same reason: it can be used without going through the page.
    QPointer<Signup> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        if (m_loading)
            co_return;
        // The trimmed texts are the ones compared, checked, registered and used for the login that
        // follows, so these steps agree on the same password.
        const QString password = m_password->text().trimmed();
        const QString confirmation = m_confirm->text().trimmed();
        if (password != confirmation) {
            global::AppFrame::showMessage(this, QStringLiteral("Passwords do not match"));
            co_return;
        }
        // Like the comparison above, this runs before the loading state is set, so returning here
        // leaves nothing to undo.
        if (!isPasswordStrong(password)) {
            global::AppFrame::showMessage(
                this,
                QStringLiteral("Password must be at least 7 characters long and include a "
                               "letter, a number, and a special character."));
            co_return;
        }
        const QString fullName = m_fullName->text().trimmed();
        const QString email = m_email->text().trimmed();
        const QString phone = m_phone->text().trimmed();

        setLoading(true);
        const QByteArray key = co_await container->future(global::encryptionKeyProvider);
        // Closing the page this early means that no account is registered.
        if (!self)
            co_return;
        const std::shared_ptr<AuthService> service = container->read(authServiceProvider);
        const JsonReply registered =
            co_await service->registerUser(fullName, email, password, confirmation, phone, key);
        // The account may exist by now, but without the page the automatic login is skipped.
        if (!self)
            co_return;
        self->setLoading(false);
        // The presence of "key" marks success; without it the first error in the reply is shown
        // and the form stays open for another try.
        if (!registered.object.contains(QStringLiteral("key"))) {
            global::AppFrame::showMessage(self, extractFirstErrorMessage(registered));
            co_return;
        }

        // There is no wait between switching the loading state off and on again, so the event loop
        // cannot deliver a second submit in between.
        self->setLoading(true);
        const JsonReply signedIn = co_await service->login(email, password, key);
        if (!self)
            co_return;
        self->setLoading(false);
        // Registration has already succeeded, so staying on this form would only invite a second
        // registration; the user signs in by hand instead.
        if (!signedIn.object.contains(QStringLiteral("key"))) {
            self->goTo(global::RoutePaths::login);
            co_return;
        }

        // The account exists by now; anything wrong with storing its details sends the user
        // to sign in again instead of into the questionnaire.
        QString next = global::RoutePaths::questionnaire;
        // Has its own catch because the outer one would show a message and keep the user on a form
        // whose account already exists.
        try {
            const QJsonValue user = signedIn.object.value(QStringLiteral("user"));
            // Thrown only to reach the catch just below, so a missing user is handled like a
            // failure of begin; the text is not shown.
            if (!user.isObject())
                throw global::AppException(QStringLiteral("The sign-in reply has no user"));
            container->read(sessionProvider)
                ->begin(platform::textOfValue(signedIn.object.value(QStringLiteral("key"))),
                        key,
                        user,
                        UserKeyOrder::SignUp);
        } catch (...) {
            next = global::RoutePaths::login;
        }
        self->goTo(next);
    } catch (...) {
        const QString message = global::currentExceptionText();
        // Clearing the flag matters as much as the message: while it stays set, handleSignup
        // returns at once and the form cannot be sent again.
        if (self) {
            self->setLoading(false);
            global::AppFrame::showMessage(self, global::shownFailureText(message));
        }
    }
}

} // namespace pelorin::core
