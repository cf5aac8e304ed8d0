/*
 * Drives the ChatDetail screen with clicks and keys, and checks what it shows, what it asks of a
 * fake backend and what the providers hold. A test builds a Screen, which stores the signed-in
 * user, registers replies and shows a ChatDetail in an AppFrame; the test then registers its own
 * replies before the action that needs them. Replies arrive through the event loop, so results are
 * awaited with QTRY_ checks, and waitUntilSettled comes before checks that nothing happened.
 * Messages and screen take their time from one shared clock that starts at noon.
 */
#include "convo/screens/chat_detail.h"

#include "convo/screens/chat_composer.h"
#include "convo/screens/message_text_dialog.h"
#include "convo/services/chat_feeds.h"
#include "convo/services/chat_providers.h"
#include "convo/widgets/mention_field.h"
#include "convo/widgets/message_bubble.h"
#include "convo/widgets/message_bubble_delegate.h"
#include "convo/widgets/message_list_model.h"
#include "convo/widgets/message_list_view.h"
#include "convo/widgets/pending_files_row.h"
#include "global/models/record_list_model.h"
#include "global/services/api_config.h"
#include "global/services/http_client.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/file_picker.h"
#include "platform/boxes/box.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"
#include "tests/support/settle.h"
#include "tests/support/test_environment.h"
#include "tests/support/text_lines.h"
#include "tests/support/user_input.h"
#include "tests/support/wait_for_task.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

using namespace pelorin;
using convo::Chat;
using convo::ChatDetail;
using testing::Reply;

namespace {

// Messages and chats made by the helpers below belong to this channel. Several tests spell the id
// out in request paths, so a change here has to be made there too.
const QString channelId = QStringLiteral("dm-1");

// Runs as time does, from today's noon: messages an hour old are still today's, whenever the
// suite runs.
class NoonClock : public platform::Clock
{
public:
    // Adds the time run so far to noon of the day the program started. Started at 23:50 and asked
    // 20 minutes later, it says 12:20 of the same day, so passing midnight does not split the
    // messages over two days.
    QDateTime now() const override
    {
        return QDateTime(m_start.date(), QTime(12, 0)).addMSecs(m_elapsed.elapsed());
    }

private:
    QDateTime m_start = QDateTime::currentDateTime();
    // A QElapsedTimer is not running when it is made, and its elapsed time is undefined until it
    // is started; the lambda starts it while the clock is being built.
    QElapsedTimer m_elapsed = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
};

const NoonClock noonClock;

// minute counts from one hour before now: 0 is about 11:00, 30 about 11:30, 61 a minute ahead of
// now and -30 about 10:30. Sender 1 is the user that Screen signs in, and any other number is the
// other person. Without content the id serves as the text.
QJsonObject messageJson(const QString &id, int sender, int minute, const QString &content = {})
{
    // Turned to UTC first, so that the ISO text carries its zone and can be read back as the same
    // instant.
    const QDateTime at = noonClock.now().toUTC().addSecs(-3600 + minute * 60);
    return QJsonObject{{"id", id},
                       {"created_at", at.toString(Qt::ISODateWithMs)},
                       {"sender",
                        QJsonObject{{"id", sender},
                                    {"full_name", sender == 1 ? "Me Myself" : "Ana Lopez"},
                                    {"email", sender == 1 ? "me@p.test" : "ana@p.test"}}},
                       {"message_type", "text"},
                       {"content", content.isEmpty() ? id : content},
                       {"channel", channelId}};
}

// An empty next is written as null, meaning that there is no further page. count is the size of
// this page, not a total over pages.
QJsonObject pageJson(const QJsonArray &results, const QString &next = {})
{
    return QJsonObject{{"count", int(results.size())},
                       {"previous", QJsonValue()},
                       {"next", next.isEmpty() ? QJsonValue() : QJsonValue(next)},
                       {"results", results}};
}

// Both false gives a direct chat. roomIdentifier and members stay absent unless given, which is
// not the same as empty: huddleLink and otherMembersPicture rely on passing them.
Chat chatOf(bool isGroup,
            bool isMeeting,
            std::optional<QString> roomIdentifier = std::nullopt,
            std::optional<QList<convo::Member>> members = std::nullopt)
{
    Chat::Fields fields;
    fields.id = channelId;
    fields.name = QStringLiteral("Ana Lopez");
    fields.isGroup = isGroup;
    fields.isMeeting = isMeeting;
    fields.roomId = QStringLiteral("room-1");
    fields.roomIdentifier = std::move(roomIdentifier);
    fields.members = std::move(members);
    return Chat(std::move(fields));
}

// Notes what the screen hands to the desktop and does nothing with it, so a test neither touches
// the clipboard nor starts a program. Opening reports success every time; a "Can't open file."
// seen in a test is thus the screen's own decision.
class RecordingDesktop : public global::DesktopActions
{
public:
    void copyText(const QString &text) override { copied.append(text); }
    bool openExternally(const QUrl &url) override
    {
        opened.append(url.toString());
        return true;
    }

    QStringList copied;
    QStringList opened;
};

// Hands over the files it was given, as the desktop's dialog would once the user picked them.
class ListedPicker : public global::FilePicker
{
public:
    explicit ListedPicker(QList<global::PickedFile> files)
        : m_files(std::move(files))
    {}

    QCoro::Task<QList<global::PickedFile>> pick(QPointer<QWidget>, global::FilePickOptions) override
    {
        // Finishes without suspending and returns a copy, so the picker can be asked again and
        // gives the same files.
        co_return m_files;
    }

private:
    QList<global::PickedFile> m_files;
};

global::PickedFile picked(const QString &name, const QByteArray &content)
{
    // The size is taken from the content, so the two cannot disagree.
    return global::PickedFile{name, QString(), content.size(), content};
}

// What a request reads as when the connection is lost before any reply, in this run.
QString lostConnectionText()
{
    // Measured from a real dropped request rather than written out, so the expected text follows
    // whatever wording the network stack uses here. It is worked out on the first call and kept;
    // the backend and client made for it are gone afterwards.
    static const QString text = [] {
        testing::FakeBackend backend;
        backend.listen();
        backend.on("GET", "/lost/", Reply::dropped());
        global::HttpClient client;
        try {
            // The failure leaves the task as an exception, and its text is what is wanted. Had the
            // request succeeded, the text would stay empty.
            testing::waitForTask(client.get(global::apiUrl(backend.baseUrl(), "/lost/"), {}));
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }();
    return text;
}

// The conversation's error text, when it shows one.
QLabel *shownErrorLabel(QWidget *detail)
{
    // Looks through the labels below detail at any depth. isVisible is false as well when a parent
    // is hidden, so an error on a hidden page is not found.
    for (QLabel *label : detail->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().startsWith(QLatin1String("Error: ")))
            return label;
    }
    return nullptr;
}

// One conversation on show with everything around it: settings, fake backend, provider container
// and window. Members are destroyed in reverse order, so frame goes before env, and the destructor
// takes the content out of the frame while both still exist. Tests read state through page and
// ids, look for widgets through the header and sheet helpers, and act through the click helpers.
struct Screen
{
    explicit Screen(QJsonArray messages = {},
                    Chat chat = chatOf(false, false),
                    QSize size = QSize(1280, 720),
                    const QString &next = {},
                    std::optional<Reply> firstPage = std::nullopt)
    {
        // The user stored here has id 1, which makes messages of sender 1 the user's own. Sending
        // needs the stored id: sendWithoutUserFailsBeforeTheLocalCopy takes it away and the send
        // fails.
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("w1"));
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
        env.settings().put(global::SettingsKeys::userEmail, QStringLiteral("me@p.test"));
        env.settings().put(global::SettingsKeys::userName, QStringLiteral("Me Myself"));
        // Registered before the ChatDetail is made, since opening it starts requests. A firstPage
        // given by the test wins over messages and next. The reply is the same for any channel or
        // page asked for, until a test registers another one for this path.
        env.backend.on("GET",
                       "/chat/messages/",
                       firstPage.value_or(Reply::json(200, pageJson(messages, next))));
        // ":id" stands for any channel, so marking read works for the second chat of
        // lateEchoAcrossAChatSwitch too.
        env.backend.on("POST", "/chat/channels/:id/mark_read/", Reply::json(200, QJsonObject{}));
        env.backend.on("GET", "/chat/channels/", Reply::json(200, QJsonArray{}));
        env.backend.on("GET", "/users/corvale-members/", [](const testing::RecordedRequest &r) {
            QJsonArray users{
                QJsonObject{{"id", 2}, {"full_name", "Ana Lopez"}, {"email", "ana@p.test"}},
                QJsonObject{{"id", 3}, {"full_name", "Bo Chen"}, {"email", "bo@p.test"}}};
            // The search word is matched against the email only, with its case. An empty word is
            // contained in any text and finds both users; "an" finds just the first.
            const QString word = r.queryValue("search");
            QJsonArray found;
            for (const QJsonValue &user : users) {
                if (user.toObject().value("email").toString().contains(word))
                    found.append(user);
            }
            return Reply::json(200, found);
        });
        // The picture's path carries the id asked for, so a test can tell whose profile was
        // fetched: id 2 gives "/p/2.png".
        env.backend.on("GET", "/users/user-profile/:id/", [](const testing::RecordedRequest &r) {
            return Reply::json(
                200, QJsonObject{{"profile_picture", "/p/" + r.pathParam("id") + ".png"}});
        });
        // Sized before the screen is put in and shown, so that the layout is chosen for the wanted
        // width from the start.
        frame.resize(size);
        detail = new ChatDetail(std::move(chat), *env.container);
        // Replaced before the frame is shown, so no click of a test can reach the real desktop.
        detail->setDesktopActions(desktop);
        frame.setContent(detail);
        frame.show();
    }

