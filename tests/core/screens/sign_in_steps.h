#pragma once

#include "core/screens/auth_input_field.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace pelorin::testing {

/// Fills the sign-in page's e-mail and password and presses "Continue", as a user does; the
/// caller waits for the move that follows.
inline void submitSignIn(QWidget *signInPage, const QString &email, const QString &password)
{
    signInPage->findChild<core::AuthInputField *>(QStringLiteral("emailField"))
        ->lineEdit()
        ->setText(email);
    signInPage->findChild<core::AuthInputField *>(QStringLiteral("passwordField"))
        ->lineEdit()
        ->setText(password);
    QTest::mouseClick(signInPage->findChild<QPushButton *>(QStringLiteral("continueButton")),
                      Qt::LeftButton);
}

} // namespace pelorin::testing
