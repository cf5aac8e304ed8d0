/*
 * Answers the meeting, room, member and recording requests of the demo backend from memory. One
 * MeetingStore is filled with sample data laid out around today's date, and the handlers that need
 * it share it through a shared_ptr, so a change made by one request shows in the next and lasts as
 * long as the handlers do. Handlers take ids from the path, query or JSON body, search the store's
 * arrays from the front and build the reply with small helpers. The conference page, analytics,
 * participants and media files are produced without the store.
 */
#include "tests/backend/meeting_demo_routes.h"

#include "tests/backend/demo_data.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <memory>

namespace pelorin::testing {

namespace {

// Shared by the room list and the seeded "Board meeting", so that this meeting is the one that
// needs a password to join.
const QString passwordRoomId = QStringLiteral("room-boardroom");
const QString roomPassword = QStringLiteral("letmein");

// Times are kept as text in UTC with a trailing Z and whole seconds, because Qt::ISODate leaves
// out milliseconds. Handlers that need the local day must parse the text and convert it back.
QString isoUtc(const QDateTime &value)
{
    return value.toUTC().toString(Qt::ISODate);
}

// The records are kept as the JSON objects the client receives, so most replies need no
// conversion. QJsonArray hands out its elements by value: changing one means taking a copy,
// editing it and putting it back with replace().
struct MeetingStore
{
    QJsonArray rooms;
    // Keyed by room id.
    QHash<QString, QJsonArray> members;
    QJsonArray meetings;
    QJsonArray history;
    // Keyed by the "id" of a history entry, such as "hist-1", and not by the number people type to
    // join. One meeting can have several recordings.
    QHash<QString, QJsonArray> recordings;
    // One counter serves meetings, rooms and instant conferences, so a number is not used twice
    // even across prefixes: "mt-new-1" may be followed by "room-new-2".
    int nextId = 1;

    QString newId(const QString &prefix) { return prefix + QString::number(nextId++); }

    // Returns a copy of the first room with this id, or an empty object when there is none, which
    // callers can test with isEmpty().
    QJsonObject room(const QString &id) const
    {
        for (const QJsonValue &value : rooms) {
            if (value.toObject().value(QStringLiteral("id")).toString() == id)
                return value.toObject();
        }
        return {};
    }
};

// A twelve-digit identifier for the room's share link, the same for the same id.
QString roomIdentifier(const QString &id)
{
    // A fixed hash (FNV-1a): the identifier is the same in every run of the stand-in.
    quint64 hash = 14695981039346656037ULL;
    // The order of xor before multiply is what makes this FNV-1a. The cast to quint8 keeps bytes
    // above 127 from being sign-extended into the upper bits where char is signed, and the
    // unsigned product wraps modulo 2^64 by definition.
    for (const char byte : id.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ULL;
    }
    // The remainder is at most 499999999999, so the result lies between 400000000000 and
    // 899999999999 and has twelve digits without padding.
    const quint64 digits = 400000000000ULL + hash % 500000000000ULL;
    return QString::number(digits);
}

// Builds a room as the room list serves it. The identifier is derived from the id alone, so
// renaming a room later leaves its share link unchanged.
QJsonObject makeRoom(const QString &id, const QString &name, bool personal, bool password)
{
    QJsonObject room{{QStringLiteral("id"), id},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("description"), QStringLiteral("Room for ") + name},
                     {QStringLiteral("require_password"), password},
                     {QStringLiteral("auto_record"), false},
                     {QStringLiteral("created_at"), QStringLiteral("2026-01-05T09:00:00Z")},
                     {QStringLiteral("room_identifier"), roomIdentifier(id)},
                     {QStringLiteral("default_room"), personal}};
    // The key is left out altogether for rooms created without a password, rather than being
    // present and empty.
    if (password)
        room.insert(QStringLiteral("default_password"), roomPassword);
    return room;
}

// The mail name is the lower-cased text before the first space, so "Ines Marlow" gives "ines"; a
// name without a space is used whole.
QJsonObject member(const QString &id, const QString &name, const QString &role)
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("email"),
         name.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@pelorin.app")},
        {QStringLiteral("role"), role}};
}

// Whom an added member is: the people the user search of the chat demo answers with.
QJsonArray knownPeople()
{
    // Ids are stored as text here because the member handler compares them as strings.
    QJsonArray people;
    const QList<std::pair<int, QString>> names{{201, QStringLiteral("Hannah Becker")},
                                               {202, QStringLiteral("Omar Haddad")}};
    for (const auto &[id, name] : names) {
        people.append(QJsonObject{
            {QStringLiteral("id"), QString::number(id)},
            {QStringLiteral("full_name"), name},
            {QStringLiteral("email"),
             name.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@partner.example")}});
    }
    return people;
}

// Carries two identifiers with separate uses: "id" names the record when it is changed, deleted or
// started, while "meeting_id" is the number sent to join. An empty rule makes the meeting
// "scheduled", any other "recurring". It ends 1800 seconds, or 30 minutes, after the start.
QJsonObject makeMeeting(const QString &id,
                        const QString &joinId,
                        const QString &title,
                        const QDateTime &start,
                        const QString &roomId,
                        const QString &rule)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("meeting_id"), joinId},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("description"), QStringLiteral("Agenda: ") + title},
                       {QStringLiteral("meeting_type"),
                        rule.isEmpty() ? QStringLiteral("scheduled") : QStringLiteral("recurring")},
                       {QStringLiteral("start_time"), isoUtc(start)},
                       {QStringLiteral("end_time"), isoUtc(start.addSecs(1800))},
                       {QStringLiteral("room"), roomId},
                       {QStringLiteral("recurrence_rule"), rule}};
}

