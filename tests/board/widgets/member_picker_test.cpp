/*
 * Drives the member picker through its type-ahead field and through direct calls. In the search
 * tests, typed text passes to a callback that asks the board service for matching users, and the
 * fixture's fake backend records the request and answers it. What comes back shows up as
 * suggestions or as a status line. The last test skips searching and checks the list of picked
 * users, its change signal and the name shown for a user.
 */
#include "board/widgets/member_picker.h"

#include "board/services/board_providers.h"
#include "global/widgets/type_ahead_field.h"
#include "tests/board/support/board_views_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelorin;
using board::MemberPicker;
using testing::BoardViewsFixture;

class MemberPickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchesTheBoardsMembers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("suggestions");
        // Three spaces count as no search text: no request goes out and the field keeps its
        // prompt.
        QTest::newRow("blank") << "   " << 0 << "Start typing to search for members" << 0;
        // A requests value above zero sends the test down the branch that waits for the backend;
        // the two suggestions come from the fixture's default reply.
        QTest::newRow("found") << "ann" << 1 << "" << 2;
    }
    void searchesTheBoardsMembers()
    {
        QFETCH(QString, typed);
        QFETCH(int, requests);
        QFETCH(QString, status);
        QFETCH(int, suggestions);
        BoardViewsFixture f;
        platform::ProviderContainer *scope = f.env.container.get();
        // The callback holds a bare pointer to the container. The fixture is declared before the
        // picker, so it is destroyed after it and the pointer stays valid for the picker's whole
        // life.
        MemberPicker picker([scope](QString text) {
            return scope->read(board::boardServiceProvider)->getBoardMembersUsers(text, scope);
        });
        picker.show();
        picker.field()->setFocus();
        QTest::keyClicks(picker.field(), typed);
        picker.field()->refresh();
        if (requests > 0) {
            QVERIFY(f.waitForRequests("GET", "/users/board-members/"));
            // The request is recorded before its reply has been turned into suggestions, so the
            // count is polled instead of compared once.
            QTRY_COMPARE(picker.field()->suggestions().size(), suggestions);
            const auto request = f.env.backend.requestsTo("GET", "/users/board-members/").last();
            QCOMPARE(request.queryValue("search"), typed);
            QCOMPARE(request.queryValue("board_id"), QStringLiteral("b1"));
        } else {
            // An absent request can be checked only once pending work has run; without this wait a
            // late search would go unnoticed.
            QVERIFY(f.settled());
            QVERIFY(f.env.backend.requestsTo("GET", "/users/board-members/").isEmpty());
            QCOMPARE(picker.field()->statusText(), status);
        }
    }

    void nothingFoundSaysSo()
    {
        BoardViewsFixture f;
        // Replaces the default reply with an empty JSON list, so the search succeeds with zero
        // users. That must read differently from the prompt for blank text.
        f.env.backend.on(
            "GET", "/users/board-members/", testing::Reply::raw(200, "[]", "application/json"));
        platform::ProviderContainer *scope = f.env.container.get();
        MemberPicker picker([scope](QString text) {
            return scope->read(board::boardServiceProvider)->getBoardMembersUsers(text, scope);
        });
        picker.show();
        picker.field()->setFocus();
        QTest::keyClicks(picker.field(), QStringLiteral("zed"));
        picker.field()->refresh();
        QTRY_COMPARE(picker.field()->statusText(), QStringLiteral("No users match your search"));
    }

    void pickingAddsOnceAndEmptiesTheText()
    {
        // This test runs no search, so the picker gets no callback; the users are handed to
        // addUser() directly.
        MemberPicker picker(nullptr);
        picker.field()->setText(QStringLiteral("ann"));
        QSignalSpy changed(&picker, &MemberPicker::usersChanged);
        picker.addUser(core::User("u1", "Ann Lee", "ann@x.io"));
        // The second add has the same id and must change nothing: one id in the list and one
        // usersChanged, not two.
        picker.addUser(core::User("u1", "Ann Lee", "ann@x.io"));
        QCOMPARE(picker.ids(), QStringList{"u1"});
        QCOMPARE(changed.size(), 1);
        QVERIFY(picker.field()->text().isEmpty());
        // With an empty name, shownName() falls back to the email address.
        picker.addUser(core::User("u2", "", "bo@x.io"));
        QCOMPARE(MemberPicker::shownName(picker.users().last()), QStringLiteral("bo@x.io"));
        picker.removeUser(QStringLiteral("u1"));
        QCOMPARE(picker.ids(), QStringList{"u2"});
    }
};

QTEST_MAIN(MemberPickerTest)
#include "member_picker_test.moc"
