#pragma once

#include <QString>

namespace pelorin::global {

/// Where the files shipped beside the program (fonts, images, env.prod) are found.
class Assets
{
public:
    /// The assets folder: $PELORIN_ASSETS_DIR when set, else "assets" beside the executable.
    static QString dir();
    /// The absolute path of a file inside the assets folder, such as "fonts/Montserrat-Bold.ttf".
    static QString path(const QString &relative);
};

} // namespace pelorin::global
