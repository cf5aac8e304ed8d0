/*
 * Signs a user in with an e-mail address and a password. The button and the Enter key in the
 * password field both start the coroutine handleSignIn, which validates the fields, fetches the
 * encryption key, calls the service and, when the reply carries a token, begins the session before
 * going to the chat page. Sign-ins may overlap, so the loading state is a count of those pending
 * and not a flag. The session is begun even if the page has been closed in the meantime; only
 * messages and navigation need the page.
 */
#include "signin.h"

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
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::core {

Signin::Signin(platform::ProviderContainer &container, QWidget *parent)
    : AuthCardPage({QStringLiteral("Sign in"),
                    QStringLiteral("Sign in to continue"),
                    22,
                    QStringLiteral("Sign in")},
                   AuthLook::narrowColumn,
                   parent)
    , m_container(container)
{
    QFrame *card = this->card();
    m_email = makeField(QStringLiteral("emailField"),
                        QStringLiteral("email-outline"),
                        QStringLiteral("Email address"),
                        false);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_password = makeField(QStringLiteral("passwordField"),
                           QStringLiteral("lock-outline"),
                           QStringLiteral("Password"),
                           true);

    m_continue = new LoadingButton(QStringLiteral("Continue"), card);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    cardLayout()->addSpacing(4);
    cardLayout()->addWidget(m_email);
    cardLayout()->addWidget(m_password);
    addPrimary(m_continue);

    QPushButton *forgot = AuthLook::makeTextButton(
        QStringLiteral("Forgot password?"), AuthLook::TextButtonLook::Link, card);
    forgot->setObjectName(QStringLiteral("forgotPasswordButton"));

    cardLayout()->addWidget(forgot, 0, Qt::AlignHCenter);

    finish(AuthLook::makeRouteLine(QStringLiteral("Don\u2019t have an account?"),
                                   QStringLiteral("Create account"),
                                   QStringLiteral("createAccountButton"),
                                   global::RoutePaths::signup,
                                   column()));

    connect(m_continue, &QPushButton::clicked, this, [this] { handleSignIn(); });
    connect(m_password->lineEdit(), &QLineEdit::returnPressed, this, [this] { handleSignIn(); });
    // Enter in the first field moves on to the password instead of submitting a half-filled form.
    connect(
        m_email->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(forgot, &QPushButton::clicked, this, [this] {
        if (platform::Router *router = platform::RouterView::routerOf(this))
            router->push(global::RoutePaths::forgotPassword);
    });
}

void Signin::setLoading(bool loading)
{
    // Each sign-in adds one and later takes one away. With two under way the count goes 1, 2, then
    // 1 when the first ends, so the button keeps its loading look until the second brings it to 0.
    // The lower limit keeps a surplus false from hiding a later sign-in.
    m_pendingSignIns = std::max(0, m_pendingSignIns + (loading ? 1 : -1));
    m_continue->setLoading(m_pendingSignIns > 0);
}

bool Signin::validate()
{
    // Only emptiness is checked: spaces count as text.
    bool valid = true;
    // The loop does not stop at the first empty field, so both can be marked at once. A field that
    // has been filled in since the last attempt loses its old error.
    for (AuthInputField *field : {m_email, m_password}) {
        if (field->text().isEmpty()) {
            field->setError(QStringLiteral("Please enter ") + field->label());
            valid = false;
        } else {
            field->setError(QString());
        }
    }
    return valid;
}

QCoro::Task<> Signin::handleSignIn()
{
    QPointer<Signin> self(this);
    platform::ProviderContainer *container = &m_container;
    // Records whether this call still has its one in the pending count. The catch needs it: an
    // exception after the normal decrement must not take away the share of another sign-in.
    bool loading = false;
    try {
        // Runs before the count goes up, so a rejected form has nothing to give back.
        if (!validate())
            co_return;
        // Copied before the first wait; the coroutine may go on after the fields are gone.
        const QString email = m_email->text();
        const QString password = m_password->text();
        setLoading(true);
        loading = true;
        // The page is deliberately not tested after this wait: the steps up to the reply use only
        // the container and local copies.
        const QByteArray key = co_await container->future(global::encryptionKeyProvider);
        const std::shared_ptr<AuthService> service = container->read(authServiceProvider);
        const JsonReply reply = co_await service->login(email, password, key);
        if (self)
            self->setLoading(false);
        loading = false;

        const QJsonValue token = reply.object.value(QStringLiteral("key"));
        // A reply without a token, or with a null one, is a refusal, and its first error message
        // is shown if the page still exists.
        if (token.isUndefined() || token.isNull()) {
            const QString message = extractFirstErrorMessage(reply);
            if (self)
                global::AppFrame::showMessage(self, message);
            co_return;
        }
        // Comes before navigation, so the session has begun by the time the chat page opens.
        // textOfValue also covers a token that is not a JSON string.
        container->read(sessionProvider)
            ->begin(platform::textOfValue(token),
                    key,
                    reply.object.value(QStringLiteral("user")),
                    UserKeyOrder::SignIn);
        if (!self)
            co_return;
        if (platform::Router *router = platform::RouterView::routerOf(self))
            router->go(global::RoutePaths::chat);
    } catch (...) {
        const QString message = global::currentExceptionText();
        // Without the page there is neither a count to correct nor a place to show the message.
        if (self) {
            if (loading)
                self->setLoading(false);
            global::AppFrame::showMessage(self, global::shownFailureText(message));
        }
    }
}

} // namespace pelorin::core