    ~Screen()
    {
        // Let replies still under way (some are delayed) reach their handlers first.
        const bool settled = !settleAtEnd || testing::waitUntilSettled(&frame, *env.container);
        // Done by hand in the destructor's body, when env and its container are still there;
        // members are destroyed after the body.
        frame.setContent(nullptr);
        // A test that failed already may leave work behind; one that passed leaves none.
        QVERIFY(settled || QTest::currentTestFailed());
    }

    // Gives the page held by the provider, which must have a value: wait for loaded() before
    // calling this, or a helper such as ids that builds on it.
    convo::MessagesPage page()
    {
        return env.container->read(convo::messagesProvider(channelId)).value();
    }

    QStringList ids()
    {
        QStringList out;
        // Kept in a local for the length of the loop: a range-for over page().messages() would not
        // keep the temporary page alive.
        const convo::MessagesPage current = page();
        for (const auto &message : current.messages())
            out.append(message.id());
        return out;
    }

    bool loaded() { return env.container->read(convo::messagesProvider(channelId)).hasValue(); }

    /// How many feeds of channel id the server holds.
    int feedsOf(const QString &id)
    {
        // The whole path is compared, so a feed of "dm-10" would not count for "dm-1".
        int count = 0;
        for (const testing::ConnectedFeed &feed : env.backend.connectedFeeds())
            count += feed.path == "/ws/chat/" + id + "/" ? 1 : 0;
        return count;
    }

    /// Sends text as the user does; the server stores it as "srv-1" (stored, with the local
    /// copy's temporary id) and its reply stalls after its head until breakOffReply().
    void sendStoredWithAStalledReply(const QString &text)
    {
        // Set before the request goes out; the handler then adds the temporary id it finds there.
        // Tests use stored later as the echo, and without that id the echo could not be matched
        // with the local copy.
        stored = messageJson("srv-1", 1, 2, text);
        env.backend.on("POST", "/chat/messages/", [this](const testing::RecordedRequest &r) {
            stored.insert("temp_id", r.json().toObject().value("temp_id"));
            return Reply::json(201, stored).stalledAfter(30);
        });
        detail->mentionField()->setPlainText(text);
        clickSend();
        // Returns once the request has arrived, and by then stored carries its temporary id. When
        // the check fails it leaves this helper only, and the calling test runs on to its next own
        // check.
        QTRY_COMPARE(requestsTo("POST", "/chat/messages/"), 1);
    }

    /// Breaks off the stalled reply; true once one was. Counted as it goes: a reply is reset
    /// once, and a QTRY_ check would ask again.
    bool breakOffReply() { return (resetReplies += env.backend.resetStalledReplies()) > 0; }

    /// The held messages' ids, sorted.
    QStringList sortedIds()
    {
        QStringList out = ids();
        out.sort();
        return out;
    }

    int requestsTo(const QString &method, const QString &path)
    {
        // Expects a concrete path such as that of "dm-1" in the tests, not a pattern. The cast to
        // int lets the count be compared with plain literals, as QCOMPARE wants equal types.
        return int(env.backend.requestsTo(method, path).size());
    }

    /// The visible header button with that tooltip, or null.
    QToolButton *headerButton(const QString &tip)
    {
        // Hidden buttons are passed over, so null means "not shown" as much as "not there"; tests
        // use that to check that an action is not on offer.
        for (QToolButton *button : detail->findChildren<QToolButton *>()) {
            if (button->toolTip() == tip && button->isVisible())
                return button;
        }
        return nullptr;
    }

    QStringList sheetEntries()
    {
        QStringList out;
        // Without an open sheet the list is empty, which lets tests wait for a sheet by waiting
        // for entries. The entries come in child order, which optionsByOwnership compares.
        auto *sheet = frame.findChild<global::BottomSheet *>();
        if (!sheet)
            return out;
        for (QPushButton *entry : sheet->findChildren<QPushButton *>())
            out.append(entry->text());
        return out;
    }

    /// Clicks the entry of the open sheet once the sheet stands still.
    void clickSheetEntry(const QString &text)
    {
        auto *sheet = frame.findChild<global::BottomSheet *>();
        QVERIFY(sheet);
        // A sheet still sliding in would move the entry away from the point being clicked.
        QVERIFY(testing::waitUntilSettled(&frame, *env.container));
        for (QPushButton *entry : sheet->findChildren<QPushButton *>()) {
            if (entry->text() == text) {
                testing::clickOn(entry);
                // Leaves the loop right after the click, since the sheet may close because of it
                // and take the remaining buttons along.
                return;
            }
        }
        QFAIL(qPrintable("No entry " + text));
    }

    /// Clicks the entry of the open sheet and waits for the sheet to go.
    void chooseSheetEntry(const QString &text)
    {
        // The QPointer turns null when the sheet is deleted, so the wait below ends with its
        // destruction and not merely with its hiding. The sheet has to be looked up before the
        // click.
        QPointer<global::BottomSheet> closing(frame.findChild<global::BottomSheet *>());
        clickSheetEntry(text);
        QTRY_VERIFY(!closing);
    }

    void clickHeaderButton(const QString &tip)
    {
        // Looked up anew on each call, because the buttons on show change with the mode: "Select
        // Messages" gives way to "Cancel Select".
        QToolButton *button = headerButton(tip);
        QVERIFY2(button, qPrintable("No header button " + tip));
        testing::clickOn(button);
    }

    void clickSend() { testing::clickOn(detail->composer()->sendButton()); }

    /// Picks files with the composer's attach button.
    void attach(const QList<global::PickedFile> &files)
    {
        // Counts from what is already waiting, so that calls add up: two files attached twice are
        // awaited as 2 and then as 4.
        const qsizetype before = detail->pendingFiles().size();
        detail->composer()->setFilePicker(std::make_shared<ListedPicker>(files));
        testing::clickOn(detail->composer()->attachButton());
        QTRY_COMPARE(detail->pendingFiles().size(), before + files.size());
    }

    /// Clicks the delete control of the pending file's chip at row.
    void clickChipDelete(int row)
    {
        auto *chips = detail->findChild<convo::PendingFilesRow *>("pendingFiles");
        QVERIFY(chips);
        // The chip is drawn 4 px inside its row's rect on each side, so a row of 100 by 40 holds a
        // chip of 92 by 32. closeRect expects the chip's rect; the full one would put the click
        // beside the control.
        const QRect chip = chips->visualRect(chips->model()->index(row, 0)).adjusted(4, 4, -4, -4);
        testing::clickOn(chips->viewport(), convo::PendingFilesRow::closeRect(chip).center());
    }

    /// Where the row of message id stands in the list's viewport (invalid when it has none).
    QRect messageRow(const QString &id)
    {
        convo::MessageListView *view = detail->messageList();
        view->layoutNow();
        // rowOfId is negative for an unknown id. The empty rect returned then is invalid, so tests
        // can wait with isValid() until the message has its row.
        const int row = view->listModel()->rowOfId(id);
        return row < 0 ? QRect() : view->visualRect(view->listModel()->index(row));
    }

    /// The bubble's layout of message id's row, in the list's viewport.
    convo::MessageBubble::Layout bubbleOf(const QString &id)
    {
        convo::MessageListView *view = detail->messageList();
        // Tests add the top left of messageRow(id) to the rects in this layout before they click.
        // The message needs a row already, so wait for a valid messageRow first.
        return view->bubbleDelegate()->bubbleLayout(view->listModel()->rowOfId(id));
    }

    void clickInList(QPoint viewportPoint)
    {
        testing::clickOn(detail->messageList()->viewport(), viewportPoint);
    }

    /// Opens the options of message id with a secondary click on its row.
    void openOptions(const QString &id)
    {
        // Waits for the row before the click and for the sheet's entries after it, so the caller
        // can read or choose an entry at once.
        QTRY_VERIFY(messageRow(id).isValid());
        testing::secondaryClickOn(detail->messageList()->viewport(), messageRow(id).center());
        QTRY_VERIFY(!sheetEntries().isEmpty());
    }

