#pragma once

#include "platform/state/notifier.h"

#include <QString>

namespace pelorin::board {

/// The board home's chosen view: "kanban", "table", "timeline", "calendar", "projects",
/// "sprints" or "config"; starts as "kanban" and lives as long as the holder container.
class AppState : public platform::Notifier<QString>
{
    Q_OBJECT

public:
    explicit AppState(platform::Ref ref);

    /// The chosen view's name.
    QString currentView() const { return state(); }
    /// Chooses a view and tells the watchers.
    void setCurrentView(QString view) { setState(std::move(view)); }
};

} // namespace pelorin::board
