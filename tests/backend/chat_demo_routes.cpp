/*
 * Serves a stateful chat backend from memory: channels, messages, reactions, files, members,
 * people search and past huddles. The constructor only registers routes. The sample data is made
 * by seed() on first use, reached either directly or through channel() and message(), so a handler
 * has to go through one of these before it reads the stored lists. A request passes through the
 * wrapper in install() to a handler, which changes the stored JSON, pushes a frame on a feed where
 * others need to know, and then replies. Stored messages run from oldest to newest, and the paging
 * code and the latest message of a channel depend on that order.
 */
#include "tests/backend/chat_demo_routes.h"

#include "tests/backend/demo_data.h"
#include "tests/backend/multipart_body.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace pelorin::testing {

namespace {

// One row of the fixed people tables. The strings are UTF-8 literals, so readers convert them with
// QString::fromUtf8; a Latin-1 conversion would garble the accented cities.
struct Colleague
{
    int id;
    const char *name;
    const char *email;
    const char *status;
    const char *phone;
    const char *location;
};

// seed() refers to these people by number: 101 to 106 get a direct chat and a huddle entry, and
// the teams list others. Renumbering a row without changing seed() makes nameOf() fall back to
// "Unknown" there.
const Colleague colleagues[] = {
    {101, "Maya Lindqvist", "maya@demo.pelorin.app", "Available", "+46 70 123 45 67", "Stockholm"},
    {102, "Tomas Okafor", "tomas@demo.pelorin.app", "Busy", "+234 803 555 0101", "Lagos"},
    {103, "Ines Duarte", "ines@demo.pelorin.app", "Available", "+351 912 345 678", "Lisbon"},
    {104, "Kenji Watanabe", "kenji@demo.pelorin.app", "Away", "+81 90 1234 5678", "Osaka"},
    {105, "Priya Raman", "priya@demo.pelorin.app", "Do not disturb", "+91 98765 43210", "Chennai"},
    {106, "Lukas Brandt", "lukas@demo.pelorin.app", "Offline", "+49 151 2345 6789", "Hamburg"},
    {107, "Sofia Moreau", "sofia@demo.pelorin.app", "Available", "+33 6 12 34 56 78", "Lyon"},
    {108, "Daniel Kowalski", "daniel@demo.pelorin.app", "Busy", "+48 601 234 567", "Kraków"},
    {109, "Amara Nwosu", "amara@demo.pelorin.app", "Available", "+44 7700 900123", "Leeds"},
    {110, "Rafael Costa", "rafael@demo.pelorin.app", "Away", "+55 11 91234 5678", "São Paulo"},
};

// People of another organisation. findPerson() finds them, so they can be put in chats and teams,
// but searchUsers() lists them only when insideCorvale is false.
const Colleague outsiders[] = {
    {201, "Hannah Becker", "hannah@partner.example", "Available", "", ""},
    {202, "Omar Haddad", "omar@partner.example", "Busy", "", ""},
};

// Searches both tables and returns a pointer into static data, which stays valid for the whole
// run, or null for an unknown id. The demo user's own data comes from DemoData instead, so callers
// compare with DemoData::demoUserId themselves.
const Colleague *findPerson(int id)
{
    for (const Colleague &person : colleagues) {
        if (person.id == id)
            return &person;
    }
    for (const Colleague &person : outsiders) {
        if (person.id == id)
            return &person;
    }
    return nullptr;
}

// seedMessages() picks from this list with a draw bounded by its size, so adding or removing a
// line changes which texts the seeded messages get, even though the seeds are fixed.
const QStringList sentences{
    QStringLiteral("Morning! Did everyone see the new roadmap draft?"),
    QStringLiteral("I pushed the fix for the login timeout, please take a look."),
    QStringLiteral("Can we move the review to Thursday afternoon?"),
    QStringLiteral("The numbers from last week look much better than expected."),
    QStringLiteral("Lunch at the usual place?"),
    QStringLiteral("I left a few comments on the design file."),
    QStringLiteral("Sure, that works for me."),
    QStringLiteral("Thanks, that was quick!"),
    QStringLiteral("The staging server is back up."),
    QStringLiteral("Could you share the slides from the client call?"),
    QStringLiteral("Let's keep the scope small for this sprint."),
    QStringLiteral("I'll be out on Friday, Sofia covers for me."),
    QStringLiteral("Here is a longer update: the migration went through on all three regions, the "
                   "dashboards are green and the only open item is the report export, which "
                   "still times out for very large Corvales."),
    QStringLiteral("Great work everyone 🎉"),
    QStringLiteral("Does anyone know where the brand guidelines live now?"),
    QStringLiteral("Meeting notes are in the shared folder."),
};

// scheduleReply() picks from these with the global generator, so unlike the seeded history the
// answer differs from run to run. A test can't rely on one particular text.
const QStringList replies{
    QStringLiteral("Got it, thanks!"),
    QStringLiteral("Sounds good to me."),
    QStringLiteral("Let me check and get back to you."),
    QStringLiteral("👍"),
    QStringLiteral("Sure, I'll have a look this afternoon."),
};

const QStringList emojis{QStringLiteral("👍"),
                         QStringLiteral("❤️"),
                         QStringLiteral("😂"),
                         QStringLiteral("🎉"),
                         QStringLiteral("👀")};

// Converts to UTC before formatting, so the text ends in Z whatever zone the time came in, for
// example 2024-03-01T09:30:00.000Z.
QString isoUtc(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Draws a PNG of 480 by 320 pixels: a diagonal gradient with six translucent circles on it.
// Colours, sizes and places all come from the generator started with seed, so different seeds give
// pictures that can be told apart.
QByteArray pictureBytes(quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 480, 320);
    gradient.setColorAt(0, QColor::fromHsv(int(rng.bounded(360)), 140, 230));
    gradient.setColorAt(1, QColor::fromHsv(int(rng.bounded(360)), 200, 150));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(QColor::fromHsv(int(rng.bounded(360)), 120, 250, 160));
        // The diameter is 30 to 119 pixels, and the point drawn next is the circle's top left
        // corner. A circle may therefore run over the right or bottom edge, where the painter
        // clips it: at x 450 with size 100 only 30 columns remain.
        const int size = 30 + int(rng.bounded(90));
        painter.drawEllipse(int(rng.bounded(480)), int(rng.bounded(320)), size, size);
    }
    // Ends painting before the image is read for saving, so that the painter no longer holds the
    // image as its device.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-page document written out by hand, so no PDF writer is needed. The page is 595 by 842
// points, which is A4 upright, and its single line uses Helvetica, a standard PDF font that needs
// no embedding.
QByteArray pdfBytes()
{
    return QByteArrayLiteral(
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R"
        "/Resources<</Font<</F1 5 0 R>>>>>>endobj\n"
        "4 0 obj<</Length 58>>stream\nBT /F1 24 Tf 72 760 Td (Quarterly report draft) Tj ET\n"
        "endstream endobj\n"
        "5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n");
}

// Goes by the end of the name alone, ignoring case, and never looks at the bytes: "Photo.JPEG"
// gives image/jpeg and a name without a listed ending gives the generic binary type. storeFile()
// and attachmentJson() both use it, so the type in a message matches the type the file is served
// with when both get the same name.
QByteArray contentTypeOf(const QString &fileName)
{
    const QString lower = fileName.toLower();
    if (lower.endsWith(QLatin1String(".png")))
        return "image/png";
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        return "image/jpeg";
    if (lower.endsWith(QLatin1String(".gif")))
        return "image/gif";
    if (lower.endsWith(QLatin1String(".pdf")))
        return "application/pdf";
    if (lower.endsWith(QLatin1String(".txt")))
        return "text/plain";
    return "application/octet-stream";
}

// The common refusal of the chat handlers. Most of them use it for unusable input, while the
// routes that look up a single channel or person answer 404.
Reply badRequest(const QString &text)
{
    return Reply::detail(400, text);
}

} // namespace

