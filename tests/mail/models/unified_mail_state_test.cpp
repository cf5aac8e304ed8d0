/*
 * Exercises the state behind the mail screen: accounts, messages, the open message, the filter and
 * the width of the list. The list shown is worked out from folder, search text and account
 * together, while the open message is kept apart from it. Signal spies check that a real change is
 * announced and that a repeated or rejected one is not. No window is needed, so the cases run on a
 * core application.
 */
#include "mail/models/unified_mail_state.h"

#include "mail/models/mail_demo_data.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelorin::mail;

class UnifiedMailStateTest : public QObject
{
    Q_OBJECT

private:
    // filteredEmails() gives positions in the full message list, so each one is looked up in
    // emails() and not in the filtered result.
    static QStringList shownSubjects(const UnifiedMailState &state)
    {
        QStringList subjects;
        for (int position : state.filteredEmails())
            subjects.append(state.emails().at(position).subject);
        return subjects;
    }

private Q_SLOTS:
    void openingMarksReadAndSelects()
    {
        UnifiedMailState state;
        QSignalSpy changed(&state, &UnifiedMailState::emailChanged);
        QSignalSpy selected(&state, &UnifiedMailState::selectedEmailChanged);
        // The message has to start unread, or opening it would have no mark to change and no
        // signal to count.
        QVERIFY(state.emails().at(0).isUnread);

        state.openEmailDetail(0);
        QVERIFY(!state.emails().at(0).isUnread);
        QCOMPARE(state.selectedEmailIndex(), std::optional<int>(0));
        QCOMPARE(state.selectedEmail()->subject, QStringLiteral("New Feature Launch"));
        QCOMPARE(changed.count(), 1);
        // The signal carries the message's position, so a view can refresh that one row.
        QCOMPARE(changed.at(0).at(0).toInt(), 0);
        QCOMPARE(selected.count(), 1);

        // Opening it again changes nothing.
        state.openEmailDetail(0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(selected.count(), 1);
        // Opening a read message selects it without a change of mark.
        state.openEmailDetail(4);
        // Message 4 was already read, so the count of changes stays at 1 while the selection
        // moves.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.selectedEmail()->subject, QStringLiteral("Budget Approval"));
    }

    void selectionOutlivesFilter()
    {
        UnifiedMailState state;
        state.openEmailDetail(0);
        // Index 2 is "sent". With the search text and the other account as well, the list is
        // empty, yet the open message must stay open.
        state.setSelectedFolderIndex(2);
        state.setSearchQuery(QStringLiteral("nothing matches this"));
        state.setSelectedAccount(demoEmailAccounts().at(1).name);
        QCOMPARE(shownSubjects(state), QStringList{});
        QCOMPARE(state.selectedEmail()->subject, QStringLiteral("New Feature Launch"));
    }

    void filterFollowsFolderSearchAndAccount()
    {
        UnifiedMailState state;
        QSignalSpy filter(&state, &UnifiedMailState::filterChanged);
        QCOMPARE(state.selectedFolder(), QStringLiteral("inbox"));
        state.setSelectedFolderIndex(5);
        QCOMPARE(state.selectedFolder(), QStringLiteral("starred"));
        // Starred messages are expected in the order of the full list.
        QCOMPARE(shownSubjects(state),
                 (QStringList{"Q4 Campaign Review", "Meeting Reschedule Request"}));
        state.setSearchQuery(QStringLiteral("Q4"));
        QCOMPARE(shownSubjects(state), QStringList{"Q4 Campaign Review"});
        // With six folders the valid indexes are 0 to 5. Both 6 and -1 are ignored, leaving the
        // folder as it was.
        state.setSelectedFolderIndex(6);
        state.setSelectedFolderIndex(-1);
        QCOMPARE(state.selectedFolderIndex(), 5);
        // The two signals come from choosing folder 5 and from setting the search text; the
        // rejected indexes add none.
        QCOMPARE(filter.count(), 2);
    }

    void listWidthStaysWithinLimits_data()
    {
        QTest::addColumn<QList<double>>("drags");
        QTest::addColumn<double>("expected");
        // The width starts at 320 and is held between 200 and 500, so 320 - 200 = 120 becomes 200.
        QTest::newRow("leftTwoHundred") << QList<double>{-200} << 200.0;
        QTest::newRow("rightThreeHundred") << QList<double>{300} << 500.0;
        QTest::newRow("withinLimits") << QList<double>{-60, 25} << 285.0;
        QTest::newRow("exactlyAtMinimum") << QList<double>{-120} << 200.0;
        // The limit applies after each drag: 320 - 300 becomes 200, then 50 more gives 250. Adding
        // up the drags first would give 70, held at 200.
        QTest::newRow("overshootIsLost") << QList<double>{-300, 50} << 250.0;
        // The same at the other end: 320 + 400 becomes 500, then 100 less gives 400.
        QTest::newRow("overshootRightIsLost") << QList<double>{400, -100} << 400.0;
    }

    void listWidthStaysWithinLimits()
    {
        QFETCH(QList<double>, drags);
        QFETCH(double, expected);
        UnifiedMailState state;
        // The starting width is checked because the expected values in the rows are worked out
        // from it.
        QCOMPARE(state.listWidth(), 320.0);
        for (double delta : drags)
            state.resizeListBy(delta);
        QCOMPARE(state.listWidth(), expected);
    }

    void accountFilterEntries_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << QStringList{} << QStringList{"Unified"};
        QTest::newRow("inListOrder") << QStringList{"B", "A"} << QStringList{"Unified", "B", "A"};
        // Accounts sharing a name give one entry, at the place of the first, since the filter goes
        // by name and could not tell them apart.
        QTest::newRow("sameNameOnce")
            << QStringList{"Work", "Home", "Work"} << QStringList{"Unified", "Work", "Home"};
        // An account that is itself called "Unified" merges with the fixed first entry.
        QTest::newRow("namedUnified")
            << QStringList{"Unified", "Home"} << QStringList{"Unified", "Home"};
    }

