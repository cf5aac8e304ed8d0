#pragma once

#include <QCoro/QCoroTask>

class QWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::shell {

/// Ends the session as the settings dialog's "SIGN OUT" does; when that fails, shows
/// "Logout failed: " and the error in the message bar of from's frame (if from still exists).
QCoro::Task<> signOutShowingFailure(QWidget *from, platform::ProviderContainer *container);

} // namespace pelorin::shell
