/*
 * Awaits the session's sign-out and reports only a failure; success shows nothing here.
 */
#include "sign_out.h"

#include "core/services/session.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "platform/state/provider_container.h"

#include <QPointer>
#include <QWidget>

namespace pelorin::shell {

QCoro::Task<> signOutShowingFailure(QWidget *from, platform::ProviderContainer *container)
{
    // The widget may be destroyed during the await, hence the guard; the shared pointer keeps the
    // session alive meanwhile.
    QPointer<QWidget> guard(from);
    std::shared_ptr<core::Session> session = container->read(core::sessionProvider);
    QString failure;
    bool failed = false;
    try {
        co_await session->signOut();
    } catch (...) {
        failure = global::currentShownFailureText();
        failed = true;
    }
    if (failed && guard) {
        global::AppFrame::showMessage(
            guard, QStringLiteral("Logout failed: ") + failure, global::MessageKind::Error);
    }
}

} // namespace pelorin::shell
