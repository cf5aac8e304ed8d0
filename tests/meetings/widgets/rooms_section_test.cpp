/*
 * Exercises the list of meeting rooms: paging, card layout, menus, keyboard use, dialogs and the
 * creation of a room. Most tests build a section over a scripted first page, wait until the
 * expected rows are in the model, then act on a card and check requests, clipboard, focus or
 * messages. Cards are painted by a delegate and have no button widgets, so a click is aimed at the
 * rectangle the delegate reports for an action. The layout and text rules are tested directly on
 * the delegate's static functions, without a window.
 */
#include "meetings/widgets/rooms_section.h"

#include "global/services/api_config.h"
#include "global/services/settings_keys.h"
#include "global/widgets/bottom_sheet.h"
#include "meetings/screens/edit_room_settings_form.h"
#include "meetings/screens/room_schedule_dialog.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/create_room_sheet.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/room_card_delegate.h"
#include "meetings/widgets/room_card_list.h"
#include "meetings/widgets/room_list_model.h"
#include "platform/state/provider_container.h"
#include "tests/meetings/meet_tab_fixtures.h"
#include "tests/support/settle.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

// A fixed moment, so the tab fixture is given the same time on each run.
const QDateTime now(QDate(2025, 1, 5), QTime(15, 0));

// Builds rooms numbered from zero: rooms(2) holds r0 "Room 0" and r1 "Room 1". Tests rely on a
// room's number being equal to its row.
QJsonArray rooms(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(
            testing::roomJson(QStringLiteral("r%1").arg(i), QStringLiteral("Room %1").arg(i)));
    return list;
}

// A shown rooms section whose room requests are answered with the given page. The default width
// leaves the cards in their wide form; a test that needs the narrow form passes a smaller size.
struct Rooms
{
    explicit Rooms(Reply page, QSize size = QSize(1000, 700))
        : tab(now, size)
    {
        // The route has to exist before the section is built and shown, because loading begins
        // without any further step by the test.
        tab.env.backend.on("GET", "/meet/rooms/", page);
        section = new RoomsSection(*tab.env.container);
        tab.show(section);
    }

    testing::MeetTab tab;
    RoomsSection *section = nullptr;
};

using Action = RoomCardDelegate::Action;

// Counts the rows in the model, whether or not they are scrolled into view. Tests poll it to learn
// that the page has arrived.
int shown(const Rooms &r)
{
    return r.section->cards()->model()->rowCount();
}

// The card's place in viewport coordinates, which is why clicks are sent to the viewport and not
// to the list itself. It depends on the layout, so it is asked for after the rows have loaded.
QRect cardRect(const Rooms &r, int row)
{
    return r.section->cards()->visualRect(r.section->cards()->model()->index(row, 0));
}

} // namespace

