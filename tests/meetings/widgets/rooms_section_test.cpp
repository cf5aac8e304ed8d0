#include "meetings/widgets/rooms_section.h"

#include "global/services/api_config.h"
#include "global/widgets/bottom_sheet.h"
#include "meetings/screens/room_schedule_dialog.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/create_room_sheet.h"
#include "meetings/widgets/room_card.h"
#include "platform/state/provider_container.h"
#include "tests/meetings/meet_tab_fixtures.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

const QDateTime now(QDate(2025, 1, 5), QTime(15, 0));

QJsonArray rooms(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(
            testing::roomJson(QStringLiteral("r%1").arg(i), QStringLiteral("Room %1").arg(i)));
    return list;
}

struct Rooms
{
    explicit Rooms(Reply page, QSize size = QSize(1000, 700))
        : tab(now, size)
    {
        tab.env.backend.on("GET", "/meet/rooms/", page);
        section = new RoomsSection(*tab.env.container);
        tab.show(section);
    }

    testing::MeetTab tab;
    RoomsSection *section = nullptr;
};

int visibleMeetButtons(RoomCard *card)
{
    return int(card->wideMeetButton()->isVisible()) + int(card->narrowMeetButton()->isVisible());
}

} // namespace

class RoomsSectionTest : public QObject
{
    Q_OBJECT

private slots:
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
        QTRY_COMPARE(r.section->cards().size(), count);
        QCOMPARE(r.section->seeMoreButton()->isVisible(), seeMore);
        QVERIFY(!r.section->progress()->isVisible());
        QVERIFY(!r.section->errorLabel()->isVisible());
    }

    void seeMoreAsksForTheNextOffset()
    {
        Rooms r(Reply::json(200, testing::roomsPage(rooms(5))));
        QTRY_COMPARE(r.section->cards().size(), 5);
        QTest::mouseClick(r.section->seeMoreButton(), Qt::LeftButton);
        QTRY_COMPARE(r.tab.env.backend.requestsTo("GET", "/meet/rooms/").size(), 2);
        QCOMPARE(r.tab.env.backend.requestsTo("GET", "/meet/rooms/").last().queryValue("offset"),
                 QStringLiteral("5"));
    }

    void noRoomsShowNothing()
    {
        Rooms r(Reply::json(200, testing::roomsPage({})));
        QTRY_VERIFY(!r.tab.env.container->read(roomsProvider).isLoading);
        QVERIFY(r.section->cards().isEmpty());
        QVERIFY(!r.section->seeMoreButton()->isVisible());
        QVERIFY(!r.section->errorLabel()->isVisible());
        QVERIFY(!r.section->progress()->isVisible());
    }

    void loadingThenFailure()
    {
        Rooms r(Reply::raw(500, "boom").withDelay(300));
        QVERIFY(r.section->progress()->isVisible());
        QTRY_VERIFY(r.section->errorLabel()->isVisible());
        QCOMPARE(r.section->errorLabel()->text(),
                 QStringLiteral("Error loading rooms: Exception: fetchRoomsPage failed: boom"));
        QVERIFY(!r.section->progress()->isVisible());
    }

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
        RoomCard card(MeetingRoom::fromJson(testing::roomJson("r1", "Atlas")));
        card.resize(width, card.sizeHint().height());
        card.show();
        QCOMPARE(card.width(), width);
        QCOMPARE(card.isNarrow(), narrow);
        QCOMPARE(card.nameLabel()->font().pixelSize(), namePixels);
        QCOMPARE(card.idLabel()->font().pixelSize(), idPixels);
        QCOMPARE(visibleMeetButtons(&card), 1);
        QCOMPARE(card.wideMeetButton()->isVisible(), !narrow);
        QCOMPARE(card.menuButton()->isVisible(), narrow);
    }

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
        RoomCard card(MeetingRoom::fromJson(testing::roomJson("r1", "Atlas", personal)));
        QCOMPARE(card.accessButton() != nullptr, !personal);
        QStringList values;
        QStringList labels;
        for (QAction *action : card.menu()->actions()) {
            values.append(action->data().toString());
            labels.append(action->text());
        }
        QCOMPARE(values, entries);
        QCOMPARE(labels.contains("Access"), !personal);
    }

    void menuScheduleOpensTheRoomSchedule()
    {
        Rooms r(Reply::json(200, testing::roomsPage(rooms(1))), QSize(500, 700));
        r.tab.env.backend.on("GET", "/meet/meetings/", Reply::json(200, QJsonArray{}));
        QTRY_COMPARE(r.section->cards().size(), 1);
        RoomCard *card = r.section->cards().first();
        QTRY_VERIFY(card->isNarrow());
        card->menu()->actions().at(1)->trigger();
        QTRY_VERIFY(r.tab.frame.findChild<RoomScheduleDialog *>());
    }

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
        RoomCard card(MeetingRoom::fromJson(testing::roomJson("r1", "Atlas", false, identifier)));
        QCOMPARE(card.idLabel()->text(), line);
    }

    void longNameTakesTwoLinesAtMost()
    {
        QFont font;
        font.setPixelSize(17);
        const QString name = QString("Quarterly planning room ").repeated(8);
        const QString shown = RoomCard::twoLines(name, font, 200);
        QCOMPARE(shown.count(QLatin1Char('\n')), 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(RoomCard::twoLines("Atlas", font, 200), QStringLiteral("Atlas"));
    }

    void copyWritesTheRoomLink()
    {
        Rooms r(Reply::json(200, testing::roomsPage(rooms(1))));
        QTRY_COMPARE(r.section->cards().size(), 1);
        QTest::mouseClick(r.section->cards().first()->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 global::ApiConfig::webAppUrl() + QStringLiteral("/join/123456789012"));
        QCOMPARE(r.tab.frame.currentMessage(), QStringLiteral("Instant meeting link copied"));
    }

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
        QTRY_COMPARE(r.section->cards().size(), 1);
        const int pagesBefore = int(r.tab.env.backend.requestsTo("GET", "/meet/rooms/").size());
        QCoro::Task<> shown = CreateRoomSheet::show(r.section, *r.tab.env.container);
        Q_UNUSED(shown);
        QPointer<CreateRoomSheet> sheet;
        QTRY_VERIFY((sheet = r.tab.frame.findChild<CreateRoomSheet *>()));
        QCOMPARE(sheet->findChild<QLabel *>("sheetHeading")->text(),
                 QStringLiteral("Create New Meeting Space"));
        sheet->nameField()->setText(typed);
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
        if (sent) {
            QTRY_COMPARE(r.tab.env.backend.requestsTo("POST", "/meet/rooms/").size(), 1);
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
            QTRY_COMPARE(r.tab.env.backend.requestsTo("GET", "/meet/rooms/").size(),
                         pagesBefore + 1);
        } else {
            QTest::qWait(100);
            QVERIFY(sheet);
            QCOMPARE(sheet->nameField()->text(), typed);
            QVERIFY(r.tab.frame.currentMessage().isEmpty());
        }
        if (!sent)
            QVERIFY(r.tab.env.backend.requestsTo("POST", "/meet/rooms/").isEmpty());
    }
};

QTEST_MAIN(RoomsSectionTest)
#include "rooms_section_test.moc"
