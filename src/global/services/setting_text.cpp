/*
 * Looks up one entry of the settings box and hands its JSON value to textOfValue for conversion to
 * text.
 */
#include "global/services/setting_text.h"

#include "global/services/secure_storage.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"

#include <QJsonValue>

namespace pelorin::global {

std::optional<QString> settingText(platform::ProviderContainer &container, const QString &key)
{
    const QJsonValue stored = settingsBox(container).value(key);
    // A stored null counts as absent, just like a missing key.
    if (stored.isUndefined() || stored.isNull())
        return std::nullopt;
    return platform::textOfValue(stored);
}

} // namespace pelorin::global
