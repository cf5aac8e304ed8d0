#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QGridLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

class AuthInputField;
class AuthScaffold;
class BrandHeader;
class LoadingButton;
class SocialAuthButtons;

/// Whether a (trimmed) password is at least 7 UTF-16 units long and holds an ASCII letter, an
/// ASCII digit and one of the twenty characters !@#$%^&*(),.?":{}|<>.
bool isPasswordStrong(const QString &password);

/// The page of "/signup": creates the account, signs the new user in, stores the user's details
/// and goes on to the onboarding questionnaire.
class Signup : public QWidget
{
    Q_OBJECT

public:
    explicit Signup(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// Whether the wide layout (fields in pairs) is shown.
    bool isWide() const;

private:
    QCoro::Task<> handleSignup();
    void setWide(bool wide);
    void setLoading(bool loading);
    void goTo(const QString &location);

    platform::ProviderContainer &m_container;
    AuthScaffold *m_scaffold = nullptr;
    BrandHeader *m_header = nullptr;
    QWidget *m_card = nullptr;
    QGridLayout *m_fieldGrid = nullptr;
    AuthInputField *m_fullName = nullptr;
    AuthInputField *m_email = nullptr;
    AuthInputField *m_phone = nullptr;
    AuthInputField *m_password = nullptr;
    AuthInputField *m_confirm = nullptr;
    LoadingButton *m_create = nullptr;
    SocialAuthButtons *m_social = nullptr;
    bool m_loading = false;
};

} // namespace pelorin::core
