#pragma once

#include <QString>
#include <QUrl>

namespace pelorin::global {

/// The desktop services the conversation uses: the clipboard and opening an address in an
/// outside application. Tests put a recording double in place.
class DesktopActions
{
public:
    virtual ~DesktopActions() = default;

    /// Puts text on the clipboard.
    virtual void copyText(const QString &text);
    /// Opens the address in the application the desktop chooses; false when none could.
    virtual bool openExternally(const QUrl &url);

    /// True for an http or https address with a host: the only addresses a file tap opens.
    static bool isOpenable(const QUrl &url);
};

} // namespace pelorin::global
