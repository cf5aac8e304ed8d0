/*
 * Reads the selection once and listens to that board's socket provider; the returned subscription
 * ties the feed to owner.
 */
#include "selected_board_feed.h"

#include "board/services/board_providers.h"
#include "platform/state/provider_container.h"

#include <QLoggingCategory>

namespace pelorin::board {

namespace {
Q_LOGGING_CATEGORY(lcFeed, "pelorin.board")
}

platform::Subscription listenToSelectedBoardFeed(platform::ProviderContainer &container,
                                                 QObject *owner,
                                                 const QString &viewName)
{
    // A read, not a watch: a later selection does not move this subscription, so the caller has to
    // call again for the new board.
    const std::optional<QString> boardId = container.read(selectedBoardIdProvider);
    if (!boardId)
        return {};
    const QString id = *boardId;
    return container.listen(
        boardSocketProvider(id), owner, [id, viewName](const auto &, const auto &next) {
            // States without a value, such as loading or failure, log nothing.
            if (next.hasValue())
                qCInfo(lcFeed) << qPrintable(
                    QStringLiteral("WebSocket connected for %1 - board").arg(viewName))
                               << id;
        });
}

} // namespace pelorin::board
