#pragma once

#include <QString>

#include <optional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {

/// The value stored under key in the box "settings" as text, or nullopt when nothing is stored.
std::optional<QString> settingText(platform::ProviderContainer &container, const QString &key);

} // namespace pelorin::global