// Fills a new store in dependency order: rooms first, since the member lists are made by walking
// them, then meetings, then history with its recordings. Dates are relative to the current day, so
// the calendar has content around today whenever the program starts.
std::shared_ptr<MeetingStore> initialStore()
{
    auto store = std::make_shared<MeetingStore>();
    const QStringList names{QStringLiteral("Atlas"),
                            QStringLiteral("Harbor"),
                            QStringLiteral("Summit"),
                            QStringLiteral("Lantern"),
                            QStringLiteral("Orchard"),
                            QStringLiteral("Meridian")};
    store->rooms.append(makeRoom(
        QStringLiteral("room-personal"), QStringLiteral("Demo's Personal Room"), true, false));
    store->rooms.append(makeRoom(passwordRoomId, QStringLiteral("Boardroom"), false, true));
    // The lower-cased name forms the id, "Atlas" becoming "room-atlas". The extra meetings and the
    // history build their room ids from the same names by the same rule, so a change here must be
    // made there too.
    for (const QString &name : names)
        store->rooms.append(makeRoom(QStringLiteral("room-") + name.toLower(), name, false, false));
    // The demo user moderates one room and is a plain member of another; admin elsewhere.
    const QHash<QString, QString> ownRoles{
        {QStringLiteral("room-harbor"), QStringLiteral("moderator")},
        {QStringLiteral("room-summit"), QStringLiteral("member")}};
    // Every room gets the same three people; only the first one's role differs, with "admin" as
    // the fallback for rooms that are not in ownRoles. as_const keeps the loop from detaching the
    // array.
    for (const QJsonValue &value : std::as_const(store->rooms)) {
        const QString id = value.toObject().value(QStringLiteral("id")).toString();
        store->members.insert(
            id,
            QJsonArray{
                member(QStringLiteral("1"),
                       QStringLiteral("Demo User"),
                       ownRoles.value(id, QStringLiteral("admin"))),
                member(QStringLiteral("2"), QStringLiteral("Ines Marlow"), QStringLiteral("admin")),
                member(
                    QStringLiteral("3"), QStringLiteral("Tomas Reyes"), QStringLiteral("member"))});
    }

    // Read once, so that all seeded dates agree even if midnight passes while the store is being
    // filled.
    const QDate today = QDate::currentDate();
    // Gives a local time, so 10:00 means ten o'clock where the program runs. makeMeeting and
    // isoUtc turn it into UTC when it is stored.
    auto at = [](QDate day, int hour, int minute) {
        return QDateTime(day, QTime(hour, minute));
    };
    store->meetings = QJsonArray{
        makeMeeting(QStringLiteral("mt-1"),
                    QStringLiteral("482913650174"),
                    QStringLiteral("Design review"),
                    at(today, 10, 0),
                    QStringLiteral("room-atlas"),
                    QString()),
        makeMeeting(QStringLiteral("mt-2"),
                    QStringLiteral("731046285519"),
                    QStringLiteral("Weekly sync"),
                    at(today, 15, 30),
                    QStringLiteral("room-harbor"),
                    QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE")),
        makeMeeting(QStringLiteral("mt-3"),
                    QStringLiteral("905372816640"),
                    QStringLiteral("Board meeting"),
                    at(today.addDays(1), 11, 0),
                    passwordRoomId,
                    QString()),
        makeMeeting(QStringLiteral("mt-4"),
                    QStringLiteral("264810937752"),
                    QStringLiteral("Quarterly planning"),
                    at(today.addDays(3), 9, 30),
                    QStringLiteral("room-summit"),
                    QString()),
    };

    // More than three meetings today, some on the days around it.
    const QStringList dayTitles{QStringLiteral("Stand-up"),
                                QStringLiteral("Customer demo"),
                                QStringLiteral("Roadmap review"),
                                QStringLiteral("Hiring panel"),
                                QStringLiteral("Release check")};
    // Pairs of day offset and hour; the minute is fixed at 30 below. The three entries with offset
    // 0, together with "Design review" and "Weekly sync", put at least five meetings on today.
    const QList<std::pair<int, int>> dayMeetings{
        {0, 8}, {0, 12}, {0, 17}, {-1, 10}, {-1, 14}, {2, 9}, {2, 13}, {-3, 11}, {5, 16}};
    int extra = 0;
    for (const auto &[offset, hour] : dayMeetings) {
        // Counted up before use, so ids start at "mt-day-1". That first entry gets the join number
        // 610000104729, title index 1, "Customer demo", and name index 1, which gives
        // "room-harbor". The remainders keep both indexes inside their lists.
        ++extra;
        store->meetings.append(
            makeMeeting(QStringLiteral("mt-day-%1").arg(extra),
                        QString::number(610000000000LL + extra * 104729),
                        dayTitles.at(extra % dayTitles.size()),
                        at(today.addDays(offset), hour, 30),
                        names.at(extra % names.size()).toLower().prepend(QStringLiteral("room-")),
                        QString()));
    }
    // A long weekly series in one room, half of it past.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Gives 81 separate records, although each also carries the weekly rule. Adding 41 shifts the
    // range to 1 through 81, so week -40 is "mt-series-1" and the current week is "mt-series-41".
    // Join numbers run from 720000007919 to 720000641439, apart from those of the other seeded
    // meetings.
    for (int week = -40; week <= 40; ++week) {
        store->meetings.append(makeMeeting(QStringLiteral("mt-series-%1").arg(week + 41),
                                           QString::number(720000000000LL + (week + 41) * 7919),
                                           QStringLiteral("Lantern weekly review"),
                                           at(monday.addDays(7 * week), 16, 0),
                                           QStringLiteral("room-lantern"),
                                           QStringLiteral("FREQ=WEEKLY;BYDAY=MO")));
    }

    const QStringList titles{QStringLiteral("Sprint planning"),
                             QStringLiteral("Customer call"),
                             QStringLiteral("Retrospective"),
                             QStringLiteral("Hiring sync")};
    // Entry i lies i + 1 days back, so the list runs from newest to oldest. For i = 9 this is
    // "hist-10", ten days ago at 10:00 (9 + 9 % 8), titled "Customer call", in Lantern, with 6
    // participants. Every third entry has a recording, nine in all.
    for (int i = 0; i < 27; ++i) {
        const QString id = QStringLiteral("hist-%1").arg(i + 1);
        const QDateTime start = at(today.addDays(-(i + 1)), 9 + i % 8, 0);
        const bool recorded = i % 3 == 0;
        const QString roomName = names.at(i % names.size());
        store->history.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("title"), titles.at(i % titles.size())},
            {QStringLiteral("room_details"),
             QJsonObject{{QStringLiteral("id"), QStringLiteral("room-") + roomName.toLower()},
                         {QStringLiteral("name"), roomName}}},
            {QStringLiteral("start_time"), isoUtc(start)},
            {QStringLiteral("end_time"), isoUtc(start.addSecs(2700))},
            {QStringLiteral("has_recording"), recorded},
            {QStringLiteral("participants_count"), 2 + i % 5}});
        if (recorded) {
            // Addresses are made absolute when served; the forms vary as the backend's do.
            const int form = (i / 3) % 4;
            // The form cycles through 0 to 3 over the recorded meetings: "hist-4" (form 1) has no
            // full URL but still a "file", "hist-7" (form 2) is unprocessed and lacks consent, and
            // "hist-10" (form 3) has no thumbnail. Paths stay relative here because the server's
            // base address is added when they are requested.
            QJsonArray list{QJsonObject{
                {QStringLiteral("id"), id + QStringLiteral("-rec")},
                {QStringLiteral("full_recording_url"),
                 form == 1 ? QJsonValue(QJsonValue::Null)
                           : QJsonValue(QStringLiteral("/media/recordings/") + id
                                        + QStringLiteral(".webm"))},
                {QStringLiteral("file"),
                 QStringLiteral("/media/recordings/") + id + QStringLiteral("-file.webm")},
                {QStringLiteral("start_time"), isoUtc(start)},
                {QStringLiteral("end_time"), isoUtc(start.addSecs(2700))},
                {QStringLiteral("created_at"), isoUtc(start.addSecs(2800))},
                {QStringLiteral("processed_at"),
                 form == 2 ? QJsonValue(QJsonValue::Null)
                           : QJsonValue(isoUtc(start.addSecs(3600)))},
                {QStringLiteral("thumbnail_url"),
                 form == 3 ? QJsonValue(QJsonValue::Null)
                           : QJsonValue(QStringLiteral("/media/thumbnails/demo-thumbnail.png"))},
                {QStringLiteral("consent_provided"), form != 2}}};
            // This applies to "hist-1", "hist-13" and "hist-25". The part begins 200 seconds after
            // the first one ends. Its "end_time", "file" and "processed_at" keys are missing
            // rather than null, so a client meets both kinds of absence.
            if (form == 0) {
                // A second, shorter part without an end time.
                list.append(QJsonObject{
                    {QStringLiteral("id"), id + QStringLiteral("-rec2")},
                    {QStringLiteral("full_recording_url"),
                     QStringLiteral("/media/recordings/") + id + QStringLiteral("-2.webm")},
                    {QStringLiteral("start_time"), isoUtc(start.addSecs(2900))},
                    {QStringLiteral("created_at"), isoUtc(start.addSecs(3000))},
                    {QStringLiteral("thumbnail_url"), QJsonValue::Null},
                    {QStringLiteral("consent_provided"), true}});
            }
            // Meetings without a recording get no entry, and looking them up yields an empty
            // array.
            store->recordings.insert(id, list);
        }
    }
    return store;
}

