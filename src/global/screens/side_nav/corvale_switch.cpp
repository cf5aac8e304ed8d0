#include "corvale_switch.h"

#include "board/services/board_providers.h"
#include "convo/services/chat_providers.h"
#include "core/services/corvale_service.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QLoggingCategory>

namespace pelorin::global {

namespace {

Q_LOGGING_CATEGORY(lcShell, "pelorin.shell")

} // namespace

void CorvaleSwitch::makeCurrent(platform::ProviderContainer &container, const QString &id)
{
    container.set(core::currentWorkspaceProvider, id);
    settingsBox(container).put(SettingsKeys::currentWorkspaceId, id);
}

void CorvaleSwitch::switchTo(platform::ProviderContainer &container, const QString &id)
{
    // The header builder and every list read the stored id, so it is written before any reload.
    makeCurrent(container, id);
    settingsBox(container).remove(SettingsKeys::selectedBoardId);
    // The refresh starts the request now; validateOrResetBoard awaits the same load.
    QCoro::Task<QList<QJsonObject>> boards = container.refresh(board::boardListProvider);
    Q_UNUSED(boards);
    validateOrResetBoard(&container);
    container.invalidate(convo::getTeamsProvider);
    // The meeting lists join this reset once the meetings module has holders.
}

QCoro::Task<> CorvaleSwitch::validateOrResetBoard(platform::ProviderContainer *container)
{
    try {
        const QList<QJsonObject> boards = co_await container->future(board::boardListProvider);
        board::SelectedBoardNotifier &selection =
            container->notifier(board::selectedBoardIdProvider);
        const std::optional<QString> chosen = selection.state();
        if (chosen) {
            for (const QJsonObject &item : boards) {
                if (platform::textOfValue(item.value(QStringLiteral("id"))) == *chosen)
                    co_return;
            }
        }
        std::optional<QString> next;
        if (!boards.isEmpty())
            next = platform::textOfValue(boards.first().value(QStringLiteral("id")));
        selection.setState(next);
    } catch (...) {
        // A failed board list leaves the choice as it was; the board page shows the error.
        qCInfo(lcShell) << "Board check skipped:" << currentExceptionText();
    }
}

void CorvaleSwitch::refreshAll(platform::ProviderContainer &container)
{
    container.invalidate(core::userCorvalesProvider);
    const std::optional<QString> board = container.read(board::selectedBoardIdProvider);
    if (board) {
        container.invalidate(board::boardMembersProvider(*board));
        container.invalidate(board::singleBoardProvider(*board));
        container.invalidate(board::boardActivityProvider);
        container.invalidate(board::boardListProvider);
        container.invalidate(board::getAllProjectsProvider);
        container.invalidate(board::getAllLabelsProvider);
        container.invalidate(board::getAllStatusesProvider);
        container.invalidate(board::getAllSprintsProvider);
        container.invalidate(board::getAllTasksProvider);
    }
    // The rooms, schedules, upcoming meetings and meeting history join here with their holders.
    container.invalidate(convo::getTeamsProvider);
}

} // namespace pelorin::global
