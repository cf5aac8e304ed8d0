/*
 * Passes copying and opening on to Qt's clipboard and desktop services, and recognises web
 * addresses.
 */
#include "desktop_actions.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace pelorin::global {

void DesktopActions::copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool DesktopActions::openExternally(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopActions::isOpenable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace pelorin::global
