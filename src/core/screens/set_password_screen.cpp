/*
 * Lets the user choose a new password and sends it together with the uid and token the page was
 * created with. The constructor adds two password fields to the form of the base class, whose
 * submit hook starts the coroutine resetPassword. That compares the two entries, marks the page
 * busy during the request, and then either reports a failure on the page or swaps all pages for
 * the sign-in page and reports success there.
 */
#include "set_password_screen.h"

#include "core/screens/auth_input_field.h"
#include "core/services/auth_service.h"
#include "global/utils/route_paths.h"
#include "global/widgets/app_frame.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"

#include <QLineEdit>
#include <QPointer>

namespace pelorin::core {

SetPasswordScreen::SetPasswordScreen(platform::ProviderContainer &container,
                                     QString uid,
                                     QString token,
                                     QWidget *parent)
    : AuthFormPage({QStringLiteral("Set new password"),
                    QStringLiteral("Set New Password"),
                    QStringLiteral("Password must be at least 8 characters"),
                    QStringLiteral("Reset Password"),
                    QStringLiteral("Resetting..."),
                    QStringLiteral("resetPasswordButton")},
                   parent)
    , m_container(container)
    , m_uid(std::move(uid))
    , m_token(std::move(token))
{
    m_password = new AuthInputField(QStringLiteral("lock-outline"),
                                    QStringLiteral("Password"),
                                    true,
                                    AuthInputField::Look::Dark,
                                    card());
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_confirm = new AuthInputField(QStringLiteral("lock-outline"),
                                   QStringLiteral("Confirm Password"),
                                   true,
                                   AuthInputField::Look::Dark,
                                   card());
    m_confirm->setObjectName(QStringLiteral("confirmPasswordField"));
    finishForm({m_password, m_confirm}, m_confirm->lineEdit(), 16, 4);
}

QCoro::Task<> SetPasswordScreen::resetPassword()
{
    // Goes null if the page is destroyed during the request, so it is tested before the page is
    // used again. The task is dropped by submit, which is why failures are caught and shown here.
    QPointer<SetPasswordScreen> self(this);
    try {
        // Compared as typed: a trailing space makes a different password.
        const QString password = m_password->text();
        const QString confirmation = m_confirm->text();
        // A mismatch ends the attempt before the page turns busy, so there is no busy state to
        // undo on this path.
        if (password != confirmation) {
            global::AppFrame::showMessage(
                this, QStringLiteral("Passwords do not match"), global::MessageKind::Error);
            co_return;
        }
        setBusy(true);
        const std::shared_ptr<AuthService> service = m_container.read(authServiceProvider);
        // Copies owned by the coroutine stay valid for the whole request, even if the page and its
        // members are destroyed meanwhile.
        const QString uid = m_uid;
        const QString token = m_token;
        // The token comes before the uid here, the reverse of the constructor's order. All four
        // arguments are QStrings, so the compiler would not notice a swap.
        const bool done = co_await service->resetPassword(password, confirmation, token, uid);
        if (!self)
            co_return;
        self->setBusy(false);
        // A refusal reported by the service and an exception, handled below, lead to the same
        // message.
        if (!done) {
            global::AppFrame::showMessage(
                self, QStringLiteral("Password reset failed"), global::MessageKind::Error);
            co_return;
        }
        // The frame outlives this page, which the sign-in page is about to replace.
        global::AppFrame *frame = global::AppFrame::of(self);
        // The frame has to be looked up before this call, since afterwards the page may no longer
        // be inside it or may be gone. From here on self is not used.
        if (platform::Router *router = platform::RouterView::routerOf(self))
            router->replacePages(global::RoutePaths::login);
        // Shown through the frame itself, not through the page, so the message does not depend on
        // the page that was just replaced.
        if (frame) {
            frame->showMessage(QStringLiteral("Password reset successfully"),
                               global::MessageKind::Success);
        }
    } catch (...) {
        // Also reached when something throws after setBusy(true) but before the wait; without the
        // reset here the page would stay busy.
        if (self) {
            self->setBusy(false);
            global::AppFrame::showMessage(
                self, QStringLiteral("Password reset failed"), global::MessageKind::Error);
        }
    }
}

} // namespace pelorin::core
