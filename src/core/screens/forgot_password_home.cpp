/*
 * Builds the page with a single e-mail field and asks the authentication service to send a reset
 * link. The form page's submit() starts sendResetLink(), which marks the page busy, waits for the
 * service and shows a success or an error message. The coroutine is not awaited, so it has to
 * handle its own exceptions.
 */
#include "forgot_password_home.h"

#include "core/screens/auth_input_field.h"
#include "core/services/auth_service.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "platform/state/provider_container.h"

#include <QLineEdit>
#include <QPointer>

namespace pelorin::core {

ForgotPasswordHome::ForgotPasswordHome(platform::ProviderContainer &container, QWidget *parent)
    : AuthFormPage({QStringLiteral("Forgot password"),
                    QStringLiteral("Forgot Password?"),
                    QStringLiteral("No worries, we'll send you reset instructions"),
                    QStringLiteral("Send Reset Link"),
                    QStringLiteral("Sending..."),
                    QStringLiteral("sendResetLinkButton")},
                   parent)
    , m_container(container)
{
    m_email = new AuthInputField(QStringLiteral("email-outline"),
                                 QStringLiteral("Email Address"),
                                 false,
                                 AuthInputField::Look::Dark,
                                 card());
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    finishForm({m_email}, m_email->lineEdit(), 20, 0);
}

QCoro::Task<> ForgotPasswordHome::sendResetLink()
{
    // The page may be closed while the request runs. self is then null, and the coroutine ends
    // without touching the page or showing a message.
    QPointer<ForgotPasswordHome> self(this);
    try {
        const QString email = m_email->text().trimmed();
        // Set before the wait and cleared on both ways out, after an answer and in the catch
        // block, so that a failure does not leave the page busy.
        setBusy(true);
        const std::shared_ptr<AuthService> service = m_container.read(authServiceProvider);
        const bool sent = co_await service->sendResetLink(email);
        if (!self)
            co_return;
        // Cleared before either message is shown.
        self->setBusy(false);
        if (sent) {
            global::AppFrame::showMessage(self,
                                          QStringLiteral("Reset link sent to your email"),
                                          global::MessageKind::Success);
        } else {
            global::AppFrame::showMessage(
                self, QStringLiteral("Failed to send reset link"), global::MessageKind::Error);
        }
    } catch (...) {
        // The service reports every failure as false; anything else still gets the same text.
        if (self) {
            self->setBusy(false);
            global::AppFrame::showMessage(
                self, QStringLiteral("Failed to send reset link"), global::MessageKind::Error);
        }
    }
}

} // namespace pelorin::core
