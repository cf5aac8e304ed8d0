/*
 * Checks how messages turn into the rows of a conversation, first in MessageGrouping, which sorts
 * them and adds day labels and headers, and then in MessageListModel, which turns each new list of
 * rows into inserts and updates and offers only a window of them. Rows are compared as short
 * strings made by shape. The current time is passed in as a fixed value and the time zone is set
 * before the first test, so results do not depend on the machine or the day. Tests that group
 * twice with one object also check what it remembers between calls.
 */
#include "convo/widgets/message_grouping.h"

#include "convo/widgets/message_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace pelorin;
using convo::ConversationRow;
using convo::Message;

namespace {

// The content repeats the id, as only id, time and sender matter here. The time is taken as raw
// text so that tests can pass other zones, no zone or something unreadable.
Message messageAt(const QString &id, const QString &createdAt, const QString &sender = "u1")
{
    Message::Fields fields;
    fields.id = id;
    fields.content = id;
    fields.createdAt = createdAt;
    fields.sender = core::User(sender, "Name " + sender, QString());
    fields.messageType = QStringLiteral("text");
    fields.channel = QStringLiteral("c1");
    return Message(std::move(fields));
}

/// "label" for a day row, "id" or "id*" (with header) for a message row.
QString shape(const QList<ConversationRow> &rows)
{
    // For example "[Today] a* b" is a day label, message a with a header and message b without
    // one.
    QStringList parts;
    for (const ConversationRow &row : rows) {
        switch (row.kind) {
        case ConversationRow::Kind::DayLabel:
            parts.append("[" + row.label + "]");
            break;
        case ConversationRow::Kind::Message:
            parts.append(row.message->id() + (row.showHeader ? "*" : ""));
            break;
        case ConversationRow::Kind::LoadEarlier:
            parts.append("<earlier>");
            break;
        case ConversationRow::Kind::LoadingMore:
            parts.append("<loading>");
            break;
        }
    }
    return parts.join(' ');
}

// Unlike a plain list of grouped rows, the model's records also hold the rows it adds itself:
// "<earlier>" in front and "<loading>" at the end.
QString shape(const convo::MessageListModel &model)
{
    return shape(model.records());
}

/// A list of n messages by alternating senders, one minute apart on one day.
QList<Message> manyMessages(int n, int firstIndex = 0)
{
    // The index fixes id, time and sender together, so separate calls fit into one sequence:
    // manyMessages(2, 8) comes right before manyMessages(3, 10). Index 1440 is a full day after
    // index 0, so large indexes fall on later dates.
    QList<Message> out;
    for (int i = firstIndex; i < firstIndex + n; ++i) {
        const QDateTime at =
            QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(i) * 60);
        // Odd indexes are sent by "a" and even ones by "b"; neighbours always differ, so each
        // message has a header.
        out.append(messageAt(QString::number(i), at.toString(Qt::ISODate), i % 2 ? "a" : "b"));
    }
    return out;
}

} // namespace

class MessageGroupingTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, so no local time is worked out in the
    // machine's own zone.
    void initTestCase()
    {
        // Local time five hours behind UTC in March: the server's UTC times move a day.
        qputenv("TZ", "America/New_York");
        // Makes the C library read the changed variable; otherwise it could go on using the zone
        // it already loaded.
        tzset();
    }

    void dayLabels_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("label");
        // Now is 2025-03-05 10:00 local (15:00 UTC).
        QTest::newRow("today") << "2025-03-05T14:00:00Z"
                               << "Today";
        // Local midnight is 05:00 UTC. 05:01Z is 00:01 on the 5th, and 04:59Z in the next row is
        // 23:59 on the 4th; comparing UTC dates would call both Today.
        QTest::newRow("todayJustAfterMidnightLocal") << "2025-03-05T05:01:00Z"
                                                     << "Today";
        QTest::newRow("yesterdayAt2359Local") << "2025-03-05T04:59:00Z"
                                              << "Yesterday";
        QTest::newRow("dayBeforeYesterday") << "2025-03-03T15:00:00Z"
                                            << "March 3, 2025";
        // 02:30 UTC on the 4th is 21:30 on the 3rd in New York.
        QTest::newRow("utcDateIsNotLocalDate") << "2025-03-04T02:30:00Z"
                                               << "March 3, 2025";
        QTest::newRow("localTextWithoutZone") << "2025-03-04T23:30:00"
                                              << "Yesterday";
        // 01:00 at +02:00 is 23:00 UTC on the 4th, or 18:00 in New York, so it is Yesterday
        // although the text names the 5th.
        QTest::newRow("offsetText") << "2025-03-05T01:00:00+02:00"
                                    << "Yesterday";
    }

    void dayLabels()
    {
        QFETCH(QString, createdAt);
        QFETCH(QString, label);
        const QDateTime now(QDate(2025, 3, 5), QTime(10, 0), Qt::LocalTime);
        convo::MessageGrouping grouping;
        const auto rows = grouping.groupedMessages({messageAt("m", createdAt)}, now);
        // The first message under a label has a header, so a lone message always shows one.
        QCOMPARE(shape(rows), "[" + label + "] m*");
    }

    void headerRule_data()
    {
        // A message is written "id:hh:mm:sender", with a y before the hour for yesterday.
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sameSenderTwice")
            << QStringList{"a:10:00:u1", "b:10:01:u1"} << "[Today] a* b";
        QTest::newRow("senderChanges")
            << QStringList{"a:10:00:u1", "b:10:01:u2", "c:10:02:u1"} << "[Today] a* b* c*";
        // Both messages are from u1, but the label between them starts a new group, so b gets its
        // header back.
        QTest::newRow("dayLabelGivesHeader")
            << QStringList{"a:y23:00:u1", "b:10:00:u1"} << "[Yesterday] a* [Today] b*";
        // The later message is listed first; rows must follow the times and not the order of the
        // list.
        QTest::newRow("sortedByTime") << QStringList{"b:10:05:u1", "a:10:00:u2"} << "[Today] a* b*";
    }

    void headerRule()
    {
        QFETCH(QStringList, messages);
        QFETCH(QString, expected);
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::LocalTime);
        QList<Message> list;
        for (const QString &spec : messages) {
            // "a:y23:00:u1" splits into a, y23, 00 and u1; taking off the y leaves hour 23 and
            // moves the day to the 4th.
            const QStringList parts = spec.split(':');
            QString time = parts.at(1);
            QDate day(2025, 3, 5);
            if (time.startsWith('y')) {
                day = day.addDays(-1);
                time = time.mid(1);
            }
            // A local QDateTime is written without a zone suffix, so these times count on being
            // read back as local ones.
            const QDateTime at(day, QTime(time.toInt(), parts.at(2).toInt()), Qt::LocalTime);
            list.append(messageAt(parts.at(0), at.toString(Qt::ISODate), parts.at(3)));
        }
        convo::MessageGrouping grouping;
        QCOMPARE(shape(grouping.groupedMessages(list, now)), expected);
    }

    void unreadableTimesKeepTheirOrderAfterTheOthers()
    {
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::LocalTime);
        convo::MessageGrouping grouping;
        const auto rows = grouping.groupedMessages({messageAt("x", "not a date", "u1"),
                                                    messageAt("a", "2025-03-05T15:00:00Z", "u1"),
                                                    messageAt("y", "", "u2")},
                                                   now);
        // Messages without a readable time go last, in list order, and get no label of their own.
        // The header rule still holds: x follows a from the same sender and has none, y has
        // another sender and gets one.
        QCOMPARE(shape(rows), "[Today] a* x y*");
    }

    // A grouping that saw the list before groups the changed list as a fresh one does, whether
    // it can continue where it ended (newer messages after the old ones, or before them when the
    // list runs newest first) or must start over.
    void changedListGroupsAsAFreshOne_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // Moves the current time on between the two groupings, so that labels made for the first
        // may be out of date in the second.
        QTest::addColumn<int>("hoursLater");
        // "id:hh:mm:sender" at today's date; "id:y..." a day earlier, "id:p..." two days earlier,
        // "id:t..." a day later.
        const QStringList base{"a:y23:00:u1", "b:09:00:u1", "c:09:05:u2"};
        QTest::newRow("newer, same sender") << base << (base + QStringList{"d:09:06:u2"}) << 0;
        QTest::newRow("newer, other senders")
            << base << (base + QStringList{"d:09:06:u1", "e:09:07:u1", "f:09:08:u2"}) << 0;
        // The new messages come after the old ones but not in order among themselves, so they
        // cannot just be appended as listed.
        QTest::newRow("newer, out of order")
            << base << (base + QStringList{"e:09:09:u1", "d:09:06:u1"}) << 0;
        // A tie with the last known message: where d goes relative to c has to be settled as a
        // fresh sort would settle it.
        QTest::newRow("newer, the same time as the last")
            << base << (base + QStringList{"d:09:05:u1"}) << 0;
        QTest::newRow("newer, next day") << base << (base + QStringList{"d:t00:10:u2"}) << 0;
        QTest::newRow("newer, listed first") << base << (QStringList{"d:09:06:u1"} + base) << 0;
        QTest::newRow("same time, listed first") << base << (QStringList{"d:09:05:u1"} + base) << 0;
        // Falls between a and b, in the middle of rows already made, and takes over the place
        // right below the Today label.
        QTest::newRow("older") << base << (base + QStringList{"d:08:00:u2"}) << 0;
        // A removed message must not live on in remembered rows; b goes and c is now the one under
        // the Today label.
        QTest::newRow("one gone") << base << QStringList{"a:y23:00:u1", "c:09:05:u2"} << 0;
        QTest::newRow("the same list") << base << base << 0;
        // With the time a day on, "Today" has to become "Yesterday" and "Yesterday" a date, so the
        // old labels cannot be kept even though the old messages are unchanged.
        QTest::newRow("newer, after midnight") << base << (base + QStringList{"d:09:06:u2"}) << 24;
        // Going back in time changes rows already made: d is from u1 like a and now stands before
        // it, so a loses its header. The result is "[Yesterday] e* d* a [Today] b* c*".
        QTest::newRow("older page, same day, same sender")
            << base << (base + QStringList{"e:y21:00:u2", "d:y22:00:u1"}) << 0;
        QTest::newRow("older page, same day, other sender")
            << base << (base + QStringList{"d:y22:00:u2"}) << 0;
        QTest::newRow("older page, an earlier day")
            << base << (base + QStringList{"d:p10:00:u1"}) << 0;
        // d gets a label of its own for March 3, while e joins the day of a, so the Yesterday
        // label now belongs above e and a loses its header to it.
        QTest::newRow("older page, two days")
            << base << (base + QStringList{"d:p10:00:u1", "e:y22:30:u1"}) << 0;
        QTest::newRow("older page, after midnight")
            << base << (base + QStringList{"d:y22:00:u1"}) << 24;
        QTest::newRow("older page, the same time as the first")
            << base << (base + QStringList{"d:y23:00:u2"}) << 0;
        // The unreadable x stays last, so the newer d has to go in before it and not at the end.
        QTest::newRow("after an unreadable time")
            << (base + QStringList{"x:bad:00:u1"})
            << (base + QStringList{"x:bad:00:u1", "d:09:06:u1"}) << 0;
    }

    void changedListGroupsAsAFreshOne()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, hoursLater);
        const QDate today(2025, 3, 5);
        // One message record per id, so the lists share what they have in common.
        QHash<QString, Message> made;
        // Turns specs into messages, making each id only once. Its first spec decides time and
        // sender; later lists get the same message again.
        auto listOf = [&](const QStringList &specs) {
            QList<Message> list;
            for (const QString &spec : specs) {
                const QStringList parts = spec.split(':');
                if (!made.contains(parts.at(0))) {
                    QString time = parts.at(1);
                    QDate day = today;
                    if (time.startsWith('y') || time.startsWith('t') || time.startsWith('p')) {
                        day = day.addDays(time.startsWith('y')   ? -1
                                          : time.startsWith('p') ? -2
                                                                 : 1);
                        time = time.mid(1);
                    }
                    const QString createdAt =
                        time == u"bad" ? QStringLiteral("not a date")
                                       : QDateTime(day,
                                                   QTime(time.toInt(), parts.at(2).toInt()),
                                                   Qt::LocalTime)
                                             .toString(Qt::ISODate);
                    made.insert(parts.at(0), messageAt(parts.at(0), createdAt, parts.at(3)));
                }
                // Looked up with constFind, which neither adds an entry nor copies the table; the
                // entry exists, as the step above has just made it if needed.
                list.append(*made.constFind(parts.at(0)));
            }
            return list;
        };
        const QDateTime now(today, QTime(12, 0), Qt::LocalTime);
        convo::MessageGrouping grouping;
        // Run only for what the object remembers from it; the result is not needed.
        grouping.groupedMessages(listOf(before), now);
        const QList<Message> list = listOf(after);
        const QDateTime later = now.addSecs(qint64(hoursLater) * 3600);
        const QString continued = shape(grouping.groupedMessages(list, later));
        // A new object has nothing to continue from, so its result is the measure for the one that
        // has seen the earlier list.
        QCOMPARE(continued, shape(convo::MessageGrouping().groupedMessages(list, later)));
        // And once more, grown again from there.
        QList<Message> grown = list;
        // Six hours on is 18:00 local time, written as 23:00 UTC with a Z. That is later than the
        // other readable times except the message at 00:10 the next day, in front of which z has
        // to go.
        grown.append(messageAt("z", now.addSecs(6 * 3600).toUTC().toString(Qt::ISODate), "u2"));
        QCOMPARE(shape(grouping.groupedMessages(grown, later)),
                 shape(convo::MessageGrouping().groupedMessages(grown, later)));
    }

    void extraRows_data()
    {
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<bool>("loadingMore");
        QTest::addColumn<QString>("expected");
        QTest::newRow("noMorePages") << false << false << "[March 1, 2025] 0* 1*";
        QTest::newRow("morePages") << true << false << "<earlier> [March 1, 2025] 0* 1*";
        // The loading row stands at the end of the records, although the page being loaded is an
        // older one; the row for loading earlier messages stays in front.
        QTest::newRow("pageLoading") << true << true << "<earlier> [March 1, 2025] 0* 1* <loading>";
    }

    void extraRows()
    {
        QFETCH(bool, hasMore);
        QFETCH(bool, loadingMore);
        QFETCH(QString, expected);
        convo::MessageGrouping grouping;
        convo::MessageListModel model;
        // Attached before the first setRows, so it checks that the signals of every change agree
        // with the rows the model then holds.
        QAbstractItemModelTester tester(&model);
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::LocalTime);
        model.setRows(grouping.groupedMessages(manyMessages(2), now), hasMore, loadingMore);
        QCOMPARE(shape(model), expected);
    }

    void olderPageArrivesAsInsertsAtTheTop()
    {
        convo::MessageGrouping grouping;
        convo::MessageListModel model;
        QAbstractItemModelTester tester(&model);
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::LocalTime);
        QList<Message> messages = manyMessages(3, 10);
        model.setRows(grouping.groupedMessages(messages, now), true, false);
        QCOMPARE(shape(model), "<earlier> [March 1, 2025] 10* 11* 12*");

        // The spies are made after the first setRows, so they count only what the older page
        // causes. A reset would make a view drop its position, so none is allowed.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // The older messages are added behind the newer ones in the list; grouping puts them in
        // front by their times.
        messages.append(manyMessages(2, 8));
        model.setRows(grouping.groupedMessages(messages, now), false, false);
        QCOMPARE(shape(model), "[March 1, 2025] 8* 9* 10* 11* 12*");
        QCOMPARE(resets.count(), 0);
        // The two older messages come as one run of rows under the day label.
        QCOMPARE(inserts.count(), 1);
        // Columns 1 and 2 of rowsInserted are the first and last new row. The row for loading
        // earlier messages is already gone by then, so the label is row 0 and messages 8 and 9
        // take rows 1 and 2.
        QCOMPARE(inserts.first().at(1).toInt(), 1);
        QCOMPARE(inserts.first().at(2).toInt(), 2);
        // Only the row whose header changed is reported; "10" still follows another sender.
        QCOMPARE(changes.count(), 0);
    }

    void changedMessageIsOneUpdate()
    {
        convo::MessageGrouping grouping;
        convo::MessageListModel model;
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::LocalTime);
        QList<Message> messages = manyMessages(3);
        model.setRows(grouping.groupedMessages(messages, now), false, false);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        // The copy has the same id but another state, so the model must see it as the same row
        // changed and not as one removed and one added.
        messages[1] = messages[1].copyWith(true);
        model.setRows(grouping.groupedMessages(messages, now), false, false);
        QCOMPARE(changes.count(), 1);
        // Row 0 is the day label, so message 1 is row 2.
        QCOMPARE(changes.first().at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(inserts.count(), 0);
    }

    // Once more rows exist than the limit allows, the model must drop some. The last argument of
    // setRows decides which side: false keeps the top for a reader far from the newest rows, true
    // keeps the newest.
    void windowGivesUpRowsAwayFromTheReader()
    {
        convo::MessageGrouping grouping;
        convo::MessageListModel model;
        QAbstractItemModelTester tester(&model);
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::LocalTime);
        constexpr int limit = convo::MessageListModel::windowLimit;
        // The reader has every row of a long channel offered and reads at the top.
        QList<Message> messages = manyMessages(limit - 100, 5000);
        model.setRows(grouping.groupedMessages(messages, now), true, false);
        while (model.extendWindow()) {
        }
        QCOMPARE(model.windowStart(), 0);
        QVERIFY(model.reachesNewest());

        // Older pages arrive at the top; the newest rows, far below, are given up.
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        for (int page = 1; page <= 3; ++page) {
            // Page 1 starts at index 4950, page 2 at 4900 and page 3 at 4850, each directly before
            // what is already there.
            messages.append(manyMessages(50, 5000 - 50 * page));
            model.setRows(grouping.groupedMessages(messages, now), true, false, false);
        }
        QCOMPARE(model.windowStart(), 0);
        QCOMPARE(model.windowEnd() - model.windowStart(), limit);
        QVERIFY(!model.reachesNewest());
        // Row 0 is the one for loading earlier messages, then the label, then the oldest message:
        // 5000 - 50 * 3 is 4850.
        QCOMPARE(model.recordAt(1).kind, ConversationRow::Kind::DayLabel);
        QCOMPARE(model.recordAt(2).id(), "4850");
        // Each page came as rows inserted at the top, the held rows left in place.
        QVERIFY(inserts.count() >= 3);
        // Row 2 is the place right under the label. Indexes 4850 to 5000 all fall on March 4 local
        // time, so the label is kept and no page brings a new one above it.
        for (const QList<QVariant> &insert : std::as_const(inserts))
            QCOMPARE(insert.at(1).toInt(), 2);

        // A new message is not offered to a reader far from the newest rows.
        const QString newestOffered = model.recordAt(model.rowCount() - 1).id();
        messages.append(manyMessages(1, 9000));
        model.setRows(grouping.groupedMessages(messages, now), true, false, false);
        // The message is in the grouped rows but outside the window, so the last offered row has
        // to stay as it was.
        QCOMPARE(model.recordAt(model.rowCount() - 1).id(), newestOffered);

        // Scrolling down offers the newer rows again, giving up the oldest past the limit.
        while (model.extendWindowDown()) {
        }
        QVERIFY(model.reachesNewest());
        QCOMPARE(model.recordAt(model.rowCount() - 1).id(), "9000");
        // The window has moved off the oldest rows, so the row for loading earlier messages is not
        // offered and does not add one to the limit.
        QCOMPARE(model.rowCount(), limit);

        // At the newest rows, a burst of new ones gives up the oldest instead.
        messages.append(manyMessages(limit, 10000));
        // The burst alone is as long as the window, so the rows shown before it leave at the top
        // and the last message, 10000 + limit - 1, ends the window.
        model.setRows(grouping.groupedMessages(messages, now), true, false, true);
        QVERIFY(model.reachesNewest());
        QCOMPARE(model.rowCount(), limit);
        QCOMPARE(model.recordAt(model.rowCount() - 1).id(), QString::number(10000 + limit - 1));
    }

    // A long list is first offered only from its newest end, and extendWindow then adds older rows
    // step by step until it returns false at the start of the list.
    void windowOffersTheNewestRowsAndGrows()
    {
        convo::MessageGrouping grouping;
        convo::MessageListModel model;
        QAbstractItemModelTester tester(&model);
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::LocalTime);
        QList<Message> messages = manyMessages(300);
        model.setRows(grouping.groupedMessages(messages, now), true, false);
        // 301 grouped rows (one day label); the newest window step of them is offered.
        QCOMPARE(model.rowCount(), convo::MessageListModel::windowStep);
        // Index 299 is the newest message, so the window is taken from the end of the list and not
        // from its beginning.
        QCOMPARE(model.recordAt(model.rowCount() - 1).id(), "299");

        // A new message joins the end; the oldest offered row stays the oldest.
        const QString oldest = model.recordAt(0).id();
        // The window grows by one here and does not slide, so a reader at its top does not lose
        // the row being read.
        messages.append(manyMessages(1, 300));
        model.setRows(grouping.groupedMessages(messages, now), true, false);
        QCOMPARE(model.recordAt(0).id(), oldest);
        QCOMPARE(model.recordAt(model.rowCount() - 1).id(), "300");

        // Two steps are enough to reach the first of the 302 grouped rows; the third call finds
        // nothing older and says so.
        QVERIFY(model.extendWindow());
        QVERIFY(model.extendWindow());
        QVERIFY(!model.extendWindow());
        QCOMPARE(model.windowStart(), 0);
        // 301 messages and one day label make 302, and the row for loading earlier messages adds
        // one more. That row appears only now that the window reaches the start.
        QCOMPARE(model.rowCount(), 302 + 1);
        QCOMPARE(model.recordAt(0).kind, ConversationRow::Kind::LoadEarlier);
        QCOMPARE(model.recordAt(1).kind, ConversationRow::Kind::DayLabel);
    }
};

// The model and the grouping need no fonts or windows, so a plain core application is enough to
// run these tests.
QTEST_GUILESS_MAIN(MessageGroupingTest)
#include "message_grouping_test.moc"