// Being a child of the DemoData ties this object's life to it, which the stored m_demo needs. No
// data is made here, so a test that never touches the chat doesn't pay for drawing pictures.
ChatDemo::ChatDemo(DemoData &demo)
    : QObject(&demo)
    , m_demo(demo)
{
    install();
}

// Empty when there is no backend. Links built from it then start directly with the path.
QString ChatDemo::baseUrl() const
{
    return m_demo.backend() ? m_demo.backend()->baseUrl() : QString();
}

// One counter serves messages, reactions, attachments, meetings, new teams and the file folders of
// storeFile(). A number is thus not used twice even across prefixes: after "m-40" the next
// reaction would be "r-41".
QString ChatDemo::newId(const QString &prefix)
{
    return prefix + QString::number(m_nextId++);
}

// Reads the demo user's name from the profile at each call, so a changed profile shows in later
// channel and member replies. Messages keep the name they were created with, because userJson()
// copies it into them.
QString ChatDemo::nameOf(int userId) const
{
    if (userId == DemoData::demoUserId)
        return m_demo.profile().value(QStringLiteral("full_name")).toString();
    const Colleague *person = findPerson(userId);
    return person ? QString::fromUtf8(person->name) : QStringLiteral("Unknown");
}

// Follows the same lookup as nameOf(), but an unknown id gives an empty string instead of a
// placeholder text.
QString ChatDemo::emailOf(int userId) const
{
    if (userId == DemoData::demoUserId)
        return m_demo.email();
    const Colleague *person = findPerson(userId);
    return person ? QString::fromUtf8(person->email) : QString();
}

QJsonObject ChatDemo::userJson(int userId) const
{
    return QJsonObject{{QStringLiteral("id"), userId},
                       {QStringLiteral("full_name"), nameOf(userId)},
                       {QStringLiteral("email"), emailOf(userId)},
                       {QStringLiteral("avatar_url"), QJsonValue::Null}};
}

