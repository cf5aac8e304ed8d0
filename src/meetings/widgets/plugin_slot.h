#pragma once

#include "meetings/widgets/plugin_library.h"

#include <QString>

#include <utility>

namespace pelorin::meetings {

/// Where the program keeps the one plugin of type Plugin for the run: a stand-in a test put
/// there, else the library's plugin once loaded.
template <typename Plugin>
class PluginSlot
{
public:
    PluginSlot(QString fileName, PluginLibrary::Texts texts)
        : m_fileName(std::move(fileName))
        , m_texts(std::move(texts))
    {}

    /// The stand-in, else the plugin loaded before, else null.
    Plugin *ready() const { return m_override ? m_override : m_loaded; }
    /// Loads the library; null when it cannot be loaded, with the reason in error.
    Plugin *load(QString *error)
    {
        m_loaded = PluginLibrary::load<Plugin>(m_fileName, m_texts, error);
        return m_loaded;
    }
    bool isLoaded() const { return m_loaded != nullptr; }
    /// Makes ready() return plugin; null restores the library's.
    void setOverride(Plugin *plugin) { m_override = plugin; }
    /// The library file's expected place.
    QString path() const { return PluginLibrary::path(m_fileName); }

private:
    QString m_fileName;
    PluginLibrary::Texts m_texts;
    Plugin *m_override = nullptr;
    Plugin *m_loaded = nullptr;
};

} // namespace pelorin::meetings