class RoomsSectionTest : public QObject
{
    Q_OBJECT

private slots:
    // A page of five counts as full and suggests that more may follow; four is one short, so the
    // button stays hidden.
    void seeMoreFollowsThePage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("seeMore");
        QTest::newRow("fullPage") << 5 << true;
        QTest::newRow("shortPage") << 4 << false;
    }

    void seeMoreFollowsThePage()
    {
        QFETCH(int, count);
        QFETCH(bool, seeMore);
        Rooms r(Reply::json(200, testing::roomsPage(rooms(count))));
        QTRY_COMPARE(shown(r), count);
        QCOMPARE(r.section->seeMoreButton()->isVisible(), seeMore);
        QVERIFY(!r.section->progress()->isVisible());
        QVERIFY(!r.section->errorLabel()->isVisible());
    }

    void seeMoreAsksForTheNextOffset()
    {
        Rooms r(Reply::json(200, testing::roomsPage(rooms(5))));
        QTRY_COMPARE(shown(r), 5);
        QTest::mouseClick(r.section->seeMoreButton(), Qt::LeftButton);
        QTRY_COMPARE(r.tab.env.backend.requestsTo("GET", "/meet/rooms/").size(), 2);
        // The next offset is the number of rooms already loaded, here 5. The first request was the
        // initial load, so the last one belongs to the click.
        QCOMPARE(r.tab.env.backend.requestsTo("GET", "/meet/rooms/").last().queryValue("offset"),
                 QStringLiteral("5"));
    }

    void noRoomsShowNothing()
    {
        Rooms r(Reply::json(200, testing::roomsPage({})));
        // The model has zero rows before the reply as well, so waiting for the row count would
        // pass at once. The provider's loading flag marks the real end of the load.
        QTRY_VERIFY(!r.tab.env.container->read(roomsProvider).isLoading);
        QCOMPARE(shown(r), 0);
        QVERIFY(!r.section->cards()->isVisible());
        QVERIFY(!r.section->seeMoreButton()->isVisible());
        QVERIFY(!r.section->errorLabel()->isVisible());
        QVERIFY(!r.section->progress()->isVisible());
    }

    void loadingThenFailure()
    {
        // The delay keeps the request open long enough for the next line to see the progress bar,
        // which is checked without polling.
        Rooms r(Reply::raw(500, "boom").withDelay(300));
        QVERIFY(r.section->progress()->isVisible());
        QTRY_VERIFY(r.section->errorLabel()->isVisible());
        // The reply's raw body ends up in the text, while the status 500 does not.
        QCOMPARE(r.section->errorLabel()->text(),
                 QStringLiteral("Error loading rooms: Exception: fetchRoomsPage failed: boom"));
        QVERIFY(!r.section->progress()->isVisible());
    }

    // The rows sit on both sides of two limits. At 600 a card is wide and at 599 narrow; at 360 it
    // keeps the larger text of 17 and 14 pixels, and at 359 it drops to 15 and 12.
    void cardForms_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<int>("namePixels");
        QTest::addColumn<int>("idPixels");
        QTest::newRow("wide") << 600 << false << 17 << 14;
        QTest::newRow("justNarrow") << 599 << true << 17 << 14;
        QTest::newRow("360") << 360 << true << 17 << 14;
        QTest::newRow("359") << 359 << true << 15 << 12;
    }

    void cardForms()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        QFETCH(int, namePixels);
        QFETCH(int, idPixels);
        const MeetingRoom room = MeetingRoom::fromJson(testing::roomJson("r1", "Atlas"));
        QCOMPARE(RoomCardDelegate::isNarrowAt(width), narrow);
        QCOMPARE(RoomCardDelegate::namePixelsAt(width), namePixels);
        QCOMPARE(RoomCardDelegate::idPixelsAt(width), idPixels);
        // The height comes from the delegate for this very width, so the containment check below
        // also fails if an action needs more room than the height allows.
        const QRect card(0, 0, width, RoomCardDelegate::heightFor(room, width));
        // Exactly one "Meet"; the menu only in the narrow form, the row's buttons in the wide.
        QVERIFY(!RoomCardDelegate::actionRect(card, room, Action::Meet).isEmpty());
        QCOMPARE(RoomCardDelegate::actionRect(card, room, Action::Menu).isEmpty(), !narrow);
        QCOMPARE(RoomCardDelegate::actionRect(card, room, Action::Schedule).isEmpty(), narrow);
        QCOMPARE(RoomCardDelegate::actionRect(card, room, Action::Access).isEmpty(), narrow);
        for (Action action : {Action::Meet,
                              Action::Copy,
                              Action::Access,
                              Action::Schedule,
                              Action::Settings,
                              Action::Menu}) {
            const QRect area = RoomCardDelegate::actionRect(card, room, action);
            // An empty rectangle means that the form does not offer the action. One that is
            // offered must lie wholly on the card, or part of it could not be clicked.
            QVERIFY(area.isEmpty() || card.contains(area));
        }
    }

    // The entries are the values stored in the menu actions' data, in menu order; the visible
    // labels are checked apart from them.
    void personalRoomHasNoAccess_data()
    {
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("personal") << true << QStringList{"schedule", "settings"};
        QTest::newRow("other") << false << QStringList{"access", "schedule", "settings"};
    }

    void personalRoomHasNoAccess()
    {
        QFETCH(bool, personal);
        QFETCH(QStringList, entries);
        Rooms r(Reply::json(
            200, testing::roomsPage(QJsonArray{testing::roomJson("r1", "Atlas", personal)})));
        QTRY_COMPARE(shown(r), 1);
        const MeetingRoom &room = r.section->cards()->rooms()->recordAt(0);
        QCOMPARE(RoomCardDelegate::actionRect(cardRect(r, 0), room, Action::Access).isEmpty(),
                 personal);
        // The non-personal row has just shown an Access area, which only the wide form has. So the
        // menu opens on a wide card too, although no menu button is drawn there.
        QMenu *menu = r.section->cards()->openMenu(0);
        QVERIFY(menu);
        // Values and labels are copied out before the menu is closed, so the checks below do not
        // need the menu any more.
        QStringList values;
        QStringList labels;
        for (QAction *action : menu->actions()) {
            values.append(action->data().toString());
            labels.append(action->text());
        }
        menu->close();
        QCOMPARE(values, entries);
        QCOMPARE(labels.contains("Access"), !personal);
        // The row tells a reader its keys and what its menu holds, as other lists' rows do.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(r.section->cards());
        // The list is reached the way a screen reader would reach it: as a table whose first cell
        // stands for the first card.
        QVERIFY(list && list->tableInterface());
        QAccessibleInterface *row = list->tableInterface()->cellAt(0, 0);
        QVERIFY(row);
        const QString description = row->text(QAccessible::Description);
        QVERIFY2(description.contains(QStringLiteral("menu key")), qPrintable(description));
        // The spoken description must name each label the menu really has. Built from the menu
        // itself, the check also covers entries added later.
        for (const QString &label : std::as_const(labels))
            QVERIFY2(description.contains(label), qPrintable(description));
        QCOMPARE(description.contains(QStringLiteral("Access")), !personal);
    }

    void menuScheduleOpensTheRoomSchedule()
    {
        // At a width of 500 the cards are below the limit of 600 and take the narrow form, which
        // has the menu button.
        Rooms r(Reply::json(200, testing::roomsPage(rooms(1))), QSize(500, 700));
        r.tab.env.backend.on("GET", "/meet/meetings/", Reply::json(200, QJsonArray{}));
        QTRY_COMPARE(shown(r), 1);
        const MeetingRoom &room = r.section->cards()->rooms()->recordAt(0);
        // Waits for the laid-out card and not just for the loaded row: the menu area appears once
        // the card has its narrow width.
        QTRY_VERIFY(!RoomCardDelegate::actionRect(cardRect(r, 0), room, Action::Menu).isEmpty());
        QMenu *menu = r.section->cards()->openMenu(0);
        // Index 1 is "schedule" in a menu that starts with "access". For a personal room, which
        // lacks that entry, index 1 would be "settings".
        menu->actions().at(1)->trigger();
        QTRY_VERIFY(r.tab.frame.findChild<RoomScheduleDialog *>());
    }

    // The action travels as an int, a type that QTest columns take without registering the enum;
    // the test casts it back.
    void buttonsOpenTheDialogs_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("access") << int(Action::Access) << "Access: Room 0";
        QTest::newRow("settings") << int(Action::Settings) << "Room Settings";
        QTest::newRow("schedule") << int(Action::Schedule) << "Schedule for Room 0";
    }

    void buttonsOpenTheDialogs()
    {
        QFETCH(int, action);
        QFETCH(QString, title);
        Rooms r(Reply::json(200, testing::roomsPage(rooms(1))));
        // Both routes are registered for every row, so whichever dialog opens can have its request
        // answered with an empty list.
        r.tab.env.backend.on("GET", "/meet/meetings/", Reply::json(200, QJsonArray{}));
        r.tab.env.backend.on("GET", "/meet/rooms/r0/members/", Reply::json(200, QJsonArray{}));
        QTRY_COMPARE(shown(r), 1);
        const MeetingRoom &room = r.section->cards()->rooms()->recordAt(0);
        const QRect area = RoomCardDelegate::actionRect(cardRect(r, 0), room, Action(action));
        // Without this check an empty area would still yield a centre point, and the click would
        // land somewhere unrelated to the action.
        QVERIFY(!area.isEmpty());
        QTest::mouseClick(r.section->cards()->viewport(), Qt::LeftButton, {}, area.center());
        MeetingDialog *dialog = nullptr;
        // The three dialogs are found through their common type, so the title tells which one was
        // opened.
        QTRY_VERIFY((dialog = r.tab.frame.findChild<MeetingDialog *>()));
        QCOMPARE(dialog->titleLabel()->text(), title);
    }

    // Saved from the keyboard, a room's settings give the focus back to the room list it was
    // opened from, while the rooms reload, not to the first control of the window; the edited
    // room is still the current one there, so the arrows go on from it.
    void settingsSaveGivesTheFocusBack()
    {
        Rooms r(Reply::json(200, testing::roomsPage(rooms(2))));
        // The user id matches the admin in the member list below, so the form is opened by someone
        // who administers the room.
        r.tab.env.settings().put(global::SettingsKeys::userId, QStringLiteral("u1"));
        r.tab.env.backend.on(
            "GET",
            "/meet/rooms/r1/members/",
            Reply::json(200, QJsonArray{QJsonObject{{"id", "u1"}, {"role", "admin"}}}));
        // Answers with room r1 unchanged, which is the element at index 1 of the same list the
        // page was made from.
        r.tab.env.backend.on("PATCH", "/meet/rooms/r1/", Reply::json(200, rooms(2).at(1)));
        // A control before the list in the window, where a lost focus would fall.
        auto *before = new QPushButton(QStringLiteral("Before"), &r.tab.frame);
        before->show();
        r.tab.frame.activateWindow();
        // Key presses and focus checks depend on the active window, so nothing is typed before the
        // frame has become active.
        QVERIFY(QTest::qWaitForWindowActive(&r.tab.frame));
        QTRY_COMPARE(shown(r), 2);
        RoomCardList *list = r.section->cards();
        list->setFocus(Qt::TabFocusReason);
        // The second row is chosen on purpose: a list that merely fell back to its first row after
        // the reload would fail the last check.
        list->setCurrentIndex(list->model()->index(1, 0));
        testing::pressChord({Qt::Key_Shift}, Qt::Key_F10);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = list->findChild<QMenu *>(QStringLiteral("roomMenu")))
                    && menu->isVisible());
        // Walks down to "Settings" in at most as many steps as there are entries. With Access,
        // Schedule, Settings and none active, three presses reach it. If it is not found, the loop
        // ends and the checks below fail.
        for (int step = 0; step < menu->actions().size(); ++step) {
            if (menu->activeAction() && menu->activeAction()->text() == QStringLiteral("Settings"))
                break;
            QTest::keyClick(menu, Qt::Key_Down);
        }
        QVERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->text(), QStringLiteral("Settings"));
        QTest::keyClick(menu, Qt::Key_Return);
        EditRoomSettingsForm *form = nullptr;
        QTRY_VERIFY((form = r.tab.frame.findChild<EditRoomSettingsForm *>()));
        // The form may exist before its save button is shown, and a hidden button cannot take the
        // focus.
        QTRY_VERIFY(form->saveButton()->isVisible());
        // The window system gives the window back its keyboard once the menu closes.
        form->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form->window()));
        form->saveButton()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), form->saveButton());
        // Space goes to whatever holds the focus, which is why the line above first makes sure
        // that this is the save button.
        testing::tapKey(Qt::Key_Space);
        QTRY_COMPARE(r.tab.env.backend.requestsTo("PATCH", "/meet/rooms/r1/").size(), 1);
        QTRY_COMPARE(r.tab.frame.currentMessage(), QStringLiteral("Settings updated"));
        // The rooms reload after the save, and that could move the focus once more. Checking
        // before things settle might catch a state that does not last.
        QVERIFY(testing::waitUntilSettled(&r.tab.frame, *r.tab.env.container));
        QCOMPARE(shown(r), 2);
        QWidget *focused = QApplication::focusWidget();
        // The message names the widget that has the focus, since a bare failure would not tell
        // where it went. The pointer can be null, so both parts guard against it.
        QVERIFY2(focused == list,
                 qPrintable(QStringLiteral("the focus is on %1 \"%2\"")
                                .arg(focused ? focused->metaObject()->className() : "nothing",
                                     focused ? focused->accessibleName() : QString())));
        QVERIFY(list->currentIndex().isValid());
        QCOMPARE(list->currentIndex().row(), 1);
    }

    void keyboardMeetsAndCopies()
    {
        Rooms r(Reply::json(200, testing::roomsPage(rooms(2))));
        QTRY_COMPARE(shown(r), 2);
        RoomCardList *list = r.section->cards();
        // The spy is attached before the key press, as it records only signals sent after its
        // creation.
        QSignalSpy meet(list, &RoomCardList::meetRequested);
        list->setFocus();
        list->setCurrentIndex(list->model()->index(1, 0));
        // The meeting sheet that Enter opens takes the focus: the copy goes first.
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        // The link carries the identifier without the spaces shown on the card. Row 0 gives the
        // same link in copyWritesTheRoomLink, so it does not tell the rows apart; the room id in
        // the signal below does.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 global::ApiConfig::webAppUrl() + QStringLiteral("/join/123456789012"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(meet.size(), 1);
        QCOMPARE(meet.first().first().value<MeetingRoom>().id, QStringLiteral("r1"));
    }

    // The twelve digits are split into groups of four. A room without an identifier leaves nothing
    // after the prefix.
    void identifierLine_data()
    {
        QTest::addColumn<QJsonValue>("identifier");
        QTest::addColumn<QString>("line");
        QTest::newRow("twelve") << QJsonValue("123456789012") << "ID: 1234 5678 9012";
        QTest::newRow("none") << QJsonValue(QJsonValue::Null) << "ID: ";
    }

    void identifierLine()
    {
        QFETCH(QJsonValue, identifier);
        QFETCH(QString, line);
        const MeetingRoom room =
            MeetingRoom::fromJson(testing::roomJson("r1", "Atlas", false, identifier));
        // The prefix is added here by the test, so what is really compared is the spaced
        // identifier, empty for a null one.
        QCOMPARE(QStringLiteral("ID: ") + RoomCardDelegate::spacedId(room.roomIdentifier), line);
    }

    void longNameTakesTwoLinesAtMost()
    {
        QFont font;
        font.setPixelSize(17);
        // Eight copies of 24 characters make 192, far more than two lines of 200 pixels can hold
        // at this font size.
        const QString name = QString("Quarterly planning room ").repeated(8);
        const QString shown = RoomCardDelegate::twoLines(name, font, 200);
        // One line break means exactly two lines, and the ellipsis at the end shows that the rest
        // was cut. The short name below comes back unchanged, with neither.
        QCOMPARE(shown.count(QLatin1Char('\n')), 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(RoomCardDelegate::twoLines("Atlas", font, 200), QStringLiteral("Atlas"));
    }

    void copyWritesTheRoomLink()
    {
        Rooms r(Reply::json(200, testing::roomsPage(rooms(1))));
        QTRY_COMPARE(shown(r), 1);
        // The area is computed after the row has loaded, from the card's current place, so its
        // centre falls on the copy control.
        const QRect copy = RoomCardDelegate::actionRect(
            cardRect(r, 0), r.section->cards()->rooms()->recordAt(0), Action::Copy);
        QTest::mouseClick(r.section->cards()->viewport(), Qt::LeftButton, {}, copy.center());
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 global::ApiConfig::webAppUrl() + QStringLiteral("/join/123456789012"));
        QCOMPARE(r.tab.frame.currentMessage(), QStringLiteral("Instant meeting link copied"));
    }

    // "created" checks trimming, closing and the reload; "blank" must stop before any request, so
    // its 201 goes unused; "refused" is sent but leaves the sheet open.
    void createRoom_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("closed");
        QTest::newRow("created") << "  Studio  " << 201 << true << true;
        QTest::newRow("blank") << "   " << 201 << false << false;
        QTest::newRow("refused") << "Studio" << 400 << true << false;
    }

    void createRoom()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(bool, sent);
        QFETCH(bool, closed);
        Rooms r(Reply::json(200, testing::roomsPage(rooms(1))));
        r.tab.env.backend.on(
            "POST", "/meet/rooms/", Reply::json(status, testing::roomJson("r9", "Studio")));
        QTRY_COMPARE(shown(r), 1);
        // Counted after the first page has arrived, so the reload can be told from the initial
        // load as exactly one request more.
        const int pagesBefore = int(r.tab.env.backend.requestsTo("GET", "/meet/rooms/").size());
        // This local hides the helper function of the same name for the rest of the test, so the
        // row count can no longer be asked for below.
        QCoro::Task<> shown = CreateRoomSheet::show(r.section, *r.tab.env.container);
        Q_UNUSED(shown);
        // A QPointer turns null when its widget is deleted. That is how the closing is noticed
        // below; a plain pointer would be left dangling.
        QPointer<CreateRoomSheet> sheet;
        QTRY_VERIFY((sheet = r.tab.frame.findChild<CreateRoomSheet *>()));
        QCOMPARE(sheet->findChild<QLabel *>("sheetHeading")->text(),
                 QStringLiteral("Create New Meeting Space"));
        sheet->nameField()->setText(typed);
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
        if (sent) {
            QTRY_COMPARE(r.tab.env.backend.requestsTo("POST", "/meet/rooms/").size(), 1);
            // The name is sent without its outer spaces: "  Studio  " goes out as "Studio".
            QCOMPARE(r.tab.env.backend.requestsTo("POST", "/meet/rooms/")
                         .first()
                         .json()
                         .toObject()
                         .value("name")
                         .toString(),
                     typed.trimmed());
        }
        if (closed) {
            QTRY_VERIFY(!sheet);
            // A created room shows up through a new fetch of the list, so one more page request
            // must follow the closing.
            QTRY_COMPARE(r.tab.env.backend.requestsTo("GET", "/meet/rooms/").size(),
                         pagesBefore + 1);
        } else {
            // Lets pending work finish first, so that a sheet which closes late, or a message
            // which comes late, would still be caught.
            QVERIFY(testing::waitUntilSettled(*r.tab.env.container));
            QVERIFY(sheet);
            // The text stays exactly as typed, spaces included, so the user can correct it and try
            // again.
            QCOMPARE(sheet->nameField()->text(), typed);
            QVERIFY(r.tab.frame.currentMessage().isEmpty());
        }
        // Runs after the wait above, so the absence of a request is final and not merely early.
        if (!sent)
            QVERIFY(r.tab.env.backend.requestsTo("POST", "/meet/rooms/").isEmpty());
    }
};

// As widgets are shown, the generated main creates a QApplication before it runs the slots.
QTEST_MAIN(RoomsSectionTest)
#include "rooms_section_test.moc"