// Keeps the bytes under "folder/name" and returns the link to them. Each file gets a folder number
// of its own, so two uploads with the same name don't overwrite each other. The key holds the
// plain name while the link holds the encoded one: "Quarterly report.pdf" in folder 12 is kept as
// "12/Quarterly report.pdf" and linked as "/media/chat/12/Quarterly%20report.pdf".
QString ChatDemo::storeFile(const QString &name, const QByteArray &bytes)
{
    const QString folder = QString::number(m_nextId++);
    m_files.insert(folder + QLatin1Char('/') + name, {contentTypeOf(name), bytes});
    return baseUrl() + QStringLiteral("/media/chat/") + folder + QLatin1Char('/')
           + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// Describes a file that storeFile() has already kept; fileUrl is the link it returned. The type is
// worked out again from fileName, so pass the same name to both. The upload time is the moment of
// this call, for seeded files too.
QJsonObject ChatDemo::attachmentJson(const QString &fileUrl, const QString &fileName, int sender)
{
    return QJsonObject{{QStringLiteral("id"), newId(QStringLiteral("a-"))},
                       {QStringLiteral("file"), fileUrl},
                       {QStringLiteral("file_type"), QString::fromLatin1(contentTypeOf(fileName))},
                       {QStringLiteral("caption"), QJsonValue::Null},
                       {QStringLiteral("uploaded_at"), isoUtc(QDateTime::currentDateTimeUtc())},
                       {QStringLiteral("sender"), nameOf(sender)}};
}

// Fills the store once. Channels must come first, because seedMessages() picks its senders from
// their members and looks at their type.
void ChatDemo::seed()
{
    if (m_seeded)
        return;
    // Set before the filling starts, so a call to channel() or message() made on the way would
    // return at once instead of starting the seeding again.
    m_seeded = true;
    const int me = DemoData::demoUserId;
    // Builds a direct chat with the demo user first in the member list. createChannel() builds its
    // list in the same order and compares the two as lists, so swapping them here would make it
    // open a second chat with the same person. The name stays empty because channelJson() takes it
    // from the other member.
    auto direct = [me](int other, qint64 unread) {
        Channel channel;
        channel.id = QStringLiteral("dm-") + QString::number(other);
        channel.type = QStringLiteral("direct");
        channel.members = {me, other};
        channel.roles = {{me, QStringLiteral("member")}, {other, QStringLiteral("member")}};
        channel.unread = unread;
        return channel;
    };
    // Unread counts are 2 for 101, 1 for 103 and 0 for the rest, so the list shows chats both with
    // and without a badge.
    for (int other = 101; other <= 106; ++other)
        m_channels.append(direct(other, other == 101 ? 2 : (other == 103 ? 1 : 0)));
    // These positions count from the loop above: index 3 is 101 + 3 = 104 and index 5 is 106. They
    // hold only while the direct chats are the first entries of m_channels.
    m_channels[3].isStarred = true;  // Kenji
    m_channels[5].isArchived = true; // Lukas

    // The demo user is admin here, so changeMember() accepts changes to this team. It is also the
    // channel to which seedMessages() gives the most files.
    Channel product;
    product.id = adminTeamId;
    product.name = QStringLiteral("Product Team");
    product.type = QStringLiteral("group");
    product.members = {me, 101, 102, 103, 107};
    product.roles = {{me, QStringLiteral("admin")},
                     {101, QStringLiteral("moderator")},
                     {102, QStringLiteral("member")},
                     {103, QStringLiteral("member")},
                     {107, QStringLiteral("member")}};
    product.isStarred = true;
    product.description = QStringLiteral("Roadmap, releases and customer feedback");
    m_channels.append(product);

    // The demo user is a plain member here, so changeMember() refuses every change with 400.
    // Raising that role would take away the seeded example of a refusal.
    Channel engineering;
    engineering.id = memberTeamId;
    engineering.name = QStringLiteral("Engineering");
    engineering.type = QStringLiteral("group");
    engineering.members = {me, 104, 105, 108, 109, 102};
    engineering.roles = {{104, QStringLiteral("admin")},
                         {me, QStringLiteral("member")},
                         {105, QStringLiteral("moderator")},
                         {108, QStringLiteral("member")},
                         {109, QStringLiteral("member")},
                         {102, QStringLiteral("member")}};
    engineering.unread = 5;
    engineering.description = QStringLiteral("Builds, incidents and code reviews");
    m_channels.append(engineering);

    // Covers the middle case: the demo user is a moderator, not an admin, and changeMember() still
    // accepts the change.
    Channel marketing;
    marketing.id = QStringLiteral("team-marketing");
    marketing.name = QStringLiteral("Marketing");
    marketing.type = QStringLiteral("group");
    marketing.members = {me, 107, 110, 103};
    marketing.roles = {{107, QStringLiteral("admin")},
                       {me, QStringLiteral("moderator")},
                       {110, QStringLiteral("member")},
                       {103, QStringLiteral("member")}};
    marketing.description = QStringLiteral("Campaigns and launch planning");
    m_channels.append(marketing);

    // The only channel of type "meeting". changeMember() answers 404 for it, as it handles groups
    // alone, and createChannel() can't make another one.
    Channel weekly;
    weekly.id = meetingChannelId;
    weekly.name = QStringLiteral("Weekly Sync");
    weekly.type = QStringLiteral("meeting");
    weekly.members = {me, 101, 102, 104, 107};
    for (int member : std::as_const(weekly.members))
        weekly.roles.insert(member, QStringLiteral("member"));
    m_channels.append(weekly);

    // Each channel gets its own seed, counted up in list order. Inserting a channel in the middle
    // therefore changes the random history of all channels after it.
    quint32 seedValue = 1;
    for (const Channel &channel : std::as_const(m_channels)) {
        // Direct chats get 30 messages, teams 60 and the meeting channel 20. With six direct chats
        // and three teams that is 180 + 180 + 20 = 380 messages.
        const int count = channel.type == QLatin1String("direct") ? 30 : 60;
        seedMessages(channel, channel.id == meetingChannelId ? 20 : count, seedValue++);
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList types{
        QStringLiteral("incoming"), QStringLiteral("outgoing"), QStringLiteral("missed")};
    // Entries lie 20 hours apart, newest first: i = 0 is 20 hours ago and i = 5 is 120 hours, or
    // five days, ago. The types repeat after three, so each occurs twice.
    for (int i = 0; i < 6; ++i) {
        m_huddles.append(
            QJsonObject{{QStringLiteral("id"), QStringLiteral("h-%1").arg(i + 1)},
                        {QStringLiteral("caller_name"), nameOf(101 + i)},
                        {QStringLiteral("time"), isoUtc(now.addSecs(-3600 * 20 * (i + 1)))},
                        {QStringLiteral("type"), types.at(i % types.size())}});
    }
}

// Fills one channel with random messages, oldest first. All choices are drawn from a single
// generator in a fixed order, so an extra draw in the middle changes everything that follows it in
// this channel.
void ChatDemo::seedMessages(const Channel &channel, int count, quint32 seedValue)
{
    QRandomGenerator rng(seedValue * 7919u);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Spread over five weeks, the newest a little before now.
    QList<qint64> offsets;
    // An offset is at least 600 seconds and less than 600 + 3,024,000. Seeded messages are thus at
    // least ten minutes old, and messages appended later with the current time keep the list in
    // time order.
    for (int i = 0; i < count; ++i)
        offsets.append(600 + qint64(rng.bounded(35 * 24 * 3600)));
    // Largest offset first means oldest message first: offsets 900 and 5000 become 5000, 900, and
    // the message from 5000 seconds ago is appended first.
    std::sort(offsets.begin(), offsets.end(), std::greater<>());
    const bool isDirect = channel.type == QLatin1String("direct");
    // The subscript creates the channel's list if there is none yet. Nothing in the loop adds
    // another channel to m_messages, so the reference keeps pointing at this list.
    QList<QJsonObject> &list = m_messages[channel.id];
    for (int i = 0; i < count; ++i) {
        const int sender = channel.members.at(int(rng.bounded(channel.members.size())));
        const QDateTime created = now.addSecs(-offsets.at(i));
        QString content = sentences.at(int(rng.bounded(sentences.size())));
        // About one in ten messages from others starts with a mention of the demo user, written as
        // @ and the email address. For the demo user's own messages the draw is skipped
        // altogether, so the number of draws per message varies.
        if (sender != DemoData::demoUserId && rng.bounded(10) == 0)
            content = QStringLiteral("@") + m_demo.email() + QLatin1Char(' ') + content;
        QJsonObject message{{QStringLiteral("id"), newId(QStringLiteral("m-"))},
                            {QStringLiteral("content"), content},
                            {QStringLiteral("created_at"), isoUtc(created)},
                            {QStringLiteral("pinned"), rng.bounded(25) == 0},
                            {QStringLiteral("sender"), userJson(sender)},
                            {QStringLiteral("is_task_created"), false},
                            {QStringLiteral("task"), QJsonValue::Null},
                            {QStringLiteral("message_type"), QStringLiteral("text")},
                            {QStringLiteral("meeting_details"), QJsonValue::Null},
                            {QStringLiteral("channel"), channel.id},
                            {QStringLiteral("temp_id"), QJsonValue::Null}};
        // About one message in forty counts as turned into a task, titled with its first four
        // words: "Can we move the review to Thursday afternoon?" gives "Task: Can we move the". In
        // a message with a mention, the mention is the first of the four.
        if (rng.bounded(40) == 0) {
            message.insert(QStringLiteral("is_task_created"), true);
            message.insert(QStringLiteral("task"),
                           QStringLiteral("Task: ") + content.section(QLatin1Char(' '), 0, 3));
        }
        QJsonArray reactions;
        // About one message in five gets one to three reactions. The user id is written as a
        // string because react() compares it as one; stored as a number, the demo user's reaction
        // would not be found again.
        if (rng.bounded(5) == 0) {
            const int many = 1 + int(rng.bounded(3));
            for (int r = 0; r < many; ++r) {
                const int user = channel.members.at(int(rng.bounded(channel.members.size())));
                reactions.append(QJsonObject{
                    {QStringLiteral("id"), newId(QStringLiteral("r-"))},
                    {QStringLiteral("emoji"), emojis.at(int(rng.bounded(emojis.size())))},
                    {QStringLiteral("user"), QString::number(user)}});
            }
        }
        message.insert(QStringLiteral("reactions"), reactions);
        QJsonArray attachments;
        // The product team shares enough files for more than one page of them.
        const quint32 fileEvery = channel.id == adminTeamId ? 3 : 14;
        // With one in three, the 60 messages of the product team yield around 20 files; with one
        // in fourteen, another team has around four. A third of the files are PDFs and the rest
        // pictures.
        if (rng.bounded(fileEvery) == 0) {
            if (rng.bounded(3) == 0) {
                const QString name = QStringLiteral("Quarterly report.pdf");
                attachments.append(attachmentJson(storeFile(name, pdfBytes()), name, sender));
            } else {
                // The name, the picture's seed and the folder all come from the same counter
                // value, as only storeFile() moves it on. At 57 this gives photo-57.png, drawn
                // with seed 57 in folder 57, and the attachment itself becomes a-58.
                const QString name = QStringLiteral("photo-%1.png").arg(m_nextId);
                attachments.append(
                    attachmentJson(storeFile(name, pictureBytes(quint32(m_nextId))), name, sender));
            }
        }
        message.insert(QStringLiteral("attachments"), attachments);
        // Teams and the meeting channel turn about one message in fifteen into a huddle card,
        // direct chats none. The last message of the meeting channel becomes one whatever the draw
        // says, so that channel always starts out with a running huddle.
        const bool meetingCard =
            !isDirect
            && (rng.bounded(15) == 0 || (i == count - 1 && channel.id == meetingChannelId));
        if (meetingCard) {
            // Only the newest message can be a running huddle, so a channel has at most one. A
            // running one has no end time; the others end 1800 seconds, half an hour, after they
            // start.
            const bool active = i == count - 1;
            message.insert(QStringLiteral("message_type"), QStringLiteral("meeting"));
            // Replaces the text chosen above. Reactions and files already drawn for this message
            // stay on the card.
            message.insert(QStringLiteral("content"), QStringLiteral("Huddle started"));
            message.insert(
                QStringLiteral("meeting_details"),
                QJsonObject{{QStringLiteral("id"), newId(QStringLiteral("meeting-"))},
                            {QStringLiteral("title"), QStringLiteral("Huddle in ") + channel.name},
                            {QStringLiteral("participants"), 2 + int(rng.bounded(4))},
                            {QStringLiteral("start_time"), isoUtc(created)},
                            {QStringLiteral("end_time"),
                             active ? QJsonValue(QJsonValue::Null)
                                    : QJsonValue(isoUtc(created.addSecs(1800)))},
                            {QStringLiteral("is_active"), active}});
        }
        list.append(message);
    }
}

// Builds the client's view of a channel from the stored one. The display name of a direct chat and
// the latest message are worked out at each call rather than stored, so neither can go stale after
// a rename or a deletion.
QJsonObject ChatDemo::channelJson(const Channel &channel) const
{
    QJsonArray members;
    for (int member : channel.members)
        members.append(member);
    QString name = channel.name;
    // A direct chat is shown under the name of whoever in it is not the demo user; its stored name
    // is empty.
    if (channel.type == QLatin1String("direct")) {
        for (int member : channel.members) {
            if (member != DemoData::demoUserId)
                name = nameOf(member);
        }
    }
    QJsonValue latest = QJsonValue::Null;
    // value() gives an empty list for a channel without messages and adds no entry, which this
    // const method couldn't do. A newly made channel thus reports null as its latest message.
    const QList<QJsonObject> messages = m_messages.value(channel.id);
    // Walks from the newest message back to the first one the demo user hasn't hidden. If all of
    // them are hidden, the latest message stays null.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (m_hiddenForDemo.contains(it->value(QStringLiteral("id")).toString()))
            continue;
        latest =
            QJsonObject{{QStringLiteral("id"), it->value(QStringLiteral("id"))},
                        {QStringLiteral("content"), it->value(QStringLiteral("content"))},
                        {QStringLiteral("created_at"), it->value(QStringLiteral("created_at"))}};
        break;
    }
    // Empty description and avatar are sent as null. The room identifier is derived from the
    // channel id, cut to at most twelve digits and padded with zeros: a remainder of 42 becomes
    // 000000000042.
    return QJsonObject{
        {QStringLiteral("id"), channel.id},
        {QStringLiteral("name"), name},
        {QStringLiteral("channel_type"), channel.type},
        {QStringLiteral("is_starred"), channel.isStarred},
        {QStringLiteral("is_archived"), channel.isArchived},
        {QStringLiteral("members"), members},
        {QStringLiteral("unread_count"), channel.unread},
        {QStringLiteral("latest_message"), latest},
        {QStringLiteral("room_id"), QStringLiteral("room-") + channel.id},
        {QStringLiteral("room_identifier"),
         QStringLiteral("%1").arg(qHash(channel.id) % 1000000000000ULL, 12, 10, QLatin1Char('0'))},
        {QStringLiteral("description"),
         channel.description.isEmpty() ? QJsonValue(QJsonValue::Null)
                                       : QJsonValue(channel.description)},
        {QStringLiteral("avatar"),
         channel.avatar.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(channel.avatar)},
    };
}

// Finds a channel the demo user belongs to, seeding first if needed. A channel the demo user was
// removed from counts as unknown and gives null, though it is still stored. The pointer leads into
// m_channels, so don't keep it across anything that adds or removes channels.
ChatDemo::Channel *ChatDemo::channel(const QString &id)
{
    seed();
    for (Channel &candidate : m_channels) {
        if (candidate.id == id && candidate.members.contains(DemoData::demoUserId))
            return &candidate;
    }
    return nullptr;
}

// Looks through the messages of all channels and reports through channelId, if given, where the
// match was. It doesn't check membership, so the handlers pass that id on to channel() as well.
// The pointer is good only until the channel's list changes, and on a miss channelId is left
// untouched.
QJsonObject *ChatDemo::message(const QString &id, QString *channelId)
{
    seed();
    for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
        for (QJsonObject &candidate : it.value()) {
            if (candidate.value(QStringLiteral("id")).toString() == id) {
                if (channelId)
                    *channelId = it.key();
                return &candidate;
            }
        }
    }
    return nullptr;
}

