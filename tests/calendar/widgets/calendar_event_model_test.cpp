/*
 * Checks the event list model, and the filter placed over it, against the three demo events made
 * for one fixed day. The tests start from their own fresh model, so the launch with id 1 stands at
 * row 0, the retrospective at row 1 and the dentist at row 2. Changes go in through the model's
 * methods; results are read back from its event list or through item data, while signal spies
 * count the notifications that an attached view would rely on.
 */
#include "calendar/widgets/calendar_event_model.h"

#include "calendar/models/calendar_demo_data.h"
#include "calendar/widgets/calendar_filter_model.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelorin::calendar;

namespace {
const QDate today(2026, 3, 18);

// Reads through EventRole, as a view or a proxy would, and not from events(). A role that gave
// back no event would show up here as empty titles.
QStringList titles(const QAbstractItemModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto event =
            model.index(row, 0).data(CalendarEventModel::EventRole).value<CalendarEvent>();
        result.append(event.title);
    }
    return result;
}
} // namespace

class CalendarEventModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dropMovesInPlaceKeepingLength()
    {
        CalendarEventModel model(CalendarDemoData::create(today).events);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const QDateTime slot(today.addDays(1), QTime(9, 0));
        QVERIFY(model.moveEvent(QStringLiteral("1"), slot));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.events().at(0).id, QStringLiteral("1"));
        QCOMPARE(model.events().at(0).start, slot);
        // Only a new start is passed in, so the end must follow from the old length: 14:00 to
        // 16:00 is two hours, and 9:00 plus two hours is 11:00.
        QCOMPARE(model.events().at(0).end, QDateTime(today.addDays(1), QTime(11, 0)));
        // Still first in the list, so drawn before the retrospective on that day.
        QCOMPARE(titles(model).first(), QStringLiteral("Product Launch"));
        QVERIFY(!model.moveEvent(QStringLiteral("missing"), slot));
    }

    void replaceKeepsPlaceAndAppendGoesLast()
    {
        CalendarEventModel model(CalendarDemoData::create(today).events);
        CalendarEvent edited = model.events().at(1);
        edited.title = QStringLiteral("Retro");
        QVERIFY(model.replaceEvent(edited.id, edited));
        // Set up after the replacement, so the one insertion it counts can only be the append.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Only the id is set. The title stays empty and is the QString() that closes the expected
        // list.
        CalendarEvent added;
        added.id = QStringLiteral("99");
        model.appendEvent(added);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("Product Launch"),
                              QStringLiteral("Retro"),
                              QStringLiteral("Dentist Appointment"),
                              QString()}));
        QCOMPARE(model.rowOfEvent(QStringLiteral("99")), 3);
        QVERIFY(model.ids().contains(QStringLiteral("99")));
    }

    // An event saved with an id the list holds already gets a row of its own; a change by id
    // goes to the first of them.
    void repeatedIdKeepsBothRows()
    {
        CalendarEventModel model(CalendarDemoData::create(today).events);
        CalendarEvent twin = model.events().at(0);
        twin.title = QStringLiteral("Twin");
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.appendEvent(twin);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(titles(model).last(), QStringLiteral("Twin"));
        CalendarEvent edited = twin;
        edited.title = QStringLiteral("Launch");
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.replaceEvent(twin.id, edited));
        QCOMPARE(changed.count(), 1);
        // The first argument of dataChanged is the top left index. Row 0 shows that the search by
        // id stops at the first match, so the twin at row 3 keeps its title.
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("Launch"),
                              QStringLiteral("Team Retrospective"),
                              QStringLiteral("Dentist Appointment"),
                              QStringLiteral("Twin")}));
    }

    void filterModelFollowsTheChoice_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("rows");
        // "unified" lets all three events through, while the calendar ids 1 and 2 split the same
        // three into two and one.
        QTest::newRow("unified") << QStringLiteral("unified") << 3;
        QTest::newRow("work") << QStringLiteral("1") << 2;
        QTest::newRow("personal") << QStringLiteral("2") << 1;
    }

    void filterModelFollowsTheChoice()
    {
        QFETCH(QString, selected);
        QFETCH(int, rows);
        CalendarEventModel model(CalendarDemoData::create(today).events);
        CalendarFilterModel filtered;
        filtered.setSourceModel(&model);
        filtered.setSelectedCalendar(selected);
        QCOMPARE(filtered.rowCount(), rows);
    }

    void displayTextIsTheCardText()
    {
        CalendarEventModel model(CalendarDemoData::create(today).events);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Product Launch (2PM-4PM)"));
        QCOMPARE(model.index(1, 0).data().toString(),
                 QStringLiteral("Team Retrospective (10AM-11AM)"));
    }
};

// No widget is created here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(CalendarEventModelTest)
#include "calendar_event_model_test.moc"
