/*
 * Checks how one message becomes a bubble: text spans, attachment kinds, layout, hit testing and
 * painting. Most tests start from the default message of Built, change a few fields, run it
 * through layoutOf and read the returned layout. Presses are simulated by handing the centre of a
 * rectangle from that layout back to hitTest, so drawing positions and press targets are checked
 * against each other. Paired slots feed rows from the function ending in _data to the test of the
 * same name.
 */
#include "convo/widgets/message_bubble.h"

#include "convo/widgets/message_image_store.h"
#include "global/widgets/theme.h"
#include "tests/support/text_lines.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

using namespace pelorin;
using convo::Message;
using convo::MessageBubble;

namespace {

// Starting point for the tests: a plain text message from u2, who is not the viewer u1 that
// layoutOf sets. A test changes the public fields first and calls message() afterwards.
struct Built
{
    Message::Fields fields;

    Built()
    {
        fields.id = QStringLiteral("m1");
        fields.content = QStringLiteral("Hello");
        // Carries no zone suffix, and the tests expect exactly this clock time back: 17:08 is
        // shown as "5:08 PM".
        fields.createdAt = QStringLiteral("2025-03-05T17:08:00");
        fields.sender = core::User("u2", "Ana Lopez", "ana@pelorin.test");
        fields.messageType = QStringLiteral("text");
        fields.channel = QStringLiteral("c1");
    }

    // Builds a new Message from the fields as they are at the call, so a test can change a field
    // and call again to compare two messages.
    Message message() const { return Message(fields); }
};

// Lays the message out for viewer u1 at a width of 640, which the position checks rely on. Whether
// the message is the viewer's own comes only from isMe, so a test may pass true although the
// sender is u2.
MessageBubble::Layout layoutOf(const Message &message, bool isMe, bool showHeader = true)
{
    MessageBubble::Input input;
    // The input holds a pointer, so the message has to live through the layout call. A temporary
    // from built.message() does, until the end of the full expression; tests that read the layout
    // later must find there what they need without the message.
    input.message = &message;
    input.isMe = isMe;
    input.showHeader = showHeader;
    input.userEmail = QStringLiteral("me@pelorin.test");
    input.userId = QStringLiteral("u1");
    input.baseUrl = QStringLiteral("http://127.0.0.1:9");
    return MessageBubble::layout(input, 640, global::Theme::font());
}

// Only the address and the type matter to these tests; the other arguments are fixed fillers.
convo::Attachment attachment(const QString &file, const QString &type)
{
    return convo::Attachment(
        file, type, std::nullopt, QStringLiteral("2025-03-05T10:00:00Z"), QStringLiteral("u2"));
}

// HexArgb writes alpha first, as lower-case #aarrggbb, so the opaque colours expected below begin
// with ff.
QString rgb(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

} // namespace

class MessageBubbleTest : public QObject
{
    Q_OBJECT

private slots:
    // Each expected piece is written "text|colour", with "|m" added for a mention. Plain text is
    // dark in the bubbles of others and white in one's own; a mention loses its @, and is green
    // for the viewer's address and orange for another.
    void contentSpans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isMe");
        QTest::addColumn<QStringList>("pieces");
        const QString white = "#ffffffff";
        const QString dark = "#ff1f1f1f";
        const QString green = "#ff007404";
        const QString orange = "#ffec8e00";
        QTest::newRow("plainText") << "Hello there" << false << QStringList{"Hello there|" + dark};
        QTest::newRow("otherMentionOrange")
            << "Ask @ana@pelorin.test now" << false
            << QStringList{"Ask |" + dark, "ana@pelorin.test|" + orange + "|m", " now|" + dark};
        QTest::newRow("ownEmailGreenOnOwnBubble")
            << "@me@pelorin.test hi" << true
            << QStringList{"me@pelorin.test|" + green + "|m", " hi|" + white};
        // Without a domain after the name this is no mention: the @ stays and the whole text
        // remains one plain span.
        QTest::newRow("nameIsNotAnEmail")
            << "@ana hello" << false << QStringList{"@ana hello|" + dark};
        // The comma ends the first address and becomes a plain span of its own. The viewer's
        // address is green here too, in a bubble that is not the viewer's.
        QTest::newRow("twoMentions")
            << "@a@b.co,@me@pelorin.test" << false
            << QStringList{
                   "a@b.co|" + orange + "|m", ",|" + dark, "me@pelorin.test|" + green + "|m"};
    }