// Returns a copy, oldest first. Messages the demo user has hidden are included, unlike in
// messagesPage().
QList<QJsonObject> ChatDemo::messagesOf(const QString &channelId)
{
    seed();
    return m_messages.value(channelId);
}

// Sends a frame to the feed of one channel, for example "/ws/chat/dm-101/". Without a backend it
// does nothing, so handlers needn't check.
void ChatDemo::push(const QString &channelId, const QJsonObject &frame)
{
    if (m_demo.backend())
        m_demo.backend()->pushFrame(QStringLiteral("/ws/chat/") + channelId + QLatin1Char('/'),
                                    frame);
}

// Uses the general chat feed, not that of a channel, and sends the type alone. A listener learns
// that something changed but has to fetch the channels again to see what.
void ChatDemo::pushChannelEvent(const QString &type)
{
    if (m_demo.backend())
        m_demo.backend()->pushFrame(QStringLiteral("/ws/chat/"),
                                    QJsonObject{{QStringLiteral("type"), type}});
}

// Lets a colleague answer after m_replyDelayMs. Passing this as the context object drops the timer
// if the ChatDemo is destroyed first.
void ChatDemo::scheduleReply(const QString &channelId, int colleague)
{
    QTimer::singleShot(m_replyDelayMs, this, [this, channelId, colleague] {
        // Looks the channel up again, since it may have been deleted or the list moved while the
        // timer ran. That is why the lambda captures the id and not a pointer.
        Channel *target = channel(channelId);
        if (!target)
            return;
        QJsonObject reply{{QStringLiteral("id"), newId(QStringLiteral("m-"))},
                          {QStringLiteral("content"),
                           replies.at(int(QRandomGenerator::global()->bounded(replies.size())))},
                          {QStringLiteral("created_at"), isoUtc(QDateTime::currentDateTimeUtc())},
                          {QStringLiteral("pinned"), false},
                          {QStringLiteral("reactions"), QJsonArray()},
                          {QStringLiteral("attachments"), QJsonArray()},
                          {QStringLiteral("sender"), userJson(colleague)},
                          {QStringLiteral("is_task_created"), false},
                          {QStringLiteral("task"), QJsonValue::Null},
                          {QStringLiteral("message_type"), QStringLiteral("text")},
                          {QStringLiteral("meeting_details"), QJsonValue::Null},
                          {QStringLiteral("channel"), channelId},
                          {QStringLiteral("temp_id"), QJsonValue::Null}};
        // The message is stored and counted as unread before the frame goes out, so a client that
        // reacts to the frame by fetching the channel finds both.
        m_messages[channelId].append(reply);
        ++target->unread;
        push(channelId,
             QJsonObject{{QStringLiteral("type"), QStringLiteral("message_created")},
                         {QStringLiteral("message"), reply}});
    });
}

// A request for another Corvale id, or for none, gets an empty list with status 200 rather than an
// error. Archived channels are included, marked by their flag.
Reply ChatDemo::listChannels(const RecordedRequest &request)
{
    seed();
    QJsonArray list;
    if (request.queryValue(QStringLiteral("corvale_id")) != DemoData::demoCorvaleId)
        return Reply::json(200, list);
    for (const Channel &candidate : std::as_const(m_channels)) {
        if (candidate.members.contains(DemoData::demoUserId))
            list.append(channelJson(candidate));
    }
    return Reply::json(200, list);
}

