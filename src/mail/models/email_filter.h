#pragma once

#include "email.h"

#include <QList>
#include <QStringList>

namespace pelorin::mail {

/// The account filter's value that lets every account pass.
QString unifiedAccountName();
/// The view of starred messages of every folder; no message is filed in it.
QString starredFolderKey();
/// The folder keys in the order of the folder bar: the five filing folders, then "starred".
const QStringList &mailFolderKeys();

/// Positions in emails, in list order, of the messages the inbox list shows: the lower-cased
/// search text (not trimmed) is contained in the lower-cased sender, subject or preview; the
/// account is selectedAccount unless that is "Unified"; the folder is folderKey, or for
/// "starred" the message is starred whatever its folder.
QList<int> filteredEmails(const QList<Email> &emails,
                          const QString &searchQuery,
                          const QString &selectedAccount,
                          const QString &folderKey);

} // namespace pelorin::mail