    void accountFilterEntries()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QList<EmailAccount> accounts;
        for (const QString &name : names)
            accounts.append({name, name.toLower() + QStringLiteral("@example.com")});
        UnifiedMailState state(accounts, demoEmails());
        QCOMPARE(state.accountFilterEntries(), expected);
    }

    void removingFilteredAccount_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("filtered");
        QTest::addColumn<int>("removedRow");
        QTest::addColumn<QString>("expectedFilter");
        QTest::newRow("selectedAccountGone")
            << QStringList{"Pelorin Team", "Maya"} << "Maya" << 1 << "Unified";
        QTest::newRow("otherAccountGone")
            << QStringList{"Pelorin Team", "Maya"} << "Maya" << 0 << "Maya";
        // Row 0 goes but another "Maya" remains in the list, so the filter still has an account to
        // stand for and is kept.
        QTest::newRow("namesakeRemains")
            << QStringList{"Maya", "Pelorin Team", "Maya"} << "Maya" << 0 << "Maya";
        QTest::newRow("unifiedStays")
            << QStringList{"Pelorin Team", "Maya"} << "Unified" << 0 << "Unified";
    }

    void removingFilteredAccount()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, filtered);
        QFETCH(int, removedRow);
        QFETCH(QString, expectedFilter);
        QList<EmailAccount> accounts;
        for (const QString &name : names)
            accounts.append({name, QStringLiteral("someone@example.com")});
        UnifiedMailState state(accounts, demoEmails());
        // The filter is set before the removal, as the case is about what the removal does to it.
        // It falls back to "Unified" when no account of that name is left.
        state.setSelectedAccount(filtered);
        state.removeAccount(removedRow);
        QCOMPARE(state.accounts().size(), names.size() - 1);
        QCOMPARE(state.selectedAccount(), expectedFilter);
    }

    void removedAccountKeepsItsMessages()
    {
        UnifiedMailState state;
        QSignalSpy aboutToRemove(&state, &UnifiedMailState::accountAboutToBeRemoved);
        state.removeAccount(0);
        QCOMPARE(aboutToRemove.count(), 1);
        QCOMPARE(state.accounts().size(), 1);
        // Removing an account does not delete its messages: all six stay, and the unified view
        // still shows them.
        QCOMPARE(state.emails().size(), 6);
        QCOMPARE(state.accountFilterEntries(),
                 (QStringList{"Unified", demoEmailAccounts().at(1).name}));
        QVERIFY(shownSubjects(state).contains(QStringLiteral("New Feature Launch")));
        // A row past the end is ignored; one account is left, so only row 0 exists.
        state.removeAccount(5);
        QCOMPARE(state.accounts().size(), 1);
    }

    void connectedAccountIsAppended()
    {
        UnifiedMailState state;
        QSignalSpy inserted(&state, &UnifiedMailState::accountInserted);
        state.addAccount({QStringLiteral("Side Project"), QStringLiteral("me@side.example")});
        QCOMPARE(inserted.count(), 1);
        // The signal gives the row of the new account. The two demo accounts hold rows 0 and 1, so
        // it lands at 2.
        QCOMPARE(inserted.at(0).at(0).toInt(), 2);
        QCOMPARE(state.accounts().last().name, QStringLiteral("Side Project"));
        QCOMPARE(state.accountFilterEntries().last(), QStringLiteral("Side Project"));
        state.setSelectedAccount(QStringLiteral("Side Project"));
        // A newly added account has no messages yet, so filtering by it shows an empty list.
        QCOMPARE(shownSubjects(state), QStringList{});
    }
};

QTEST_GUILESS_MAIN(UnifiedMailStateTest)
#include "unified_mail_state_test.moc"
