#pragma once

#include "core/screens/auth_card_page.h"

#include <QCoro/QCoroTask>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

class AuthInputField;
class LoadingButton;

/// The page of "/login": e-mail and password, sent to the account service; on success the
/// token and the user's details are stored and the user goes to "/chat".
class Signin : public AuthCardPage
{
    Q_OBJECT

public:
    explicit Signin(platform::ProviderContainer &container, QWidget *parent = nullptr);

private:
    QCoro::Task<> handleSignIn();
    bool validate();
    void setLoading(bool loading);

    platform::ProviderContainer &m_container;
    AuthInputField *m_email = nullptr;
    AuthInputField *m_password = nullptr;
    LoadingButton *m_continue = nullptr;
    int m_pendingSignIns = 0;
};

} // namespace pelorin::core
