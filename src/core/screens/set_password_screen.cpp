#include "set_password_screen.h"

#include "core/screens/auth_input_field.h"
#include "core/screens/auth_look.h"
#include "core/screens/auth_scaffold.h"
#include "core/services/auth_service.h"
#include "global/utils/route_paths.h"
#include "global/widgets/app_frame.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::core {

SetPasswordScreen::SetPasswordScreen(platform::ProviderContainer &container,
                                     QString uid,
                                     QString token,
                                     QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_uid(std::move(uid))
    , m_token(std::move(token))
{
    // Before the children exist, so that each is styled once, as it is made.
    setStyleSheet(AuthLook::styleSheet());
    setAccessibleName(QStringLiteral("Set new password"));
    m_scaffold = new AuthScaffold(AuthLook::narrowColumn, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    QWidget *heading =
        AuthLook::makeDarkHeading(QStringLiteral("Set New Password"),
                                  QStringLiteral("Password must be at least 8 characters"),
                                  m_scaffold);

    QFrame *card = AuthLook::makeDarkCard(m_scaffold);
    m_card = card;
    m_password = new AuthInputField(QStringLiteral("lock-outline"),
                                    QStringLiteral("Password"),
                                    true,
                                    AuthInputField::Look::Dark,
                                    card);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_confirm = new AuthInputField(QStringLiteral("lock-outline"),
                                   QStringLiteral("Confirm Password"),
                                   true,
                                   AuthInputField::Look::Dark,
                                   card);
    m_confirm->setObjectName(QStringLiteral("confirmPasswordField"));
    m_reset = new QPushButton(QStringLiteral("Reset Password"), card);
    m_reset->setObjectName(QStringLiteral("resetPasswordButton"));
    m_reset->setAccessibleName(QStringLiteral("Reset Password"));
    AuthLook::makePrimary(m_reset, true);

    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setSpacing(16);
    cardLayout->addWidget(m_password);
    cardLayout->addWidget(m_confirm);
    cardLayout->addSpacing(4);
    cardLayout->addWidget(m_reset);

    QPushButton *back = AuthLook::makeTextButton(
        QStringLiteral("Back to Login"), AuthLook::TextButtonLook::LinkOnDark, m_scaffold);
    back->setObjectName(QStringLiteral("backToLoginButton"));

    m_scaffold->column()->addWidget(heading);
    m_scaffold->column()->addWidget(card);
    m_scaffold->column()->addWidget(back, 0, Qt::AlignHCenter);

    connect(m_reset, &QPushButton::clicked, this, [this] { resetPassword(); });
    connect(m_confirm->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!m_resetting)
            resetPassword();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        if (platform::Router *router = platform::RouterView::routerOf(this))
            router->push(global::RoutePaths::login);
    });
    connect(m_scaffold, &AuthScaffold::wideChanged, this, &SetPasswordScreen::setWide);
    setWide(m_scaffold->isWide());
}

void SetPasswordScreen::setWide(bool wide)
{
    const int margin = wide ? 28 : 20;
    m_card->layout()->setContentsMargins(margin, margin, margin, margin);
}

void SetPasswordScreen::setResetting(bool resetting)
{
    m_resetting = resetting;
    m_reset->setEnabled(!resetting);
    m_reset->setText(resetting ? QStringLiteral("Resetting...") : QStringLiteral("Reset Password"));
}

QCoro::Task<> SetPasswordScreen::resetPassword()
{
    QPointer<SetPasswordScreen> self(this);
    try {
        // Compared as typed: a trailing space makes a different password.
        const QString password = m_password->text();
        const QString confirmation = m_confirm->text();
        if (password != confirmation) {
            global::AppFrame::showMessage(
                this, QStringLiteral("Passwords do not match"), global::MessageKind::Error);
            co_return;
        }
        setResetting(true);
        const std::shared_ptr<AuthService> service = m_container.read(authServiceProvider);
        const QString uid = m_uid;
        const QString token = m_token;
        const bool done = co_await service->resetPassword(password, confirmation, token, uid);
        if (!self)
            co_return;
        self->setResetting(false);
        if (!done) {
            global::AppFrame::showMessage(
                self, QStringLiteral("Password reset failed"), global::MessageKind::Error);
            co_return;
        }
        // The frame outlives this page, which the sign-in page is about to replace.
        global::AppFrame *frame = global::AppFrame::of(self);
        if (platform::Router *router = platform::RouterView::routerOf(self))
            router->replacePages(global::RoutePaths::login);
        if (frame) {
            frame->showMessage(QStringLiteral("Password reset successfully"),
                               global::MessageKind::Success);
        }
    } catch (...) {
        if (self) {
            self->setResetting(false);
            global::AppFrame::showMessage(
                self, QStringLiteral("Password reset failed"), global::MessageKind::Error);
        }
    }
}

} // namespace pelorin::core
