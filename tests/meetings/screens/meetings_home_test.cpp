/*
 * Clicks through the meetings start page inside an application frame, with the room list coming
 * from a fake backend. The Page fixture stores a token and a workspace, scripts the rooms, then
 * builds the page and shows it at a chosen width. The tests follow the buttons to the sheet,
 * dialog or message they should bring up. Rooms load asynchronously, so a test that depends on
 * them waits for the provider before clicking.
 */
#include "meetings/screens/meetings_home.h"

#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "meetings/screens/schedule_meeting_form.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/create_room_sheet.h"
#include "meetings/widgets/instant_meeting_sheet.h"
#include "meetings/widgets/join_by_id_sheet.h"
#include "meetings/widgets/meeting_action_button.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/meeting_schedule_section.h"
#include "meetings/widgets/room_card_list.h"
#include "meetings/widgets/rooms_section.h"
#include "platform/boxes/box.h"
#include "tests/support/test_environment.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

// personal becomes default_room, the flag by which the New button picks its room. The creation
// time is the same for each room, so it cannot decide the choice.
QJsonObject room(const QString &id, const QString &name, bool personal)
{
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"created_at", "2025-03-04T10:00:00Z"},
                       {"default_room", personal}};
}

struct Page
{
    // Token, workspace and reply are in place before MeetingsHome is built. delay holds the rooms'
    // reply back, which lets a test act while the list is still empty.
    explicit Page(const QJsonArray &rooms, int delay = 0, int width = 1280)
    {
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        env.backend.on("GET",
                       "/meet/rooms/",
                       Reply::json(200, QJsonObject{{"count", rooms.size()}, {"results", rooms}})
                           .withDelay(delay));
        home = new MeetingsHome(*env.container);
        frame.setContent(home);
        frame.resize(width, 600);
        frame.show();
    }

    testing::TestEnvironment env;
    global::AppFrame frame;
    MeetingsHome *home = nullptr;
};

} // namespace

class MeetingsHomeTest : public QObject
{
    Q_OBJECT

private slots:
    // The reply does hold a personal room, but the delay keeps it away until after the click. The
    // page must answer at once from the empty list it has, so neither check is polled.
    void newBeforeTheRoomsArrive()
    {
        Page page(QJsonArray{room("r1", "Mine", true)}, 2000);
        QTest::mouseClick(page.home->newButton(), Qt::LeftButton);
        QCOMPARE(page.frame.currentMessage(), QStringLiteral("No personal room found"));
        QVERIFY(!page.frame.findChild<InstantMeetingSheet *>());
    }

    void newWithoutAPersonalRoom()
    {
        Page page(QJsonArray{room("r1", "Atlas", false)});
        // Without this wait the click could meet an empty list and give the same message, so the
        // test would not tell a missing personal room from missing rooms.
        QTRY_VERIFY(!page.env.container->read(roomsProvider).rooms.isEmpty());
        QTest::mouseClick(page.home->newButton(), Qt::LeftButton);
        QCOMPARE(page.frame.currentMessage(), QStringLiteral("No personal room found"));
    }

    // Order decides: r0 is skipped as not personal, r1 is taken, and r2, though personal too, is
    // not.
    void newUsesTheFirstPersonalRoom()
    {
        Page page(QJsonArray{room("r0", "Atlas", false),
                             room("r1", "First own", true),
                             room("r2", "Second own", true)});
        QTRY_COMPARE(page.env.container->read(roomsProvider).rooms.size(), 3);
        QTest::mouseClick(page.home->newButton(), Qt::LeftButton);
        InstantMeetingSheet *sheet = nullptr;
        // Assigned inside the polled condition, so each try searches again; the extra parentheses
        // mark the assignment as intended.
        QTRY_VERIFY((sheet = page.frame.findChild<InstantMeetingSheet *>()));
        QCOMPARE(sheet->findChild<QLabel *>("sheetHeading")->text(),
                 QStringLiteral("Instant Meeting\n “First own”"));
    }

    void joinOpensTheJoinSheetFromTheKeyboard()
    {
        Page page(QJsonArray{});
        page.home->joinButton()->setFocus();
        QTest::keyClick(page.home->joinButton(), Qt::Key_Space);
        QTRY_VERIFY(page.frame.findChild<JoinByIdSheet *>());
    }

    // The two widths sit on either side of the limit: 600 still gets the large circles, 599 the
    // small ones.
    void buttonSizeFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("diameter");
        QTest::newRow("600") << 600 << 80;
        QTest::newRow("599") << 599 << 56;
    }

    void buttonSizeFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, diameter);
        Page page(QJsonArray{}, 0, width);
        // Makes sure the window took the width at all; a larger minimum size would otherwise show
        // up as a wrong diameter.
        QTRY_COMPARE(page.frame.width(), width);
        QTRY_COMPARE(page.home->newButton()->circleDiameter(), diameter);
        QCOMPARE(page.home->joinButton()->circleDiameter(), diameter);
        QCOMPARE(page.home->scheduleButton()->circleDiameter(), diameter);
    }

    // Compares the order in which findChildren yields the headers, not their coordinates on the
    // screen. The headers do not depend on the rooms and are read without waiting; the card count
    // is polled.
    void pageHoldsTheSectionsInOrder()
    {
        Page page(QJsonArray{room("r1", "Mine", true)});
        QStringList headers;
        for (QLabel *label : page.home->findChildren<QLabel *>("sectionHeader"))
            headers.append(label->text());
        QCOMPARE(headers, (QStringList{"Upcoming Meetings", "Spaces", "Meeting History"}));
        QVERIFY(page.home->scheduleSection()->isVisible());
        QTRY_COMPARE(page.home->roomsSection()->cards()->model()->rowCount(), 1);
    }

    void scheduleOpensAnEmptyForm()
    {
        Page page(QJsonArray{});
        QTest::mouseClick(page.home->scheduleButton(), Qt::LeftButton);
        MeetingDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = page.frame.findChild<MeetingDialog *>()));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Schedule Meeting"));
        // The cast gives null for other content, so form is tested before isEditMode() is called.
        auto *form = qobject_cast<ScheduleMeetingForm *>(dialog->content());
        QVERIFY(form && !form->isEditMode());
        QCOMPARE(form->dateButton()->text(), QStringLiteral("Pick Date"));
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!page.frame.findChild<MeetingDialog *>());
    }

    void newSpaceOpensTheCreateRoomSheet()
    {
        Page page(QJsonArray{});
        QCOMPARE(page.home->newRoomButton()->text(), QStringLiteral("New"));
        QTest::mouseClick(page.home->newRoomButton(), Qt::LeftButton);
        QTRY_VERIFY(page.frame.findChild<CreateRoomSheet *>());
    }
};

QTEST_MAIN(MeetingsHomeTest)
#include "meetings_home_test.moc"