// Removes the object whose "id" is id; false when the list holds none.
bool removeWithId(QJsonArray &list, const QString &id)
{
    // Works on the caller's array in place and stops at the first match. Returning right after
    // removeAt() also means that the shifted indexes are not used again.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(QStringLiteral("id")).toString() == id) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

// A deletion's reply: 204, or 404 when nothing had that id.
Reply deleted(bool found)
{
    return found ? Reply::raw(204, QByteArray()) : Reply::detail(404, QStringLiteral("Not found."));
}

// A JSON value that is not an object becomes an empty object here, so handlers see missing fields
// instead of having to deal with a parse failure.
QJsonObject body(const RecordedRequest &request)
{
    return request.json().toObject();
}

// Cuts one page out of a list in the limit and offset style. With 27 history entries, limit=10 and
// offset=20 give the last 7 and a null "next", while offset=10 gives 10 entries and "?offset=20".
QJsonObject page(const QJsonArray &all, const RecordedRequest &request)
{
    // A limit that does not parse as a number reads as 0 and is raised to 1, so a page can hold at
    // least one entry. Negative offsets are raised to 0, which keeps the index below valid.
    const int limit = qMax(1, request.queryValue(QStringLiteral("limit")).toInt());
    const int offset = qMax(0, request.queryValue(QStringLiteral("offset")).toInt());
    QJsonArray results;
    // An offset past the end skips the loop and gives an empty page; "count" still reports the
    // full length.
    for (int i = offset; i < all.size() && i < offset + limit; ++i)
        results.append(all.at(i));
    const bool more = offset + limit < all.size();
    // "next" is a relative query that holds the new offset without the limit.
    return QJsonObject{{QStringLiteral("count"), all.size()},
                       {QStringLiteral("next"),
                        more ? QJsonValue(QStringLiteral("?offset=%1").arg(offset + limit))
                             : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("previous"), QJsonValue::Null},
                       {QStringLiteral("results"), results}};
}

// The address points at the /conference/:id/ route registered below, so its path and that route's
// pattern must stay in step. The base address is asked for on each call rather than stored.
QJsonObject conferenceReply(DemoData &demo, const QString &meetingId, const QString &title)
{
    return QJsonObject{{QStringLiteral("url"),
                        demo.backend()->baseUrl() + QStringLiteral("/conference/") + meetingId
                            + QStringLiteral("/")},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("meeting_id"), meetingId}};
}