// Checks the whole request before storing anything, so a refused one leaves no trace. The demo
// user is put in front as the first member, whatever the request lists.
Reply ChatDemo::createChannel(const RecordedRequest &request)
{
    seed();
    const QJsonObject body = request.json().toObject();
    const QString type = body.value(QStringLiteral("channel_type")).toString();
    QList<int> members{DemoData::demoUserId};
    for (const QJsonValue &member : body.value(QStringLiteral("members")).toArray()) {
        // Accepts an id as a number or as text, so 103 and "103" mean the same. Text that isn't a
        // number becomes 0, which findPerson() doesn't know, and ends in the refusal below.
        const int id = member.isString() ? member.toString().toInt() : member.toInt();
        if (!findPerson(id))
            return badRequest(QStringLiteral("Unknown member."));
        // Repeated ids count once. A direct chat asked for with [101, 101] therefore still has two
        // members and passes the size check.
        if (!members.contains(id))
            members.append(id);
    }
    Channel created;
    if (type == QLatin1String("direct")) {
        if (members.size() != 2)
            return badRequest(QStringLiteral("A direct chat needs one other member."));
        // Opening a direct chat that already exists returns that one, again with 201 but without
        // an event, because nothing was added. This also keeps the "dm-" ids unique, as they are
        // made from the other person's id alone.
        for (const Channel &existing : std::as_const(m_channels)) {
            if (existing.type == QLatin1String("direct") && existing.members == members)
                return Reply::json(201, channelJson(existing));
        }
        created.id = QStringLiteral("dm-") + QString::number(members.at(1));
    } else if (type == QLatin1String("group")) {
        created.name = body.value(QStringLiteral("name")).toString().trimmed();
        if (created.name.isEmpty())
            return badRequest(QStringLiteral("A team needs a name."));
        created.id = newId(QStringLiteral("team-"));
    } else {
        return badRequest(QStringLiteral("Unknown channel type."));
    }
    created.type = type;
    created.members = members;
    // Whoever creates a team becomes its admin, which changeMember() needs in order to accept
    // changes later. In a direct chat both sides are plain members.
    for (int member : std::as_const(members)) {
        created.roles.insert(member,
                             member == DemoData::demoUserId && type == QLatin1String("group")
                                 ? QStringLiteral("admin")
                                 : QStringLiteral("member"));
    }
    m_channels.append(created);
    pushChannelEvent(QStringLiteral("channel_created"));
    return Reply::json(201, channelJson(created));
}

// Answers either all pinned messages at once or one page of the history, newest first in both
// cases. Messages hidden by the demo user are dropped before counting, so count and the page
// borders match what is shown.
Reply ChatDemo::messagesPage(const RecordedRequest &request)
{
    seed();
    const QString channelId = request.queryValue(QStringLiteral("channel"));
    if (!channel(channelId))
        return badRequest(QStringLiteral("Unknown channel."));
    QList<QJsonObject> visible;
    for (const QJsonObject &candidate : m_messages.value(channelId)) {
        if (!m_hiddenForDemo.contains(candidate.value(QStringLiteral("id")).toString()))
            visible.append(candidate);
    }
    // The pinned list ignores page and page_size and therefore never has a next link.
    if (request.queryValue(QStringLiteral("pinned")) == QLatin1String("true")) {
        QJsonArray pinned;
        for (auto it = visible.crbegin(); it != visible.crend(); ++it) {
            if (it->value(QStringLiteral("pinned")).toBool())
                pinned.append(*it);
        }
        return Reply::json(200,
                           QJsonObject{{QStringLiteral("count"), pinned.size()},
                                       {QStringLiteral("next"), QJsonValue::Null},
                                       {QStringLiteral("previous"), QJsonValue::Null},
                                       {QStringLiteral("results"), pinned}});
    }
    // A missing or unreadable page_size reads as 0 and is raised to 1, giving a page with a single
    // message. More than 200 is cut to 200.
    const int pageSize =
        std::clamp(request.queryValue(QStringLiteral("page_size")).toInt(), 1, 200);
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    const qsizetype total = visible.size();
    QJsonArray results;
    // Newest first: page 1 holds the newest messages.
    const qsizetype newest = total - qsizetype(page - 1) * pageSize - 1;
    // With 60 messages and a page size of 25, page 3 starts at index 60 - 50 - 1 = 9 and runs down
    // to 0, giving the ten oldest. Page 4 would start at -16, so the loop doesn't run and the
    // reply has no results.
    for (qsizetype i = newest; i >= 0 && i > newest - pageSize; --i)
        results.append(visible.at(i));
    auto link = [&](int number) {
        return QJsonValue(baseUrl() + QStringLiteral("/chat/messages/?channel=")
                          + QString::fromLatin1(QUrl::toPercentEncoding(channelId))
                          + QStringLiteral("&page=") + QString::number(number)
                          + QStringLiteral("&page_size=") + QString::number(pageSize));
    };
    // Compares the end of this page with the total: at 25 per page, page 2 of 60 messages ends at
    // 50 and has a successor, page 3 ends at 75 and has none. An exact fit, 60 of 60, has none
    // either.
    const bool hasNext = qsizetype(page) * pageSize < total;
    return Reply::json(
        200,
        QJsonObject{{QStringLiteral("count"), int(total)},
                    {QStringLiteral("next"), hasNext ? link(page + 1) : QJsonValue()},
                    {QStringLiteral("previous"), page > 1 ? link(page - 1) : QJsonValue()},
                    {QStringLiteral("results"), results}});
}

// Takes a message as a multipart form, which can carry files, or as JSON, which can't. Both ways
// fill the same four variables, and the checks after them are shared.
Reply ChatDemo::sendMessage(const RecordedRequest &request)
{
    seed();
    QString channelId;
    QString content;
    QString tempId;
    QJsonArray attachments;
    const std::optional<MultipartBody> form =
        MultipartBody::parse(request.header("Content-Type"), request.body);
    if (form) {
        channelId = form->field(QStringLiteral("channel"));
        content = form->field(QStringLiteral("content"));
        tempId = form->field(QStringLiteral("temp_id"));
        for (const MultipartBody::Part &file : form->files(QStringLiteral("attachments"))) {
            attachments.append(attachmentJson(
                storeFile(file.fileName, file.data), file.fileName, DemoData::demoUserId));
        }
    } else {
        const QJsonObject body = request.json().toObject();
        channelId = body.value(QStringLiteral("channel")).toString();
        content = body.value(QStringLiteral("content")).toString();
        tempId = body.value(QStringLiteral("temp_id")).toString();
    }
    // The channel can be checked only now, because its id is part of the body and not of the path.
    Channel *target = channel(channelId);
    if (!target)
        return badRequest(QStringLiteral("Unknown channel."));
    // Text made up of spaces alone counts as empty, but a message with files may go without text.
    // Accepted text is stored as sent, untrimmed.
    if (content.trimmed().isEmpty() && attachments.isEmpty())
        return badRequest(QStringLiteral("A message needs text or files."));
    const QJsonObject message{
        {QStringLiteral("id"), newId(QStringLiteral("m-"))},
        {QStringLiteral("content"), content},
        {QStringLiteral("created_at"), isoUtc(QDateTime::currentDateTimeUtc())},
        {QStringLiteral("pinned"), false},
        {QStringLiteral("reactions"), QJsonArray()},
        {QStringLiteral("attachments"), attachments},
        {QStringLiteral("sender"), userJson(DemoData::demoUserId)},
        {QStringLiteral("is_task_created"), false},
        {QStringLiteral("task"), QJsonValue::Null},
        {QStringLiteral("message_type"), QStringLiteral("text")},
        {QStringLiteral("meeting_details"), QJsonValue::Null},
        {QStringLiteral("channel"), channelId},
        {QStringLiteral("temp_id"), tempId.isEmpty() ? QJsonValue() : QJsonValue(tempId)}};
    // The same object is stored, pushed and returned, with the sender's temp_id in it, so both the
    // frame and the reply can be matched to the message the client sent.
    m_messages[channelId].append(message);
    push(channelId,
         QJsonObject{{QStringLiteral("type"), QStringLiteral("message_created")},
                     {QStringLiteral("message"), message}});
    // Only direct chats answer by themselves. The timer fires from the event loop, so even with no
    // delay the answer comes after this handler has stored and pushed the demo user's message.
    if (target->type == QLatin1String("direct")) {
        for (int member : std::as_const(target->members)) {
            if (member != DemoData::demoUserId)
                scheduleReply(channelId, member);
        }
    }
    return Reply::json(201, message);
}

