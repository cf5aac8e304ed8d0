/*
 * Checks which messages a mail list shows for a folder, an account and a search text, using the
 * demo messages as fixed input. The filter returns positions in the full list, which are turned
 * into subjects here so that a failing row is readable. The order of the result is compared too.
 * Changing the demo messages means changing the expected rows.
 */
#include "mail/models/email_filter.h"

#include "mail/models/mail_demo_data.h"

#include <QTest>

using namespace pelorin::mail;

class EmailFilterTest : public QObject
{
    Q_OBJECT

private:
    // The positions index the same list that was filtered; passing another list would give wrong
    // subjects or run past its end.
    static QStringList subjectsOf(const QList<Email> &emails, const QList<int> &positions)
    {
        QStringList subjects;
        for (int position : positions)
            subjects.append(emails.at(position).subject);
        return subjects;
    }

private Q_SLOTS:
    void filtersDemoMessages_data()
    {
        // The second account's name is read from the demo data, so these rows do not depend on
        // what it is called.
        const QString personal = demoEmailAccounts().at(1).name;
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("inboxOnOpening")
            << "inbox"
            << "Unified"
            << ""
            << QStringList{"New Feature Launch", "Budget Approval", "Meeting Reschedule Request"};
        // "starred" is not a place a message lies in: it gathers marked messages from other
        // folders, so the meeting request shows up both here and in the inbox.
        QTest::newRow("starredAcrossFolders")
            << "starred"
            << "Unified"
            << "" << QStringList{"Q4 Campaign Review", "Meeting Reschedule Request"};
        QTest::newRow("archivedHoldsNothing") << "archived"
                                              << "Unified"
                                              << "" << QStringList{};
        QTest::newRow("draftHoldsOne") << "draft"
                                       << "Unified"
                                       << "" << QStringList{"Team Outing This Friday"};
        // The subject "New Feature Launch" has no "team" in it, so the hit comes from another part
        // of the message, with case ignored.
        QTest::newRow("searchBySenderUpperCase") << "inbox"
                                                 << "Unified"
                                                 << "TEAM" << QStringList{"New Feature Launch"};
        QTest::newRow("searchBySubjectMixedCase")
            << "draft"
            << "Unified"
            << "tEaM" << QStringList{"Team Outing This Friday"};
        QTest::newRow("searchByPreview") << "inbox"
                                         << "Unified"
                                         << "next quarter" << QStringList{"Budget Approval"};
        // The query is used as typed. "Launch" ends the subject, so "launch " with its space finds
        // nothing.
        QTest::newRow("trailingSpaceNotTrimmed") << "inbox"
                                                 << "Unified"
                                                 << "launch " << QStringList{};
        // The subject starts with "Budget", with no space before it, so this match is made in
        // other text of the message.
        QTest::newRow("leadingSpaceMatchesInsideText")
            << "inbox"
            << "Unified"
            << " budget" << QStringList{"Budget Approval"};
        QTest::newRow("secondAccountInbox")
            << "inbox" << personal << "" << QStringList{"Meeting Reschedule Request"};
        QTest::newRow("starredOfOneAccount") << "starred"
                                             << "Pelorin Team"
                                             << "" << QStringList{"Q4 Campaign Review"};
        QTest::newRow("starredWithSearch") << "starred"
                                           << "Unified"
                                           << "client" << QStringList{"Meeting Reschedule Request"};
        // An account name nobody has gives an empty list; it does not fall back to showing all
        // messages.
        QTest::newRow("accountWithoutMessages") << "inbox"
                                                << "Someone Else"
                                                << "" << QStringList{};
        // "budget" does match in the unified inbox, but that message is not in this account's, so
        // the conditions are joined by "and".
        QTest::newRow("allThreeMustHold") << "inbox" << personal << "budget" << QStringList{};
    }

    void filtersDemoMessages()
    {
        QFETCH(QString, folder);
        QFETCH(QString, account);
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const QList<Email> emails = demoEmails();
        QCOMPARE(subjectsOf(emails, filteredEmails(emails, query, account, folder)), expected);
    }

    void folderKeysInBarOrder()
    {
        // The order is part of the contract, since the mail state picks a folder by its index in
        // this list: 0 is the inbox and 5 is starred.
        QCOMPARE(mailFolderKeys(),
                 (QStringList{"inbox", "draft", "sent", "spam", "archived", "starred"}));
    }
};

QTEST_GUILESS_MAIN(EmailFilterTest)
#include "email_filter_test.moc"
