/*
 * Wraps the app bar in a widget that adds no margins and has a fixed height policy, passing the
 * container and the Lumexa callback straight through to the bar.
 */
#include "global_header.h"

#include "shell/top_bar/app_bar_header.h"

#include <QHBoxLayout>

namespace pelorin::shell {

GlobalHeader::GlobalHeader(platform::ProviderContainer &container,
                           std::function<void()> toggleLumexaPanel,
                           QWidget *parent)
    : QWidget(parent)
    , m_bar(new AppBarHeader(container, std::move(toggleLumexaPanel), this))
{
    setObjectName(QStringLiteral("globalHeader"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar, 1);
}

} // namespace pelorin::shell