// Toggles the demo user's reaction: sending the same emoji again takes it back, while a different
// one is added beside it. The reply says only ok; the changed message travels in the frame.
Reply ChatDemo::react(const RecordedRequest &request)
{
    QString channelId;
    QJsonObject *target = message(request.pathParam(QStringLiteral("id")), &channelId);
    const QString emoji = request.json().toObject().value(QStringLiteral("emoji")).toString();
    if (!target || !channel(channelId) || emoji.isEmpty())
        return badRequest(QStringLiteral("Unknown message or emoji."));
    // This is a copy of the array, so the change takes effect only when it is written back into
    // the message below.
    QJsonArray reactions = target->value(QStringLiteral("reactions")).toArray();
    const QString me = QString::number(DemoData::demoUserId);
    bool removed = false;
    for (qsizetype i = 0; i < reactions.size(); ++i) {
        const QJsonObject reaction = reactions.at(i).toObject();
        // Both emoji and user must match, so the same emoji from someone else stays. The loop
        // stops after one removal, since the indexes behind it have shifted.
        if (reaction.value(QStringLiteral("emoji")).toString() == emoji
            && reaction.value(QStringLiteral("user")).toString() == me) {
            reactions.removeAt(i);
            removed = true;
            break;
        }
    }
    if (!removed) {
        reactions.append(QJsonObject{{QStringLiteral("id"), newId(QStringLiteral("r-"))},
                                     {QStringLiteral("emoji"), emoji},
                                     {QStringLiteral("user"), me}});
    }
    target->insert(QStringLiteral("reactions"), reactions);
    push(channelId,
         QJsonObject{{QStringLiteral("type"), QStringLiteral("message_updated")},
                     {QStringLiteral("message"), *target}});
    return Reply::json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}});
}

// Flips the pinned flag and replies with the new state, so calling it twice restores the old one.
Reply ChatDemo::pin(const RecordedRequest &request)
{
    QString channelId;
    QJsonObject *target = message(request.pathParam(QStringLiteral("id")), &channelId);
    if (!target || !channel(channelId))
        return badRequest(QStringLiteral("Unknown message."));
    target->insert(QStringLiteral("pinned"), !target->value(QStringLiteral("pinned")).toBool());
    // The update type is added to a copy, so it reaches the channel's feed but never becomes part
    // of the stored message.
    QJsonObject pushed = *target;
    pushed.insert(QStringLiteral("update_type"), QStringLiteral("pin"));
    push(channelId,
         QJsonObject{{QStringLiteral("type"), QStringLiteral("message_updated")},
                     {QStringLiteral("message"), pushed}});
    return Reply::json(
        200, QJsonObject{{QStringLiteral("pinned"), target->value(QStringLiteral("pinned"))}});
}

// Handles two kinds of deletion. Scope "me" only hides the message from the demo user, while "all"
// removes it from the store and is open to its sender alone. Any other scope, a missing one
// included, is refused.
Reply ChatDemo::deleteMessage(const RecordedRequest &request)
{
    QString channelId;
    const QString id = request.pathParam(QStringLiteral("id"));
    QJsonObject *target = message(id, &channelId);
    if (!target || !channel(channelId))
        return badRequest(QStringLiteral("Unknown message."));
    const QString scope = request.queryValue(QStringLiteral("scope"));
    if (scope == QLatin1String("me")) {
        // Only the id is noted; the message stays in its list, and messagesPage() and
        // channelJson() skip it. No frame is pushed, since nothing changes for the other members.
        m_hiddenForDemo.insert(id);
        return Reply::raw(204, QByteArray());
    }
    if (scope != QLatin1String("all"))
        return badRequest(QStringLiteral("Unknown scope."));
    // Read before the removal, because target points into the list that removeIf() changes and
    // must not be used afterwards.
    const int sender =
        target->value(QStringLiteral("sender")).toObject().value(QStringLiteral("id")).toInt();
    if (sender != DemoData::demoUserId)
        return badRequest(QStringLiteral("Only your own messages can be deleted for everyone."));
    m_messages[channelId].removeIf([&id](const QJsonObject &candidate) {
        return candidate.value(QStringLiteral("id")).toString() == id;
    });
    push(channelId,
         QJsonObject{{QStringLiteral("type"), QStringLiteral("message_deleted")},
                     {QStringLiteral("message_id"), id},
                     {QStringLiteral("channel_id"), channelId}});
    return Reply::raw(204, QByteArray());
}

// Collects the files of all messages in the channel, newest message first, and cuts the page from
// that flat list. Files of the same message keep their order.
Reply ChatDemo::attachmentsPage(const RecordedRequest &request)
{
    seed();
    const QString channelId = request.queryValue(QStringLiteral("channel"));
    if (!channel(channelId))
        return badRequest(QStringLiteral("Unknown channel."));
    QJsonArray all;
    const QList<QJsonObject> messages = m_messages.value(channelId);
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        for (const QJsonValue &attachment : it->value(QStringLiteral("attachments")).toArray())
            all.append(attachment);
    }
    const int pageSize =
        std::clamp(request.queryValue(QStringLiteral("page_size")).toInt(), 1, 100);
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    QJsonArray results;
    // With 20 files and a page size of 12, page 2 covers indexes 12 to 19. A page beyond the end
    // gives an empty result, not an error.
    for (qsizetype i = qsizetype(page - 1) * pageSize;
         i < all.size() && i < qsizetype(page) * pageSize;
         ++i)
        results.append(all.at(i));
    const bool hasNext = qsizetype(page) * pageSize < all.size();
    const QString next = baseUrl() + QStringLiteral("/chat/attachments/?channel=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(channelId))
                         + QStringLiteral("&page=") + QString::number(page + 1)
                         + QStringLiteral("&page_size=") + QString::number(pageSize);
    return Reply::json(
        200,
        QJsonObject{{QStringLiteral("count"), all.size()},
                    {QStringLiteral("next"), hasNext ? QJsonValue(next) : QJsonValue()},
                    {QStringLiteral("previous"), QJsonValue::Null},
                    {QStringLiteral("results"), results}});
}

// Lists members in stored order. A member without a stored role is reported as "member".
Reply ChatDemo::members(const RecordedRequest &request)
{
    const Channel *target = channel(request.pathParam(QStringLiteral("id")));
    if (!target)
        return Reply::detail(404, QStringLiteral("Not found."));
    QJsonArray list;
    for (int member : target->members) {
        list.append(QJsonObject{
            {QStringLiteral("id"), member},
            {QStringLiteral("memberId"), member},
            {QStringLiteral("name"), nameOf(member)},
            {QStringLiteral("email"), emailOf(member)},
            {QStringLiteral("role"), target->roles.value(member, QStringLiteral("member"))},
            {QStringLiteral("profile_picture"), QJsonValue::Null}});
    }
    return Reply::json(200, list);
}

