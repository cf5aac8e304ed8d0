/*
 * Answers board requests for tests from lists held in memory, so a program can read and change
 * boards without a real server. The constructor fills the lists through seed, then install
 * registers the paths with the demo data. An authorised request passes through answer, which uses
 * up a matching queued refusal if there is one and otherwise hands over to route. Route reads and
 * edits the lists that seed filled, records changes in the activity log and announces task changes
 * to connected feeds. Stored items refer to each other by id, and task and comment replies resolve
 * ids into objects.
 */
#include "tests/backend/board_demo.h"

#include "tests/backend/chat_demo_routes.h"
#include "tests/backend/demo_data.h"
#include "tests/backend/recorded_request.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace pelorin::testing {

namespace {

const QString kId = QStringLiteral("id");
const QString kBoard = QStringLiteral("board");
const QString kName = QStringLiteral("name");

// Ids arrive as JSON numbers (users) or as strings (whatever nextId made), and a client may send
// either. Comparing through this text makes 7 and "7" equal. Null, missing and other non-text
// values give an empty string, which callers read as "no id".
QString textOf(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

QJsonObject status(const QString &id,
                   const QString &board,
                   const QString &name,
                   const QString &type,
                   const QString &color,
                   int position)
{
    return {{kId, id},
            {kName, name},
            {QStringLiteral("type"), type},
            {kBoard, board},
            {QStringLiteral("color"), color},
            {QStringLiteral("position"), position}};
}

// The shape that labels and projects share; seed adds the further project keys to the result.
QJsonObject
named(const QString &id, const QString &board, const QString &name, const QString &color)
{
    return {{kId, id}, {kName, name}, {kBoard, board}, {QStringLiteral("color"), color}};
}

/// A query value the program sends form-encoded: "+" is a blank, "%2B" a plus.
QString formValue(const RecordedRequest &request, const QString &key)
{
    const QList<QByteArray> pairs = request.rawQuery.toUtf8().split('&');
    for (const QByteArray &pair : pairs) {
        const qsizetype equals = pair.indexOf('=');
        // A pair without "=" counts as a key with an empty value, so "search" alone reads like
        // "search=".
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        if (QUrl::fromPercentEncoding(name) != key)
            continue;
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // The plus signs are replaced before percent-decoding. "a%2Bb+c" first becomes "a%2Bb c"
        // and then "a+b c"; the other way round, the decoded plus would turn into a blank as well.
        value.replace('+', ' ');
        return QUrl::fromPercentEncoding(value);
    }
    return {};
}

/// A small round picture in a colour of its name, as PNG bytes.
QByteArray avatarPng(const QString &name)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the corners outside the circle are not painted
    // later, so they are cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The remainder keeps the hue within 0 to 359, the range fromHsv accepts, while saturation and
    // value stay fixed so that pictures differ by hue alone.
    painter.setBrush(QColor::fromHsv(int(qHash(name) % 360), 140, 200));
    painter.drawEllipse(0, 0, 64, 64);
    // Translucent white ellipses form a head and shoulders. The lower one reaches down to y = 76
    // and is cut off by the edge of the 64 pixel image.
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(20, 12, 24, 24);
    painter.drawEllipse(10, 40, 44, 36);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Wraps text as a list with one insert operation and returns it as a JSON string, because
// descriptions and messages are stored as strings. "Hi" becomes [{"insert":"Hi\n"}], with the line
// break inside the inserted text.
QString delta(const QString &text)
{
    const QJsonArray ops{QJsonObject{{QStringLiteral("insert"), text + QStringLiteral("\n")}}};
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// Copies the listed keys of body into object.
void copyKeys(QJsonObject &object, const QJsonObject &body, const QStringList &keys)
{
    // Keys missing from body leave object as it was, but a key sent as null counts as present and
    // overwrites the old value. This is how a client clears a task's label, for example. Keys
    // outside the list, such as "id", are ignored.
    for (const QString &key : keys) {
        if (body.contains(key))
            object.insert(key, body.value(key));
    }
}

// Titles join one of these 8 words to one of the 11 objects below. That makes 88 titles for the
// 320 tasks of the big board, so titles repeat and a task has to be told apart by its id.
const QStringList taskWords{QStringLiteral("Draft"),
                            QStringLiteral("Review"),
                            QStringLiteral("Update"),
                            QStringLiteral("Fix"),
                            QStringLiteral("Design"),
                            QStringLiteral("Test"),
                            QStringLiteral("Document"),
                            QStringLiteral("Plan")};
const QStringList taskObjects{QStringLiteral("pricing page"),
                              QStringLiteral("onboarding flow"),
                              QStringLiteral("release notes"),
                              QStringLiteral("login screen"),
                              QStringLiteral("API limits"),
                              QStringLiteral("press kit"),
                              QStringLiteral("checkout errors"),
                              QStringLiteral("search ranking"),
                              QStringLiteral("email templates"),
                              QStringLiteral("mobile menu"),
                              QStringLiteral("analytics events")};
const QStringList priorities{QStringLiteral("Critical"),
                             QStringLiteral("High"),
                             QStringLiteral("Medium"),
                             QStringLiteral("Low")};

} // namespace

// The demo data becomes the QObject parent and deletes this object with itself. Project, sprint,
// due and comment dates are counted from today, whereas activity timestamps are counted from the
// real clock.
BoardDemo::BoardDemo(DemoData &demo, QDate today)
    : QObject(&demo)
    , m_demo(&demo)
{
    setObjectName(QStringLiteral("boardDemo"));
    seed(today);
    install(demo);
}

// One counter serves all kinds of items, so a status and a task never share a generated id. An
// extra call in seed shifts every id handed out after it.
QString BoardDemo::nextId()
{
    return QString::number(m_nextId++);
}

void BoardDemo::seed(QDate today)
{
    const QJsonObject me = m_demo->profile();
    // The demo user's name and email come from the demo data rather than from fixed text, so the
    // board shows the same person as the profile does.
    m_users.append({{kId, DemoData::demoUserId},
                    {QStringLiteral("full_name"), me.value(QStringLiteral("full_name"))},
                    {QStringLiteral("email"), m_demo->email()}});
    const QList<QPair<QString, QString>> people{
        {QStringLiteral("Maya Lindqvist"), QStringLiteral("maya@pelorin.app")},
        {QStringLiteral("Tomas Okafor"), QStringLiteral("tomas@pelorin.app")},
        {QStringLiteral("Ines Duarte"), QStringLiteral("ines@pelorin.app")},
        {QStringLiteral("Kenji Watanabe"), QStringLiteral("kenji@pelorin.app")},
        {QStringLiteral("Priya Raman"), QStringLiteral("priya@pelorin.app")},
        {QStringLiteral("Lea Novak"), QStringLiteral("lea@pelorin.app")},
    };
    for (int i = 0; i < people.size(); ++i) {
        // User ids are numbers, unlike the string ids of other items. The six people get 2 to 7.
        QJsonObject person{{kId, 2 + i}, {QStringLiteral("email"), people.at(i).second}};
        person.insert(QStringLiteral("full_name"), people.at(i).first);
        // Two authors with a picture (a path on the server), the others with none.
        person.insert(QStringLiteral("profile_picture"),
                      i < 2 ? QJsonValue(QStringLiteral("/media/board/avatars/%1.png").arg(2 + i))
                            : QJsonValue());
        m_users.append(person);
    }

    struct Seed
    {
        QString id;
        QString name;
        int taskCount;
    };
    const QList<Seed> seeds{{bigBoardId, QStringLiteral("Product Launch"), 320},
                            {smallBoardId, QStringLiteral("Website Redesign"), 14}};
    // A fixed start value makes a build produce the same tasks on each run. The state is carried
    // on from the first board to the second, so changing the first board's task count also changes
    // the second board's tasks.
    quint32 random = 20261214;
    auto roll = [&random](int range) {
        // The unsigned arithmetic wraps at 32 bits by design. The low 8 bits are shifted away
        // because they repeat after short cycles in this kind of generator. The result lies
        // between 0 and range - 1, and range must not be 0; roll(41) gives 0 to 40.
        random = random * 1664525u + 1013904223u;
        return int((random >> 8) % quint32(range));
    };
    for (const Seed &board : seeds) {
        m_boards.append({{kId, board.id},
                         {kName, board.name},
                         {QStringLiteral("description"), board.name + QStringLiteral(" work")},
                         {QStringLiteral("corvale"), DemoData::demoCorvaleId}});
        // Users 5 and 7 belong to no seeded board. The task loop below draws assignees from this
        // list with roll(5), so the number there must follow the number of entries here.
        m_members[board.id] = {{1, QStringLiteral("admin")},
                               {2, QStringLiteral("moderator")},
                               {3, QStringLiteral("member")},
                               {4, QStringLiteral("member")},
                               {6, QStringLiteral("member")}};
        QStringList taskStatuses;
        const QList<QPair<QString, QString>> columns{{QStringLiteral("To Do"), "#ff64748b"},
                                                     {QStringLiteral("In Progress"), "#ff2563eb"},
                                                     {QStringLiteral("Review"), "#fff59e0b"},
                                                     {QStringLiteral("Done"), "#ff16a34a"}};
        // Columns are numbered from 0 in the order listed. Their ids are kept in taskStatuses so
        // that the tasks below can be spread over them.
        for (int i = 0; i < columns.size(); ++i) {
            taskStatuses.append(nextId());
            m_statuses.append(status(taskStatuses.last(),
                                     board.id,
                                     columns.at(i).first,
                                     QStringLiteral("task"),
                                     columns.at(i).second,
                                     i));
        }
        // Project and sprint statuses live in the same list as the task columns and differ by
        // their type. Positions start at 0 again for each type.
        const QString projectStatus = nextId();
        m_statuses.append(status(projectStatus,
                                 board.id,
                                 QStringLiteral("Active"),
                                 QStringLiteral("project"),
                                 "#ff0ea5e9",
                                 0));
        m_statuses.append(status(nextId(),
                                 board.id,
                                 QStringLiteral("Planned"),
                                 QStringLiteral("project"),
                                 "#ff94a3b8",
                                 1));
        const QString sprintStatus = nextId();
        m_statuses.append(status(sprintStatus,
                                 board.id,
                                 QStringLiteral("Running"),
                                 QStringLiteral("sprint"),
                                 "#ff8b5cf6",
                                 0));
        m_statuses.append(status(nextId(),
                                 board.id,
                                 QStringLiteral("Closed"),
                                 QStringLiteral("sprint"),
                                 "#ff64748b",
                                 1));

        QStringList labels;
        // The last label carries text that is no colour, so whoever draws it needs a fallback.
        const QList<QPair<QString, QString>> labelSeeds{{QStringLiteral("Bug"), "#ffdc2626"},
                                                        {QStringLiteral("Feature"), "#ff059669"},
                                                        {QStringLiteral("Design"), "#ffdb2777"},
                                                        {QStringLiteral("Docs"), "not-a-colour"}};
        for (const auto &[name, color] : labelSeeds) {
            labels.append(nextId());
            m_labels.append(named(labels.last(), board.id, name, color));
        }
        QStringList projects;
        for (const QString &name : {QStringLiteral("Marketing site"),
                                    QStringLiteral("Mobile app"),
                                    QStringLiteral("Billing"),
                                    QStringLiteral("Support desk")}) {
            projects.append(nextId());
            QJsonObject project =
                named(projects.last(), board.id, name, QStringLiteral("#ff4f46e5"));
            project.insert(QStringLiteral("description"), name + QStringLiteral(" deliverables"));
            project.insert(QStringLiteral("start_date"), today.addDays(-30).toString(Qt::ISODate));
            project.insert(QStringLiteral("end_date"), today.addDays(60).toString(Qt::ISODate));
            project.insert(QStringLiteral("status"), projectStatus);
            project.insert(QStringLiteral("created_at"),
                           QDateTime(today.addDays(-30), QTime(9, 0)).toString(Qt::ISODate));
            m_projects.append(project);
        }
        QStringList sprints;
        for (int i = 0; i < 3; ++i) {
            sprints.append(nextId());
            // The sprints last 14 days each and follow without a gap: days -14 to -1, 0 to 13 and
            // 14 to 27 from today, so today is the first day of the second one. The taskIds list
            // stays empty, since a task names its sprint and not the other way round.
            m_sprints.append(
                {{kId, sprints.last()},
                 {kName, QStringLiteral("Sprint %1").arg(i + 1)},
                 {kBoard, board.id},
                 {QStringLiteral("status"), sprintStatus},
                 {QStringLiteral("description"), QStringLiteral("Ship the next slice")},
                 {QStringLiteral("start_date"), today.addDays(-14 + 14 * i).toString(Qt::ISODate)},
                 {QStringLiteral("end_date"), today.addDays(-1 + 14 * i).toString(Qt::ISODate)},
                 {QStringLiteral("taskIds"), QJsonArray{}}});
        }
        for (int i = 0; i < board.taskCount; ++i) {
            const QString title = taskWords.at(roll(taskWords.size())) + QLatin1Char(' ')
                                  + taskObjects.at(roll(taskObjects.size()));
            QJsonArray assignees;
            // Up to two draws are made per task. The same member can come up twice and is then
            // added once, so a task has zero, one or two different assignees.
            for (int a = roll(3); a > 0; --a) {
                const int userId = m_members[board.id].at(roll(5)).first;
                if (!assignees.contains(userId))
                    assignees.append(userId);
            }
            // The range is -20 to 20 days, which gives overdue tasks as well as coming ones. The
            // number is drawn even for tasks that get no due date.
            const int day = roll(41) - 20;
            // The remainders of i decide which values are missing, so each gap occurs in a known
            // place. Task 0 has plain notes and lacks project, sprint, label and due date; task 4
            // lacks just its label; task 35 lacks project and sprint. Entries in braces are
            // evaluated in written order, so moving one that rolls changes the generated data. The
            // position counts over the whole board, which leaves gaps within a column until
            // moveTask numbers it again.
            QJsonObject task{
                {kId, nextId()},
                {QStringLiteral("title"), title},
                {QStringLiteral("description"),
                 i % 6 == 0 ? QStringLiteral("Plain notes for ") + title
                            : delta(QStringLiteral("Steps for ") + title)},
                {QStringLiteral("assignees"), assignees},
                {QStringLiteral("project"),
                 i % 7 == 0 ? QJsonValue() : QJsonValue(projects.at(roll(projects.size())))},
                {QStringLiteral("sprint"),
                 i % 5 == 0 ? QJsonValue() : QJsonValue(sprints.at(roll(sprints.size())))},
                {QStringLiteral("label"),
                 i % 4 == 0 ? QJsonValue() : QJsonValue(labels.at(roll(labels.size())))},
                {QStringLiteral("status"), taskStatuses.at(roll(taskStatuses.size()))},
                {QStringLiteral("priority"), priorities.at(roll(priorities.size()))},
                {QStringLiteral("due_date"),
                 i % 8 == 0 ? QJsonValue() : today.addDays(day).toString(Qt::ISODate)},
                {QStringLiteral("position"), i},
                {kBoard, board.id},
            };
            m_tasks.append(task);
        }
        // Tasks of this board were appended just now, so the last task in the shared list belongs
        // to it and gets the comment thread.
        if (!m_tasks.isEmpty()) {
            const QString taskId = m_tasks.last().value(kId).toString();
            // A thread with authors with and without pictures, a plain-text message and one of
            // the demo user's own.
            const QList<QPair<int, QString>> thread{
                {2, delta(QStringLiteral("Looks good to me"))},
                {4, QStringLiteral("Plain text from an older client")},
                {DemoData::demoUserId,
                 QStringLiteral("[{\"insert\":\"Shipping \"},{\"insert\":\"Friday\","
                                "\"attributes\":{\"bold\":true}},{\"insert\":\"\\n\"}]")},
                {3, delta(QStringLiteral("I will update the checklist."))},
            };
            // Messages are 7 minutes apart: 10:30, 10:37, 10:44 and 10:51. A fifth would still fit
            // at 10:58, but a sixth would ask for minute 65, which is no valid QTime.
            for (qsizetype i = 0; i < thread.size(); ++i) {
                m_comments.append(
                    {{kId, nextId()},
                     {QStringLiteral("task"), taskId},
                     {QStringLiteral("message"), thread.at(i).second},
                     {QStringLiteral("created_at"),
                      QDateTime(today, QTime(10, 30 + int(i) * 7), Qt::UTC).toString(Qt::ISODate)},
                     {QStringLiteral("user"), thread.at(i).first}});
            }
        }
        // A history over days, hours and minutes, oldest first.
        logActivity(board.id, QStringLiteral("Board created"), 3 * 86400);
        logActivity(board.id, QStringLiteral("Member added"), 2 * 86400 + 3600);
        logActivity(board.id, QStringLiteral("label created"), 5 * 3600);
        logActivity(board.id, QStringLiteral("task updated"), 12 * 60);
    }
}

void BoardDemo::install(DemoData &demo)
{
    // The named parts decide which requests arrive here; route splits the path again by itself. A
    // new path shape therefore needs a pattern in this list and a branch in route.
    const QStringList patterns{
        QStringLiteral("/board/boards/corvale/:corvale/"),
        QStringLiteral("/board/:resource/"),
        QStringLiteral("/board/:resource/:id/"),
        QStringLiteral("/board/boards/:id/:action/"),
        QStringLiteral("/board/tasks/:id/move/"),
        // "/users/other-members/" is the chat demo's: one answer for every module.
        QStringLiteral("/users/board-members/"),
    };
    // Authors' pictures are fetched without a token.
    demo.onPublic(QStringLiteral("GET"),
                  QStringLiteral("/media/board/avatars/:name"),
                  [](DemoData &, const RecordedRequest &request) {
                      // The picture depends on the last path part alone, such as "2.png". No user
                      // is looked up, so any name gets an answer and the handler needs no access
                      // to this object.
                      return Reply::raw(
                          200, avatarPng(request.pathParam(QStringLiteral("name"))), "image/png");
                  });
    for (const QString &pattern : patterns) {
        // The handler is stored with the demo data and may be called after this object is gone.
        // The QPointer is null by then, which gives a 503 instead of a call through a dangling
        // pointer.
        demo.onAuthorized(QStringLiteral("*"),
                          pattern,
                          [self = QPointer<BoardDemo>(this)](const RecordedRequest &request) {
                              if (!self)
                                  return Reply::detail(503, QStringLiteral("Service unavailable."));
                              return self->answer(request);
                          });
    }
}

// Queues a reply for one later request with exactly this method and path. Several entries for the
// same request are used up in the order they were queued. The body is sent as JSON, so it should
// hold JSON text.
void BoardDemo::refuseNext(const QString &method, const QString &path, int status, QByteArray body)
{
    m_refusals.append({method, path, status, std::move(body)});
}

// Returns copies in storage order, not in position order, and without the "_detail" keys that
// taskReply adds.
QList<QJsonObject> BoardDemo::tasksOf(const QString &boardId) const
{
    QList<QJsonObject> result;
    for (const QJsonObject &task : m_tasks) {
        if (task.value(kBoard).toString() == boardId)
            result.append(task);
    }
    return result;
}

// The newest entry comes first. A board without a log gives an empty array and is not added to the
// logs.
QJsonArray BoardDemo::activitiesOf(const QString &boardId) const
{
    return m_activities.value(boardId);
}

Reply BoardDemo::answer(const RecordedRequest &request)
{
    for (qsizetype i = 0; i < m_refusals.size(); ++i) {
        const Refusal &refusal = m_refusals.at(i);
        if (refusal.method == request.method && refusal.path == request.path) {
            // The reply is built before the entry is removed, because refusal refers into the list
            // and is invalid after removeAt. A refused request does not reach route, so it changes
            // no data.
            const Reply reply = Reply::raw(refusal.status, refusal.body, "application/json");
            m_refusals.removeAt(i);
            return reply;
        }
    }
    return route(request);
}

QJsonObject BoardDemo::user(int id) const
{
    for (const QJsonObject &candidate : m_users) {
        if (candidate.value(kId).toInt() == id)
            return candidate;
    }
    // A member picked from the chat's people, who never worked on a board.
    return ChatDemo::person(id);
}

// Compares ids as text, so number and string ids both match. An empty object means that nothing
// was found, and callers test for that.
QJsonObject BoardDemo::byId(const QList<QJsonObject> &list, const QString &id) const
{
    for (const QJsonObject &item : list) {
        if (textOf(item.value(kId)) == id)
            return item;
    }
    return {};
}

// Works on a copy, so the stored task keeps plain ids while the reply also carries the objects
// behind them. A task with status "12" gets the whole status object under "status_detail".
QJsonObject BoardDemo::taskReply(const QJsonObject &task) const
{
    QJsonObject reply = task;
    auto detail = [&](const QString &key, const QList<QJsonObject> &list) {
        const QString id = textOf(task.value(key));
        // An empty id skips the search. That case and an id no longer in its list both give a null
        // detail, so the key is present in either case.
        const QJsonObject found = id.isEmpty() ? QJsonObject() : byId(list, id);
        reply.insert(key + QStringLiteral("_detail"),
                     found.isEmpty() ? QJsonValue() : QJsonValue(found));
    };
    detail(QStringLiteral("project"), m_projects);
    detail(QStringLiteral("sprint"), m_sprints);
    detail(QStringLiteral("label"), m_labels);
    detail(QStringLiteral("status"), m_statuses);
    QJsonArray people;
    // Assignees may have been sent as numbers or as text; going through textOf accepts both.
    for (const QJsonValue &id : task.value(QStringLiteral("assignees")).toArray())
        people.append(user(textOf(id).toInt()));
    reply.insert(QStringLiteral("assignees_detail"), people);
    return reply;
}

// Tasks are recognised by the address of the list, not by their content. Callers must pass m_tasks
// itself, since a copy would yield tasks without their details.
QJsonArray BoardDemo::boardList(const QList<QJsonObject> &list, const QString &boardId) const
{
    QJsonArray result;
    for (const QJsonObject &item : list) {
        if (item.value(kBoard).toString() == boardId)
            result.append(&list == &m_tasks ? taskReply(item) : item);
    }
    return result;
}

void BoardDemo::logActivity(const QString &boardId, const QString &details, qint64 secondsAgo)
{
    // The name and email are copied into the entry, so an entry does not depend on a later lookup
    // of the user.
    const QJsonObject me = user(DemoData::demoUserId);
    QJsonArray &log = m_activities[boardId];
    // Prepending keeps the newest entry in front without sorting by time. Backdated entries must
    // therefore be logged oldest first, as seed does with 3 days, 2 days and an hour, 5 hours and
    // 12 minutes.
    log.prepend(QJsonObject{
        {QStringLiteral("details"), details},
        {QStringLiteral("timestamp"),
         QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODateWithMs)},
        {QStringLiteral("user"),
         QJsonObject{{QStringLiteral("full_name"), me.value(QStringLiteral("full_name"))},
                     {QStringLiteral("email"), me.value(QStringLiteral("email"))}}}});
}

void BoardDemo::pushTaskChange(const QString &boardId)
{
    if (!m_demo || !m_demo->backend())
        return;
    // The slashes on both sides make the id match as a whole: "/board/12/" does not fit a feed
    // that ends in "/board/112/".
    const QString suffix = QStringLiteral("/board/") + boardId + QLatin1Char('/');
    for (const ConnectedFeed &feed : m_demo->backend()->connectedFeeds()) {
        // The frame names the kind of item that changed and carries no task data, so a client has
        // to fetch the tasks to see the change. Callers edit the list first and push afterwards.
        if (feed.path.endsWith(suffix))
            m_demo->backend()->pushFrame(feed.path, QJsonObject{{QStringLiteral("model"), "task"}});
    }
}

// Picks the answer from the path parts: "/board/tasks/12/move/" gives resource "tasks", id "12"
// and action "move". Empty parts are dropped, so slashes at the ends do not count, and value()
// returns an empty string past the end, so shorter paths need no length check. An empty id means
// the whole collection.
Reply BoardDemo::route(const RecordedRequest &request)
{
    const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString &method = request.method;
    const QJsonObject body = request.json().toObject();
    const QString first = parts.value(0);
    const QString resource = parts.value(1);
    const QString id = parts.value(2);
    const QString action = parts.value(3);
    const Reply notFound = Reply::detail(404, QStringLiteral("Not found."));

    if (first == u"users") {
        QString boardId;
        if (resource == u"board-members")
            boardId = request.queryValue(QStringLiteral("board_id"));
        // The search text is decoded as form data, so "maya+lin" is read as "maya lin" and matches
        // a full name across its blank.
        const QString search = formValue(request, QStringLiteral("search")).toLower();
        QJsonArray result;
        for (const QJsonObject &candidate : m_users) {
            const int userId = candidate.value(kId).toInt();
            bool isMember = false;
            // An unknown board has no members here, so the answer is an empty list rather than an
            // error.
            for (const auto &member : m_members.value(boardId))
                isMember = isMember || member.first == userId;
            if (resource == u"board-members" && !isMember)
                continue;
            const QString text =
                (candidate.value(QStringLiteral("full_name")).toString() + QLatin1Char(' ')
                 + candidate.value(QStringLiteral("email")).toString())
                    .toLower();
            // Both sides are lower case, which makes the search ignore case. An empty search is
            // contained in every text and filters nobody out.
            if (text.contains(search))
                result.append(candidate);
        }
        return Reply::json(200, result);
    }

    if (resource == u"boards") {
        // Here the word "corvale" stands where a board id would, and the value to filter by
        // follows it. This has to be tested before the lookup by id below, which would answer 404.
        if (id == u"corvale") {
            QJsonArray result;
            for (const QJsonObject &board : m_boards) {
                if (board.value(QStringLiteral("corvale")).toString() == parts.value(3))
                    result.append(board);
            }
            return Reply::json(200, result);
        }
        if (id.isEmpty() && method == u"POST") {
            QJsonObject board{
                {kId, nextId()},
                {kName, body.value(kName)},
                {QStringLiteral("description"), body.value(QStringLiteral("description"))},
                {QStringLiteral("corvale"), body.value(QStringLiteral("corvale"))}};
            const QString boardId = board.value(kId).toString();
            // The demo user becomes admin of the new board, so it starts with the one admin that
            // the member rules below insist on.
            m_members[boardId] = {{DemoData::demoUserId, QStringLiteral("admin")}};
            for (const QJsonValue &member : body.value(QStringLiteral("members")).toArray())
                m_members[boardId].append({textOf(member).toInt(), QStringLiteral("member")});
            int position = 0;
            for (const QString &name :
                 {QStringLiteral("To Do"), QStringLiteral("In Progress"), QStringLiteral("Done")}) {
                // A new board gets three task columns at positions 0, 1 and 2, and no project or
                // sprint statuses.
                m_statuses.append(status(
                    nextId(), boardId, name, QStringLiteral("task"), "#ff64748b", position++));
            }
            m_boards.append(board);
            logActivity(boardId, QStringLiteral("Board created"));
            return Reply::json(201, board);
        }
        const qsizetype index = [&] {
            for (qsizetype i = 0; i < m_boards.size(); ++i) {
                if (m_boards.at(i).value(kId).toString() == id)
                    return i;
            }
            // The cast is needed because both returns of the lambda must have the same type; a
            // plain -1 would be an int.
            return qsizetype(-1);
        }();
        // Unknown boards are turned away before m_members[id] is used below, since that lookup
        // would create a member list for them.
        if (index < 0)
            return notFound;
        if (action.isEmpty() && method == u"GET")
            return Reply::json(200, m_boards.at(index));
        // Renaming is the one change offered for a board itself; other keys in the body are
        // ignored.
        if (action.isEmpty() && method == u"PATCH") {
            m_boards[index].insert(kName, body.value(kName));
            logActivity(id, QStringLiteral("Board renamed to ") + body.value(kName).toString());
            return Reply::json(200, m_boards.at(index));
        }
        // This is a reference into the stored lists, so the member actions below change the board
        // directly.
        auto &members = m_members[id];
        const int memberId = textOf(body.value(QStringLiteral("member_id"))).toInt();
        if (action == u"members") {
            QJsonArray result;
            // Each entry is the user's data with the role on this board added. The full name is
            // repeated under "name". Reading through as_const keeps the shared Qt list from being
            // copied.
            for (const auto &[userId, role] : std::as_const(members)) {
                QJsonObject member = user(userId);
                member.insert(kName, member.value(QStringLiteral("full_name")));
                member.insert(QStringLiteral("role"), role);
                result.append(member);
            }
            return Reply::json(200, result);
        }
        if (action == u"add-member") {
            members.append({memberId, body.value(QStringLiteral("role")).toString()});
            logActivity(id, QStringLiteral("Member added"));
            return Reply::json(201, QJsonObject{});
        }
        if (action == u"remove-member" || action == u"change-role") {
            for (qsizetype i = 0; i < members.size(); ++i) {
                if (members.at(i).first != memberId)
                    continue;
                // Setting an admin's role to admin again keeps the number of admins, so it is
                // allowed even for the last one.
                const bool staysAdmin =
                    action == u"change-role"
                    && body.value(QStringLiteral("new_role")).toString() == u"admin";
                const auto admins =
                    std::count_if(members.cbegin(), members.cend(), [](const auto &m) {
                        return m.second == u"admin";
                    });
                // The last admin can be neither removed nor given another role. If user 1 is the
                // sole admin, removing them gives 400; with a second admin it succeeds. The check
                // comes before any change, so a refusal leaves the list as it was.
                if (members.at(i).second == u"admin" && admins == 1 && !staysAdmin)
                    return Reply::json(
                        400,
                        QJsonObject{{QStringLiteral("detail"),
                                     QStringLiteral("A board needs at least one admin")}});
                // Removing an entry inside the loop works because the function returns right after
                // it and does not use the index again.
                if (action == u"remove-member")
                    members.removeAt(i);
                else
                    members[i].second = body.value(QStringLiteral("new_role")).toString();
                logActivity(id,
                            action == u"remove-member" ? QStringLiteral("Member removed")
                                                       : QStringLiteral("Member role changed"));
                return Reply::raw(204, QByteArray());
            }
            return notFound;
        }
        return notFound;
    }

    // The remaining resources share the code below. The pointer selects the stored list and fields
    // names the body keys a client may write, on creation as well as on change. Values such as a
    // comment's author or a sprint's taskIds are left out of fields and so cannot be set from
    // outside.
    QList<QJsonObject> *list = nullptr;
    QStringList fields;
    if (resource == u"statuses") {
        list = &m_statuses;
        fields = {kName,
                  QStringLiteral("type"),
                  kBoard,
                  QStringLiteral("color"),
                  QStringLiteral("position")};
    } else if (resource == u"labels") {
        list = &m_labels;
        fields = {kName, QStringLiteral("color"), kBoard};
    } else if (resource == u"projects") {
        list = &m_projects;
        fields = {kName,
                  QStringLiteral("description"),
                  QStringLiteral("start_date"),
                  QStringLiteral("end_date"),
                  QStringLiteral("status"),
                  kBoard,
                  QStringLiteral("color")};
    } else if (resource == u"sprints") {
        list = &m_sprints;
        fields = {kName,
                  kBoard,
                  QStringLiteral("start_date"),
                  QStringLiteral("end_date"),
                  QStringLiteral("description"),
                  QStringLiteral("status")};
    } else if (resource == u"tasks") {
        list = &m_tasks;
        fields = {QStringLiteral("title"),
                  QStringLiteral("description"),
                  QStringLiteral("due_date"),
                  QStringLiteral("project"),
                  kBoard,
                  QStringLiteral("sprint"),
                  QStringLiteral("assignees"),
                  QStringLiteral("label"),
                  QStringLiteral("status"),
                  QStringLiteral("priority"),
                  QStringLiteral("position")};
    } else if (resource == u"comments") {
        list = &m_comments;
        fields = {QStringLiteral("message"), QStringLiteral("project"), QStringLiteral("task")};
    } else if (resource == u"activities" && method == u"GET") {
        return Reply::json(200, m_activities.value(request.queryValue(kBoard)));
    }
    // Unknown resources end here, as do activities with a method other than GET: the log can be
    // read but not written through requests.
    if (!list)
        return notFound;
    const bool isTask = list == &m_tasks;
    // Gives an item the shape a client receives: tasks with their details, comments with a short
    // form of their author, and other items as stored. The stored item is not changed.
    auto reply = [&](const QJsonObject &item) {
        if (isTask)
            return taskReply(item);
        if (list != &m_comments)
            return item;
        QJsonObject comment = item;
        const QJsonObject author = user(item.value(QStringLiteral("user")).toInt());
        comment.insert(QStringLiteral("user_detail"),
                       QJsonObject{{kId, author.value(kId)},
                                   {kName, author.value(QStringLiteral("full_name"))},
                                   {QStringLiteral("profile_picture"),
                                    author.value(QStringLiteral("profile_picture"))}});
        return comment;
    };

    if (id.isEmpty()) {
        // Comments carry no board of their own, so they are selected by project or task instead. A
        // filter applies if its key is in the query; with both keys a comment has to match both,
        // and with neither all comments are returned.
        if (method == u"GET" && list == &m_comments) {
            QJsonArray result;
            for (const QJsonObject &comment : m_comments) {
                bool keep = true;
                for (const QString &key : {QStringLiteral("project"), QStringLiteral("task")}) {
                    if (request.hasQueryItem(key))
                        keep = keep && textOf(comment.value(key)) == request.queryValue(key);
                }
                if (keep)
                    result.append(reply(comment));
            }
            return Reply::json(200, result);
        }
        if (method == u"GET")
            return Reply::json(200, boardList(*list, request.queryValue(kBoard)));
        if (method != u"POST")
            return notFound;
        QJsonObject item{{kId, nextId()}};
        copyKeys(item, body, fields);
        if (list == &m_comments) {
            // Author and time are set here and not taken from the body, so a new comment belongs
            // to the demo user.
            item.insert(QStringLiteral("user"), DemoData::demoUserId);
            item.insert(QStringLiteral("created_at"),
                        QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        }
        if (list == &m_sprints)
            item.insert(QStringLiteral("taskIds"), QJsonArray{});
        // The new task is not in the list yet, so the count is that of the existing tasks. The
        // small board's 14 tasks hold positions 0 to 13, and the next one gets 14. A position in
        // the body is replaced.
        if (isTask)
            item.insert(QStringLiteral("position"),
                        int(tasksOf(item.value(kBoard).toString()).size()));
        // A new status goes last among the board's statuses of its type.
        if (list == &m_statuses && !item.contains(QStringLiteral("position"))) {
            // The result is one more than the highest position found, or 0 for the first status of
            // its type. With task columns at 0 to 3 the new one gets 4. A position sent by the
            // client is kept instead.
            int next = 0;
            for (const QJsonObject &other : m_statuses) {
                if (other.value(kBoard) == item.value(kBoard)
                    && other.value(QStringLiteral("type")) == item.value(QStringLiteral("type")))
                    next = std::max(next, other.value(QStringLiteral("position")).toInt() + 1);
            }
            item.insert(QStringLiteral("position"), next);
        }
        list->append(item);
        const QString boardId = item.value(kBoard).toString();
        // A comment has no board, so creating one leaves no entry. For other items the last letter
        // of the resource is cut off: "labels" is logged as "label created".
        if (!boardId.isEmpty())
            logActivity(boardId, resource.chopped(1) + QStringLiteral(" created"));
        if (isTask)
            pushTaskChange(boardId);
        return Reply::json(201, reply(item));
    }

    qsizetype index = -1;
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (textOf(list->at(i).value(kId)) == id)
            index = i;
    }
    if (index < 0)
        return notFound;
    // The board is looked up before the item is changed or removed, because the log and the push
    // below still need it. A comment finds its board through its task.
    QString boardId = list->at(index).value(kBoard).toString();
    if (boardId.isEmpty() && list == &m_comments)
        boardId = byId(m_tasks, textOf(list->at(index).value(QStringLiteral("task"))))
                      .value(kBoard)
                      .toString();
    if (method == u"DELETE") {
        if (resource == u"statuses") {
            // A column that still holds tasks is refused with 400 before anything is deleted, so
            // no task is left pointing at a missing status.
            for (const QJsonObject &task : std::as_const(m_tasks)) {
                if (textOf(task.value(QStringLiteral("status"))) == id)
                    return Reply::json(400,
                                       QJsonObject{{QStringLiteral("detail"),
                                                    QStringLiteral("Status is used by tasks")}});
            }
        }
        // The deleted project or sprint leaves its tasks.
        if (resource == u"projects" || resource == u"sprints") {
            // The key in a task is the resource without its last letter, such as "project". Tasks
            // of a deleted project get an empty string and those of a deleted sprint get null;
            // textOf reads both as no id, so taskReply gives a null detail for either.
            const QString key = resource.chopped(1);
            for (QJsonObject &task : m_tasks) {
                if (textOf(task.value(key)) == id)
                    task.insert(key,
                                resource == u"projects" ? QJsonValue(QString()) : QJsonValue());
            }
        }
        list->removeAt(index);
        logActivity(boardId, resource.chopped(1) + QStringLiteral(" deleted"));
        if (isTask)
            pushTaskChange(boardId);
        return Reply::raw(204, QByteArray());
    }
    if (isTask && action == u"move" && method == u"POST") {
        // The index stays valid after the move, because moveTask edits values inside the tasks and
        // does not reorder the list.
        moveTask(index, body);
        logActivity(boardId, QStringLiteral("task updated"));
        pushTaskChange(boardId);
        return Reply::json(200, reply(list->at(index)));
    }
    if (method == u"PATCH" && action.isEmpty()) {
        // Just the keys that were sent are changed. A status or position set this way is stored as
        // it is and the neighbours are not renumbered; the move action does that.
        copyKeys((*list)[index], body, fields);
        logActivity(boardId, resource.chopped(1) + QStringLiteral(" updated"));
        if (isTask)
            pushTaskChange(boardId);
        return Reply::json(200, reply(list->at(index)));
    }
    return notFound;
}

// Puts a task at a place in a column and numbers the columns again. With a, b, c in one column and
// d, e in another, moving a to place 1 of the other leaves b, c at 0, 1 and gives d, a, e at 0, 1,
// 2.
void BoardDemo::moveTask(qsizetype index, const QJsonObject &body)
{
    const QString boardId = m_tasks.at(index).value(kBoard).toString();
    const QString taskId = textOf(m_tasks.at(index).value(kId));
    const QString from = textOf(m_tasks.at(index).value(QStringLiteral("status")));
    const QString to = textOf(body.value(QStringLiteral("status")));
    // The other tasks of a column of the board, in position order.
    auto column = [&](const QString &statusId) {
        // Indexes are collected rather than copies, so the new positions can be written into
        // m_tasks. The moved task is left out, which keeps it from appearing twice once it is
        // inserted.
        QList<qsizetype> indexes;
        for (qsizetype i = 0; i < m_tasks.size(); ++i) {
            const QJsonObject &task = m_tasks.at(i);
            if (task.value(kBoard).toString() == boardId
                && textOf(task.value(QStringLiteral("status"))) == statusId
                && textOf(task.value(kId)) != taskId)
                indexes.append(i);
        }
        // The stable sort keeps tasks with equal positions in storage order, so the result does
        // not vary.
        std::stable_sort(indexes.begin(), indexes.end(), [this](qsizetype a, qsizetype b) {
            return m_tasks.at(a).value(QStringLiteral("position")).toInt()
                   < m_tasks.at(b).value(QStringLiteral("position")).toInt();
        });
        return indexes;
    };
    QList<qsizetype> left = column(from);
    // Within one column, entered starts as a copy of left. Moving a to place 2 of a, b, c starts
    // from b, c and gives b, c, a.
    QList<qsizetype> entered = from == to ? left : column(to);
    // The place counts among the tasks without the moved one. Values outside the column are pulled
    // to its ends: with two tasks there, 99 becomes 2 and -5 becomes 0.
    const qsizetype place =
        std::clamp<qsizetype>(body.value(QStringLiteral("position")).toInt(), 0, entered.size());
    entered.insert(place, index);
    m_tasks[index].insert(QStringLiteral("status"), body.value(QStringLiteral("status")));
    // Both columns are numbered again from 0, as the backend does.
    if (from != to) {
        // This is skipped for a move within one column, where left lacks the moved task and the
        // loop below numbers the whole column.
        for (qsizetype i = 0; i < left.size(); ++i)
            m_tasks[left.at(i)].insert(QStringLiteral("position"), int(i));
    }
    for (qsizetype i = 0; i < entered.size(); ++i)
        m_tasks[entered.at(i)].insert(QStringLiteral("position"), int(i));
}

} // namespace pelorin::testing
