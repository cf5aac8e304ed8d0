#pragma once

#include "global/widgets/app_frame.h"

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class TaskBoardHome;

/// The board module's nested application frame at "/board", titled "Task Board", in a light
/// indigo theme with English (United States) as its locale; its only page is TaskBoardHome,
/// and its sheets and message bars stay inside it.
class TaskBoardApp : public global::AppFrame
{
    Q_OBJECT

public:
    explicit TaskBoardApp(platform::ProviderContainer &container, QWidget *parent = nullptr);

    TaskBoardHome *home() const { return m_home; }

private:
    TaskBoardHome *m_home = nullptr;
};

} // namespace pelorin::board
