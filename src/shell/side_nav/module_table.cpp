/*
 * Holds the shell's modules in one fixed table and answers lookups on it by index or by route. The
 * sidebar's choice, the stored tab and the page factory all meet in an entry's position, so the
 * order of the table is part of the saved state. Pages are not made with the table: each entry
 * carries a function that builds its page when pageAt calls it.
 */
#include "module_table.h"

#include "board/screens/task_board_app.h"
#include "calendar/screens/pelorin_calendar_app.h"
#include "convo/screens/chats_home.h"
#include "doc/screens/doc_entry_page.h"
#include "drive/screens/drive_module.h"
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
    // Built on the first call and shared afterwards, so references to it stay valid while the
    // program runs. Stored tabs are positions: with a new entry put at the top, a saved 2 would
    // open Meet instead of Board. Adding at the end keeps saved choices intact.
    static const QList<ModuleEntry> table{
        {QStringLiteral("Chat"),
         QStringLiteral("forum"),
         false,
         QStringLiteral("Real-time messaging for seamless team collaboration"),
         RoutePaths::chat,
         [](platform::ProviderContainer &container, QWidget *parent) {
             // The factories capture nothing; container and parent arrive with each call, so the
             // static table holds no reference to a container.
             return new convo::ChatsHome(container, parent);
         }},
        {QStringLiteral("Meet"),
         QStringLiteral("video"),
         false,
         QStringLiteral("Host video calls and conferences with AI-enhanced features"),
         RoutePaths::meet,
         [](platform::ProviderContainer &container, QWidget *parent) {
             return new meetings::MeetingsHome(container, parent);
         }},
        {QStringLiteral("Board"),
         QStringLiteral("view-dashboard"),
         false,
         QStringLiteral("Organize tasks on Kanban-style boards and more"),
         RoutePaths::board,
         [](platform::ProviderContainer &container, QWidget *parent) {
             return new board::TaskBoardApp(container, parent);
         }},
        {QStringLiteral("Doc"),
         QStringLiteral("file-document"),
         true,
         QStringLiteral("Collaborative document editing (rich text, spreadsheets, presentations, "
                        "PDFs, etc.) with version history"),
         RoutePaths::doc,
         [](platform::ProviderContainer &, QWidget *parent) {
             // This page takes no container, so the parameter stays unnamed; it is still needed to
             // fit the signature the factories share.
             return new doc::DocEntryPage(parent);
         }},
        {QStringLiteral("Drive"),
         QStringLiteral("folder"),
         true,
         QStringLiteral("Secure file storage and management"),
         RoutePaths::drive,
         [](platform::ProviderContainer &, QWidget *parent) {
             return new drive::DriveModule(parent);
         }},
        {QStringLiteral("Flow+"),
         QStringLiteral("sitemap"),
         true,
         QStringLiteral("Automate workflows across your apps"),
         RoutePaths::workflow,
         [](platform::ProviderContainer &, QWidget *parent) {
             return new workflow::WorkflowDashboard(parent);
         }},
        {QStringLiteral("Slot"),
         QStringLiteral("calendar-clock"),
         true,
         QStringLiteral("Schedule and manage appointments effortlessly"),
         RoutePaths::slot,
         [](platform::ProviderContainer &, QWidget *parent) {
             return new slot::SlotModule(parent);
         }},
        {QStringLiteral("Mail"),
         QStringLiteral("email"),
         true,
         QStringLiteral("Unified inbox to view and sort all your emails"),
         RoutePaths::mail,
         [](platform::ProviderContainer &, QWidget *parent) {
             return new mail::PelorinEmailApp(parent);
         }},
        {QStringLiteral("Calendar"),
         QStringLiteral("calendar"),
         true,
         QStringLiteral("Centralized schedule view with easy rescheduling"),
         RoutePaths::calendar,
         [](platform::ProviderContainer &, QWidget *parent) {
             // Clock::current() is called when the page is made, not when the table is built, so a
             // page opened later does not get a value from the first use of the table.
             return new calendar::PelorinCalendarApp(platform::Clock::current(), parent);
         }},
    };
    return table;
}

int ModuleTable::indexOfRoute(const QString &route)
{
    const QList<ModuleEntry> &table = entries();
    for (int i = 0; i < table.size(); ++i) {
        // The whole route must match, so a longer path below a module's route is not found.
        // SideNavigation takes -1 as the sign to keep highlighting the stored choice.
        if (table.at(i).route == route)
            return i;
    }
    return -1;
}

QString ModuleTable::routeAt(int index)
{
    const QList<ModuleEntry> &table = entries();
    // The index can come straight from the settings, where an older or damaged value may lie
    // outside the table; with nine entries, 9 and -1 both lead to the first one.
    if (index < 0 || index >= table.size())
        return table.first().route;
    return table.at(index).route;
}

QWidget *ModuleTable::pageAt(int index, platform::ProviderContainer &container, QWidget *parent)
{
    // Unlike routeAt, this has no fallback: index must lie within the table, since QList::at
    // requires a valid position. comingSoon is not consulted here, so keeping such modules closed
    // is up to the caller.
    const ModuleEntry &entry = entries().at(index);
    // Calling an empty std::function throws std::bad_function_call, so an entry without a factory
    // gets the placeholder instead.
    if (entry.page)
        return entry.page(container, parent);
    return new PlaceholderPage(entry.name, parent);
}

} // namespace pelorin::shell
