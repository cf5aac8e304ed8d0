#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

class AuthInputField;
class AuthScaffold;
class BrandHeader;
class LoadingButton;
class SocialAuthButtons;

/// The page of "/login": e-mail and password, sent to the account service; on success the
/// token and the user's details are stored and the user goes to "/chat".
class Signin : public QWidget
{
    Q_OBJECT

public:
    explicit Signin(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// Whether the wide layout is shown (the page is at least 768 pixels wide).
    bool isWide() const;

private:
    QCoro::Task<> handleSignIn();
    bool validate();
    void setWide(bool wide);
    void setLoading(bool loading);

    platform::ProviderContainer &m_container;
    AuthScaffold *m_scaffold = nullptr;
    BrandHeader *m_header = nullptr;
    QWidget *m_card = nullptr;
    AuthInputField *m_email = nullptr;
    AuthInputField *m_password = nullptr;
    LoadingButton *m_continue = nullptr;
    SocialAuthButtons *m_social = nullptr;
    int m_pendingSignIns = 0;
};

} // namespace pelorin::core