// Serves the three member routes; any action other than "add" and "remove" sets a role. Only teams
// qualify, so direct chats and the meeting channel get 404. The checks all come before the first
// change.
Reply ChatDemo::changeMember(const RecordedRequest &request, const QString &action)
{
    Channel *target = channel(request.pathParam(QStringLiteral("id")));
    if (!target || target->type != QLatin1String("group"))
        return Reply::detail(404, QStringLiteral("Not found."));
    const QJsonObject body = request.json().toObject();
    const QJsonValue userValue = body.value(QStringLiteral("user_id"));
    const int user = userValue.isString() ? userValue.toString().toInt() : userValue.toInt();
    // Lower-casing lets a client send "Admin": the stored roles are in small letters and are
    // compared exactly.
    const QString role = body.value(QStringLiteral("role")).toString().toLower();
    if (!findPerson(user) && user != DemoData::demoUserId)
        return badRequest(QStringLiteral("Unknown user."));
    if (target->roles.value(DemoData::demoUserId) == QLatin1String("member"))
        return badRequest(QStringLiteral("Only admins and moderators can change members."));
    int status = 200;
    if (action == QLatin1String("add")) {
        // Adding someone new answers 201, adding an existing member 200. In both cases the role is
        // set, so a repeated add without a role puts a moderator back to plain member.
        if (!target->members.contains(user)) {
            target->members.append(user);
            status = 201;
        }
        target->roles.insert(user, role.isEmpty() ? QStringLiteral("member") : role);
    } else if (action == QLatin1String("remove")) {
        // Removing someone who isn't in the team changes nothing and still answers 200. Members
        // and roles are cleared together so that a person added again later doesn't get the old
        // role back.
        target->members.removeAll(user);
        target->roles.remove(user);
    } else {
        if (!target->members.contains(user))
            return badRequest(QStringLiteral("Not a member."));
        target->roles.insert(user, role);
    }
    pushChannelEvent(QStringLiteral("channel_updated"));
    return Reply::json(status, channelJson(*target));
}

// Needs a multipart form, because the avatar arrives as a file. The fields are treated
// differently: a blank name keeps the old one, the description is always overwritten, and the
// avatar changes only if a file came along.
Reply ChatDemo::updateGroupInfo(const RecordedRequest &request)
{
    Channel *target = channel(request.pathParam(QStringLiteral("id")));
    const std::optional<MultipartBody> form =
        MultipartBody::parse(request.header("Content-Type"), request.body);
    if (!target || !form)
        return badRequest(QStringLiteral("Unknown channel or not a form."));
    const QString name = form->field(QStringLiteral("name")).trimmed();
    if (!name.isEmpty())
        target->name = name;
    // An empty description clears the old one, and channelJson() then reports null.
    target->description = form->field(QStringLiteral("description"));
    const QList<MultipartBody::Part> avatars = form->files(QStringLiteral("avatar"));
    if (!avatars.isEmpty())
        target->avatar = storeFile(avatars.first().fileName, avatars.first().data);
    pushChannelEvent(QStringLiteral("channel_updated"));
    return Reply::json(200, channelJson(*target));
}

// Gives tests the short form of a person from the tables, or an empty object for an unknown id.
QJsonObject ChatDemo::person(int id)
{
    const Colleague *found = findPerson(id);
    if (!found)
        return {};
    return QJsonObject{{QStringLiteral("id"), found->id},
                       {QStringLiteral("full_name"), QString::fromUtf8(found->name)},
                       {QStringLiteral("email"), QString::fromUtf8(found->email)},
                       {QStringLiteral("profile_picture"), QJsonValue::Null}};
}

// Searches one of the two tables for a piece of the name or the email, ignoring case. Among the
// outside people "partner" finds both through their addresses, and an empty search lists the whole
// table.
Reply ChatDemo::searchUsers(const RecordedRequest &request, bool insideCorvale) const
{
    const QString search = request.queryValue(QStringLiteral("search")).trimmed().toLower();
    QJsonArray list;
    auto add = [&](const Colleague &person) {
        const QString name = QString::fromUtf8(person.name);
        const QString email = QString::fromUtf8(person.email);
        if (!search.isEmpty() && !name.toLower().contains(search)
            && !email.toLower().contains(search))
            return;
        list.append(QJsonObject{{QStringLiteral("id"), person.id},
                                {QStringLiteral("full_name"), name},
                                {QStringLiteral("email"), email},
                                {QStringLiteral("profile_picture"), QJsonValue::Null}});
    };
    if (insideCorvale) {
        for (const Colleague &person : colleagues)
            add(person);
    } else {
        for (const Colleague &person : outsiders)
            add(person);
    }
    return Reply::json(200, list);
}

// The demo user gets the profile held by DemoData, so edits made there show up. Everyone else is
// read from the fixed tables, where people from outside have empty phone and location texts.
Reply ChatDemo::profile(const RecordedRequest &request) const
{
    const int id = request.pathParam(QStringLiteral("id")).toInt();
    if (id == DemoData::demoUserId)
        return Reply::json(200, m_demo.profile());
    const Colleague *person = findPerson(id);
    if (!person)
        return Reply::detail(404, QStringLiteral("Not found."));
    return Reply::json(
        200,
        QJsonObject{{QStringLiteral("id"), person->id},
                    {QStringLiteral("email"), QString::fromUtf8(person->email)},
                    {QStringLiteral("full_name"), QString::fromUtf8(person->name)},
                    {QStringLiteral("phone_number"), QString::fromUtf8(person->phone)},
                    {QStringLiteral("location"), QString::fromUtf8(person->location)},
                    {QStringLiteral("availabilitystatus"), QString::fromUtf8(person->status)},
                    {QStringLiteral("profile_picture"), QJsonValue::Null}});
}

