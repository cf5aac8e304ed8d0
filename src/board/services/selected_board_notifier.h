#pragma once

#include "platform/state/notifier.h"

#include <QString>

#include <optional>

namespace pelorin::board {

/// The selected board's id, or none. Starts as the stored "selectedBoardId".
class SelectedBoardNotifier : public platform::Notifier<std::optional<QString>>
{
    Q_OBJECT

public:
    explicit SelectedBoardNotifier(platform::Ref ref);

    /// Publishes the selection without storing it (fallbacks, Corvale switch, sign-out).
    using Notifier::setState;

    /// Stores boardId under "selectedBoardId", then publishes it.
    void setBoard(QString boardId);
};

} // namespace pelorin::board