// A small page that tries to open the camera and microphone when it loads. It reports the outcome
// in the document title, "media:granted" or "media:" followed by the error's name, where a program
// that embeds the page can read it without running a script.
QByteArray conferencePage(const QString &meetingId)
{
    QByteArray html =
        "<!doctype html>\n"
        "<html><head><meta charset=\"utf-8\"><title>Conference</title>\n"
        "<style>\n"
        "body{margin:0;font-family:sans-serif;background:#10151f;color:#e8ecf4;display:flex;\n"
        "flex-direction:column;align-items:center;justify-content:center;height:100vh}\n"
        "video{width:320px;height:240px;background:#000;border-radius:8px}\n"
        "#status{margin-top:16px}\n"
        "</style></head>\n"
        "<body>\n"
        "<h2>Conference MEETING_ID</h2>\n"
        "<video id=\"self\" autoplay muted playsinline></video>\n"
        "<div id=\"status\">Asking for the camera and the microphone...</div>\n"
        "<script>\n"
        "const status = document.getElementById('status');\n"
        "navigator.mediaDevices.getUserMedia({video: true, audio: true}).then(stream => {\n"
        "document.getElementById('self').srcObject = stream;\n"
        "status.textContent = 'Camera and microphone on';\n"
        "document.title = 'media:granted';\n"
        "}).catch(error => {\n"
        "status.textContent = 'No camera or microphone: ' + error.name;\n"
        "document.title = 'media:' + error.name;\n"
        "});\n"
        "</script>\n"
        "</body></html>\n";
    // The id comes from the request path, so its markup characters are turned into entities before
    // it is placed in the heading. The placeholder stands once in the text above.
    html.replace("MEETING_ID", meetingId.toHtmlEscaped().toUtf8());
    return html;
}

// Removes white space and nothing else, so "482 913 650 174" matches the stored "482913650174".
// Other separators, such as dashes, stay in and lead to no match.
QString digitsOf(const QString &joinId)
{
    QString digits;
    for (const QChar c : joinId) {
        if (!c.isSpace())
            digits += c;
    }
    return digits;
}

// A file of the stand-in's own, whole or the byte range asked for ("bytes=first-last",
// "bytes=first-" or "bytes=-suffix").
Reply mediaReply(const QString &resource, const QByteArray &type, const QByteArray &range)
{
    // The whole file is read into memory even when a range is asked for, and the range is then cut
    // from it.
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return Reply::detail(404, QStringLiteral("Not found."));
    const QByteArray bytes = file.readAll();
    const qint64 size = bytes.size();
    // Without a Range header the full file goes out, and Accept-Ranges tells the player that it
    // may ask for parts when seeking.
    if (range.isEmpty())
        return Reply::raw(200, bytes, type).withHeader("Accept-Ranges", "bytes");
    const QByteArray spec = range.trimmed();
    const qsizetype dash = spec.indexOf('-');
    // One range in bytes is supported. A comma would mean a list of ranges, and that is refused
    // with 416 like any other form that does not parse.
    bool ok = spec.startsWith("bytes=") && dash > 0 && !spec.contains(',');
    qint64 first = 0;
    qint64 last = size - 1;
    if (ok) {
        const QByteArray from = spec.mid(6, dash - 6).trimmed();
        const QByteArray to = spec.mid(dash + 1).trimmed();
        // Nothing before the dash means the last bytes of the file. For a file of 1000 bytes
        // "bytes=-200" gives 800 to 999, and a suffix longer than the file starts at 0.
        if (from.isEmpty()) {
            const qint64 suffix = to.toLongLong(&ok);
            first = std::max<qint64>(0, size - suffix);
        } else {
            // With 1000 bytes, "bytes=100-" keeps last at 999, and "bytes=0-5000" is cut to the
            // same end. The second parse runs only if the first succeeded, because it would
            // otherwise overwrite ok and hide the failure.
            first = from.toLongLong(&ok);
            if (ok && !to.isEmpty())
                last = std::min(size - 1, to.toLongLong(&ok));
        }
    }
    if (!ok || first > last || first >= size) {
        return Reply::raw(416, QByteArray(), type)
            .withHeader("Content-Range", "bytes */" + QByteArray::number(size));
    }
    // Both ends are inclusive, hence the + 1: "bytes=0-99" returns 100 bytes, labelled "bytes
    // 0-99/1000".
    return Reply::raw(206, bytes.mid(first, last - first + 1), type)
        .withHeader("Accept-Ranges", "bytes")
        .withHeader("Content-Range",
                    "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                        + QByteArray::number(size));
}

} // namespace