// Registers all chat routes, the public file route and the check for chat feeds. Called once from
// the constructor, before any data exists, so the handlers that read the lists directly call
// seed() themselves.
void ChatDemo::install()
{
    DemoData &demo = m_demo;
    // Wraps a handler for signed-in requests. The handler takes the ChatDemo as its first
    // argument, which lets member functions and lambdas be passed alike. The QPointer turns null
    // when this object is destroyed, so a route that outlives it answers 503 instead of calling
    // into a dead object.
    auto route = [this, &demo](const QString &method,
                               const QString &path,
                               std::function<Reply(ChatDemo &, const RecordedRequest &)> handler) {
        demo.onAuthorized(
            method,
            path,
            [self = QPointer<ChatDemo>(this), handler](const RecordedRequest &request) {
                if (!self)
                    return Reply::detail(503, QStringLiteral("Service unavailable."));
                return handler(*self, request);
            });
    };
    const QString channels = QStringLiteral("/chat/channels/");
    route(QStringLiteral("GET"), channels, &ChatDemo::listChannels);
    route(QStringLiteral("POST"), channels, &ChatDemo::createChannel);
    route(QStringLiteral("GET"),
          channels + QStringLiteral(":id/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              const Channel *target = chat.channel(request.pathParam(QStringLiteral("id")));
              return target ? Reply::json(200, chat.channelJson(*target))
                            : Reply::detail(404, QStringLiteral("Not found."));
          });
    route(QStringLiteral("PATCH"),
          channels + QStringLiteral(":id/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              Channel *target = chat.channel(request.pathParam(QStringLiteral("id")));
              if (!target)
                  return Reply::detail(404, QStringLiteral("Not found."));
              const QJsonObject body = request.json().toObject();
              // Archiving is the only change this route makes. Other fields are ignored, and the
              // event and the 200 reply follow even if nothing changed.
              if (body.contains(QStringLiteral("is_archived")))
                  target->isArchived = body.value(QStringLiteral("is_archived")).toBool();
              chat.pushChannelEvent(QStringLiteral("channel_updated"));
              return Reply::json(200, chat.channelJson(*target));
          });
    route(QStringLiteral("DELETE"),
          channels + QStringLiteral(":id/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              const QString id = request.pathParam(QStringLiteral("id"));
              // Checked first so that a second delete gets 404. An answer still waiting in
              // scheduleReply() finds no channel afterwards and is dropped.
              if (!chat.channel(id))
                  return Reply::detail(404, QStringLiteral("Not found."));
              chat.m_channels.removeIf(
                  [&id](const Channel &candidate) { return candidate.id == id; });
              chat.m_messages.remove(id);
              chat.pushChannelEvent(QStringLiteral("channel_deleted"));
              return Reply::raw(204, QByteArray());
          });
    // Makes the handler for routes that only set a field on a channel. apply is a plain function
    // pointer, so the lambdas passed in can't capture anything. It is kept by value, because the
    // handler runs long after install() has returned.
    auto flag = [](void (*apply)(Channel &), bool announce) {
        return [apply, announce](ChatDemo &chat, const RecordedRequest &request) {
            Channel *target = chat.channel(request.pathParam(QStringLiteral("id")));
            if (!target)
                return Reply::detail(404, QStringLiteral("Not found."));
            apply(*target);
            if (announce)
                chat.pushChannelEvent(QStringLiteral("channel_updated"));
            return Reply::json(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}});
        };
    };
    // Passes false for announce: resetting the unread count sends no channel_updated event, while
    // star and unstar do.
    route(QStringLiteral("POST"),
          channels + QStringLiteral(":id/mark_read/"),
          flag([](Channel &c) { c.unread = 0; }, false));
    route(QStringLiteral("POST"),
          channels + QStringLiteral(":id/star/"),
          flag([](Channel &c) { c.isStarred = true; }, true));
    route(QStringLiteral("POST"),
          channels + QStringLiteral(":id/unstar/"),
          flag([](Channel &c) { c.isStarred = false; }, true));
    route(QStringLiteral("GET"), channels + QStringLiteral(":id/members/"), &ChatDemo::members);
    route(QStringLiteral("POST"),
          channels + QStringLiteral(":id/add-member/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              return chat.changeMember(request, QStringLiteral("add"));
          });
    route(QStringLiteral("POST"),
          channels + QStringLiteral(":id/remove-member/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              return chat.changeMember(request, QStringLiteral("remove"));
          });
    route(QStringLiteral("POST"),
          channels + QStringLiteral(":id/change-role/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              return chat.changeMember(request, QStringLiteral("role"));
          });
    route(QStringLiteral("POST"),
          channels + QStringLiteral(":id/update_group_info/"),
          &ChatDemo::updateGroupInfo);
    route(QStringLiteral("GET"),
          channels + QStringLiteral("shared-channels/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              // Reads m_channels directly instead of through channel(), so it has to seed first
              // and to check the demo user's membership itself.
              chat.seed();
              const int user = request.queryValue(QStringLiteral("user_id")).toInt();
              QJsonArray list;
              for (const Channel &candidate : std::as_const(chat.m_channels)) {
                  // Only teams that both people belong to are listed. A missing user_id reads as
                  // 0, which matches nobody, and gives an empty list.
                  if (candidate.type == QLatin1String("group") && candidate.members.contains(user)
                      && candidate.members.contains(DemoData::demoUserId)) {
                      list.append(chat.channelJson(candidate));
                  }
              }
              return Reply::json(200, list);
          });

    const QString messages = QStringLiteral("/chat/messages/");
    route(QStringLiteral("GET"), messages, &ChatDemo::messagesPage);
    route(QStringLiteral("POST"), messages, &ChatDemo::sendMessage);
    route(QStringLiteral("POST"), messages + QStringLiteral(":id/react/"), &ChatDemo::react);
    route(QStringLiteral("POST"), messages + QStringLiteral(":id/pin/"), &ChatDemo::pin);
    route(QStringLiteral("DELETE"), messages + QStringLiteral(":id/"), &ChatDemo::deleteMessage);
    route(QStringLiteral("GET"), QStringLiteral("/chat/attachments/"), &ChatDemo::attachmentsPage);

    route(QStringLiteral("GET"),
          QStringLiteral("/users/corvale-members/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              return chat.searchUsers(request, true);
          });
    route(QStringLiteral("GET"),
          QStringLiteral("/users/other-members/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              return chat.searchUsers(request, false);
          });
    route(QStringLiteral("GET"), QStringLiteral("/users/user-profile/:id/"), &ChatDemo::profile);

    const QString huddles = QStringLiteral("/meet/meetings/");
    route(QStringLiteral("GET"),
          huddles + QStringLiteral("huddle-history/"),
          [](ChatDemo &chat, const RecordedRequest &) {
              chat.seed();
              return Reply::json(200, QJsonObject{{QStringLiteral("results"), chat.m_huddles}});
          });
    route(QStringLiteral("DELETE"),
          huddles + QStringLiteral("huddle-history/clear-all/"),
          [](ChatDemo &chat, const RecordedRequest &) {
              // Seeding before clearing matters: if this were the first chat request, a later one
              // would otherwise seed and bring the cleared history back.
              chat.seed();
              chat.m_huddles = QJsonArray();
              return Reply::raw(204, QByteArray());
          });
    route(QStringLiteral("DELETE"),
          huddles + QStringLiteral(":id/clear/"),
          [](ChatDemo &chat, const RecordedRequest &request) {
              chat.seed();
              const QString id = request.pathParam(QStringLiteral("id"));
              for (qsizetype i = 0; i < chat.m_huddles.size(); ++i) {
                  if (chat.m_huddles.at(i).toObject().value(QStringLiteral("id")).toString()
                      == id) {
                      // Returns straight after the removal, so the shifted indexes are never used.
                      // An id that isn't there, such as one already cleared, ends in the 404
                      // below.
                      chat.m_huddles.removeAt(i);
                      return Reply::raw(204, QByteArray());
                  }
              }
              return Reply::detail(404, QStringLiteral("Not found."));
          });

    // Files are fetched without a token, as pictures are.
    demo.onPublic(QStringLiteral("GET"),
                  QStringLiteral("/media/chat/:folder/:name"),
                  [self = QPointer<ChatDemo>(this)](DemoData &, const RecordedRequest &request) {
                      if (!self)
                          return Reply::detail(503, QStringLiteral("Service unavailable."));
                      // Puts together the key that storeFile() used, folder number, slash and
                      // plain name. If either side changes its form, the links in messages stop
                      // working.
                      const QString key = request.pathParam(QStringLiteral("folder"))
                                          + QLatin1Char('/')
                                          + request.pathParam(QStringLiteral("name"));
                      self->seed();
                      if (!self->m_files.contains(key))
                          return Reply::detail(404, QStringLiteral("Not found."));
                      // value() returns a temporary pair, which the const reference keeps alive to
                      // the end of the handler. The content type is first and the bytes second, so
                      // they are passed on in swapped order.
                      const auto &file = self->m_files.value(key);
                      return Reply::raw(200, file.second, file.first);
                  });

    if (FakeBackend *backend = demo.backend()) {
        // Decides who may connect to a chat feed. Paths of other feeds are let through, as they
        // are not this class's concern; a chat feed needs a token issued by the DemoData and is
        // refused once the ChatDemo is gone.
        backend->addFeedGate([self = QPointer<ChatDemo>(this)](const ConnectedFeed &feed) {
            if (!feed.path.startsWith(QLatin1String("/ws/chat/")))
                return true;
            return self && self->m_demo.isIssuedToken(feed.queryValue(QStringLiteral("token")));
        });
    }
}

} // namespace pelorin::testing
