/*
 * Builds the fixed accounts and messages that seed an inbox state created without lists of its
 * own. Each call returns new lists, so marking a message read in one state does not show in the
 * next. Messages refer to accounts by name alone, and both functions take those names from the
 * same two helpers.
 */
#include "mail_demo_data.h"

namespace pelorin::mail {

namespace {
// The account filter compares names as exact strings. Taking the name from here in both lists
// keeps a respelling from cutting messages off from their account.
QString teamAccount()
{
    return QStringLiteral("Pelorin Team");
}

QString personalAccount()
{
    return QStringLiteral("Maya Lindqvist");
}
} // namespace

QList<EmailAccount> demoEmailAccounts()
{
    return {
        {teamAccount(), QStringLiteral("team@pelorin.app")},
        {personalAccount(), QStringLiteral("maya.lindqvist@example.com")},
    };
}

// A folder text outside the five filing folders would leave its message out of each folder view
// but "starred". By position, the team account has 0, 1, 3, 4 and the personal one 2, 5; unread
// are 0, 2, 5. No message is filed under "archived", so that view starts empty.
QList<Email> demoEmails()
{
    // Field order: sender, subject, preview, time, account, folder, unread, starred.
    return {
        {QStringLiteral("Product Team"),
         QStringLiteral("New Feature Launch"),
         QStringLiteral("Exciting updates to our unified inbox. Check out the new integrations "
                        "and design improvements!"),
         QStringLiteral("10:30 AM"),
         teamAccount(),
         QStringLiteral("inbox"),
         true,
         false},
        {QStringLiteral("Marketing Team"),
         QStringLiteral("Q4 Campaign Review"),
         QStringLiteral("Attached are the campaign materials for Q4. Please provide your "
                        "feedback."),
         QStringLiteral("Yesterday"),
         teamAccount(),
         QStringLiteral("sent"),
         false,
         true},
        {QStringLiteral("HR Department"),
         QStringLiteral("Team Outing This Friday"),
         QStringLiteral("Don\u2019t miss our team outing at 5 PM this Friday. Let us know if you "
                        "can join!"),
         QStringLiteral("8:15 AM"),
         personalAccount(),
         QStringLiteral("draft"),
         true,
         false},
        {QStringLiteral("Support"),
         QStringLiteral("Ticket Update"),
         QStringLiteral("Your support ticket has been updated. Please review the changes."),
         QStringLiteral("9:00 AM"),
         teamAccount(),
         QStringLiteral("spam"),
         false,
         false},
        {QStringLiteral("Finance"),
         QStringLiteral("Budget Approval"),
         QStringLiteral("Your budget has been approved for the next quarter."),
         QStringLiteral("11:45 AM"),
         teamAccount(),
         QStringLiteral("inbox"),
         false,
         false},
        {QStringLiteral("Client XYZ"),
         QStringLiteral("Meeting Reschedule Request"),
         QStringLiteral("Can we please reschedule our meeting to next Tuesday? Let me know your "
                        "available slots."),
         QStringLiteral("2:30 PM"),
         personalAccount(),
         QStringLiteral("inbox"),
         true,
         true},
    };
}

} // namespace pelorin::mail