// Creates a fresh store on each call and registers the handlers on demo. Those that need the
// running backend's address take DemoData as a parameter; the others take the request alone.
// Routes registered with onAuthorized and onPublic are otherwise written alike.
void installMeetingDemoRoutes(DemoData &demo)
{
    auto store = initialStore();
    const QString meetings = QStringLiteral("/meet/meetings/");
    const QString rooms = QStringLiteral("/meet/rooms/");

    // Both filters are optional and combine: a meeting must pass each one that is given. The reply
    // is a plain array, unlike the paged lists of rooms and past meetings.
    demo.onAuthorized(QStringLiteral("GET"), meetings, [store](const RecordedRequest &request) {
        const QString day = request.queryValue(QStringLiteral("start_date"));
        const QString room = request.queryValue(QStringLiteral("room"));
        QJsonArray result;
        for (const QJsonValue &value : std::as_const(store->meetings)) {
            const QJsonObject meeting = value.toObject();
            const QDateTime start = QDateTime::fromString(
                meeting.value(QStringLiteral("start_time")).toString(), Qt::ISODate);
            // The stored time is UTC but the client asks for a local day. Two hours east of UTC, a
            // meeting at 00:30 on the 6th is stored as 22:30 on the 5th and must still be listed
            // on the 6th. A start that cannot be parsed gives an empty date, which matches no day.
            if (!day.isEmpty() && start.toLocalTime().date().toString(Qt::ISODate) != day)
                continue;
            if (!room.isEmpty() && meeting.value(QStringLiteral("room")).toString() != room)
                continue;
            result.append(meeting);
        }
        return Reply::json(200, result);
    });
    // The new meeting is the sent object with a few keys replaced. Nothing is checked or filled
    // in, so a field the client leaves out is missing from later listings too.
    demo.onAuthorized(QStringLiteral("POST"), meetings, [store](const RecordedRequest &request) {
        const QJsonObject sent = body(request);
        QJsonObject meeting = sent;
        // This key is kept out of both the stored record and the reply.
        meeting.remove(QStringLiteral("corvale"));
        // Replaces any id the client sent. It must come before the join number, which is computed
        // from the counter that newId() has just advanced: the first new meeting is "mt-new-1"
        // with the counter at 2, giving 100000015838.
        meeting.insert(QStringLiteral("id"), store->newId(QStringLiteral("mt-new-")));
        meeting.insert(QStringLiteral("meeting_id"),
                       QString::number(100000000000LL + store->nextId * 7919));
        store->meetings.append(meeting);
        return Reply::json(201, meeting);
    });
    demo.onAuthorized(
        QStringLiteral("PATCH"),
        meetings + QStringLiteral(":id/"),
        [store](const RecordedRequest &request) {
            const QString id = request.pathParam(QStringLiteral("id"));
            const QJsonObject sent = body(request);
            for (qsizetype i = 0; i < store->meetings.size(); ++i) {
                // This is a copy; without the replace() below, the reply would show the changes
                // but the store would not.
                QJsonObject meeting = store->meetings.at(i).toObject();
                if (meeting.value(QStringLiteral("id")).toString() != id)
                    continue;
                // Only these keys can be changed. Others in the request, such as "id",
                // "meeting_id" or "room", are ignored.
                for (const char *key :
                     {"title", "description", "start_time", "meeting_type", "recurrence_rule"}) {
                    // Testing for the key rather than its value lets a client store null on
                    // purpose, while absent keys keep what they had.
                    if (sent.contains(QLatin1String(key)))
                        meeting.insert(QLatin1String(key), sent.value(QLatin1String(key)));
                }
                store->meetings.replace(i, meeting);
                return Reply::json(200, meeting);
            }
            return Reply::detail(404, QStringLiteral("Not found."));
        });
    demo.onAuthorized(
        QStringLiteral("DELETE"),
        meetings + QStringLiteral(":id/"),
        [store](const RecordedRequest &request) {
            // One route deletes from two lists: upcoming meetings are searched first, then the
            // history. The seeded ids begin with "mt-" and "hist-", so one of them cannot match in
            // both.
            const QString id = request.pathParam(QStringLiteral("id"));
            for (qsizetype i = 0; i < store->meetings.size(); ++i) {
                if (store->meetings.at(i).toObject().value(QStringLiteral("id")).toString() == id) {
                    store->meetings.removeAt(i);
                    return Reply::raw(204, QByteArray());
                }
            }
            for (qsizetype i = 0; i < store->history.size(); ++i) {
                if (store->history.at(i).toObject().value(QStringLiteral("id")).toString() == id) {
                    store->history.removeAt(i);
                    return Reply::raw(204, QByteArray());
                }
            }
            return Reply::detail(404, QStringLiteral("Not found."));
        });
    demo.onAuthorized(
        QStringLiteral("POST"),
        meetings + QStringLiteral("start-instant-meeting/"),
        [store](DemoData &data, const RecordedRequest &request) {
            const QJsonObject sent = body(request);
            // The room is checked before newId() is called, so a refused request does not use up a
            // number.
            const QString roomId = sent.value(QStringLiteral("room_id")).toString();
            if (store->room(roomId).isEmpty())
                return Reply::json(
                    404, QJsonObject{{QStringLiteral("error"), QStringLiteral("Room not found")}});
            // The new id goes into the address and the reply but not into the store's meetings, so
            // an instant meeting appears in no list and cannot be found by the join routes.
            return Reply::json(201,
                               conferenceReply(data,
                                               store->newId(QStringLiteral("live-")),
                                               sent.value(QStringLiteral("title")).toString()));
        });
    demo.onAuthorized(
        QStringLiteral("POST"),
        meetings + QStringLiteral("start-scheduled-meeting/"),
        [store](DemoData &data, const RecordedRequest &request) {
            // The request names the record's "id", while the reply and the address use its join
            // number. Starting a meeting changes nothing in the store, so it can be repeated.
            const QString id = body(request).value(QStringLiteral("meeting_pk")).toString();
            for (const QJsonValue &value : std::as_const(store->meetings)) {
                const QJsonObject meeting = value.toObject();
                if (meeting.value(QStringLiteral("id")).toString() == id) {
                    return Reply::json(
                        201,
                        conferenceReply(data,
                                        meeting.value(QStringLiteral("meeting_id")).toString(),
                                        meeting.value(QStringLiteral("title")).toString()));
                }
            }
            return Reply::json(
                404, QJsonObject{{QStringLiteral("error"), QStringLiteral("Meeting not found")}});
        });
    demo.onAuthorized(
        QStringLiteral("POST"),
        meetings + QStringLiteral("join/"),
        [store](DemoData &data, const RecordedRequest &request) {
            const QJsonObject sent = body(request);
            // The number may be typed in groups, so spaces are taken out before it is compared
            // with the stored form.
            const QString joinId = digitsOf(sent.value(QStringLiteral("meeting_id")).toString());
            for (const QJsonValue &value : std::as_const(store->meetings)) {
                const QJsonObject meeting = value.toObject();
                if (meeting.value(QStringLiteral("meeting_id")).toString() != joinId)
                    continue;
                const QJsonObject room =
                    store->room(meeting.value(QStringLiteral("room")).toString());
                // The password is looked at only when the room demands one. "Design review" in
                // room-atlas can be joined without it, while "Board meeting" in the boardroom
                // answers 400 until it is right. A missing and a wrong password get the same
                // message here.
                if (room.value(QStringLiteral("require_password")).toBool()
                    && sent.value(QStringLiteral("password")).toString() != roomPassword) {
                    return Reply::json(
                        400,
                        QJsonObject{{QStringLiteral("error"),
                                     QStringLiteral("Room password required or Invalid "
                                                    "password")}});
                }
                return Reply::json(
                    200,
                    conferenceReply(
                        data, joinId, meeting.value(QStringLiteral("title")).toString()));
            }
            return Reply::json(
                404, QJsonObject{{QStringLiteral("error"), QStringLiteral("Meeting not found")}});
        });
    // The same lookup for guests, registered with onPublic. It differs from the route above in how
    // it words a refused password.
    demo.onPublic(
        QStringLiteral("POST"),
        QStringLiteral("/meet/public_join_meeting/"),
        [store](DemoData &data, const RecordedRequest &request) {
            const QJsonObject sent = body(request);
            const QString joinId = digitsOf(sent.value(QStringLiteral("meeting_id")).toString());
            for (const QJsonValue &value : std::as_const(store->meetings)) {
                const QJsonObject meeting = value.toObject();
                if (meeting.value(QStringLiteral("meeting_id")).toString() != joinId)
                    continue;
                const QJsonObject room =
                    store->room(meeting.value(QStringLiteral("room")).toString());
                // Compared with the value held in the room record, so a password changed through
                // the room's PATCH route counts from the next request.
                if (room.value(QStringLiteral("require_password")).toBool()
                    && sent.value(QStringLiteral("password")).toString()
                           != room.value(QStringLiteral("default_password")).toString()) {
                    // Whether the key was sent decides the text: without it the guest is told that
                    // a password is required, and with it, even if it is empty, that the password
                    // is invalid.
                    return Reply::json(
                        400,
                        QJsonObject{{QStringLiteral("error"),
                                     sent.contains(QStringLiteral("password"))
                                         ? QStringLiteral("Invalid password")
                                         : QStringLiteral("Room password required")}});
                }
                return Reply::json(
                    200,
                    conferenceReply(
                        data, joinId, meeting.value(QStringLiteral("title")).toString()));
            }
            return Reply::json(
                404, QJsonObject{{QStringLiteral("error"), QStringLiteral("Meeting not found")}});
        });
    // The id is not looked up, so the page opens for stored join numbers and for "live-" ids
    // alike. The charset must match the UTF-8 that conferencePage() produces.
    demo.onPublic(QStringLiteral("GET"),
                  QStringLiteral("/conference/:id/"),
                  [](DemoData &, const RecordedRequest &request) {
                      return Reply::raw(200,
                                        conferencePage(request.pathParam(QStringLiteral("id"))),
                                        "text/html; charset=utf-8");
                  });
    // Serves past meetings from the history; the upcoming ones come from the plain meetings route.
    demo.onAuthorized(QStringLiteral("GET"),
                      meetings + QStringLiteral("my-meetings/"),
                      [store](const RecordedRequest &request) {
                          return Reply::json(200, page(store->history, request));
                      });

    demo.onAuthorized(QStringLiteral("GET"), rooms, [store](const RecordedRequest &request) {
        return Reply::json(200, page(store->rooms, request));
    });
    demo.onAuthorized(QStringLiteral("POST"), rooms, [store](const RecordedRequest &request) {
        const QString name = body(request).value(QStringLiteral("name")).toString();
        // A name made of spaces counts as missing. Trimming is for this test only, and the name is
        // stored as sent. The error is a list under the field's own name, a form that can hold
        // several messages for one field.
        if (name.trimmed().isEmpty())
            return Reply::json(
                400,
                QJsonObject{{QStringLiteral("name"), QJsonArray{QStringLiteral("Required.")}}});
        // makeRoom() sets a sample description and a fixed creation time, so both are overwritten
        // before the room is stored.
        QJsonObject room = makeRoom(store->newId(QStringLiteral("room-new-")), name, false, false);
        room.insert(QStringLiteral("description"), QJsonValue::Null);
        room.insert(QStringLiteral("created_at"), isoUtc(QDateTime::currentDateTimeUtc()));
        store->rooms.append(room);
        // The new room needs its own entry, or its member list would come back empty. The demo
        // user becomes its only member, as admin.
        store->members.insert(
            room.value(QStringLiteral("id")).toString(),
            QJsonArray{
                member(QStringLiteral("1"), QStringLiteral("Demo User"), QStringLiteral("admin"))});
        return Reply::json(201, room);
    });
    demo.onAuthorized(
        QStringLiteral("PATCH"),
        rooms + QStringLiteral(":id/"),
        [store](const RecordedRequest &request) {
            const QString id = request.pathParam(QStringLiteral("id"));
            for (qsizetype i = 0; i < store->rooms.size(); ++i) {
                QJsonObject room = store->rooms.at(i).toObject();
                if (room.value(QStringLiteral("id")).toString() != id)
                    continue;
                const QJsonObject sent = body(request);
                // A room's id, identifier and description cannot be changed here. Turning on
                // "require_password" and setting "default_password" are separate keys, and either
                // can be sent alone.
                for (const char *key :
                     {"name", "auto_record", "require_password", "default_password"}) {
                    if (sent.contains(QLatin1String(key)))
                        room.insert(QLatin1String(key), sent.value(QLatin1String(key)));
                }
                store->rooms.replace(i, room);
                return Reply::json(200, room);
            }
            return Reply::detail(404, QStringLiteral("Not found."));
        });
    demo.onAuthorized(QStringLiteral("DELETE"),
                      rooms + QStringLiteral(":id/"),
                      [store](const RecordedRequest &request) {
                          const QString id = request.pathParam(QStringLiteral("id"));
                          return deleted(removeWithId(store->rooms, id));
                      });
    demo.onAuthorized(QStringLiteral("GET"),
                      rooms + QStringLiteral(":id/members/"),
                      [store](const RecordedRequest &request) {
                          // For an unknown room value() returns an empty array, so the reply is
                          // 200 with an empty list and not 404.
                          return Reply::json(
                              200, store->members.value(request.pathParam(QStringLiteral("id"))));
                      });
    // Shared by the three member routes below, which differ in the action they pass. It edits a
    // copy of the room's list and stores it at the end, so the early error returns leave the
    // members as they were.
    auto memberChange = [store](const RecordedRequest &request, const QString &action) {
        const QString roomId = request.pathParam(QStringLiteral("id"));
        QJsonArray list = store->members.value(roomId);
        const QJsonObject sent = body(request);
        // The client may send the id as a number or as text. Going through QVariant turns both 201
        // and "201" into "201", whereas toString() on a JSON number would give an empty string.
        const QString memberId = sent.value(QStringLiteral("member_id")).toVariant().toString();
        // Stays -1 when the person is not in the room; each action reads it in its own way, since
        // adding needs no match and the other two need one.
        qsizetype found = -1;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).toObject().value(QStringLiteral("id")).toString() == memberId)
                found = i;
        }
        if (action == QLatin1String("add")) {
            if (found >= 0)
                return Reply::json(
                    400,
                    QJsonObject{{QStringLiteral("error"), QStringLiteral("Already a member")}});
            QJsonObject added{{QStringLiteral("id"), memberId},
                              {QStringLiteral("role"), sent.value(QStringLiteral("role"))}};
            // Fills in the address and name for people in the known list. Adding 201 as "member"
            // stores Hannah Becker with both, while an id that is not listed is stored with only
            // its id and role.
            for (const QJsonValue &person : knownPeople()) {
                const QJsonObject known = person.toObject();
                if (known.value(QStringLiteral("id")).toString() != memberId)
                    continue;
                added.insert(QStringLiteral("email"), known.value(QStringLiteral("email")));
                // The search uses "full_name" and member records use "name", so the value is moved
                // to the other key.
                if (known.contains(QStringLiteral("full_name")))
                    added.insert(QStringLiteral("name"), known.value(QStringLiteral("full_name")));
            }
            list.append(added);
        } else if (found < 0) {
            // Checked before removing or changing, because both use found as an index and -1 would
            // be out of range.
            return Reply::json(
                404, QJsonObject{{QStringLiteral("error"), QStringLiteral("Not a member")}});
        } else if (action == QLatin1String("remove")) {
            list.removeAt(found);
        } else {
            // Any action other than "add" and "remove" ends up here. The role is read from
            // "new_role", not from "role" as when adding.
            QJsonObject changed = list.at(found).toObject();
            changed.insert(QStringLiteral("role"), sent.value(QStringLiteral("new_role")));
            list.replace(found, changed);
        }
        store->members.insert(roomId, list);
        return Reply::json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}});
    };
    // Capturing memberChange copies the lambda together with its shared_ptr, so all three routes
    // still work on the same store.
    demo.onAuthorized(QStringLiteral("POST"),
                      rooms + QStringLiteral(":id/add_member/"),
                      [memberChange](const RecordedRequest &request) {
                          return memberChange(request, QStringLiteral("add"));
                      });
    demo.onAuthorized(QStringLiteral("POST"),
                      rooms + QStringLiteral(":id/remove_member/"),
                      [memberChange](const RecordedRequest &request) {
                          return memberChange(request, QStringLiteral("remove"));
                      });
    demo.onAuthorized(QStringLiteral("POST"),
                      rooms + QStringLiteral(":id/change_role/"),
                      [memberChange](const RecordedRequest &request) {
                          return memberChange(request, QStringLiteral("change"));
                      });
    demo.onAuthorized(
        QStringLiteral("GET"),
        QStringLiteral("/meet/analytics/"),
        [](const RecordedRequest &request) {
            const QString id = request.queryValue(QStringLiteral("meeting_id"));
            const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
            // The placeholders are the start (%1), the end 5700 seconds later (%2) and the
            // meeting's id in a file name (%3). Passing all three to one arg() call replaces them
            // in a single pass, so a percent sign inside the id is not taken for another
            // placeholder.
            const QString object =
                QStringLiteral(
                    R"({"meeting_start":"%1","meeting_end":"%2","participant_count":4,)"
                    R"("engagement_percent":76.5,"poll_count":1,"poll_results":[{"question":)"
                    R"("Ship on Friday?","options":{"Yes":3,"No":1,"Later":0}}],"questions":)"
                    R"([{"question":"Who owns the release notes?","answered":true},)"
                    R"({"question":"Is the demo recorded?","answered":false}],)"
                    R"("screen_shares_count":2,"shared_files":[{"filename":"plan-%3.pdf",)"
                    R"("uploaded_at":"%1"}],"top_speakers":[{"name":"Demo User",)"
                    R"("seconds_spoken":754},{"name":"Ines Marlow","seconds_spoken":412}],)"
                    R"("engagement_timeline":[{"timestamp":"%1","percent":70},)"
                    R"({"timestamp":"%2","percent":83}]})")
                    .arg(isoUtc(start), isoUtc(start.addSecs(5700)), id);
            // The three forms the backend answers with: an object, a list of them, an empty list.
            int form = 0;
            // Sums the character codes modulo 3, so one id gets the same form each time and
            // neighbouring ids differ: "hist-1" sums to 534 and gives the object, "hist-2" gives
            // the list and "hist-3" the empty list.
            for (const QChar c : id)
                form = (form + c.unicode()) % 3;
            QByteArray text = object.toUtf8();
            if (form == 1)
                text = "[" + text + "]";
            else if (form == 2)
                text = "[]";
            // Sent as raw bytes because the text is already finished JSON.
            return Reply::raw(200, text, "application/json");
        });
    // The same three people are returned whichever meeting is asked for, with times counted from
    // one day before the request.
    demo.onAuthorized(
        QStringLiteral("GET"), QStringLiteral("/meet/participants/"), [](const RecordedRequest &) {
            const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
            QJsonArray list;
            const QStringList names{QStringLiteral("Demo User"),
                                    QStringLiteral("Ines Marlow"),
                                    QStringLiteral("Tomas Reyes")};
            for (int i = 0; i < names.size(); ++i) {
                QJsonObject person{
                    {QStringLiteral("id"), QStringLiteral("p%1").arg(i + 1)},
                    {QStringLiteral("name"), names.at(i)},
                    {QStringLiteral("role"),
                     i == 0 ? QStringLiteral("host") : QStringLiteral("participant")},
                    {QStringLiteral("joined_at"), isoUtc(start.addSecs(60 * i))}};
                // The host has no "left_at" key at all. The others joined one and two minutes
                // after the start and left together after 2400 seconds, or 40 minutes.
                if (i > 0)
                    person.insert(QStringLiteral("left_at"), isoUtc(start.addSecs(2400)));
                list.append(person);
            }
            return Reply::json(200, list);
        });
    demo.onAuthorized(
        QStringLiteral("GET"),
        QStringLiteral("/meet/recordings/"),
        [store](DemoData &data, const RecordedRequest &request) {
            const QString base = data.backend()->baseUrl();
            QJsonArray list;
            // The query's "meeting_id" is the history entry's id here, such as "hist-1". An id
            // without recordings gives an empty list and status 200.
            for (const QJsonValue &value :
                 store->recordings.value(request.queryValue(QStringLiteral("meeting_id")))) {
                // Edits a copy. If the full addresses were written back to the store, the next
                // request would put the base address in front of them a second time.
                QJsonObject recording = value.toObject();
                for (const char *key : {"full_recording_url", "file", "thumbnail_url"}) {
                    const QJsonValue path = recording.value(QLatin1String(key));
                    // Null and missing values are not strings, so they pass through untouched and
                    // no key is added for them.
                    if (path.isString())
                        recording.insert(QLatin1String(key), base + path.toString());
                }
                list.append(recording);
            }
            return Reply::json(200, list);
        });
    // The clip behind every recording, in byte ranges as a media player asks for it.
    demo.onPublic(QStringLiteral("GET"),
                  QStringLiteral("/media/recordings/:file"),
                  [](DemoData &, const RecordedRequest &request) {
                      // The file name in the path is ignored: every recording plays the same clip,
                      // which is built into the program as a Qt resource. The Range header is
                      // passed on so that a player can seek.
                      return mediaReply(QStringLiteral(":/demo/media/demo-recording.webm"),
                                        "video/webm",
                                        request.header("Range"));
                  });
    // Works like the route above, with one picture for all thumbnails.
    demo.onPublic(QStringLiteral("GET"),
                  QStringLiteral("/media/thumbnails/:file"),
                  [](DemoData &, const RecordedRequest &request) {
                      return mediaReply(QStringLiteral(":/demo/media/demo-thumbnail.png"),
                                        "image/png",
                                        request.header("Range"));
                  });
    demo.onAuthorized(
        QStringLiteral("DELETE"),
        QStringLiteral("/meet/recordings/:id/"),
        [store](const RecordedRequest &request) {
            // This is the recording's own id, such as "hist-1-rec", while the store is keyed by
            // meeting, so each list has to be searched.
            const QString id = request.pathParam(QStringLiteral("id"));
            bool found = false;
            // The loop ends as soon as one list has given up the recording. Dereferencing the
            // iterator gives the stored array itself, so the removal takes effect without writing
            // it back, and the second part of "hist-1" stays when the first is deleted.
            for (auto it = store->recordings.begin(); it != store->recordings.end() && !found; ++it)
                found = removeWithId(*it, id);
            return deleted(found);
        });
}

} // namespace pelorin::testing
