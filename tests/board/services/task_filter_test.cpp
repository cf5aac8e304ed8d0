/*
 * Checks the task filter's rules one by one, for due dates, search text and facets, and then all
 * together through apply(). Tasks are built from JSON and the current time is passed in, so no
 * clock, container or backend is involved. Date texts are read in the local zone, which
 * initTestCase() sets once before any other test runs. Most rules are tables whose rows sit on
 * either side of a limit.
 */
#include "board/services/task_filter.h"

#include "platform/json/json_read.h"

#include <QJsonObject>
#include <QTest>

#include <ctime>

using namespace pelorin;
using board::Task;
using board::TaskFilter;

namespace {

// Text without an offset is read as local time, so the result depends on the zone set in
// initTestCase().
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

Task taskDue(const QString &due)
{
    QJsonObject json{{QStringLiteral("id"), 1}};
    // An empty text leaves the key out, which gives a task with no due date and not one with an
    // unreadable date.
    if (!due.isEmpty())
        json.insert(QStringLiteral("due_date"), due);
    return Task::fromJson(json);
}

// Each query in search_data() that should match is found in one field only, so a field left out of
// the search fails its own row. The two assignees stand next to each other for the query that
// spans both names.
const QByteArray searchedTask = R"({"id":1,"title":"Fix Login","description":"Desc",
    "assignees_detail":[{"id":1,"full_name":"Ann Lee"},{"id":2,"full_name":"Bob Stone"}],
    "project_detail":{"name":"Apollo"},"label_detail":{"name":"Urgent"},
    "sprint_detail":{"name":"Sprint 3"},"status_detail":{"id":5,"name":"In Review"}})";

} // namespace

class TaskFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A zone with daylight saving: 31 March 2024 has 23 hours, 27 October 2024 has 25.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read TZ again, in case it has already taken up another zone.
        tzset();
    }

    void dueDatePresets_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("passes");

        // 15 May 2024 is a Wednesday, so its week runs from Monday the 13th to Sunday the 19th.
        const QString wednesday = QStringLiteral("2024-05-15T15:00:00");
        // A task without a due date does not pass a preset.
        QTest::newRow("todayWithoutDueDate") << wednesday << "Today"
                                             << "" << false;
        QTest::newRow("today") << wednesday << "Today"
                               << "2024-05-15T09:00:00" << true;
        QTest::newRow("todayIsNotTomorrow") << wednesday << "Today"
                                            << "2024-05-16" << false;
        QTest::newRow("yesterday") << wednesday << "Yesterday"
                                   << "2024-05-14" << true;
        // 32 hours after now and still tomorrow: the day counts, not the distance in hours.
        QTest::newRow("tomorrow") << wednesday << "Tomorrow"
                                  << "2024-05-16T23:00:00" << true;
        QTest::newRow("weekFromMondayMidnight") << wednesday << "This Week"
                                                << "2024-05-13" << true;
        QTest::newRow("weekToSundayNight") << wednesday << "This Week"
                                           << "2024-05-19T23:59:00" << true;
        QTest::newRow("weekNotNextMonday") << wednesday << "This Week"
                                           << "2024-05-20" << false;
        // Two seconds before Monday begins, so it belongs to the week before.
        QTest::newRow("weekNotLastSunday") << wednesday << "This Week"
                                           << "2024-05-12T23:59:58" << false;
        // The month counts to its last day, beyond the present moment.
        QTest::newRow("thisMonth") << wednesday << "This Month"
                                   << "2024-05-31" << true;
        // The month before January 2025 is December 2024, so the year has to step back together
        // with the month.
        QTest::newRow("lastMonthOverNewYear") << "2025-01-15T12:00:00"
                                              << "Last Month"
                                              << "2024-12-03" << true;
        // Has the right month number in the wrong year. A check of the month alone would let it
        // pass.
        QTest::newRow("lastMonthNotLastYear") << "2025-01-15T12:00:00"
                                              << "Last Month"
                                              << "2025-12-03" << false;
        // The month after December is January of the next year, not a thirteenth month.
        QTest::newRow("nextMonthOverNewYear") << "2024-12-15T12:00:00"
                                              << "Next Month"
                                              << "2025-01-10" << true;
        // Without a range nothing passes, not even a task due today.
        QTest::newRow("customWithoutRange") << wednesday << "Custom Range"
                                            << "2024-05-15" << false;
        // A preset the filter does not know sets no date limits, but the task still needs a due
        // date, as the next row shows.
        QTest::newRow("unknownPresetKeepsDated") << wednesday << "Someday"
                                                 << "1999-01-01" << true;
        QTest::newRow("unknownPresetDropsUndated") << wednesday << "Someday"
                                                   << "" << false;
    }

    void dueDatePresets()
    {
        QFETCH(QString, now);
        QFETCH(QString, preset);
        QFETCH(QString, due);
        QFETCH(bool, passes);
        QCOMPARE(TaskFilter::passesDueDate(taskDue(due), preset, std::nullopt, at(now)), passes);
    }

    void customRangeTakesWholeDays_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("passes");
        QTest::newRow("startDay") << "2024-05-10" << true;
        // Later than the range's end, which is midnight at the start of 12 May. It passes because
        // the end day counts in full.
        QTest::newRow("endDayEvening") << "2024-05-12T18:00:00" << true;
        // Midnight on the 13th is the first moment outside the range.
        QTest::newRow("dayAfterEnd") << "2024-05-13" << false;
        QTest::newRow("twoDaysBefore") << "2024-05-08T23:00:00" << false;
    }

    void customRangeTakesWholeDays()
    {
        QFETCH(QString, due);
        QFETCH(bool, passes);
        const board::DueDateRange range{at("2024-05-10T00:00:00"), at("2024-05-12T00:00:00")};
        QCOMPARE(TaskFilter::passesDueDate(
                     taskDue(due), "Custom Range", range, at("2024-05-15T10:00:00")),
                 passes);
    }

    // Presets count calendar days, so a 23- or 25-hour day moves no task to another day.
    void daylightSavingDays_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("passes");
        // 31 March has 23 hours, so 24 hours before now is 23:30 on 30 March. Going back by hours
        // would skip yesterday altogether.
        QTest::newRow("yesterdayOverShortDay") << "2024-04-01T00:30:00"
                                               << "Yesterday"
                                               << "2024-03-31T00:00:00" << true;
        // 24 hours after now is already 00:30 on 1 April, so adding hours would take the wrong day
        // for tomorrow.
        QTest::newRow("tomorrowOverShortDay") << "2024-03-30T23:30:00"
                                              << "Tomorrow"
                                              << "2024-03-31T12:00:00" << true;
        // The counterpart of the row above: this is the day that adding 24 hours would wrongly
        // accept.
        QTest::newRow("tomorrowNotTwoDaysOn") << "2024-03-30T23:30:00"
                                              << "Tomorrow"
                                              << "2024-04-01T00:10:00" << false;
        // The week starts on Monday 21 October and holds 169 hours. Seven times 24 hours would end
        // it at 23:00 on Sunday and lose this task.
        QTest::newRow("weekEndsSundayNightOfLongDay") << "2024-10-23T12:00:00"
                                                      << "This Week"
                                                      << "2024-10-27T23:30:00" << true;
        // The longer week still ends at midnight and does not run into Monday.
        QTest::newRow("weekNotNextMondayAfterLongDay") << "2024-10-23T12:00:00"
                                                       << "This Week"
                                                       << "2024-10-28T00:00:00" << false;
    }

    void daylightSavingDays()
    {
        QFETCH(QString, now);
        QFETCH(QString, preset);
        QFETCH(QString, due);
        QFETCH(bool, passes);
        QCOMPARE(TaskFilter::passesDueDate(taskDue(due), preset, std::nullopt, at(now)), passes);
    }

    // 24 hours before the start, 1 April 00:00, is 30 March 23:00, which would let in the task due
    // at 23:30 that day. One calendar day back is 31 March 00:00, which keeps it out.
    void customRangeSlackIsOneCalendarDay()
    {
        const board::DueDateRange range{at("2024-04-01T00:00:00"), at("2024-04-02T00:00:00")};
        // The day before the start is 23 hours long: a span of 24 hours would reach into the
        // day before it.
        QVERIFY(!TaskFilter::passesDueDate(
            taskDue("2024-03-30T23:30:00"), "Custom Range", range, at("2024-04-05T10:00:00")));
        // The end day counts in full, so 18:00 passes although the range ends at 00:00.
        QVERIFY(TaskFilter::passesDueDate(
            taskDue("2024-04-02T18:00:00"), "Custom Range", range, at("2024-04-05T10:00:00")));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        // The title has "Login", so case does not matter. The queries in this table are all in
        // lower case, while applyKeepsListOrder() sends an upper case one through apply().
        QTest::newRow("title") << "login" << true;
        QTest::newRow("description") << "desc" << true;
        // Runs from the end of "Ann Lee" into the start of "Bob Stone", so the names have to be
        // joined by a single space before the search.
        QTest::newRow("acrossTwoAssignees") << "lee bob" << true;
        QTest::newRow("project") << "apollo" << true;
        QTest::newRow("label") << "urgent" << true;
        QTest::newRow("sprint") << "sprint 3" << true;
        QTest::newRow("status") << "review" << true;
        QTest::newRow("nothing") << "zzz" << false;
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(bool, matches);
        QCOMPARE(
            TaskFilter::matchesSearch(Task::fromJson(platform::readObject(searchedTask)), query),
            matches);
    }

    void searchReadsRichDescriptionsByTheirText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        // The text is split over several inserts. Joined, it reads "Ship the release" and a line
        // break, and no single insert holds the whole phrase.
        const QString rich = QStringLiteral(
            "[{\"insert\":\"Ship the \"},{\"insert\":\"release\",\"attributes\":{\"bold\":true}},"
            "{\"insert\":\"\\n\"}]");
        QTest::newRow("richWord") << rich << "ship the release" << true;
        // "insert" and "bold" occur only as JSON keys, so a search of the stored text instead of
        // the readable text would match them.
        QTest::newRow("richJsonKey") << rich << "insert" << false;
        QTest::newRow("richAttribute") << rich << "bold" << false;
        // A description that is not such a list is searched as it stands, even when it contains
        // the word "insert".
        QTest::newRow("plainText") << "insert coin"
                                   << "insert" << true;
    }
    void searchReadsRichDescriptionsByTheirText()
    {
        QFETCH(QString, description);
        QFETCH(QString, query);
        QFETCH(bool, matches);
        // The one-letter title contains none of the queries, so a match has to come from the
        // description.
        QJsonObject json{{"id", 1}, {"title", "T"}, {"description", description}};
        QCOMPARE(TaskFilter::matchesSearch(Task::fromJson(json), query), matches);
    }

    void facets_data()
    {
        QTest::addColumn<QString>("facet");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<bool>("passes");
        // The status filter compares the id in status_detail. The plain status field has the
        // selected value here and still does not count.
        QTest::newRow("statusNeedsItsObject")
            << "status"
            << "s1" << QByteArray(R"({"id":1,"status":"s1"})") << false;
        // The number 5 matches the selected text "5", and the differing status field is ignored.
        QTest::newRow("statusObjectIdAsText")
            << "status"
            << "5" << QByteArray(R"({"id":1,"status":"s1","status_detail":{"id":5}})") << true;
        QTest::newRow("assigneeWithoutAssignees") << "assignee"
                                                  << "u1" << QByteArray(R"({"id":1})") << false;
        // One selected assignee among the task's assignees is enough.
        QTest::newRow("anyAssignee")
            << "assignee"
            << "u2" << QByteArray(R"({"id":1,"assignees":["u1","u2"]})") << true;
        // Once a facet has a selection, a task with no value for it is dropped.
        QTest::newRow("projectEmpty") << "project"
                                      << "p1" << QByteArray(R"({"id":1})") << false;
        QTest::newRow("project") << "project"
                                 << "p1" << QByteArray(R"({"id":1,"project":"p1"})") << true;
        QTest::newRow("labelWithoutLabel") << "label"
                                           << "l1" << QByteArray(R"({"id":1})") << false;
        QTest::newRow("sprintOther") << "sprint"
                                     << "s1" << QByteArray(R"({"id":1,"sprint":"s2"})") << false;
        QTest::newRow("priority") << "priority"
                                  << "High" << QByteArray(R"({"id":1,"priority":"High"})") << true;
    }

    void facets()
    {
        QFETCH(QString, facet);
        QFETCH(QString, selected);
        QFETCH(QByteArray, task);
        QFETCH(bool, passes);
        // Only the facet under test gets a selection. The lists left empty set no limit, or the
        // rows that should pass would fail.
        TaskFilter::Criteria criteria;
        const QStringList ids{selected};
        if (facet == u"status")
            criteria.statusIds = ids;
        else if (facet == u"assignee")
            criteria.assigneeIds = ids;
        else if (facet == u"project")
            criteria.projectIds = ids;
        else if (facet == u"label")
            criteria.labelIds = ids;
        else if (facet == u"sprint")
            criteria.sprintIds = ids;
        else
            criteria.priorities = ids;
        QCOMPARE(TaskFilter::passesFacets(Task::fromJson(platform::readObject(task)), criteria),
                 passes);
    }

    void applyKeepsListOrder()
    {
        QList<Task> tasks;
        for (const char *json : {R"({"id":3,"title":"c"})",
                                 R"({"id":1,"title":"a"})",
                                 R"({"id":2,"title":"b","project":"p"})"})
            tasks.append(Task::fromJson(platform::readObject(json)));
        // Criteria left at their defaults keep every task, including these, which have no due
        // date.
        TaskFilter::Criteria none;
        QStringList ids;
        for (const Task &task : TaskFilter::apply(tasks, none, at("2024-05-15T10:00:00")))
            ids.append(task.id());
        // The order of the input, 3, 1, 2, is kept. Sorting by id or by title would give 1, 2, 3.
        QCOMPARE(ids, QStringList({"3", "1", "2"}));

        TaskFilter::Criteria narrowed;
        // Matches the title "a" of task 1 despite the case. Tasks 3 and 2 have no such letter in
        // their titles.
        narrowed.searchText = QStringLiteral("A");
        // An empty preset does not filter by date: task 1 has no due date and is kept, whereas an
        // unknown preset such as "Someday" drops undated tasks.
        narrowed.dueDatePreset = QString();
        const auto kept = TaskFilter::apply(tasks, narrowed, at("2024-05-15T10:00:00"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().id(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TaskFilterTest)
#include "task_filter_test.moc"
