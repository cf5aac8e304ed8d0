#include "forgot_password_home.h"

#include "core/screens/auth_input_field.h"
#include "core/screens/auth_look.h"
#include "core/screens/auth_scaffold.h"
#include "core/services/auth_service.h"
#include "global/utils/app_exception.h"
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

ForgotPasswordHome::ForgotPasswordHome(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    // Before the children exist, so that each is styled once, as it is made.
    setStyleSheet(AuthLook::styleSheet());
    setAccessibleName(QStringLiteral("Forgot password"));
    m_scaffold = new AuthScaffold(AuthLook::narrowColumn, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    QWidget *heading =
        AuthLook::makeDarkHeading(QStringLiteral("Forgot Password?"),
                                  QStringLiteral("No worries, we'll send you reset instructions"),
                                  m_scaffold);

    QFrame *card = AuthLook::makeDarkCard(m_scaffold);
    m_card = card;
    m_email = new AuthInputField(QStringLiteral("email-outline"),
                                 QStringLiteral("Email Address"),
                                 false,
                                 AuthInputField::Look::Dark,
                                 card);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_send = new QPushButton(QStringLiteral("Send Reset Link"), card);
    m_send->setObjectName(QStringLiteral("sendResetLinkButton"));
    m_send->setAccessibleName(QStringLiteral("Send Reset Link"));
    AuthLook::makePrimary(m_send, true);

    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setSpacing(20);
    cardLayout->addWidget(m_email);
    cardLayout->addWidget(m_send);

    QPushButton *back = AuthLook::makeTextButton(
        QStringLiteral("Back to Login"), AuthLook::TextButtonLook::LinkOnDark, m_scaffold);
    back->setObjectName(QStringLiteral("backToLoginButton"));

    m_scaffold->column()->addWidget(heading);
    m_scaffold->column()->addWidget(card);
    m_scaffold->column()->addWidget(back, 0, Qt::AlignHCenter);

    connect(m_send, &QPushButton::clicked, this, [this] { sendResetLink(); });
    connect(m_email->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!m_sending)
            sendResetLink();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        if (platform::Router *router = platform::RouterView::routerOf(this))
            router->push(global::RoutePaths::login);
    });
    connect(m_scaffold, &AuthScaffold::wideChanged, this, &ForgotPasswordHome::setWide);
    setWide(m_scaffold->isWide());
}

void ForgotPasswordHome::setWide(bool wide)
{
    const int margin = wide ? 28 : 20;
    m_card->layout()->setContentsMargins(margin, margin, margin, margin);
}

void ForgotPasswordHome::setSending(bool sending)
{
    m_sending = sending;
    m_send->setEnabled(!sending);
    m_send->setText(sending ? QStringLiteral("Sending...") : QStringLiteral("Send Reset Link"));
}

QCoro::Task<> ForgotPasswordHome::sendResetLink()
{
    QPointer<ForgotPasswordHome> self(this);
    try {
        const QString email = m_email->text().trimmed();
        setSending(true);
        const std::shared_ptr<AuthService> service = m_container.read(authServiceProvider);
        const bool sent = co_await service->sendResetLink(email);
        if (!self)
            co_return;
        self->setSending(false);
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
            self->setSending(false);
            global::AppFrame::showMessage(
                self, QStringLiteral("Failed to send reset link"), global::MessageKind::Error);
        }
    }
}

} // namespace pelorin::core
