/*
 * Carries QString messages through std::exception as UTF-8 and turns whatever exception is being
 * handled back into text for a screen.
 */
#include "app_exception.h"

#include <exception>

namespace pelorin::global {

AppException::AppException(const QString &message)
    : std::runtime_error(message.toStdString())
{}

QString AppException::message() const
{
    return QString::fromUtf8(what());
}

QString exceptionText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

QString currentExceptionText()
{
    try {
        // Rethrows the exception being handled to learn its type; with none in flight this ends in
        // std::terminate, which the catch-all below cannot stop.
        throw;
    } catch (const std::exception &error) {
        return exceptionText(error);
    } catch (...) {
        // A thrown value that is no std::exception has no what() to read.
        return QStringLiteral("Unknown error");
    }
}

QString shownFailureText(const QString &message)
{
    return QStringLiteral("Exception: ") + message;
}

QString currentShownFailureText()
{
    return shownFailureText(currentExceptionText());
}

} // namespace pelorin::global
