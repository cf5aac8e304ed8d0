/*
 * Picks the messages that pass search text, account and folder together, and supplies the fixed
 * keys the last two are compared with. The result holds positions instead of copies, so a caller
 * can get from a shown row back to its own list.
 */
#include "email_filter.h"

namespace pelorin::mail {

QString unifiedAccountName()
{
    return QStringLiteral("Unified");
}

QString starredFolderKey()
{
    return QStringLiteral("starred");
}

const QStringList &mailFolderKeys()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList keys = {QStringLiteral("inbox"),
                                     QStringLiteral("draft"),
                                     QStringLiteral("sent"),
                                     QStringLiteral("spam"),
                                     QStringLiteral("archived"),
                                     starredFolderKey()};
    return keys;
}

QList<int> filteredEmails(const QList<Email> &emails,
                          const QString &searchQuery,
                          const QString &selectedAccount,
                          const QString &folderKey)
{
    const QString query = searchQuery.toLower();
    const bool everyAccount = selectedAccount == unifiedAccountName();
    const bool starredView = folderKey == starredFolderKey();
    QList<int> shown;
    for (int i = 0; i < emails.size(); ++i) {
        const Email &email = emails.at(i);
        // An empty query is contained in every string, so it lets each message through.
        const bool textMatches = email.sender.toLower().contains(query)
                                 || email.subject.toLower().contains(query)
                                 || email.preview.toLower().contains(query);
        const bool accountMatches = everyAccount || email.account == selectedAccount;
        // With the demonstration messages, "Unified" and no search text, "inbox" gives 0, 4, 5 and
        // "starred" gives 1, 5.
        const bool folderMatches = starredView ? email.isStarred : email.folder == folderKey;
        if (textMatches && accountMatches && folderMatches)
            shown.append(i);
    }
    return shown;
}

} // namespace pelorin::mail
