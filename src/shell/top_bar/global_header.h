#pragma once

#include <QWidget>

#include <functional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::shell {

class AppBarHeader;

/// The top bar as the shell places it over the module page: the bar alone, aligned to the
/// start, handed the shell's Lumexa action.
class GlobalHeader : public QWidget
{
    Q_OBJECT

public:
    /// toggleLumexaPanel opens the Lumexa panel when closed and closes it when open.
    GlobalHeader(platform::ProviderContainer &container,
                 std::function<void()> toggleLumexaPanel,
                 QWidget *parent = nullptr);

    AppBarHeader *bar() const { return m_bar; }

private:
    AppBarHeader *m_bar = nullptr;
};

} // namespace pelorin::shell