    // Declared ahead of frame so that it outlives it: the widgets in the frame use the container
    // held here.
    testing::TestEnvironment env;
    global::AppFrame frame;
    /// The server's copy of the last message sent by sendStoredWithAStalledReply.
    QJsonObject stored;
    /// How many stalled replies breakOffReply has broken off.
    int resetReplies = 0;
    /// Unset, the screen goes as the program quits, whatever is under way.
    bool settleAtEnd = true;
    // A plain pointer to the widget put in the frame. It is not cleared when that widget goes.
    ChatDetail *detail = nullptr;
    std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
};

// The ids run from "m0" upwards, one minute apart. Every third message, starting with "m0", is the
// user's own. Sixty of them end at minute 59, so a message made for minute 61 sorts after them
// all.
QJsonArray someMessages(int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(messageJson("m" + QString::number(i), i % 3 ? 2 : 1, i));
    return out;
}

} // namespace

class ChatDetailTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test and cleanupTestCase once after the last. The
    // screen then sees the same noon that messageJson counts from, which the "Today" label depends
    // on.
    void initTestCase() { platform::Clock::setCurrent(&noonClock); }
    void cleanupTestCase() { platform::Clock::setCurrent(nullptr); }

    void headersAtTheBreakpoint_data()
    {
        QTest::addColumn<int>("width");
        // The two widths lie on either side of the limit: 799 px is still narrow and 800 px is the
        // first wide one.
        QTest::addColumn<bool>("wide");
        QTest::newRow("799IsNarrow") << 799 << false;
        QTest::newRow("800IsWide") << 800 << true;
    }

    void headersAtTheBreakpoint()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        Screen screen({}, chatOf(true, false), QSize(width, 600));
        QCOMPARE(screen.detail->isWideLayout(), wide);
        QCOMPARE(screen.detail->findChild<QWidget *>("wideHeader")->isVisible(), wide);
        QCOMPARE(screen.detail->findChild<QWidget *>("chatAvatar")->isVisible(), wide);
        QCOMPARE(screen.detail->findChild<QWidget *>("backButton")->isVisible(), !wide);
        QStringList order;
        for (const char *tip : {"Manage Members",
                                "Convert to Team",
                                "Start Huddle",
                                "Copy Huddle Link",
                                "Select Messages",
                                "Delete Selected"}) {
            // The names are collected in the order of the loop, so this checks which buttons are
            // on show and not where they stand. For a group "Convert to Team" must be missing, and
            // so must "Delete Selected" outside selection mode.
            if (screen.headerButton(QString::fromUtf8(tip)))
                order.append(QString::fromUtf8(tip));
        }
        QCOMPARE(
            order,
            QStringList({"Manage Members", "Start Huddle", "Copy Huddle Link", "Select Messages"}));
        QCOMPARE(screen.detail->tabBar()->count(), 3);
        QCOMPARE(screen.detail->tabBar()->tabText(2), "Pins");
    }

    void openingMarksReadAndBecomesTheOpenChat()
    {
        Screen screen(someMessages(3));
        QTRY_VERIFY(screen.loaded());
        // Opening a chat marks it read three times; the count of 4 further down builds on this
        // number.
        QTRY_COMPARE(screen.requestsTo("POST", "/chat/channels/dm-1/mark_read/"), 3);
        const auto open = screen.env.container->read(convo::currentChatProvider);
        // A failed check leaves the test here, before the empty optional would be read on the next
        // line.
        QVERIFY(open);
        QCOMPARE(open->id(), channelId);
        // A later change of the open chat to this channel marks it read again.
        screen.env.container->set(convo::currentChatProvider, std::optional<Chat>());
        screen.env.container->set(convo::currentChatProvider,
                                  std::optional<Chat>(chatOf(false, false)));
        QTRY_COMPARE(screen.requestsTo("POST", "/chat/channels/dm-1/mark_read/"), 4);
        // Deleted by hand to see that the screen's end also clears the open chat. screen.detail
        // points to nothing valid from here on and must not be used.
        delete screen.detail;
        QVERIFY(!screen.env.container->read(convo::currentChatProvider));
    }

    void listRowsAndPaging()
    {
        Screen screen(someMessages(3),
                      chatOf(false, false),
                      QSize(1280, 720),
                      "/chat/messages/?channel=dm-1&page=2");
        QTRY_VERIFY(screen.loaded());
        auto *model = screen.detail->messageList()->listModel();
        // Five rows are the button for earlier messages, the day label and the three messages.
        QTRY_COMPARE(model->rowCount(), 5);
        QCOMPARE(model->data(model->index(0), Qt::DisplayRole).toString(), "Load earlier messages");
        QCOMPARE(model->data(model->index(1), Qt::DisplayRole).toString(), "Today");
        // The older page arrives; the button goes and the messages sort to the top.
        screen.env.backend.on(
            "GET", "/chat/messages/", Reply::json(200, pageJson({messageJson("old", 2, -30)})));
        auto *view = screen.detail->messageList();
        view->layoutNow();
        // The list opens at its end, so the button in row 0 has to be brought into view before it
        // can be clicked.
        view->scrollToTop();
        testing::clickRow(view, 0);
        // The count stays at 5, as the button goes and one older message comes, so this check may
        // pass before the reply is there. The next one does the waiting: row 1 held the day label
        // until then. The older message is from about 10:30 of the same day, so there is still one
        // label.
        QTRY_COMPARE(model->rowCount(), 5);
        QTRY_COMPARE(model->recordAt(1).id(), "old");
        QCOMPARE(model->recordAt(0).kind, convo::ConversationRow::Kind::DayLabel);
    }

    void failedFirstPageShowsTheError()
    {
        Screen screen;
        // The screen was opened with an empty first page. The failing reply is put in its place
        // and the load is started again by hand.
        screen.env.backend.on("GET", "/chat/messages/", Reply::raw(500, "<html>"));
        screen.env.container->notifier(convo::messagesProvider(channelId)).loadInitial();
        auto *error = screen.detail->findChild<QLabel *>("messagesError");
        QTRY_VERIFY(error->isVisible());
        QVERIFY(error->text().startsWith("Error: "));
        // A failed load must not take the composer away.
        QVERIFY(screen.detail->mentionField()->isVisible());
    }

    void scrollingAndJumps()
    {
        Screen screen(someMessages(60));
        auto *view = screen.detail->messageList();
        QScrollBar *bar = view->verticalScrollBar();
        // Sixty messages do not fit in a window 720 px high, so there is something to scroll.
        QTRY_VERIFY(bar->maximum() > 0);
        // The reader scrolls once the list has been placed at its end.
        QTRY_VERIFY(screen.detail->isListSettled());
        QTRY_COMPARE(bar->value(), bar->maximum());
        QVERIFY(screen.detail->isNearBottom());

        // Within 200 px of the end counts as near it.
        bar->setValue(bar->maximum() - 150);
        QVERIFY(screen.detail->isNearBottom());
        bar->setValue(0);
        QVERIFY(!screen.detail->isNearBottom());

        // A message arriving while the reader is far up leaves the view where it is.
        auto &notifier = screen.env.container->notifier(convo::messagesProvider(channelId));
        // Handed to the notifier directly, as if the feed had brought it. nullopt says that no
        // temporary id came along, so no local copy is meant.
        notifier.handleWebSocketMessage(convo::Message::fromJson(messageJson("pushed", 2, 61)),
                                        std::nullopt);
        // Made after the push, so the wait relies on the list settling later, from the event loop.
        // Without the wait the scroll position would be read before the new row could have moved
        // it.
        QSignalSpy settled(screen.detail, &ChatDetail::listSettled);
        QVERIFY(settled.wait());
        QCOMPARE(bar->value(), 0);

        // Back on "Messages" from another tab, the list jumps to its end.
        screen.detail->tabBar()->setCurrentIndex(1);
        screen.detail->tabBar()->setCurrentIndex(0);
        QTRY_COMPARE(bar->value(), bar->maximum());

        // Near the end, a new message scrolls the list along to the new end.
        notifier.handleWebSocketMessage(
            convo::Message::fromJson(messageJson("pushed2", 2, 62, QString(300, 'x'))),
            std::nullopt);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void showMoreOpensTheWholeText()
    {
        // Two different letters, so that a text cut short or put together in the wrong order would
        // not compare equal at the end.
        const QString text = QString(5000, 'a') + QString(5000, 'b');
        Screen screen(QJsonArray{messageJson("m0", 2, 0), messageJson("long", 2, 1, text)});
        QTRY_VERIFY(screen.loaded());
        convo::MessageListView *list = screen.detail->messageList();
        // Having the page does not mean having the rows; the search below needs the model filled.
        QTRY_COMPARE(list->model()->rowCount() > 0, true);
        int row = -1;
        // The long message is recognised by its accessible text, which ends with the label of the
        // control. The short one has no such ending and is passed over.
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            if (list->model()
                    ->index(i, 0)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(QStringLiteral("Show more")))
                row = i;
        }
        QVERIFY(row >= 0);
        // The row is taller than the view: pressing on it must not scroll it from under the
        // pointer.
        list->scrollToBottom();
        QApplication::processEvents();
        const QModelIndex index = list->model()->index(row, 0);
        // showMoreRect counts from the row's corner, and the shift turns it into viewport
        // coordinates for the click.
        const QRect more = list->bubbleDelegate()->bubbleLayout(row).showMoreRect.translated(
            list->visualRect(index).topLeft());
        // The click would miss without a word if the control lay outside the visible part.
        QVERIFY(list->viewport()->rect().contains(more.center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, more.center());
        convo::MessageTextDialog *dialog = nullptr;
        // The assignment inside the check is meant: QTRY_VERIFY evaluates it again and again, and
        // dialog ends up with the one that was found.
        QTRY_VERIFY((dialog = screen.frame.window()->findChild<convo::MessageTextDialog *>()));
        // The text has no line breaks of its own, so taking out those the view shows leaves just
        // the letters to compare.
        QCOMPARE(dialog->view()->toPlainText().remove('\n'), text);
        QPointer<convo::MessageTextDialog> shown(dialog);
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!shown);
    }

    void sendingNothingDoesNothing()
    {
        Screen screen(someMessages(1));
        QTRY_VERIFY(screen.loaded());
        // The opening's three marks may still be on their way on a loaded machine; the count is
        // taken once they have all arrived.
        QTRY_COMPARE(screen.requestsTo("POST", "/chat/channels/dm-1/mark_read/"), 3);
        const int marks = screen.requestsTo("POST", "/chat/channels/dm-1/mark_read/");
        // Blanks and a line break only, which has to count as nothing to send.
        screen.detail->mentionField()->setPlainText("   \n  ");
        screen.clickSend();
        // Lets any request that was started arrive first. Waiting for a count of 0 with
        // QTRY_COMPARE would prove nothing, since it passes at once.
        QVERIFY(testing::waitUntilSettled(*screen.env.container));
        QCOMPARE(screen.requestsTo("POST", "/chat/messages/"), 0);
        QCOMPARE(screen.ids(), QStringList{"m0"});
        QCOMPARE(screen.requestsTo("POST", "/chat/channels/dm-1/mark_read/"), marks);
    }

    // Follows one message through its three stages: the local copy right after the click, the
    // stored message of the 201 reply, and the feed's echo. The temporary id ties them together;
    // it is the local copy's id, goes out as temp_id and comes back in the reply.
    void sendShowsAtOnceAndTheReplyReplacesIt()
    {
        Screen screen(someMessages(1));
        QTRY_VERIFY(screen.loaded());
        screen.env.backend.on("POST", "/chat/messages/", [](const testing::RecordedRequest &r) {
            QJsonObject reply = messageJson("srv-1", 1, 2, "Hello @ana@p.test");
            reply.insert("temp_id", r.json().toObject().value("temp_id"));
            return Reply::json(201, reply);
        });
        // Typed with blanks on both sides; local copy and request must both hold the trimmed text.
        screen.detail->mentionField()->setPlainText("  Hello @ana@p.test ");
        screen.clickSend();
        // At once: the local copy, and an empty composer.
        const QStringList now = screen.ids();
        // The checks down to the next QTRY_ do not run the event loop, so the reply cannot replace
        // the local copy while it is being looked at.
        QCOMPARE(now.size(), 2);
        QVERIFY(now.last().startsWith("temp-"));
        QCOMPARE(screen.page().messages().last().messageType(), "optimistic");
        QCOMPARE(screen.page().messages().last().content().value_or(QString()),
                 "Hello @ana@p.test");
        QCOMPARE(screen.page().messages().last().sender().name(), "Me Myself");
        QVERIFY(screen.detail->mentionField()->toPlainText().isEmpty());
        // The 201 reply takes its place without waiting for the feed.
        QTRY_COMPARE(screen.ids(), QStringList({"m0", "srv-1"}));
        const auto sent = screen.env.backend.requestsTo("POST", "/chat/messages/").first();
        QCOMPARE(sent.json().toObject().value("content").toString(), "Hello @ana@p.test");
        // The request names the very id that the screen showed, without which the reply could not
        // be matched.
        QCOMPARE(sent.json().toObject().value("temp_id").toString(), now.last());
        // The echo then changes nothing.
        auto &notifier = screen.env.container->notifier(convo::messagesProvider(channelId));
        QJsonObject echo = messageJson("srv-1", 1, 2, "Hello @ana@p.test");
        echo.insert("temp_id", now.last());
        // The same message a second time, with an id that no longer has a local copy. It must
        // neither be added again nor take another message's place.
        notifier.handleWebSocketMessage(convo::Message::fromJson(echo), now.last());
        QCOMPARE(screen.ids(), QStringList({"m0", "srv-1"}));
    }

    // A message typed on two lines shows on two lines, each word where it was typed.
    void twoLinesShowOnTwoLines()
    {
        Screen screen(someMessages(1));
        QTRY_VERIFY(screen.loaded());
        screen.env.backend.on("POST", "/chat/messages/", [](const testing::RecordedRequest &r) {
            const QJsonObject sent = r.json().toObject();
            // The reply repeats the text it was sent, so the lines checked at the end are the ones
            // that were typed.
            QJsonObject reply = messageJson("srv-1", 1, 2, sent.value("content").toString());
            reply.insert("temp_id", sent.value("temp_id"));
            return Reply::json(201, reply);
        });
        // The keys are meant for the focused widget, and a widget can get the focus only in an
        // active window.
        screen.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.frame));
        testing::holdClickOn(screen.detail->mentionField());
        QTRY_COMPARE(QApplication::focusWidget(), screen.detail->mentionField());
        testing::typeText("kb line one");
        // Return has to add a line break here and not send: the content checked below holds both
        // lines in one message.
        testing::tapKey(Qt::Key_Return);
        testing::typeText("kb line two");
        screen.clickSend();
        QTRY_COMPARE(screen.ids(), QStringList({"m0", "srv-1"}));
        QCOMPARE(screen.page().messages().last().content().value_or(QString()),
                 "kb line one\nkb line two");
        convo::MessageListView *list = screen.detail->messageList();
        // Finds the bubble by the start of its text and returns the lines as laid out. Until the
        // row exists the result is empty, so the QTRY_ check around it keeps asking.
        const auto lines = [list]() -> QStringList {
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const auto *record =
                    global::recordOf<convo::MessageListModel>(list->model()->index(row, 0));
                if (!record || record->kind != convo::ConversationRow::Kind::Message)
                    continue;
                const convo::MessageBubble::Layout layout =
                    list->bubbleDelegate()->bubbleLayout(row);
                // A row may have no laid-out text, so this is tested before the text is read.
                if (!layout.text || !layout.text->text().startsWith("kb line one"))
                    continue;
                return testing::shownLines(*layout.text);
            }
            return {};
        };
        QTRY_COMPARE(lines(), QStringList({"kb line one", "kb line two"}));
    }

    // Each row is one way for a send to go wrong, with the exact message the user should see. The
    // wording differs by cause: a refusal carries the body of the reply, a broken connection reads
    // as lostConnectionText does, and a server that is too slow gives the time-out text.
    void failedSendLosesNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << "refused"
                                 << "Failed to send: Exception: Failed to send with attachments: "
                                    "down";
        // A server that never answers fails the send in time, through the same road.
        QTest::newRow("neverAnswered")
            << "stalled"
            << "Failed to send: Exception: The server did not answer in time";
        // So does one that answers a byte now and then, never stalling.
        // A reply that breaks off half-way reads as any lost connection.
        QTest::newRow("cutMidBody") << "cut"
                                    << "Failed to send: Exception: " + lostConnectionText();
        QTest::newRow("dripping") << "dripping"
                                  << "Failed to send: Exception: The server did not answer in time";
    }

    // Whatever the cause, the outcome is the same: the local copy goes, and the text and the
    // attached file return to the composer. The table's reply column picks what the server does.
    void failedSendLosesNothing()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        Screen screen(someMessages(1));
        QTRY_VERIFY(screen.loaded());
        using namespace std::chrono_literals;
        auto client = screen.env.container->read(global::plainHttpClientProvider);
        // Short limits only where they are the failure: a loaded machine may take longer than
        // them to see a refusal or a cut.
        const bool timed = reply == QLatin1String("stalled") || reply == QLatin1String("dripping");
        // Set before the send so that they apply to it. A reply that keeps trickling does not
        // stall, so what ends it is the overall deadline, 800 ms here.
        client->setTransferTimeout(timed ? 400ms : 5000ms);
        client->setDeadline(timed ? 800ms : 8000ms);
        // "refused" matches none of the names and falls through to the 500 reply, whose body
        // "down" ends the expected message.
        screen.env.backend.on(
            "POST",
            "/chat/messages/",
            reply == QLatin1String("stalled") ? Reply::stalled()
            : reply == QLatin1String("cut")
                ? Reply::json(201, messageJson("srv-1", 1, 2, "Hi there")).cutAfter(30)
            : reply == QLatin1String("dripping")
                ? Reply::raw(201, QByteArray(400, ' ')).dripping(100)
                : Reply::raw(500, "down"));
        screen.attach({picked("a.txt", "a")});
        screen.detail->mentionField()->setPlainText("Hi there");
        screen.clickSend();
        // "m0" and the local copy, read before any reply has been waited for.
        QCOMPARE(screen.ids().size(), 2);
        // While it waits, the local copy says it is on its way.
        QCOMPARE(convo::MessageBubble::timeLineText(screen.page().messages().last()),
                 QStringLiteral("Sending…"));
        // The files leave the composer together with the text. Seeing them gone here is what gives
        // the check for their return its meaning.
        QVERIFY(screen.detail->pendingFiles().isEmpty());
        // Ten seconds is more than the longest deadline set above, 8000 ms, so the client's own
        // limit strikes first.
        QTRY_COMPARE_WITH_TIMEOUT(screen.frame.currentMessage(), message, 10000);
        QCOMPARE(screen.ids(), QStringList{"m0"});
        QCOMPARE(screen.detail->mentionField()->toPlainText(), "Hi there");
        QCOMPARE(screen.detail->pendingFiles().size(), 1);
        QCOMPARE(screen.detail->pendingFiles().first().name, "a.txt");
    }

    // The server stores the message and its feed's echo, carrying the local copy's temporary
    // id, takes the copy's place; then the send's own reply breaks off. The send has succeeded:
    // nothing says it failed and nothing invites a second Send.
    void echoBeforeAFailedReplyIsASentMessage()
    {
        Screen screen(someMessages(1));
        QTRY_VERIFY(screen.loaded());
        // The feed has to be connected before the send, or the echo pushed by the handler would
        // reach nobody.
        QTRY_COMPARE(screen.env.backend.connectedFeeds().size(), 1);
        screen.env.backend.on(
            "POST", "/chat/messages/", [&screen](const testing::RecordedRequest &r) {
                // The echo is pushed while the request is being answered and the reply then
                // stalls, so the echo gets there first.
                QJsonObject stored = messageJson("srv-1", 1, 2, "Hello");
                stored.insert("temp_id", r.json().toObject().value("temp_id"));
                screen.env.backend.pushFrame(
                    "/ws/chat/", QJsonObject{{"type", "message_created"}, {"message", stored}});
                return Reply::json(201, stored).stalledAfter(30);
            });
        screen.detail->mentionField()->setPlainText("Hello");
        screen.clickSend();
        QTRY_COMPARE(screen.ids(), QStringList({"m0", "srv-1"}));
        // Broken off only after the echo has taken the copy's place, which is the order this test
        // is about. The count of 1 shows that a reply was indeed still open.
        QCOMPARE(screen.env.backend.resetStalledReplies(), 1);
        // What follows checks that nothing was shown or put back, so the failed reply must have
        // been handled first.
        QVERIFY(testing::waitUntilSettled(&screen.frame, *screen.env.container));
        QCOMPARE(screen.ids(), QStringList({"m0", "srv-1"}));
        QCOMPARE(screen.frame.currentMessage(), QString());
        QVERIFY(screen.detail->mentionField()->toPlainText().isEmpty());
        QCOMPARE(screen.requestsTo("POST", "/chat/messages/"), 1);
    }

    // The send's reply breaks off and the send reads as failed, its text put back; then the
    // feed's echo says the server stored it after all. The text put back and the failure go, so
    // that nothing invites a second Send of a message already there.
    void echoAfterAFailedReplyTakesBackTheRetry()
    {
        Screen screen(someMessages(1));
        QTRY_VERIFY(screen.loaded());
        QTRY_COMPARE(screen.env.backend.connectedFeeds().size(), 1);
        screen.sendStoredWithAStalledReply("Hello");
        // Asked repeatedly, because the reply may not have begun to stall yet when the request is
        // counted. breakOffReply adds up its hits and so stays true after the first.
        QVERIFY(QTest::qWaitFor([&screen] { return screen.breakOffReply(); }));
        QCOMPARE(screen.resetReplies, 1);
        QTRY_VERIFY(screen.frame.currentMessage().startsWith("Failed to send: "));
        // The state before the echo: the send reads as failed and could be repeated. The checks
        // after the echo show each part of it taken back.
        QCOMPARE(screen.detail->mentionField()->toPlainText(), "Hello");
        QCOMPARE(screen.ids(), QStringList{"m0"});

        // The number of feeds reached has to be 1; otherwise the test would wait for an echo that
        // nobody received.
        QCOMPARE(
            screen.env.backend.pushFrame(
                "/ws/chat/", QJsonObject{{"type", "message_created"}, {"message", screen.stored}}),
            1);
        QTRY_COMPARE(screen.ids(), QStringList({"m0", "srv-1"}));
        QVERIFY(testing::waitUntilSettled(&screen.frame, *screen.env.container));
        QVERIFY(screen.detail->mentionField()->toPlainText().isEmpty());
        QCOMPARE(screen.frame.currentMessage(), QString());
        QCOMPARE(screen.requestsTo("POST", "/chat/messages/"), 1);
    }

    // A send whose outcome comes while the conversation shows another chat, or after it came
    // back to this one (which builds the chat's messages anew): the echo and the failed reply
    // still meet, in either order, and so do a failed reply and the reload after a gap in the
    // feed that brings the stored message. One message, no failure, nothing to send twice.
    void lateEchoAcrossAChatSwitch_data()
    {
        // In the first row the echo comes while the send is still open. In the other two the send
        // has failed already, and the stored message then comes by the echo or by a reload.
        QTest::addColumn<QString>("order");
        QTest::newRow("echoThenFailedReply") << "echoThenFail";
        QTest::newRow("failedReplyThenEcho") << "failThenEcho";
        QTest::newRow("failedReplyThenGapReload") << "failThenReload";
    }

    void lateEchoAcrossAChatSwitch()
    {
        QFETCH(QString, order);
        using namespace std::chrono_literals;
        Screen screen(someMessages(1));
        // Brings the feed back almost at once after it is dropped, so that the row with the reload
        // need not wait out a longer delay.
        screen.env.container->read(convo::chatFeedsProvider)->setRetryDelay([](int) {
            return 1ms;
        });
        QTRY_VERIFY(screen.loaded());
        QTRY_COMPARE(screen.feedsOf(channelId), 1);
        screen.sendStoredWithAStalledReply("Hello");
        // A reference, not a copy: it shows the temporary id that the handler wrote into the
        // stored message.
        const QJsonObject &stored = screen.stored;
        const auto resetReply = [&screen] {
            return screen.breakOffReply();
        };
        // In the two orders that fail first, the failure has to be complete, with its text put
        // back, before the chat is changed.
        if (order != "echoThenFail") {
            QVERIFY(QTest::qWaitFor(resetReply));
            QTRY_VERIFY(screen.frame.currentMessage().startsWith("Failed to send: "));
            QCOMPARE(screen.detail->mentionField()->toPlainText(), "Hello");
        }

        // To another chat and back.
        Chat::Fields other;
        other.id = QStringLiteral("dm-2");
        other.name = QStringLiteral("Bo Chen");
        other.roomId = QStringLiteral("room-2");
        screen.detail->setChat(Chat(std::move(other)));
        // Waits for the other chat's feed, so that the switch has really happened before the way
        // back starts.
        QTRY_COMPARE(screen.feedsOf("dm-2"), 1);
        screen.detail->setChat(chatOf(false, false));
        QTRY_VERIFY(screen.loaded());
        QTRY_COMPARE(screen.feedsOf(channelId), 1);
        // The page read anew holds only what the server listed: the local copy is gone, and the
        // stored message is not in the list yet. Whatever brings it later must still find the send
        // it belongs to.
        QCOMPARE(screen.ids(), QStringList{"m0"});

        // The server has stored the message: its pages carry it from now on.
        screen.env.backend.on(
            "GET",
            "/chat/messages/",
            Reply::json(200, pageJson(QJsonArray{stored, messageJson("m0", 1, 0)})));
        // A dropped feed leaves a gap, and the reload after it reads the page registered above.
        // Nothing is pushed in this order, so the reload alone has to bring the message.
        if (order == "failThenReload") {
            QCOMPARE(screen.env.backend.dropFeed("/ws/chat/" + channelId + "/"), 1);
        } else {
            QCOMPARE(
                screen.env.backend.pushFrame(
                    "/ws/chat/", QJsonObject{{"type", "message_created"}, {"message", stored}}),
                1);
        }
        // Compared sorted, because the page above lists the stored message before "m0" and the
        // order on the screen is not the point here.
        QTRY_COMPARE(screen.sortedIds(), QStringList({"m0", "srv-1"}));
        // Only now does the send fail in the first order, after the echo has been taken in.
        if (order == "echoThenFail")
            QVERIFY(QTest::qWaitFor(resetReply));
        QVERIFY(testing::waitUntilSettled(&screen.frame, *screen.env.container));
        // One reply broken off in all, so no second send was open behind the first.
        QCOMPARE(screen.resetReplies, 1);
        QCOMPARE(screen.frame.currentMessage(), QString());
        QVERIFY(screen.detail->mentionField()->toPlainText().isEmpty());
        QCOMPARE(screen.sortedIds(), QStringList({"m0", "srv-1"}));
        // The natural second Send has nothing to send again.
        screen.clickSend();
        // Gives a wrongly repeated send the time to arrive before the requests are counted; the
        // composer is empty, so the count has to stay at 1.
        QVERIFY(testing::waitUntilSettled(&screen.frame, *screen.env.container));
        QCOMPARE(screen.requestsTo("POST", "/chat/messages/"), 1);
        QCOMPARE(screen.sortedIds(), QStringList({"m0", "srv-1"}));
    }

    // The late echo takes back the composer's own failure message, and no other: a message of
    // the same text shown since (another send's failure, say) stays.
    void lateEchoTakesBackItsOwnMessageOnly()
    {
        Screen screen(someMessages(1));
        QTRY_VERIFY(screen.loaded());
        QTRY_COMPARE(screen.feedsOf(channelId), 1);
        QJsonObject stored = messageJson("srv-1", 1, 2, "Hello");
        screen.env.backend.on(
            "POST", "/chat/messages/", [&stored](const testing::RecordedRequest &r) {
                // The server keeps the message and yet answers 500, so the echo below can be
                // matched with a send that reads as failed.
                stored.insert("temp_id", r.json().toObject().value("temp_id"));
                return Reply::raw(500, "down");
            });
        screen.detail->mentionField()->setPlainText("Hello");
        screen.clickSend();
        QTRY_VERIFY(screen.frame.currentMessage().startsWith("Failed to send: "));
        const QString failure = screen.frame.currentMessage();
        // Shows the very same text again, but as a message of its own. Comparing texts could not
        // tell the two apart, so this fails if the late echo removes a message by its wording.
        screen.frame.showMessage(failure);

        QCOMPARE(screen.env.backend.pushFrame(
                     "/ws/chat/", QJsonObject{{"type", "message_created"}, {"message", stored}}),
                 1);
        QTRY_COMPARE(screen.ids(), QStringList({"m0", "srv-1"}));
        // The text put back still goes; just the message, which is no longer the composer's own,
        // stays.
        QTRY_VERIFY(screen.detail->mentionField()->toPlainText().isEmpty());
        QCOMPARE(screen.frame.currentMessage(), failure);
    }

    // The program quits while a send waits for its reply: the window goes, then the holders.
    // The send's failure path runs before the holders go and touches nothing freed (the
    // sanitizer build reports any such touch).
    void quittingWithASendInFlight()
    {
        // Held by a pointer so that the test can destroy the whole screen in the middle of the
        // send.
        auto screen = std::make_unique<Screen>(someMessages(1));
        QTRY_VERIFY(screen->loaded());
        screen->env.backend.on("POST", "/chat/messages/", Reply::stalled());
        screen->detail->mentionField()->setPlainText("Hello");
        screen->clickSend();
        QTRY_COMPARE(screen->requestsTo("POST", "/chat/messages/"), 1);
        // The destructor would otherwise wait for work to finish that this stalled reply keeps
        // open.
        screen->settleAtEnd = false;
        screen.reset();
        // Runs whatever was still queued, so that a late callback into something destroyed would
        // show within this test.
        QCoreApplication::processEvents();
    }

    // A channel's messages whose reply breaks off half-way: the conversation says the
    // connection was lost, and reads nothing of the half it got.
    void messagesCutMidBodyReadAsALostConnection()
    {
        // Half the bytes of a valid page cannot be parsed as JSON. The message expected at the end
        // is nevertheless the one for a lost connection, not one about bad JSON.
        const QByteArray page = QJsonDocument(pageJson(someMessages(3))).toJson();
        // The broken reply goes in through the constructor, as the first page is asked for when
        // the screen opens; the empty message list is not used then.
        Screen screen({},
                      chatOf(false, false),
                      QSize(1280, 720),
                      {},
                      Reply::raw(200, page, "application/json").cutAfter(page.size() / 2));
        QTRY_VERIFY(screen.env.container->read(convo::messagesProvider(channelId)).hasError());
        QLabel *error = nullptr;
        // The provider has its error before the label need be on show, so the label is awaited
        // separately. The assignment inside the check keeps the label that was found.
        QTRY_VERIFY((error = shownErrorLabel(screen.detail)));
        QCOMPARE(error->text(), "Error: Exception: " + lostConnectionText());
    }

    void sendWithoutUserFailsBeforeTheLocalCopy()
    {
        Screen screen(someMessages(1));
        QTRY_VERIFY(screen.loaded());
        // Removed after loading, so that it is the send and not the opening that misses the user.
        screen.env.settings().remove(global::SettingsKeys::userId);
        screen.detail->mentionField()->setPlainText("Hi");
        screen.clickSend();
        // Plain checks without waiting: the failure has to come within the click, before a local
        // copy is added or a request is made.
        QCOMPARE(screen.ids(), QStringList{"m0"});
        QVERIFY(screen.frame.currentMessage().startsWith("Failed to send: "));
        QCOMPARE(screen.requestsTo("POST", "/chat/messages/"), 0);
        QCOMPARE(screen.detail->mentionField()->toPlainText(), "Hi");
    }

    void filesOnlySendCarriesTheFiles()
    {
        Screen screen(someMessages(1));
        QTRY_VERIFY(screen.loaded());
        // The delay keeps the send open while the local copy is looked at; the failing reply would
        // remove it.
        screen.env.backend.on("POST", "/chat/messages/", Reply::raw(500, "x").withDelay(200));
        screen.attach({picked("n.pdf", "pdf")});
        screen.clickSend();
        const auto local = screen.page().messages().last();
        // "absent" would show if the content were missing; a send of files alone has content that
        // is set but empty.
        QCOMPARE(local.content().value_or("absent"), QString());
        // The local copy does not list the files; they are found in the request's body below.
        QVERIFY(local.attachments().isEmpty());
        QTRY_COMPARE(screen.requestsTo("POST", "/chat/messages/"), 1);
        const auto sent = screen.env.backend.requestsTo("POST", "/chat/messages/").first();
        QVERIFY(sent.body.contains("filename=\"n.pdf\""));
    }

    void fileChips()
    {
        Screen screen;
        screen.attach({picked("a", "x"), picked("b", "x")});
        // The same names again: the composer keeps them as files of their own and does not merge
        // them.
        screen.attach({picked("a", "x"), picked("b", "x")});
        auto *row = screen.detail->findChild<QListView *>("pendingFiles");
        QVERIFY(row->isVisible());
        QCOMPARE(row->model()->rowCount(), 4);
        screen.clickChipDelete(1);
        QStringList names;
        for (int i = 0; i < row->model()->rowCount(); ++i)
            names.append(row->model()->index(i, 0).data().toString());
        // The row of a, b, a, b loses its second entry. Removing by name would have taken both b's
        // or could have taken the other one.
        QCOMPARE(names, QStringList({"a", "a", "b"}));
        // The chip's delete control removes it.
        row->setCurrentIndex(row->model()->index(0, 0));
        // The Delete key removes the current chip, here the first "a", which leaves a and b.
        QTest::keyClick(row, Qt::Key_Delete);
        QCOMPARE(screen.detail->pendingFiles().size(), 2);
        screen.clickChipDelete(0);
        QCOMPARE(screen.detail->pendingFiles().size(), 1);
        screen.clickChipDelete(0);
        // With the last chip gone the row hides and takes no more room.
        QVERIFY(!row->isVisible());
    }

    void mentionCandidates()
    {
        Screen screen;
        // The two users of the directory, which the backend returns when the search word is empty.
        QTRY_COMPARE(screen.detail->mentionCandidates().size(), 2);
        QCOMPARE(screen.detail->mentionCandidates().first().value("display"),
                 "Ana Lopez(ana@p.test)");
        QCOMPARE(screen.detail->mentionCandidates().first().value("id"), "ana@p.test");
        auto *field = screen.detail->mentionField();
        field->setFocus();
        QTest::keyClicks(field, "Hi @An");
        // Before a search reply the first candidates serve, matched ignoring case.
        const auto before = field->matchingCandidates();
        // The typed "An" fits the first user in spite of its capital; the second user's text has
        // no "an" in it.
        QCOMPARE(before.size(), 1);
        QCOMPARE(before.first().value("display"), "Ana Lopez(ana@p.test)");
        // Each keystroke after the trigger searches with the lower-cased word.
        QTRY_VERIFY(screen.env.backend.requests().size() > 0);
        // The search reply takes the place of the first list. Its entries look different: the
        // email alone is displayed, and the name has a key of its own.
        QTRY_COMPARE(screen.detail->mentionCandidates().size(), 1);
        QCOMPARE(screen.detail->mentionCandidates().first().value("display"), "ana@p.test");
        QCOMPARE(screen.detail->mentionCandidates().first().value("name"), "Ana Lopez");
        QStringList searched;
        for (const auto &request : screen.env.backend.requestsTo("GET", "/users/corvale-members/"))
            searched.append(request.queryValue("search"));
        // The word went out in lower case although "An" was typed. The backend's search minds the
        // case and would have found nobody for "An".
        QVERIFY(searched.contains("an"));
        QVERIFY(field->isCandidateListShown());
        field->chooseCandidate(0);
        // Choosing replaces the trigger and the letters typed after it, and adds a blank so that
        // typing can go on; the cursor stands behind that blank.
        QCOMPARE(field->toPlainText(), "Hi @ana@p.test ");
        QCOMPARE(field->textCursor().position(), field->toPlainText().size());
        // The mirrored text keeps the mention in marked form, while the field shows it plainly.
        QCOMPARE(screen.detail->mirroredText(), "Hi @[__ana@p.test__](__ana@p.test__) ");
        QVERIFY(!field->isCandidateListShown());
    }

    // Held still, a press opens the message's options and is no click on what lies under it;
    // a press that strays is no click either.
    void longPressOpensOptionsAndClicksNothing()
    {
        const QString text = QString(5000, 'a');
        Screen screen(QJsonArray{messageJson("long", 2, 0, text)});
        QTRY_VERIFY(screen.loaded());
        convo::MessageListView *list = screen.detail->messageList();
        QTRY_VERIFY(list->model()->rowCount() > 0);
        list->scrollToBottom();
        QApplication::processEvents();
        // The long message is the last row, after the day label.
        const int row = list->model()->rowCount() - 1;
        const QRect more = list->bubbleDelegate()->bubbleLayout(row).showMoreRect.translated(
            list->visualRect(list->model()->index(row, 0)).topLeft());
        QVERIFY(list->viewport()->rect().contains(more.center()));

        // First the press that strays: it is let go 30 px away from where it began and must not
        // count as a click on "Show more".
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, more.center());
        QTest::mouseMove(list->viewport(), more.center() + QPoint(30, 0));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, more.center() + QPoint(30, 0));
        // Now the press that is held. It is not released until the sheet is there, and the waiting
        // check runs the event loop that the hold needs to be noticed.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, more.center());
        QTRY_VERIFY_WITH_TIMEOUT(!screen.sheetEntries().isEmpty(), 3000);
        // The release comes over the same control it began on, which would be a click had the
        // press not been used up by the sheet.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, more.center());
        // Lets a dialog opened by mistake come up before the check that there is none.
        QApplication::processEvents();
        QVERIFY(!screen.frame.window()->findChild<convo::MessageTextDialog *>());
    }

    void optionsByOwnership_data()
    {
        QTest::addColumn<int>("sender");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<QStringList>("entries");
        // Sender 1 is the signed-in user, who may delete for everyone. For another's message a
        // single "Remove" takes the place of both delete entries, and a pinned message offers to
        // be unpinned.
        QTest::newRow("own") << 1 << false
                             << QStringList{"Pin Message",
                                            "Add / Remove Reaction",
                                            "Delete for Everyone",
                                            "Delete for Me"};
        QTest::newRow("othersPinned")
            << 2 << true << QStringList{"Unpin Message", "Add / Remove Reaction", "Remove"};
    }

    void optionsByOwnership()
    {
        QFETCH(int, sender);
        QFETCH(bool, pinned);
        QFETCH(QStringList, entries);
        QJsonObject json = messageJson("m1", sender, 0);
        json.insert("pinned", pinned);
        Screen screen(QJsonArray{json});
        QTRY_VERIFY(screen.loaded());
        screen.openOptions("m1");
        QCOMPARE(screen.sheetEntries(), entries);
    }

    void deleteScopes_data()
    {
        QTest::addColumn<int>("sender");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("scope");
        // "Remove" and "Delete for Me" ask the server for the same thing, the scope "me"; only
        // "Delete for Everyone" sends "all".
        QTest::newRow("removeOthers") << 2 << "Remove"
                                      << "me";
        QTest::newRow("deleteForMe") << 1 << "Delete for Me"
                                     << "me";
        QTest::newRow("deleteForEveryone") << 1 << "Delete for Everyone"
                                           << "all";
    }

    void deleteScopes()
    {
        QFETCH(int, sender);
        QFETCH(QString, entry);
        QFETCH(QString, scope);
        Screen screen(QJsonArray{messageJson("m1", sender, 0)});
        QTRY_VERIFY(screen.loaded());
        screen.env.backend.on("DELETE", "/chat/messages/m1/", Reply::raw(204, ""));
        screen.openOptions("m1");
        screen.chooseSheetEntry(entry);
        QTRY_COMPARE(screen.requestsTo("DELETE", "/chat/messages/m1/"), 1);
        QCOMPARE(screen.env.backend.requestsTo("DELETE", "/chat/messages/m1/")
                     .first()
                     .queryValue("scope"),
                 scope);
        // The message stays until the feed reports its deletion.
        QVERIFY(testing::waitUntilSettled(*screen.env.container));
        // A successful reply alone does not take the message out. No feed event is pushed here, so
        // it has to be there still.
        QCOMPARE(screen.ids(), QStringList{"m1"});
    }

    void failedDeleteShowsTheMessage()
    {
        Screen screen(QJsonArray{messageJson("m1", 1, 0)});
        QTRY_VERIFY(screen.loaded());
        screen.env.backend.on("DELETE", "/chat/messages/m1/", Reply::raw(400, "no"));
        screen.openOptions("m1");
        screen.chooseSheetEntry("Delete for Everyone");
        // The body of the 400 reply, "no", ends up at the end of the message shown.
        QTRY_COMPARE(screen.frame.currentMessage(), "Delete failed: Exception: Delete failed: no");
    }

    void reactionsRollBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("after");
        // Each entry is an emoji and the id of the user who gave it; user 2 reacted before the
        // test began, and user 1 is the signed-in one.
        QTest::newRow("kept") << 200 << QStringList{"👍:2", "👍:1"};
        QTest::newRow("rolledBack") << 500 << QStringList{"👍:2"};
    }

    void reactionsRollBack()
    {
        QFETCH(int, status);
        QFETCH(QStringList, after);
        QJsonObject json = messageJson("m1", 2, 0);
        json.insert("reactions",
                    QJsonArray{QJsonObject{{"id", "9"}, {"emoji", "👍"}, {"user", "2"}}});
        Screen screen(QJsonArray{json});
        QTRY_VERIFY(screen.loaded());
        // The reply is delayed so that the reaction shown ahead of it can be seen before a failure
        // takes it back.
        screen.env.backend.on(
            "POST", "/chat/messages/m1/react/", Reply::json(status, QJsonObject{}).withDelay(100));
        auto reactions = [&screen] {
            QStringList out;
            const convo::Message message = screen.page().messages().first();
            for (const auto &reaction : message.reactions())
                out.append(reaction.emoji() + ":" + reaction.user());
            return out;
        };
        // A click on the message's chip of that emoji adds the reader's own.
        QTRY_VERIFY(screen.messageRow("m1").isValid());
        const convo::MessageBubble::Layout bubble = screen.bubbleOf("m1");
        QCOMPARE(bubble.chips.size(), 1);
        // The chip's rect counts from the row's corner, hence the shift by the row's place in the
        // viewport.
        screen.clickInList(bubble.chips.first().rect.center() + screen.messageRow("m1").topLeft());
        // Read without waiting: the user's reaction appears with the click, next to the one
        // already there.
        QCOMPARE(reactions(), QStringList({"👍:2", "👍:1"}));
        QTRY_COMPARE(screen.requestsTo("POST", "/chat/messages/m1/react/"), 1);
        // For the failing row this waits until the user's reaction has gone again, with the other
        // user's left in place. For the other row it holds already.
        QTRY_COMPARE(reactions(), after);
        if (status != 200)
            QTRY_VERIFY(screen.frame.currentMessage().startsWith("Reaction failed: "));
    }

    void pinsRollBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("pinnedAfter");
        QTest::newRow("pinned") << 200 << true;
        QTest::newRow("rolledBack") << 500 << false;
    }

    void pinsRollBack()
    {
        QFETCH(int, status);
        QFETCH(bool, pinnedAfter);
        Screen screen(QJsonArray{messageJson("m1", 2, 0)});
        QTRY_VERIFY(screen.loaded());
        screen.env.backend.on(
            "POST", "/chat/messages/m1/pin/", Reply::json(status, QJsonObject{}).withDelay(100));
        // Registered before the pins list is first read below, as that read may ask for it.
        screen.env.backend.on("GET", "/chat/messages/pinned/", Reply::json(200, QJsonArray{}));
        // A pins list that exists reloads after a successful pin only.
        screen.env.container->read(convo::pinnedMessagesProvider(channelId));
        screen.openOptions("m1");
        // Uses clickSheetEntry, which does not wait for the sheet to close, so the next line reads
        // the pin while the delayed reply is still on its way.
        screen.clickSheetEntry("Pin Message");
        QVERIFY(screen.page().messages().first().pinned());
        QTRY_COMPARE(screen.requestsTo("POST", "/chat/messages/m1/pin/"), 1);
        // A pin that failed is undone in the held page; one that succeeded stays.
        QTRY_COMPARE(screen.page().messages().first().pinned(), pinnedAfter);
        if (status != 200) {
            QTRY_VERIFY(screen.frame.currentMessage().startsWith("Pin/unpin failed: "));
            QVERIFY(
                !screen.env.container->read(convo::pinnedMessagesProvider(channelId)).isLoading());
        }
    }

    void selectionMode()
    {
        Screen screen(someMessages(3));
        QTRY_VERIFY(screen.loaded());
        screen.env.backend.on("DELETE", "/chat/messages/:id/", Reply::raw(204, ""));
        QVERIFY(!screen.headerButton("Delete Selected"));
        screen.clickHeaderButton("Select Messages");
        QVERIFY(screen.detail->isSelectionMode());
        QVERIFY(screen.headerButton("Cancel Select"));
        QVERIFY(screen.headerButton("Delete Selected"));

        // While on, a click on a row toggles its selection.
        auto *view = screen.detail->messageList();
        // The rows must have their final places before the click point is worked out from them.
        view->layoutNow();
        auto *model = view->listModel();
        const int row = model->rowOfId("m1");
        const QPoint centre = view->visualRect(model->index(row)).center();
        screen.clickInList(centre);
        QCOMPARE(screen.detail->selectedIds(), QStringList{"m1"});
        // The second click at the same point takes "m1" out again, which leaves the selection
        // empty for the next step.
        screen.clickInList(centre);
        QVERIFY(screen.detail->selectedIds().isEmpty());

        // An empty selection deletes nothing and leaves selection mode.
        screen.clickHeaderButton("Delete Selected");
        screen.chooseSheetEntry("Delete for Me");
        QVERIFY(!screen.detail->isSelectionMode());
        // Time for a wrong request to arrive before the count of 0 is checked. "m1" was selected
        // for a moment, so it is the one to look for.
        QVERIFY(testing::waitUntilSettled(*screen.env.container));
        QCOMPARE(screen.requestsTo("DELETE", "/chat/messages/m1/"), 0);

        // Two selected: one request each, in the order chosen, side by side.
        screen.clickHeaderButton("Select Messages");
        screen.clickInList(screen.messageRow("m2").center());
        screen.clickInList(screen.messageRow("m0").center());
        // The selection keeps the order of the clicks, "m2" before "m0", not the order of the
        // list.
        QCOMPARE(screen.detail->selectedIds(), QStringList({"m2", "m0"}));
        screen.clickHeaderButton("Delete Selected");
        screen.chooseSheetEntry("Delete for Everyone");
        // Selection and mode are cleared as soon as the entry is chosen, before the replies to the
        // deletions are waited for.
        QVERIFY(!screen.detail->isSelectionMode());
        QVERIFY(screen.detail->selectedIds().isEmpty());
        QTRY_COMPARE(screen.requestsTo("DELETE", "/chat/messages/m2/"), 1);
        QTRY_COMPARE(screen.requestsTo("DELETE", "/chat/messages/m0/"), 1);
        QCOMPARE(screen.env.backend.requestsTo("DELETE", "/chat/messages/m2/")
                     .first()
                     .queryValue("scope"),
                 "all");
        // Cancelling leaves the mode without asking anything.
        screen.clickHeaderButton("Select Messages");
        screen.clickHeaderButton("Cancel Select");
        QVERIFY(!screen.detail->isSelectionMode());
    }

    void openFile_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        // The addresses that open are http and https ones with a host, and relative ones, which
        // get the server's. Other schemes and an address without a host are turned down.
        QTest::newRow("https") << "https://files.p.test/a.pdf" << true;
        QTest::newRow("http") << "http://127.0.0.1:9/a.pdf" << true;
        QTest::newRow("ftp") << "ftp://files.p.test/a.pdf" << false;
        QTest::newRow("localFile") << "file:///etc/passwd" << false;
        // Resolved against the server, as the bubble's pictures are.
        QTest::newRow("relative") << "/media/a.pdf" << true;
        QTest::newRow("noHost") << "http:///a.pdf" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }

    void openFile()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QJsonObject json = messageJson("m1", 2, 0);
        // Carries just the address and the type, which is enough for the bubble to show a tile
        // that can be clicked.
        json.insert("attachments",
                    QJsonArray{QJsonObject{{"file", address}, {"file_type", "document"}}});
        Screen screen(QJsonArray{json});
        QTRY_VERIFY(screen.messageRow("m1").isValid());
        const convo::MessageBubble::Layout bubble = screen.bubbleOf("m1");
        QCOMPARE(bubble.tiles.size(), 1);
        screen.clickInList(bubble.tiles.first().rect.center() + screen.messageRow("m1").topLeft());
        // RecordingDesktop would have accepted any address, so an empty list shows that the screen
        // did not even ask it.
        QCOMPARE(screen.desktop->opened.size(), opens ? 1 : 0);
        QCOMPARE(screen.frame.currentMessage(), opens ? QString() : "Can't open file.");
        // For the relative row this shows that the address was completed before it was passed on.
        if (opens)
            QVERIFY(screen.desktop->opened.first().startsWith("http"));
    }

    void huddleLink_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("withRoom") << "abc-def"
                                  << "/join/abc-def";
        // A null QString stands for a chat without a room identifier; the test turns it into
        // nullopt. The link then ends with the bare path.
        QTest::newRow("withoutRoom") << QString() << "/join/";
    }

    void huddleLink()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, suffix);
        // A meeting chat, because "Convert to Team" is clicked further down and a group does not
        // show that button.
        Screen screen(
            {},
            chatOf(false,
                   true,
                   identifier.isNull() ? std::nullopt : std::optional<QString>(identifier)));
        screen.clickHeaderButton("Copy Huddle Link");
        QCOMPARE(screen.desktop->copied, QStringList{global::ApiConfig::webAppUrl() + suffix});
        QCOMPARE(screen.frame.currentMessage(), "Huddle link successfully copied");
        screen.clickHeaderButton("Convert to Team");
        // The button is there but only tells the user that the step is not available.
        QCOMPARE(screen.frame.currentMessage(),
                 "Converting a meeting chat to a team is not available yet");
    }

    void otherMembersPicture_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<int>("profileRequests");
        // User 1 is the signed-in one, so the first row has one other member to fetch a picture
        // for and the second has none.
        QTest::newRow("otherMember") << QStringList{"1", "2"} << 1;
        QTest::newRow("onlyMe") << QStringList{"1"} << 0;
    }

    void otherMembersPicture()
    {
        QFETCH(QStringList, members);
        QFETCH(int, profileRequests);
        QList<convo::Member> list;
        for (const QString &id : members)
            list.append(convo::Member::withId(id));
        Screen screen({}, chatOf(false, false, std::nullopt, list));
        // Needed for the row that expects no request: a count of 0 holds from the start and would
        // pass before a wrong request had arrived.
        QVERIFY(testing::waitUntilSettled(*screen.env.container));
        QTRY_COMPARE(screen.requestsTo("GET", "/users/user-profile/2/"), profileRequests);
        // The path comes from the backend's profile handler and names id 2, so the picture is the
        // other member's and not the user's own.
        if (profileRequests)
            QTRY_COMPARE(screen.detail->otherUserPicture().value_or(QString()), "/p/2.png");
        else
            QVERIFY(!screen.detail->otherUserPicture());
    }
};

// Widgets need a full QApplication, which this macro sets up; the model tests get by with
// QTEST_GUILESS_MAIN.
QTEST_MAIN(ChatDetailTest)
#include "chat_detail_test.moc"
