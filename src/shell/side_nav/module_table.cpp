#include "module_table.h"

#include "board/screens/task_board_app.h"
#include "calendar/screens/pelorin_calendar_app.h"
#include "convo/screens/chat_channels_page.h"
#include "doc/screens/doc_entry_page.h"
#include "global/utils/route_paths.h"
#include "mail/screens/pelorin_email_app.h"
#include "meetings/screens/meetings_home.h"
#include "platform/date_format/clock.h"
#include "shell/placeholder_page.h"
#include "slot/screens/slot_module.h"
#include "workflow/screens/workflow_builder_screen.h"
#include "workflow/screens/workflow_dashboard.h"
#include "workflow/screens/workflow_editor.h"

namespace pelorin::shell {

using namespace pelorin::global;

const QList<ModuleEntry> &ModuleTable::entries()
{
    static const QList<ModuleEntry> table{
        {QStringLiteral("Chat"),
         QStringLiteral("forum"),
         false,
         QStringLiteral("Real-time messaging for seamless team collaboration"),
         RoutePaths::chat,
         [](platform::ProviderContainer &container) {
             return new convo::ChatChannelsPage(container);
         }},
        {QStringLiteral("Meet"),
         QStringLiteral("video"),
         false,
         QStringLiteral("Host video calls and conferences with AI-enhanced features"),
         RoutePaths::meet,
         [](platform::ProviderContainer &container) {
             return new meetings::MeetingsHome(container);
         }},
        {QStringLiteral("Board"),
         QStringLiteral("view-dashboard"),
         false,
         QStringLiteral("Organize tasks on Kanban-style boards and more"),
         RoutePaths::board,
         [](platform::ProviderContainer &container) {
             return new board::TaskBoardApp(container);
         }},
        {QStringLiteral("Doc"),
         QStringLiteral("file-document"),
         true,
         QStringLiteral("Collaborative document editing (rich text, spreadsheets, presentations, "
                        "PDFs, etc.) with version history"),
         RoutePaths::doc,
         [](platform::ProviderContainer &) {
             return new doc::DocEntryPage;
         }},
        {QStringLiteral("Drive"),
         QStringLiteral("folder"),
         true,
         QStringLiteral("Secure file storage and management"),
         RoutePaths::drive,
         {}},
        {QStringLiteral("Flow+"),
         QStringLiteral("sitemap"),
         true,
         QStringLiteral("Automate workflows across your apps"),
         RoutePaths::workflow,
         [](platform::ProviderContainer &) {
             return new workflow::WorkflowDashboard;
         }},
        {QStringLiteral("Slot"),
         QStringLiteral("calendar-clock"),
         true,
         QStringLiteral("Schedule and manage appointments effortlessly"),
         RoutePaths::slot,
         [](platform::ProviderContainer &) {
             return new slot::SlotModule;
         }},
        {QStringLiteral("Mail"),
         QStringLiteral("email"),
         true,
         QStringLiteral("Unified inbox to view and sort all your emails"),
         RoutePaths::mail,
         [](platform::ProviderContainer &) {
             return new mail::PelorinEmailApp;
         }},
        {QStringLiteral("Calendar"),
         QStringLiteral("calendar"),
         true,
         QStringLiteral("Centralized schedule view with easy rescheduling"),
         RoutePaths::calendar,
         [](platform::ProviderContainer &) {
             return new calendar::PelorinCalendarApp(platform::Clock::current());
         }},
    };
    return table;
}

int ModuleTable::indexOfRoute(const QString &route)
{
    const QList<ModuleEntry> &table = entries();
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).route == route)
            return i;
    }
    return -1;
}

QString ModuleTable::routeAt(int index)
{
    const QList<ModuleEntry> &table = entries();
    if (index < 0 || index >= table.size())
        return table.first().route;
    return table.at(index).route;
}

QWidget *ModuleTable::pageAt(int index, platform::ProviderContainer &container)
{
    const ModuleEntry &entry = entries().at(index);
    if (entry.page)
        return entry.page(container);
    return new PlaceholderPage(entry.name);
}

} // namespace pelorin::shell