    void contentSpans()
    {
        QFETCH(QString, text);
        QFETCH(bool, isMe);
        QFETCH(QStringList, pieces);
        QStringList got;
        for (const auto &span :
             MessageBubble::buildContentSpans(text, QStringLiteral("me@pelorin.test"), isMe)) {
            got.append(span.text + "|" + rgb(span.color) + (span.isMention ? "|m" : ""));
        }
        // Comparing whole lists also fixes the number and order of the spans, so plain text
        // needlessly split in two would fail.
        QCOMPARE(got, pieces);
    }

    // Either sign is enough: the type "image" with an unknown extension, or a known picture
    // extension whatever its case and the stated type. A gif that is not typed as an image stays a
    // file tile.
    void imageTest_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("isImage");
        QTest::newRow("typeImage") << "http://h/x.bin"
                                   << "image" << true;
        QTest::newRow("upperCasePng") << "http://h/X.PNG"
                                      << "document" << true;
        QTest::newRow("jpeg") << "http://h/a.jpeg"
                              << "other" << true;
        QTest::newRow("gifIsATile") << "http://h/a.gif"
                                    << "other" << false;
        QTest::newRow("pdf") << "http://h/a.pdf"
                             << "document" << false;
    }

    void imageTest()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QFETCH(bool, isImage);
        QCOMPARE(MessageBubble::isImage(attachment(file, type)), isImage);
    }

    void fileIcons_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("icon");
        QTest::newRow("video") << "video"
                               << "video";
        QTest::newRow("audio") << "audio"
                               << "music-note";
        QTest::newRow("document") << "document"
                                  << "file";
        // A type without an icon of its own falls back to the paperclip.
        QTest::newRow("other") << "archive"
                               << "paperclip";
    }

    void fileIcons()
    {
        QFETCH(QString, type);
        QFETCH(QString, icon);
        QCOMPARE(MessageBubble::fileIconForType(type), icon);
    }

    // A lastedSeconds of -1 stands for a meeting without an end time; other values are added to
    // the start to give the end.
    void meetingCard_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("lastedSeconds");
        QTest::addColumn<bool>("hasContent");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("canJoin");
        QTest::newRow("activeHuddle")
            << true << -1 << true << QStringList{"Huddle started", "3 participants"} << true;
        // Minutes are cut, not rounded: 59 * 60 + 59 is 3599 seconds, which gives 59 min and not
        // 60.
        QTest::newRow("endedAfter59m59s")
            << false << 59 * 60 + 59 << true
            << QStringList{"Huddle started", "3 participants", "Ended – 59 min"} << false;
        // Without an end time there is no duration line, yet the meeting still cannot be joined,
        // because that depends on the active flag.
        QTest::newRow("endedWithoutEndTime")
            << false << -1 << true << QStringList{"Huddle started", "3 participants"} << false;
        // With no content the first line is the meeting's title instead; 600 seconds give 10 min.
        QTest::newRow("noContentShowsTitle")
            << false << 600 << false << QStringList{"Weekly", "3 participants", "Ended – 10 min"}
            << false;
    }

    void meetingCard()
    {
        QFETCH(bool, active);
        QFETCH(int, lastedSeconds);
        QFETCH(bool, hasContent);
        QFETCH(QStringList, lines);
        QFETCH(bool, canJoin);
        Built built;
        built.fields.messageType = QStringLiteral("meeting");
        built.fields.content =
            hasContent ? std::optional<QString>(QStringLiteral("Huddle started")) : std::nullopt;
        // The card shows only the length of the meeting, so the date and hour chosen here do not
        // affect the expected lines.
        const QDateTime start(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC);
        built.fields.meetingDetails = convo::MeetingDetails(
            "meet-1",
            "Weekly",
            3,
            start,
            lastedSeconds < 0 ? std::nullopt
                              : std::optional<QDateTime>(start.addSecs(lastedSeconds)),
            active);
        // Added only to show that the card leaves it out; without an attachment the check for
        // empty tiles below would prove nothing.
        built.fields.attachments = {attachment("http://h/a.png", "image")};
        const auto layout = layoutOf(built.message(), false);
        QVERIFY(layout.hasCard);
        QCOMPARE(layout.cardLines, lines);
        QCOMPARE(layout.canJoin, canJoin);
        // The card replaces the attachments and the text.
        QVERIFY(layout.tiles.isEmpty());
        QVERIFY(!layout.text);
        const auto hit = MessageBubble::hitTest(layout, layout.joinRect.center());
        // The same point must do nothing when the meeting cannot be joined, so an ended huddle
        // leaves no live press area behind.
        QCOMPARE(hit.kind,
                 canJoin ? MessageBubble::HitKind::JoinHuddle : MessageBubble::HitKind::None);
    }

    // The message type alone does not make a card. Without meeting details the content is shown in
    // an ordinary bubble, so the message does not vanish.
    void meetingWithoutDetailsIsAPlainMessage()
    {
        Built built;
        built.fields.messageType = QStringLiteral("meeting");
        const auto layout = layoutOf(built.message(), false);
        QVERIFY(!layout.hasCard);
        QVERIFY(layout.text);
    }

    // Name and avatar need both a shown header and another sender. One's own header keeps only the
    // time.
    void header_data()
    {
        QTest::addColumn<bool>("isMe");
        QTest::addColumn<bool>("showHeader");
        QTest::addColumn<bool>("hasName");
        QTest::newRow("othersHeader") << false << true << true;
        QTest::newRow("ownHeaderHasOnlyTheTime") << true << true << false;
        QTest::newRow("noHeader") << false << false << false;
    }

    void header()
    {
        QFETCH(bool, isMe);
        QFETCH(bool, showHeader);
        QFETCH(bool, hasName);
        Built built;
        const auto layout = layoutOf(built.message(), isMe, showHeader);
        QCOMPARE(layout.hasHeader, showHeader);
        QCOMPARE(layout.avatarRect.isValid(), hasName);
        QCOMPARE(layout.senderName.isEmpty(), !hasName);
        // The initial is taken from the sender's name, "Ana Lopez", and is checked only where
        // there is an avatar to hold it.
        if (hasName)
            QCOMPARE(layout.initial, "A");
        // Checked in every row: the time is filled in even when the header is hidden.
        QCOMPARE(layout.time, "5:08 PM");
    }

    void ownMessagesStandAtTheEnd()
    {
        Built built;
        const auto own = layoutOf(built.message(), true);
        const auto other = layoutOf(built.message(), false);
        // QRect::right() is the last column inside the rectangle, left + width - 1. A margin of 12
        // in a width of 640 therefore ends the bubble at 627, the mirror of the left edge at 12.
        QCOMPARE(own.textBubbleRect.right(), 640 - 12 - 1);
        QCOMPARE(other.textBubbleRect.left(), 12);
    }

    void longTextShowsItsBeginningAndShowMore_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cut");
        // The limit counts QString characters, which are UTF-16 units, so an emoji can take two of
        // them.
        const qsizetype limit = MessageBubble::maxShownChars;
        QTest::newRow("short") << "  Hello  "
                               << "Hello" << false;
        QTest::newRow("atTheLimit") << QString(limit, 'a') << QString(limit, 'a') << false;
        // Trimming comes before counting. This text is limit + 52 characters long, but only the
        // limit remains after trimming, so nothing is cut.
        QTest::newRow("spacesAroundDoNotCount")
            << QString(" \n") + QString(limit, 'a') + QString(50, ' ') << QString(limit, 'a')
            << false;
        // The ellipsis comes on top of the limit: a cut text has limit characters and then the
        // mark.
        QTest::newRow("oneOver") << QString(limit + 1, 'a') << QString(limit, 'a') + u'…' << true;
        // A pair of surrogates at the cut is kept whole or left out whole.
        QString emoji = QString(limit - 1, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + "b";
        // The emoji fills positions limit - 1 and limit. A cut at the limit would keep only its
        // first half, so the cut moves one back and leaves limit - 1 letters.
        QTest::newRow("surrogatePairAtTheCut") << emoji << QString(limit - 1, 'a') + u'…' << true;
        // One huge word without a break: only the short beginning may reach the text layout, or
        // laying it out would be very slow.
        QTest::newRow("tenMegabyteWord")
            << QString(10 * 1024 * 1024, 'w') << QString(limit, 'w') + u'…' << true;
    }

    void longTextShowsItsBeginningAndShowMore()
    {
        QFETCH(QString, content);
        QFETCH(QString, shown);
        QFETCH(bool, cut);
        // Starts as the opposite of the expected value, so shownText has to write the flag in both
        // cases; leaving it untouched would fail.
        bool wasCut = !cut;
        QCOMPARE(MessageBubble::shownText(content, &wasCut), shown);
        QCOMPARE(wasCut, cut);

        Built built;
        built.fields.content = content;
        // From here the same content goes through the whole layout, which must show the same text
        // as shownText and offer the press area only when something was cut.
        const Message message = built.message();
        const MessageBubble::Layout layout = layoutOf(message, false);
        QVERIFY(layout.text);
        QCOMPARE(layout.text->text(), shown);
        QCOMPARE(layout.showMoreRect.isValid(), cut);
        if (cut) {
            // Below the text, above the time line, and what a press there opens.
            QVERIFY(layout.showMoreRect.top() >= layout.textBubbleRect.bottom());
            QVERIFY(layout.timeRect.top() >= layout.showMoreRect.bottom());
            QCOMPARE(MessageBubble::hitTest(layout, layout.showMoreRect.center()).kind,
                     MessageBubble::HitKind::ShowMore);
        }
    }

    // Each line break of the message starts a new line of the bubble, whatever its kind; a
    // mention on a later line keeps its look.
    void lineBreaksStartNewLines_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("newline") << "kb line one\nkb line two"
                                 << QStringList{"kb line one", "kb line two"};
        // The pair counts as one break; treating each character alone would put an empty line
        // between the two.
        QTest::newRow("carriage return and newline")
            << "kb line one\r\nkb line two" << QStringList{"kb line one", "kb line two"};
        QTest::newRow("carriage return")
            << "kb line one\rkb line two" << QStringList{"kb line one", "kb line two"};
        QTest::newRow("blank line between") << "one\n\ntwo" << QStringList{"one", "", "two"};
        QTest::newRow("mention on the second line")
            << "hi\n@me@pelorin.test there" << QStringList{"hi", "me@pelorin.test there"};
    }

    void lineBreaksStartNewLines()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, lines);
        Built built;
        built.fields.content = content;
        const Message message = built.message();
        const MessageBubble::Layout layout = layoutOf(message, false);
        QVERIFY(layout.text);
        QCOMPARE(testing::shownLines(*layout.text), lines);
        // The bubble is as tall as its lines.
        built.fields.content = QStringLiteral("kb line one");
        const Message single = built.message();
        const MessageBubble::Layout one = layoutOf(single, false);
        // Compared with a bubble of one line, so a layout that breaks the text but forgets to grow
        // the bubble is caught.
        QVERIFY(layout.textBubbleRect.height() > one.textBubbleRect.height());
        // Only the row with a mention gets here. The position is looked up in the laid-out text,
        // not in the content, because the @ is dropped there and shifts what follows.
        if (content.contains(u'@')) {
            const QString mention = QStringLiteral("me@pelorin.test");
            const int at = int(layout.text->text().indexOf(mention));
            bool bold = false;
            // A format covers start up to, but not including, start + length. The mention passes
            // when some demi-bold range covers its first character; a range left at the offset of
            // an earlier line would miss it.
            for (const QTextLayout::FormatRange &range : layout.text->formats())
                bold = bold
                       || (range.start <= at && range.start + range.length > at
                           && range.format.fontWeight() == QFont::DemiBold);
            QVERIFY(bold);
        }
    }

    // The type "optimistic" replaces the time with a sending note, though createdAt is still set.
    // Both the text function and the layout that uses it are checked.
    void localCopySaysItIsSending()
    {
        Built built;
        QCOMPARE(MessageBubble::timeLineText(built.message()), QStringLiteral("5:08 PM"));
        built.fields.messageType = QStringLiteral("optimistic");
        QCOMPARE(MessageBubble::timeLineText(built.message()), QStringLiteral("Sending…"));
        QCOMPARE(layoutOf(built.message(), true).time, QStringLiteral("Sending…"));
    }

    // Content of spaces and line breaks trims to nothing, so no empty bubble is drawn, but the
    // time line keeps its place. The message is not pinned, so there is no pin area either.
    void blankContentWithoutFilesShowsNoBubble()
    {
        Built built;
        built.fields.content = QStringLiteral("   \n ");
        const auto layout = layoutOf(built.message(), false, false);
        QVERIFY(!layout.text);
        QVERIFY(layout.tiles.isEmpty());
        QVERIFY(layout.timeRect.isValid());
        QVERIFY(!layout.pinRect.isValid());
    }

    // Reactions are gathered by emoji, in the order each first appears: r1, r3 and r4 make one
    // chip with a count of 3, r2 a second with 1. A chip is the viewer's when one of its reactions
    // comes from u1, here r3.
    void reactionChips()
    {
        Built built;
        built.fields.reactions = {convo::Reaction("r1", "👍", "u2"),
                                  convo::Reaction("r2", "🎉", "u3"),
                                  convo::Reaction("r3", "👍", "u1"),
                                  convo::Reaction("r4", "👍", "u4")};
        const auto layout = layoutOf(built.message(), false);
        QCOMPARE(layout.chips.size(), 2);
        QCOMPARE(layout.chips.at(0).emoji, "👍");
        QCOMPARE(layout.chips.at(0).count, 3);
        QVERIFY(layout.chips.at(0).isMine);
        QCOMPARE(layout.chips.at(1).emoji, "🎉");
        QCOMPARE(layout.chips.at(1).count, 1);
        QVERIFY(!layout.chips.at(1).isMine);
        const auto hit = MessageBubble::hitTest(layout, layout.chips.at(1).rect.center());
        QCOMPARE(hit.kind, MessageBubble::HitKind::Reaction);
        // The press reports the emoji itself, which names the chip without an index.
        QCOMPARE(hit.value, "🎉");
    }

    void pinTaskAndTiles()
    {
        Built built;
        built.fields.pinned = true;
        built.fields.isTaskCreated = true;
        built.fields.attachments = {attachment("/media/photo.jpg", "image"),
                                    attachment("http://h/notes.pdf", "document")};
        const auto layout = layoutOf(built.message(), false);
        QVERIFY(layout.pinRect.isValid());
        QVERIFY(layout.taskRect.isValid());
        QCOMPARE(layout.task, QString());
        QCOMPARE(layout.tiles.size(), 2);
        QVERIFY(layout.tiles.at(0).isImage);
        // No picture has been loaded in this test, so the tile's size cannot come from the
        // picture; the layout need not move once it arrives.
        QCOMPARE(layout.tiles.at(0).rect.size(), QSize(200, 150));
        // A relative picture address is loaded from the API base; the tap hands it as sent.
        QCOMPARE(layout.tiles.at(0).imageUrl, QUrl("http://127.0.0.1:9/media/photo.jpg"));
        const auto image = MessageBubble::hitTest(layout, layout.tiles.at(0).rect.center());
        QCOMPARE(image.kind, MessageBubble::HitKind::Image);
        QCOMPARE(image.value, "/media/photo.jpg");
        QCOMPARE(layout.tiles.at(1).iconName, "file");
        const auto file = MessageBubble::hitTest(layout, layout.tiles.at(1).rect.center());
        QCOMPARE(file.kind, MessageBubble::HitKind::File);
        QCOMPARE(file.value, "http://h/notes.pdf");
        // Attachments come before the text, the time line after both, then the task mark.
        QVERIFY(layout.tiles.at(0).rect.bottom() < layout.textBubbleRect.top());
        // QRect::bottom() is the last row inside a rectangle, so a strict comparison means the
        // parts do not share even one row of pixels.
        QVERIFY(layout.textBubbleRect.bottom() < layout.timeRect.top());
        QVERIFY(layout.timeRect.bottom() < layout.taskRect.top());
        QVERIFY(layout.taskRect.bottom() < layout.height);
    }

    // Paints one picture that is already loaded and one that cannot be, then reads pixels back to
    // see which state was drawn.
    void pictureStates()
    {
        Built built;
        built.fields.content = std::nullopt;
        built.fields.attachments = {attachment("http://127.0.0.1:9/p.png", "image"),
                                    attachment("ftp://h/q.png", "image")};
        const auto layout = layoutOf(built.message(), false, false);
        convo::MessageImageStore store;
        // 40 by 30 has the same 4:3 shape as the 200 by 150 tile, and one flat colour makes the
        // centre pixel red however it is scaled.
        QImage red(40, 30, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // Stored under the address the layout worked out, since that is the key painting looks up;
        // the picture is then there without a download.
        store.insert(layout.tiles.at(0).imageUrl, red);
        QImage canvas(640, layout.height, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        MessageBubble::paint(&painter, layout, QPoint(0, 0), &store);
        // The painter has to let go of the canvas before its pixels are read.
        painter.end();
        QCOMPARE(canvas.pixelColor(layout.tiles.at(0).rect.center()), QColor(Qt::red));
        // A refused address fails at once: grey box with the broken-picture mark.
        QCOMPARE(store.state(layout.tiles.at(1).imageUrl), convo::MessageImageStore::State::Failed);
        // Ten pixels in from the corner the sample falls on the grey fill, clear of the box's edge
        // and of the mark.
        QCOMPARE(canvas.pixelColor(layout.tiles.at(1).rect.topLeft() + QPoint(10, 10)),
                 QColor(0xE0, 0xE0, 0xE0));
    }
};

// Measuring fonts and laying out text need a GUI application object, which this macro creates
// before it runs the tests.
QTEST_MAIN(MessageBubbleTest)
#include "message_bubble_test.moc"
