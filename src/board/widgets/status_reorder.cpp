/*
 * Stores an order of statuses one request at a time, then invalidates getAllStatusesProvider. With
 * statuses A, B and C the positions sent are 0, 1 and 2; if B's request throws, A has its new
 * position, C's isn't sent, and the catch block takes over.
 */
#include "status_reorder.h"

#include "board/services/board_providers.h"
#include "board/services/board_service.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QPointer>
#include <QWidget>

namespace pelorin::board {

QCoro::Task<> StatusReorder::save(QWidget *origin,
                                  platform::ProviderContainer &container,
                                  QList<QJsonObject> order)
{
    // The widget may be destroyed during an await; the pointer then turns null and the message is
    // left out.
    QPointer<QWidget> self(origin);
    platform::ProviderContainer *scope = &container;
    try {
        // Awaited before the board service is read; a failure here lands in the catch block too,
        // with no position sent.
        co_await scope->future(global::encryptionKeyProvider);
        auto service = scope->read(boardServiceProvider);
        for (int i = 0; i < order.size(); ++i) {
            co_await service->updateStatusPosition(
                i, platform::textOfValue(order.at(i).value(QStringLiteral("id"))));
        }
        scope->invalidate(getAllStatusesProvider);
    } catch (...) {
        const QString message = global::currentExceptionText();
        scope->invalidate(getAllStatusesProvider);
        if (self) {
            global::AppFrame::showMessage(self,
                                          QStringLiteral("Failed to reorder statuses: ") + message,
                                          global::MessageKind::Error);
        }
    }
}

} // namespace pelorin::board
