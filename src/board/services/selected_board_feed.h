#pragma once

#include "platform/state/subscription.h"

#include <QString>

class QObject;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

/// Keeps the feed of the board selected now open while owner lives (nothing without a
/// selection), and logs when it connects, naming the view.
platform::Subscription listenToSelectedBoardFeed(platform::ProviderContainer &container,
                                                 QObject *owner,
                                                 const QString &viewName);

} // namespace pelorin::board
