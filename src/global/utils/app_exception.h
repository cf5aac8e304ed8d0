#pragma once

#include <QString>

#include <stdexcept>

namespace pelorin::global {

/// A failure whose message is already the text to show the user.
class AppException : public std::runtime_error
{
public:
    explicit AppException(const QString &message);

    /// The message as shown to the user.
    QString message() const;
};

/// The text of any caught exception, for showing after a screen's prefix.
QString exceptionText(const std::exception &error);

/// The text of the current exception; call only inside a catch block.
QString currentExceptionText();

/// The text a screen shows for a caught failure without a prefix of its own: "Exception: "
/// and the failure's message.
QString shownFailureText(const QString &message);

/// shownFailureText of the current exception; call only inside a catch block.
QString currentShownFailureText();

} // namespace pelorin::global
