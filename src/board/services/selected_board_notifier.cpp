/*
 * Seeds the selected board id from the settings box and writes an explicit choice back there
 * before publishing it.
 */
#include "selected_board_notifier.h"

#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

namespace pelorin::board {

namespace {

std::optional<QString> storedBoardId(platform::ProviderContainer &container)
{
    const QJsonValue stored =
        global::settingsBox(container).value(global::SettingsKeys::selectedBoardId);
    // A missing key and a stored null both mean that no board is selected.
    if (stored.isUndefined() || stored.isNull())
        return std::nullopt;
    // Board ids are kept and compared as texts.
    return platform::textOfValue(stored);
}

} // namespace

SelectedBoardNotifier::SelectedBoardNotifier(platform::Ref ref)
    : Notifier(ref, storedBoardId(ref.container()))
{}

void SelectedBoardNotifier::setBoard(QString boardId)
{
    // The box is written first because the next line moves boardId away.
    global::settingsBox(ref().container()).put(global::SettingsKeys::selectedBoardId, boardId);
    setState(std::move(boardId));
}

} // namespace pelorin::board
