/*
 * Drives a list model of emails through changes of folder, search text, account and read mark, and
 * checks that its rows keep matching the mail state without a model reset. The tests act on the
 * state alone and read the results through the model's roles and signals. Each test declares the
 * state before the model, so the model, which is built on the state's address, is destroyed first.
 */
#include "mail/widgets/email_list_model.h"

#include "mail/models/unified_mail_state.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace pelorin::mail;

class EmailListModelTest : public QObject
{
    Q_OBJECT

private:
    static QStringList rowSubjects(const EmailListModel &model)
    {
        QStringList subjects;
        for (int row = 0; row < model.rowCount(); ++row)
            subjects.append(model.index(row).data(EmailListModel::SubjectRole).toString());
        return subjects;
    }

    static QStringList stateSubjects(const UnifiedMailState &state)
    {
        QStringList subjects;
        // The filter yields positions in the full email list, not emails, so each one is looked up
        // there to get the order the rows must have.
        for (int position : state.filteredEmails())
            subjects.append(state.emails().at(position).subject);
        return subjects;
    }

private Q_SLOTS:
    void rowsFollowFilterWithoutReset_data()
    {
        QTest::addColumn<int>("folder");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("expectedRows");
        QTest::newRow("starred") << 5 << ""
                                 << "Unified" << 2;
        QTest::newRow("inboxSearchNarrows") << 0 << "e"
                                            << "Unified" << 3;
        QTest::newRow("inboxSearchEmpties") << 0 << "zzz"
                                            << "Unified" << 0;
        QTest::newRow("inboxOfTeam") << 0 << ""
                                     << "Pelorin Team" << 2;
        QTest::newRow("spam") << 3 << ""
                              << "Unified" << 1;
    }

    void rowsFollowFilterWithoutReset()
    {
        QFETCH(int, folder);
        QFETCH(QString, query);
        QFETCH(QString, account);
        QFETCH(int, expectedRows);
        UnifiedMailState state;
        EmailListModel model(&state);
        // Attached before the first change so that it sees the row signals of all of them; a
        // signal that disagrees with the model's rows becomes a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QCOMPARE(model.rowCount(), 3);

        // The setters run one by one, so the rows also pass through the states in between. In the
        // inboxOfTeam case the first two leave the 3 rows alone and the account cuts them to 2.
        state.setSelectedFolderIndex(folder);
        state.setSearchQuery(query);
        state.setSelectedAccount(account);
        QCOMPARE(model.rowCount(), expectedRows);
        QCOMPARE(rowSubjects(model), stateSubjects(state));
        // And back to the start.
        state.setSelectedFolderIndex(0);
        state.setSearchQuery(QString());
        state.setSelectedAccount(QStringLiteral("Unified"));
        QCOMPARE(rowSubjects(model), stateSubjects(state));
        QCOMPARE(reset.count(), 0);
    }

    void readMarkChangesItsRow()
    {
        UnifiedMailState state;
        EmailListModel model(&state);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const int lastRow = model.rowCount() - 1;
        QVERIFY(model.index(lastRow).data(EmailListModel::IsUnreadRole).toBool());
        QVERIFY(model.index(lastRow)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .startsWith(QStringLiteral("Unread, Client XYZ")));

        // openEmailDetail takes an index into the whole email list, not a row, so the row is
        // translated first.
        state.openEmailDetail(model.emailIndexAt(lastRow));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), lastRow);
        QVERIFY(!model.index(lastRow).data(EmailListModel::IsUnreadRole).toBool());

        // A message that is not listed changes no row.
        state.openEmailDetail(2);
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(EmailListModelTest)
#include "email_list_model_test.moc"
