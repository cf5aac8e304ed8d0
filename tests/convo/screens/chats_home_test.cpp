/*
 * Tests the chat home screen, from its list rules down to single gestures, against canned backend
 * replies. Small builders make channels, either as JSON for the backend or as Chat values for
 * rules that need no window. Screen joins a test environment, a frame and a ChatsHome; building
 * the home starts the load, and the replies pass through getTeamsProvider into the section models.
 * Tests then act on widgets or call the home directly, and check the recorded requests, the
 * current conversation and what is visible. Loading is asynchronous, so the screen tests wait for
 * a state before they act, and settings or replies meant for the first load must be in place
 * before build().
 */
#include "convo/screens/chats_home.h"

#include "convo/models/chat_event.h"
#include "convo/screens/chat_detail.h"
#include "convo/screens/manage_team_members_dialog.h"
#include "convo/screens/new_chat_page.h"
#include "convo/screens/profile_modal_enhanced.h"
#include "convo/screens/team_form.h"
#include "convo/services/chat_feeds.h"
#include "convo/services/chat_providers.h"
#include "convo/services/chat_socket_service.h"
#include "convo/widgets/chat_dialog.h"
#include "convo/widgets/chat_list_categories.h"
#include "convo/widgets/chat_list_model.h"
#include "convo/widgets/chat_list_tile.h"
#include "convo/widgets/dismissible_chat_tile.h"
#include "convo/widgets/resizable_sidebar.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/pane_resize_handle.h"
#include "platform/boxes/box.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"
#include "platform/state/provider_container.h"
#include "tests/support/accessible_tree.h"
#include "tests/support/settle.h"
#include "tests/support/test_environment.h"

#include <QAccessible>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using convo::Chat;
using convo::ChatListCategories;
using convo::ChatsHome;
using Section = convo::ChatListCategories::Section;
using testing::Reply;

namespace {

// Builds a channel as the backend would send it. The name and room id derive from the id, so a
// test that knows "d2" can also expect "Channel d2". Members are users 1 and 2, and Screen signs
// in as user 1, which leaves user 2 as the other side of a direct chat.
QJsonObject channelJson(const QString &id,
                        const QString &type,
                        bool starred = false,
                        bool archived = false,
                        int unread = 0)
{
    return QJsonObject{{"id", id},
                       {"name", "Channel " + id},
                       {"channel_type", type},
                       {"is_starred", starred},
                       {"is_archived", archived},
                       {"unread_count", unread},
                       {"members", QJsonArray{"1", "2"}},
                       {"room_id", "room-" + id}};
}

// Builds the parsed counterpart of channelJson without going through JSON, for tests that feed the
// rules or the list widget directly. It gives the same "Channel " name for an id, but sets no
// unread count.
Chat chatOf(const QString &id,
            const QString &type,
            bool starred = false,
            bool archived = false,
            std::optional<QString> avatar = std::nullopt,
            std::optional<QList<convo::Member>> members = std::nullopt)
{
    Chat::Fields fields;
    fields.id = id;
    fields.name = "Channel " + id;
    // The type survives only as two flags. "direct" leaves both false, and so does an unknown type
    // such as "other", which is why such a chat is expected among the direct messages in
    // sectionMembership.
    fields.isGroup = type == "group";
    fields.isMeeting = type == "meeting";
    fields.isStarred = starred;
    fields.isArchived = archived;
    fields.avatar = std::move(avatar);
    fields.members = std::move(members);
    return Chat(std::move(fields));
}

// Several tests depend on the order and content here. d1 comes first, so it is the channel the
// first feed opens; the direct messages are d1 then d2, so row 1 is d2; s1 is the sole starred
// channel; and d2 starts with 3 unread, so one pushed message makes 4. Adding or moving a channel
// shifts those expectations.
QJsonArray demoChannels()
{
    return QJsonArray{channelJson("d1", "direct"),
                      channelJson("t1", "group"),
                      channelJson("s1", "group", true),
                      channelJson("m1", "meeting"),
                      channelJson("d2", "direct", false, false, 3)};
}

// Reduces chats to their ids in list order, so a comparison checks the order within a section as
// well as its members, and a failure prints readable ids.
QStringList ids(const QList<Chat> &chats)
{
    QStringList out;
    for (const Chat &chat : chats)
        out.append(chat.id());
    return out;
}

// One running chat home with its own settings, backend and provider container. Each test that
// needs a window makes a fresh one, so replies changed or requests counted in one test do not
// reach the next.
struct Screen
{
    // Prepares sign-in, settings and replies, then builds the home unless show is false. Passing
    // false leaves a gap in which a test can remove a setting, replace a reply or load the
    // channels beforehand, and then call build() itself.
    explicit Screen(QJsonArray channels = demoChannels(),
                    QSize size = QSize(1280, 720),
                    bool show = true)
    {
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("w1"));
        // User 1 is the signed-in user and also a member of the channels made by channelJson.
        // Messages pushed by the tests come from user 2, so they count as somebody else's.
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
        env.backend.on("GET", "/chat/channels/", Reply::json(200, channels));
        // An empty page of messages, with no next or previous page, lets an opened conversation
        // finish loading at once. The tests here look at the list and the pane, not at message
        // history.
        env.backend.on("GET",
                       "/chat/messages/",
                       Reply::json(200,
                                   QJsonObject{{"count", 0},
                                               {"next", QJsonValue()},
                                               {"previous", QJsonValue()},
                                               {"results", QJsonArray{}}}));
        // The action replies carry no channel data, so a test learns what was asked for from the
        // recorded requests rather than from the answer. The :id part matches whichever channel a
        // test acts on, while requestsTo is later asked for the concrete path.
        env.backend.on("POST", "/chat/channels/:id/mark_read/", Reply::json(200, QJsonObject{}));
        env.backend.on("PATCH", "/chat/channels/:id/", Reply::json(200, QJsonObject{}));
        env.backend.on("DELETE", "/chat/channels/:id/", Reply::raw(204, {}));
        env.backend.on("POST", "/chat/channels/:id/star/", Reply::json(200, QJsonObject{}));
        env.backend.on("POST", "/chat/channels/:id/unstar/", Reply::json(200, QJsonObject{}));
        env.backend.on("GET", "/users/corvale-members/", Reply::json(200, QJsonArray{}));
        env.backend.on("GET", "/users/user-profile/:id/", Reply::json(200, QJsonObject{}));
        frame.resize(size);
        if (show)
            build();
    }

    // Creates the home and shows it in the frame. This has to come after the replies and settings
    // are set, because the home begins loading with what it finds. The size was given to the frame
    // before, so the first layout already sees the intended width.
    void build()
    {
        home = new ChatsHome(*env.container);
        frame.setContent(home);
        frame.show();
    }

    ~Screen()
    {
        // Replies still under way reach their handlers first.
        const bool settled = testing::waitUntilSettled(&frame, *env.container);
        // The content is removed before the check below, since a failing QVERIFY returns at once
        // and would skip this step. It also happens while env is still alive, as the home was
        // built on env's container.
        frame.setContent(nullptr);
        // A test that failed already may leave work behind; one that passed leaves none.
        QVERIFY(settled || QTest::currentTestFailed());
    }

    // State 2 is the loaded list, also when that list is empty; state 1 is the error view. Tests
    // wait for this before touching rows, since sections have no models worth reading until the
    // channels have arrived.
    bool listed() { return home->stateIndex() == 2; }
    ChatListCategories *list() { return home->categories(); }
    convo::DismissibleChatTile *actions(Section section) { return list()->actionsOf(section); }
    // Looks a channel up in the provider's loaded value, so the caller gets the chat as the app
    // parsed it. Call it after listed() holds, because value() needs a finished load. An unknown
    // id gives Chat::empty() rather than a failure.
    Chat chat(const QString &id)
    {
        const QList<Chat> chats = env.container->read(convo::getTeamsProvider).value();
        for (const Chat &c : chats) {
            if (c.id() == id)
                return c;
        }
        return Chat::empty();
    }

    // Waits for a bottom sheet, clicks the button with exactly this text and waits for the sheet
    // to be gone. The match is on the whole text, so "Delete" in the confirmation does not pick
    // "Delete Chat" in the options sheet.
    void answerSheet(const QString &button)
    {
        global::BottomSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = frame.findChild<global::BottomSheet *>()));
        for (QPushButton *entry : sheet->findChildren<QPushButton *>()) {
            if (entry->text() == button) {
                QPointer<global::BottomSheet> closing(sheet);
                entry->click();
                // Waiting for the sheet's destruction matters when one sheet leads to another:
                // after "Delete Chat" a confirmation follows, and findChild could otherwise return
                // the sheet that is still closing. The QPointer turns null when the sheet is
                // deleted, so it can be tested without touching freed memory.
                QTRY_VERIFY(!closing);
                return;
            }
        }
        QFAIL(qPrintable("No button " + button));
    }

    // The order of these members is needed. They are destroyed in reverse, so the frame and any
    // widgets left in it go before the environment whose container and backend they use.
    testing::TestEnvironment env;
    global::AppFrame frame;
    ChatsHome *home = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data supplies the rows for the
// slot of the same name, which runs once per row. The tests share no members, so they can run
// alone or in another order.
class ChatsHomeTest : public QObject
{
    Q_OBJECT

private slots:
    // The ids spell out the flags: the first letter is the type, then s for starred and a for
    // archived. Being archived wins over being starred, so gsa appears under Archived alone, and
    // being starred wins over the type, so gs is not listed under Teams.
    void sectionMembership_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("starred") << int(Section::Starred) << QStringList{"gs", "ds", "ms"};
        QTest::newRow("teams") << int(Section::Teams) << QStringList{"g"};
        QTest::newRow("dms") << int(Section::DMs) << QStringList{"d", "o"};
        QTest::newRow("meetings") << int(Section::Meetings) << QStringList{"m"};
        QTest::newRow("archived") << int(Section::Archived) << QStringList{"ga", "gsa", "ma"};
    }

    // Sorts ten chats into one section at a time through the static rule, without a window. Across
    // the five rows each chat is expected exactly once, which guards against a chat that shows in
    // two sections or in none.
    void sectionMembership()
    {
        QFETCH(int, section);
        QFETCH(QStringList, expected);
        const QList<Chat> chats{chatOf("g", "group"),
                                chatOf("gs", "group", true),
                                chatOf("ga", "group", false, true),
                                chatOf("gsa", "group", true, true),
                                chatOf("d", "direct"),
                                chatOf("ds", "direct", true),
                                chatOf("m", "meeting"),
                                chatOf("ms", "meeting", true),
                                chatOf("ma", "meeting", false, true),
                                chatOf("o", "other")};
        QCOMPARE(ids(ChatListCategories::sectionChats(Section(section), chats)), expected);
    }

    // Covers how a row's time shrinks from a clock time to "Yesterday", to a weekday and to a
    // date. Both now and at are fixed, so the result does not depend on when the test runs.
    void rowTimes_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("expected");
        const QDateTime noon(QDate(2024, 7, 17), QTime(12, 0));
        const QDateTime justAfterMidnight(QDate(2024, 7, 17), QTime(0, 10));
        // Expected clock times and weekdays come from the same formatter the app uses, so these
        // rows test which form is chosen and not how the locale writes it.
        QTest::newRow("halfHourAgo")
            << noon << noon.addSecs(-1800)
            << platform::DateFormat::formatSkeleton(noon.addSecs(-1800), "jm");
        // Twenty minutes before 00:10 is 23:50 on the previous day. Although that is recent, the
        // date differs, so no bare clock time is expected; and as less than 24 hours have passed,
        // the answer is the weekday and not "Yesterday".
        QTest::newRow("lateYesterdaySeenAfterMidnight")
            << justAfterMidnight << justAfterMidnight.addSecs(-1200)
            << platform::DateFormat::formatSkeleton(justAfterMidnight.addSecs(-1200).date(), "E");
        QTest::newRow("24hAgo") << noon << noon.addSecs(-24 * 3600) << "Yesterday";
        // "Yesterday" goes by elapsed whole days, not by calendar dates. 47 hours before noon on
        // the 17th is 13:00 on the 15th, two dates back, yet only one full day has passed.
        QTest::newRow("47hAgo") << noon << noon.addSecs(-47 * 3600) << "Yesterday";
        QTest::newRow("3daysAgo") << noon << noon.addDays(-3)
                                  << platform::DateFormat::formatSkeleton(noon.addDays(-3).date(),
                                                                          "E");
        // Seven full days is where weekday names stop, since the name of the same weekday would be
        // ambiguous. July 17 minus 7 days is written as 7/10/2024.
        QTest::newRow("7daysAgo") << noon << noon.addDays(-7) << "7/10/2024";
        // A time in the future, as a clock that runs differently may produce, still has to give a
        // sensible text. Two days ahead falls back to the weekday.
        QTest::newRow("twoDaysAhead")
            << noon << noon.addDays(2)
            << platform::DateFormat::formatSkeleton(noon.addDays(2).date(), "E");
    }

    void rowTimes()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, at);
        QFETCH(QString, expected);
        QCOMPARE(convo::ChatListTile::formatTime(at, now), expected);
    }

    // Each row expects either a picture address or an icon name. A direct chat prefers the other
    // member's picture, then its own avatar, then the single-person icon; groups and meetings do
    // not borrow a member's picture.
    void pictureRule_data()
    {
        using convo::Member;
        QTest::addColumn<Chat>("chat");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("icon");
        const QList<Member> withPicture{
            Member("1", std::nullopt, "Me", std::nullopt, "member", QString("/me.png")),
            Member("2", std::nullopt, "Ana", std::nullopt, "member", QString("/ana.png"))};
        // Here only the signed-in user has a picture. The expected fallback to the chat's own
        // avatar, or to the icon, shows that a user's own face is not used to stand for the person
        // they are talking to.
        const QList<Member> noPicture{
            Member("1", std::nullopt, "Me", std::nullopt, "member", QString("/me.png")),
            Member("2", std::nullopt, "Ana", std::nullopt, "member", std::nullopt)};
        QTest::newRow("directOtherMemberPicture")
            << chatOf("d", "direct", false, false, QString("/own.png"), withPicture)
            << "https://api.test/ana.png"
            << "";
        QTest::newRow("directFallsBackToOwn")
            << chatOf("d", "direct", false, false, QString("/own.png"), noPicture)
            << "https://api.test/own.png"
            << "";
        QTest::newRow("directPersonIcon")
            << chatOf("d", "direct", false, false, std::nullopt, noPicture) << ""
            << "account";
        QTest::newRow("groupIgnoresMembers")
            << chatOf("g", "group", false, false, std::nullopt, withPicture) << ""
            << "account-multiple";
        QTest::newRow("meetingGroupIcon") << chatOf("m", "meeting") << ""
                                          << "account-multiple";
        // A relative path is joined to the API base, as the direct rows show, but an avatar that
        // is already absolute must pass through unchanged.
        QTest::newRow("absoluteAvatar")
            << chatOf("g", "group", false, false, QString("https://cdn.test/g.png"))
            << "https://cdn.test/g.png"
            << "";
    }

    void pictureRule()
    {
        QFETCH(Chat, chat);
        QFETCH(QString, url);
        QFETCH(QString, icon);
        // The second argument is the signed-in user's id, by which the rule tells the other member
        // from oneself. It must be "1" to match the members built in pictureRule_data.
        const auto picture =
            convo::ChatListTile::buildChatAvatar(chat, QString("1"), "https://api.test");
        QCOMPARE(picture.url ? picture.url->toString() : QString(), url);
        QCOMPARE(picture.iconName, icon);
    }

    // The two widths sit on either side of the switch: 799 gives the single-page layout and 800
    // already counts as wide.
    void layoutFollowsWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("799") << 799 << false;
        QTest::newRow("800") << 800 << true;
    }

    void layoutFollowsWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        Screen screen(demoChannels(), QSize(width, 600));
        QTRY_VERIFY(screen.listed());
        QCOMPARE(screen.home->isWideLayout(), wide);
        QCOMPARE(screen.home->sidebar()->handle()->isVisible(), wide);
        QCOMPARE(screen.home->newChatFab()->isVisible(), !wide);
        QCOMPARE(screen.home->placeholder()->isVisible(), wide);
        // Nothing opens by itself.
        QVERIFY(!screen.home->detail());
        QVERIFY(!screen.home->currentChat());

        // Selection is made through the home's own slot, so the same steps serve both layouts. In
        // the wide one the conversation appears beside the list; in the narrow one it takes the
        // list's place, so categories() must be hidden while the detail page shows.
        screen.home->onChatSelected(screen.chat("t1"));
        QTRY_VERIFY(screen.home->detail());
        QCOMPARE(screen.home->detail()->chat().id(), QStringLiteral("t1"));
        QCOMPARE(screen.home->categories()->isVisible(), wide);
        QCOMPARE(screen.home->isShowingDetailPage(), !wide);
        if (!wide) {
            // Back shows the list again with the conversation still current.
            Q_EMIT screen.home->detail()->closeRequested();
            QVERIFY(screen.home->categories()->isVisible());
            QCOMPARE(screen.home->currentChat()->id(), QStringLiteral("t1"));
            QCOMPARE(screen.list()->modelOf(Section::Teams)->currentId(), QStringLiteral("t1"));
        }
    }

    // Selecting the current conversation again must keep its pane, since rebuilding it would throw
    // away its state. Selecting another one must replace the pane.
    void selectingKeepsOrReplacesTheConversation()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        screen.home->onChatSelected(screen.chat("t1"));
        QPointer<convo::ChatDetail> first = screen.home->detail();
        QVERIFY(first);
        screen.home->onChatSelected(screen.chat("t1"));
        QCOMPARE(screen.home->detail(), first.data());
        screen.home->onChatSelected(screen.chat("d1"));
        // Checked without waiting: the old pane has to be destroyed by the time onChatSelected
        // returns, so two conversations never exist side by side. A deletion put off to the event
        // loop would fail here.
        QVERIFY(!first);
        QCOMPARE(screen.home->detail()->chat().id(), QStringLiteral("d1"));

        // Narrowing removes the pane; widening shows the conversation again.
        screen.frame.resize(700, 600);
        // The layout changes when the resize is handled, hence the wait. The current conversation
        // is remembered separately from its pane, which is how d1 can return at 1000 pixels after
        // the pane was dropped at 700.
        QTRY_VERIFY(!screen.home->isWideLayout());
        QVERIFY(!screen.home->detail());
        QVERIFY(screen.home->categories()->isVisible());
        screen.frame.resize(1000, 600);
        QTRY_VERIFY(screen.home->isWideLayout());
        QTRY_VERIFY(screen.home->detail());
        QCOMPARE(screen.home->detail()->chat().id(), QStringLiteral("d1"));
    }

    void clickingARowSelectsIt()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        // The section is opened first because visualRect gives a usable rectangle only for a list
        // that is shown and laid out. Index 1 is d2, as the section keeps the order d1, d2 of
        // demoChannels.
        screen.list()->setExpanded(Section::DMs, true);
        QListView *dms = screen.list()->listOf(Section::DMs);
        QTRY_VERIFY(dms->isVisible());
        const QRect row = dms->visualRect(dms->model()->index(1, 0));
        QTest::mouseClick(dms->viewport(), Qt::LeftButton, {}, row.center());
        QTRY_VERIFY(screen.home->currentChat());
        QCOMPARE(screen.home->currentChat()->id(), QStringLiteral("d2"));
    }

    // Drags start from a column of 300 and the result is held between 200 and 500. So 300 - 1000
    // stops at 200, 300 + 1000 stops at 500, and 300 + 50 gives 350.
    void columnClamps_data()
    {
        QTest::addColumn<qreal>("drag");
        QTest::addColumn<qreal>("width");
        QTest::newRow("farLeft") << qreal(-1000) << qreal(200);
        QTest::newRow("farRight") << qreal(1000) << qreal(500);
        QTest::newRow("within") << qreal(50) << qreal(350);
    }

    void columnClamps()
    {
        QFETCH(qreal, drag);
        QFETCH(qreal, width);
        Screen screen;
        QTRY_VERIFY(screen.listed());
        QCOMPARE(screen.home->sidebar()->columnWidth(), qreal(300));
        screen.home->sidebar()->dragBy(drag);
        QCOMPARE(screen.home->sidebar()->columnWidth(), width);
        // columnWidth() changes at once, but the widget's real width follows with the next layout,
        // so only this comparison waits. The sidebar is wider than its column by the resize
        // handle, which must be added.
        QTRY_COMPARE(screen.home->sidebar()->width(),
                     int(width) + convo::ResizableSidebar::handleWidth);
    }

    // The home opens a feed for the first channel only when it sees the first load itself and that
    // load has channels. An empty list has no channel to open, and a list that was loaded before
    // the home was built does not count as a first load.
    void firstChannelFeed_data()
    {
        QTest::addColumn<QJsonArray>("channels");
        QTest::addColumn<bool>("loadedBefore");
        QTest::addColumn<QString>("feedChannel");
        QTest::newRow("firstLoad") << demoChannels() << false << "d1";
        QTest::newRow("emptyList") << QJsonArray{} << false << "";
        QTest::newRow("alreadyLoaded") << demoChannels() << true << "";
    }

    void firstChannelFeed()
    {
        QFETCH(QJsonArray, channels);
        QFETCH(bool, loadedBefore);
        QFETCH(QString, feedChannel);
        Screen screen(channels, QSize(1280, 720), false);
        // keeper and held are declared after screen, so they are destroyed before it and the
        // subscription ends while its container exists. held is outside the if block because the
        // subscription must last while the home is built.
        QObject keeper;
        platform::Subscription held;
        if (loadedBefore) {
            held =
                screen.env.container->watch(convo::getTeamsProvider, &keeper, [](const auto &) {});
            // The provider must already hold a value before build(), or the home would see the
            // load finish and treat it as the first one.
            QTRY_VERIFY(screen.env.container->read(convo::getTeamsProvider).hasValue());
        }
        screen.build();
        QTRY_VERIFY(screen.listed());
        // Absence cannot be waited for directly. Letting all pending work finish first gives a
        // feed that should not open the time to show itself.
        QVERIFY(testing::waitUntilSettled(*screen.env.container));
        if (feedChannel.isEmpty()) {
            QVERIFY(!screen.home->feed());
        } else {
            QTRY_VERIFY(screen.home->feed());
            QCOMPARE(screen.home->feed()->channelId(), feedChannel);
        }
    }

    void feedWaitsForTheChosenCorvale()
    {
        Screen screen(demoChannels(), QSize(1280, 720), false);
        screen.env.settings().remove(global::SettingsKeys::currentWorkspaceId);
        screen.build();
        // Without a chosen workspace the channel load ends in the error state. That failure must
        // not use up the first load, or no feed would open once a workspace is there.
        QTRY_COMPARE(screen.home->stateIndex(), 1);
        QVERIFY(!screen.home->feed());
        // The shell chooses a Corvale; the reload is the first load that counts.
        screen.env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("w1"));
        screen.env.container->invalidate(convo::getTeamsProvider);
        QTRY_VERIFY(screen.listed());
        QTRY_VERIFY(screen.home->feed());
        QCOMPARE(screen.home->feed()->channelId(), QStringLiteral("d1"));
        // Sign-out closes it with every chat feed.
        screen.env.container->read(convo::chatFeedsProvider)->closeAll();
        // The home keeps its pointer to the feed after closeAll, so the test can still ask it
        // whether it was disposed.
        QVERIFY(screen.home->feed()->isDisposed());
    }

    // The counterpart of feedWaitsForTheChosenCorvale: an empty list is a successful load and uses
    // up the first one. Channels that arrive with a later reload fill the sections but open no
    // feed.
    void noFeedWhenChannelsComeLater()
    {
        Screen screen(QJsonArray{});
        QTRY_VERIFY(screen.listed());
        screen.env.backend.on("GET", "/chat/channels/", Reply::json(200, demoChannels()));
        screen.env.container->invalidate(convo::getTeamsProvider);
        // Two direct messages, d1 and d2, show that the reload with the new reply has arrived.
        // Without this wait the missing feed would prove nothing.
        QTRY_COMPARE(screen.list()->modelOf(Section::DMs)->rowCount(), 2);
        QVERIFY(testing::waitUntilSettled(*screen.env.container));
        QVERIFY(!screen.home->feed());
    }

    void pointerGestures()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        QListView *starred = screen.list()->listOf(Section::Starred);
        QTRY_VERIFY(starred->isVisible());
        // Starred holds only s1, so row 0 is that channel and the requests below can be counted by
        // its path. The point is in viewport coordinates, as the mouse events are sent to the
        // viewport.
        const QPoint row = starred->visualRect(starred->model()->index(0, 0)).center();
        // A secondary click opens the menu inside the window.
        QTest::mouseClick(starred->viewport(), Qt::RightButton, {}, row);
        QTRY_VERIFY(screen.list()->openMenu());
        QVERIFY(screen.frame.isAncestorOf(screen.list()->openMenu()));
        QTest::keyClick(screen.list()->openMenu()->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!screen.list()->openMenu());
        // A long press opens the options sheet and selects nothing.
        QTest::mousePress(starred->viewport(), Qt::LeftButton, {}, row);
        QTRY_VERIFY(screen.frame.findChild<global::BottomSheet *>());
        QTest::mouseRelease(starred->viewport(), Qt::LeftButton, {}, row);
        QVERIFY(!screen.home->currentChat());
        screen.answerSheet("Archive Chat");
        QTRY_COMPARE(screen.env.backend.requestsTo("PATCH", "/chat/channels/s1/").size(), 1);
        // A drag that stops short springs back and changes nothing.
        QTest::mousePress(starred->viewport(), Qt::LeftButton, {}, row);
        // The move is built by hand with the left button in its buttons state, so that it reads as
        // a drag and not as hovering. Its 40 pixels are far short of the three quarters of the
        // row's width that the swipe tests use to trigger an action.
        QMouseEvent move(QEvent::MouseMove,
                         QPointF(row + QPoint(40, 0)),
                         starred->viewport()->mapToGlobal(QPointF(row + QPoint(40, 0))),
                         Qt::NoButton,
                         Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(starred->viewport(), &move);
        QTest::mouseRelease(starred->viewport(), Qt::LeftButton, {}, row + QPoint(40, 0));
        QVERIFY(testing::waitUntilSettled(*screen.env.container));
        // The count is still 1 from the archive above, so the short drag sent nothing more.
        QCOMPARE(screen.env.backend.requestsTo("PATCH", "/chat/channels/s1/").size(), 1);
        QVERIFY(!screen.home->currentChat());
    }

    void failedListShowsTheError()
    {
        Screen screen(demoChannels(), QSize(1280, 720), false);
        // The reply is replaced before build(), so the very first load fails and there is no
        // earlier list that could stay on screen.
        screen.env.backend.on("GET", "/chat/channels/", Reply::detail(500, "boom"));
        screen.build();
        QTRY_COMPARE(screen.home->stateIndex(), 1);
        QVERIFY(screen.home->errorLabel()->text().startsWith("Error loading teams: "));
        QVERIFY(!screen.home->feed());
    }

    void sectionsExpansionAndEmptyTexts()
    {
        Screen screen(QJsonArray{channelJson("d1", "direct"), channelJson("t1", "group")});
        QTRY_VERIFY(screen.listed());
        ChatListCategories *list = screen.list();
        // Starred is shown and open even with no rows, and then explains itself with a text.
        // Archived and Meetings are left out entirely while they are empty, and Teams is present
        // but starts collapsed.
        QVERIFY(list->isExpanded(Section::Starred));
        QCOMPARE(list->emptyText(Section::Starred), QStringLiteral("No Starred"));
        QVERIFY(!list->isExpanded(Section::Teams));
        QVERIFY(!list->isSectionShown(Section::Archived));
        QVERIFY(!list->isSectionShown(Section::Meetings));
        list->setExpanded(Section::Teams, true);
        QCOMPARE(list->modelOf(Section::Teams)->rowCount(), 1);
        QVERIFY(list->emptyText(Section::Teams).isEmpty());
        // setChats feeds the widget directly, without the provider, so the empty state can be
        // checked without another reply. The Teams section keeps its expansion when its rows
        // vanish, which is why its empty text can be read straight away.
        list->setChats({});
        QCOMPARE(list->emptyText(Section::Teams), QStringLiteral("No team chats yet"));
        list->setExpanded(Section::DMs, true);
        QCOMPARE(list->emptyText(Section::DMs), QStringLiteral("No direct messages"));
        // Selecting later does not open a collapsed section.
        list->setExpanded(Section::DMs, false);
        list->setChats({chatOf("d1", "direct"), chatOf("m1", "meeting")});
        screen.home->onChatSelected(chatOf("d1", "direct"));
        QVERIFY(!list->isExpanded(Section::DMs));
        QVERIFY(list->isSectionShown(Section::Meetings));
    }

    void sectionOfCurrentConversationStartsExpanded()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        ChatListCategories *list = screen.list();
        // The current chat is set before the list is filled, and that order is the point: the
        // section holding it opens when it first appears. In sectionsExpansionAndEmptyTexts the
        // chat is selected after the rows are there, and the collapsed section stays as it is.
        list->setCurrentChat(chatOf("a1", "direct", false, true));
        list->setChats({chatOf("a1", "direct", false, true), chatOf("d1", "direct")});
        QVERIFY(list->isSectionShown(Section::Archived));
        QVERIFY(list->isExpanded(Section::Archived));
        QVERIFY(!list->headerOf(Section::Archived)->font().bold());
        QVERIFY(list->headerOf(Section::Teams)->font().bold());
    }

    // Swiping right toggles the archived flag. Archiving the current conversation clears the pane,
    // while unarchiving it leaves the conversation current, so the second row expects currentChat
    // to remain.
    void swipeRightArchivesAndClearsThePane_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<bool>("clears");
        QTest::newRow("currentTeam") << "t1" << int(Section::Teams) << true << true;
        QTest::newRow("archivedRowUnarchivesAndTellsNobody")
            << "a1" << int(Section::Archived) << false << false;
    }

    void swipeRightArchivesAndClearsThePane()
    {
        QFETCH(QString, id);
        QFETCH(int, section);
        QFETCH(bool, archived);
        QFETCH(bool, clears);
        QJsonArray channels = demoChannels();
        channels.append(channelJson("a1", "group", false, true));
        Screen screen(channels);
        QTRY_VERIFY(screen.listed());
        screen.home->onChatSelected(screen.chat(id));
        screen.list()->setExpanded(Section(section), true);
        auto *actions = screen.actions(Section(section));
        QSignalSpy settled(actions, &convo::DismissibleChatTile::settled);
        // The drag is measured against the list's own viewport, so it passes the swipe threshold
        // whatever width the sidebar has. dragTo sets the offset and releaseDrag decides, as a
        // finger would do in two steps.
        const int width = screen.list()->listOf(Section(section))->viewport()->width();
        actions->dragTo(id, width * 3 / 4);
        actions->releaseDrag();
        QTRY_COMPARE(screen.env.backend.requestsTo("PATCH", "/chat/channels/" + id + "/").size(),
                     1);
        const auto body = QJsonDocument::fromJson(
            screen.env.backend.requestsTo("PATCH", "/chat/channels/" + id + "/").first().body);
        // The request count alone would not tell archiving from unarchiving, as both are a PATCH
        // to the same path. The body must carry the flag opposite to the row's present one: true
        // for t1, false for a1.
        QCOMPARE(body.object().value("is_archived").toBool(), archived);
        QTRY_COMPARE(screen.home->currentChat().has_value(), !clears);
        // The row stays busy until its action has finished, and a busy row refuses further
        // actions. Waiting for it to be free shows that the flag is released afterwards.
        QTRY_COMPARE(screen.list()->actionsOf(Section(section))->isBusy(id), false);
    }

    void swipeLeftAsksBeforeDeleting_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("deletes");
        QTest::newRow("cancel") << "Cancel" << 0;
        QTest::newRow("delete") << "Delete" << 1;
    }

    // A negative offset is a swipe to the left. Nothing is sent when the drag ends; the row turns
    // busy while the sheet waits for an answer, and only "Delete" leads to a request and clears
    // the current conversation.
    void swipeLeftAsksBeforeDeleting()
    {
        QFETCH(QString, answer);
        QFETCH(int, deletes);
        Screen screen;
        QTRY_VERIFY(screen.listed());
        screen.home->onChatSelected(screen.chat("d1"));
        screen.list()->setExpanded(Section::DMs, true);
        auto *actions = screen.actions(Section::DMs);
        const int width = screen.list()->listOf(Section::DMs)->viewport()->width();
        actions->dragTo("d1", -width * 3 / 4);
        actions->releaseDrag();
        QTRY_VERIFY(actions->isBusy("d1"));
        screen.answerSheet(answer);
        QTRY_COMPARE(int(screen.env.backend.requestsTo("DELETE", "/chat/channels/d1/").size()),
                     deletes);
        QTRY_COMPARE(screen.home->currentChat().has_value(), deletes == 0);
    }

    void failedActionShowsTheError()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        // Registered after the screen has loaded, this replaces the successful reply set up in
        // Screen for later requests only. d1 is not starred, so the toggle goes to the star route,
        // and the failure must surface as a message in the frame.
        screen.env.backend.on("POST", "/chat/channels/:id/star/", Reply::detail(400, "nope"));
        auto *actions = screen.actions(Section::DMs);
        actions->toggleStar(screen.chat("d1"));
        QTRY_VERIFY(screen.frame.currentMessage().startsWith("Error: "));
        QCOMPARE(screen.env.backend.requestsTo("POST", "/chat/channels/d1/star/").size(), 1);
    }

    void starButtonStarsAndUnstars()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        QListView *starred = screen.list()->listOf(Section::Starred);
        QTRY_VERIFY(starred->isVisible());
        const QRect row = starred->visualRect(starred->model()->index(0, 0));
        // starRect derives the star's area from the row's rectangle, so the click lands on it at
        // any sidebar width. s1 is already starred, so the click must go to unstar, and it must
        // not also count as a click on the row.
        QTest::mouseClick(
            starred->viewport(), Qt::LeftButton, {}, convo::ChatListTile::starRect(row).center());
        QTRY_COMPARE(screen.env.backend.requestsTo("POST", "/chat/channels/s1/unstar/").size(), 1);
        // The star toggle selects nothing.
        QVERIFY(!screen.home->currentChat());
    }

    void contextMenuIsOneForTheWholeList()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        screen.list()->setExpanded(Section::DMs, true);
        auto *dms = screen.actions(Section::DMs);
        auto *stars = screen.actions(Section::Starred);
        QPointer<QFrame> first = dms->showRightClickMenu("d1", QPoint(10, 10));
        QVERIFY(first);
        QVERIFY(dms->isBusy("d1"));
        // A swipe to delete on a row whose menu is open springs back without asking.
        QCOMPARE(QCoro::waitFor(dms->confirmDeleteWithBottomSheet("d1")), false);
        QVERIFY(!screen.frame.findChild<global::BottomSheet *>());

        // The second menu belongs to another section's actions object, so this shows that the
        // limit of one menu spans the sections. Closing the first one must also free its row, or
        // d1 would refuse every later action.
        QPointer<QFrame> second = stars->showRightClickMenu("s1", QPoint(10, 10));
        QTRY_VERIFY(!first);
        QVERIFY(second);
        QVERIFY(!dms->isBusy("d1"));
        QStringList lines;
        for (QPushButton *line : second->findChildren<QPushButton *>())
            lines.append(line->text());
        QCOMPARE(lines, (QStringList{"Archive Chat", "Delete Chat"}));
        // "Delete Chat" closes the menu, then asks.
        second->findChildren<QPushButton *>().last()->click();
        QTRY_VERIFY(!second);
        screen.answerSheet("Delete");
        QTRY_COMPARE(screen.env.backend.requestsTo("DELETE", "/chat/channels/s1/").size(), 1);
    }

    // Follows both choices of the options sheet to their requests. The row has to be free again
    // between the two rounds, because a request for options on a busy row is ignored.
    void optionsSheetArchivesOrDeletes()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        auto *dms = screen.actions(Section::DMs);
        dms->showChatOptions("d2");
        QTRY_VERIFY(dms->isBusy("d2"));
        // A second request while its sheet is open stacks nothing.
        dms->showChatOptions("d2");
        QVERIFY(testing::waitUntilSettled(*screen.env.container));
        QCOMPARE(screen.frame.findChildren<global::BottomSheet *>().size(), 1);
        screen.answerSheet("Archive Chat");
        QTRY_COMPARE(screen.env.backend.requestsTo("PATCH", "/chat/channels/d2/").size(), 1);
        QTRY_VERIFY(!dms->isBusy("d2"));

        dms->showChatOptions("d2");
        QTRY_VERIFY(dms->isBusy("d2"));
        // Two sheets in turn: the choice in the options sheet only leads to the confirmation, and
        // the DELETE is sent after the second answer.
        screen.answerSheet("Delete Chat");
        screen.answerSheet("Delete");
        QTRY_COMPARE(screen.env.backend.requestsTo("DELETE", "/chat/channels/d2/").size(), 1);
    }

    void headerOpensProfileAndMembers()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        screen.home->onChatSelected(screen.chat("t1"));
        QTRY_VERIFY(screen.home->detail());
        screen.home->detail()->findChild<global::Avatar *>()->click();
        QTRY_VERIFY(screen.frame.findChild<convo::ProfileModalEnhanced *>());
        // The modal sits inside a ChatDialog, so it is closed through the dialog that of() finds
        // around it. The wait after it keeps the first dialog from lying over the pane when the
        // next button is used.
        convo::ChatDialog::of(screen.frame.findChild<convo::ProfileModalEnhanced *>())->dismiss();
        QTRY_VERIFY(!screen.frame.findChild<convo::ProfileModalEnhanced *>());
        QToolButton *manage = nullptr;
        for (QToolButton *button : screen.home->detail()->findChildren<QToolButton *>()) {
            // The button is known by its tooltip alone, and it must also be visible, since a
            // hidden one could be clicked by code but not by a user.
            if (button->toolTip() == "Manage Members" && button->isVisible())
                manage = button;
        }
        QVERIFY(manage);
        manage->click();
        QTRY_VERIFY(screen.frame.findChild<convo::ManageTeamMembersDialog *>());
    }

    void dialogResultsSelect_data()
    {
        QTest::addColumn<bool>("team");
        QTest::addColumn<bool>("withResult");
        QTest::newRow("newChat") << false << true;
        QTest::newRow("newChatClosed") << false << false;
        QTest::newRow("newTeam") << true << true;
    }

    // Runs a dialog to its end either with a chat or without one. A result becomes the current
    // conversation and reloads the list; a dismissed dialog leaves the selection empty.
    void dialogResultsSelect()
    {
        QFETCH(bool, team);
        QFETCH(bool, withResult);
        Screen screen;
        QTRY_VERIFY(screen.listed());
        // The first load has already been counted by now, so a later count above this number can
        // only come from a reload.
        const int loads = int(screen.env.backend.requestsTo("GET", "/chat/channels/").size());
        if (team)
            screen.home->createNewTeam();
        else
            screen.home->openNewChat();
        convo::ChatDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen.frame.findChild<convo::ChatDialog *>()));
        Chat::Fields fields;
        // This id is not in the backend's list, so the selection has to come from the dialog's
        // result and must survive a reload that does not contain it.
        fields.id = "fresh";
        fields.name = "Fresh";
        if (withResult)
            dialog->finish(Chat(fields));
        else
            dialog->dismiss();
        QVERIFY(testing::waitUntilSettled(*screen.env.container));
        QCOMPARE(screen.home->currentChat().has_value(), withResult);
        if (withResult) {
            // Selected at once, before the reloaded list holds its row.
            QCOMPARE(screen.home->currentChat()->id(), QStringLiteral("fresh"));
            QTRY_VERIFY(screen.env.backend.requestsTo("GET", "/chat/channels/").size() > loads);
        }
    }

    void longLastMessageIsCutInItsRow()
    {
        // Ten megabytes without a break, as a hostile or careless sender may leave.
        QJsonObject channel = channelJson("d1", "direct");
        channel.insert("latest_message",
                       QJsonObject{{"content", "Hello " + QString(10 * 1024 * 1024, 'x')},
                                   {"created_at", "2025-01-01T10:00:00Z"}});
        Screen screen(QJsonArray{channel});
        QTRY_VERIFY(screen.listed());
        convo::ChatListModel *dms = screen.list()->modelOf(Section::DMs);
        const QModelIndex row = dms->index(dms->rowOfId("d1"));
        // "Hello " has 6 characters, and 10 * 1024 * 1024 follow. The record keeps the full text;
        // cutting happens only where the row is shown or read out.
        QCOMPARE(dms->recordAt(row.row()).lastMessage().size(), 6 + 10 * 1024 * 1024);
        // The row's name carries the beginning of it only.
        const QString name = row.data(Qt::AccessibleTextRole).toString();
        QVERIFY(name.startsWith(QStringLiteral("Channel d1, Hello xxx")));
        // Name, the cut preview with its ellipsis, then the row's time.
        const qsizetype cut = name.indexOf(QChar(0x2026));
        // The text before the preview, "Channel d1, ", has 12 characters, so the ellipsis must
        // stand at index 12 + previewChars at the latest. The 40 characters allowed after it leave
        // room for the ellipsis and the time, but not for the rest of the message.
        QVERIFY2(cut > 0
                     && cut <= QStringLiteral("Channel d1, ").size()
                                   + convo::ChatListModel::previewChars,
                 qPrintable(QString::number(cut)));
        QVERIFY2(name.size() < cut + 40, qPrintable(QString::number(name.size())));
        // The preview also trims the ends and folds each run of whitespace, line breaks included,
        // into a single space, so that a message with several lines fits on one.
        QCOMPARE(convo::ChatListModel::previewOf(QStringLiteral("  two\n lines  ")),
                 QStringLiteral("two lines"));
    }

    // A pushed message must update one row in place rather than rebuild the list. The event goes
    // in through chatEventsProvider, the way an incoming message would, with no request to the
    // backend.
    void pushedMessageRepaintsItsRowOnly()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        convo::ChatListModel *dms = screen.list()->modelOf(Section::DMs);
        QSignalSpy changed(dms, &QAbstractItemModel::dataChanged);
        const QJsonObject message{
            {"id", "m9"},
            {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
            {"sender", QJsonObject{{"id", 2}, {"full_name", "Ana"}}},
            {"message_type", "text"},
            {"content", "fresh news"},
            {"channel", "d2"}};
        screen.env.container->notifier(convo::chatEventsProvider)
            .addEvent(std::make_shared<convo::NewMessageEvent>(convo::Message::fromJson(message)));
        // Checked without waiting, as the model has to change within addEvent. Exactly one signal
        // whose first and last index are equal means that a single row is repainted.
        QCOMPARE(changed.size(), 1);
        const QModelIndex index = changed.first().at(0).toModelIndex();
        QCOMPARE(index.row(), dms->rowOfId("d2"));
        QCOMPARE(changed.first().at(1).toModelIndex(), index);
        const Chat &row = dms->recordAt(index.row());
        QCOMPARE(row.lastMessage(), QStringLiteral("fresh news"));
        // d2 starts with 3 unread in demoChannels, and the new message makes it 4.
        QCOMPARE(row.unreadCount(), qint64(4));
        QVERIFY(row.lastMessageTime());
    }

    // An update is matched to the row by its message id. One for another message changes nothing,
    // and one for the message shown changes its text but neither its time nor the unread count.
    void updatesChangeARowOnlyForTheMessageItShows()
    {
        Screen screen;
        QTRY_VERIFY(screen.listed());
        convo::ChatListModel *dms = screen.list()->modelOf(Section::DMs);
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        // Sends one message event for d2. isUpdate marks a change to an existing message rather
        // than a new one; the message data has the same form in both cases, so the flag is what
        // tells them apart.
        auto push = [&screen](const QString &id,
                              const QString &createdAt,
                              const QString &content,
                              bool isUpdate) {
            const QJsonObject message{{"id", id},
                                      {"created_at", createdAt},
                                      {"sender", QJsonObject{{"id", 2}, {"full_name", "Ana"}}},
                                      {"message_type", "text"},
                                      {"content", content},
                                      {"channel", "d2"}};
            screen.env.container->notifier(convo::chatEventsProvider)
                .addEvent(std::make_shared<convo::NewMessageEvent>(
                    convo::Message::fromJson(message), isUpdate));
        };
        push("m9", now, "fresh news", false);
        // A copy, not a reference, so that it keeps the state after the first message for
        // comparison with what later events leave behind.
        const Chat pushed = dms->recordAt(dms->rowOfId("d2"));
        QCOMPARE(pushed.unreadCount(), qint64(4));

        // An old message pinned or unpinned leaves the row as it is.
        push("m1", "2026-11-24T09:00:00Z", "old card", true);
        Chat row = dms->recordAt(dms->rowOfId("d2"));
        QCOMPARE(row.lastMessage(), QStringLiteral("fresh news"));
        QCOMPARE(row.lastMessageTime(), pushed.lastMessageTime());
        QCOMPARE(row.unreadCount(), qint64(4));

        // An edit of the message it shows changes its text, and is not one more unread.
        push("m9", now, "fresher news", true);
        // The row is looked up by id again after each event, so the check does not rely on its
        // staying at the same position or on an earlier copy.
        row = dms->recordAt(dms->rowOfId("d2"));
        QCOMPARE(row.lastMessage(), QStringLiteral("fresher news"));
        QCOMPARE(row.lastMessageTime(), pushed.lastMessageTime());
        QCOMPARE(row.unreadCount(), qint64(4));
    }

    // The list paints its rows itself, so a screen reader knows only what the model says. The
    // spoken name joins the channel, the preview, the time, the unread count and the star in that
    // order, with the line break in the message read as a space.
    void rowsTellScreenReadersWhatTheyShow()
    {
        QJsonObject starred = channelJson("s3", "direct", true, false, 2);
        starred.insert(
            "latest_message",
            QJsonObject{{"content", "see you\nat noon"}, {"created_at", "2024-05-01T10:00:00Z"}});
        Screen screen(QJsonArray{starred, channelJson("d1", "direct")});
        QTRY_VERIFY(screen.listed());
        const Chat shown = screen.chat("s3");
        QVERIFY(shown.lastMessageTime());
        // The expected time is computed with the same formatter and the same clock as the app, so
        // the test holds on whatever day it runs.
        const QString time = convo::ChatListTile::formatTime(*shown.lastMessageTime(),
                                                             platform::Clock::current().now());
        QListView *list = screen.list()->listOf(Section::Starred);
        QVERIFY(QAccessible::queryAccessibleInterface(list));
        const QStringList names = testing::accessibleChildNames(list);
        QVERIFY2(names.contains("Channel s3, see you at noon, " + time + ", 2 unread, starred"),
                 qPrintable(names.join(" | ")));
    }

    // In the narrow layout the button floats over the list, so the list must be able to scroll its
    // last row clear of it.
    void floatingButtonLeavesTheLastRowUncovered()
    {
        QJsonArray channels;
        for (int i = 0; i < 14; ++i)
            channels.append(channelJson(QStringLiteral("d%1").arg(i), "direct", false, false, 5));
        // A width of 420 is below the 800 limit and so brings up the button. Fourteen rows in a
        // height of 600 make the opened section overflow, without which there would be nothing to
        // scroll.
        Screen screen(channels, QSize(420, 600));
        QTRY_VERIFY(screen.listed());
        QPushButton *fab = screen.home->newChatFab();
        QTRY_VERIFY(fab->isVisible());
        ChatListCategories *list = screen.list();
        // The direct messages, the last section shown, opened by their header.
        QTest::mouseClick(list->headerOf(Section::DMs), Qt::LeftButton);
        QTRY_VERIFY(list->isExpanded(Section::DMs));
        QScrollBar *bar = list->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // At the very end of the scroll range the last row is as high as it can get. If it still
        // touched the button here, no scrolling could uncover it.
        bar->setValue(bar->maximum());
        QListView *dms = list->listOf(Section::DMs);
        const int last = dms->model()->rowCount() - 1;
        const QRect row = dms->visualRect(dms->model()->index(last, 0));
        // visualRect is relative to the list's viewport and geometry() to the button's parent, so
        // the row is mapped into the home's coordinates before the two are compared.
        const QRect shown(dms->viewport()->mapTo(screen.home, row.topLeft()), row.size());
        QVERIFY2(!shown.intersects(fab->geometry()),
                 qPrintable(QStringLiteral("row %1,%2 %3x%4 under the button")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())));
    }
};

// Supplies main() with an application object and runs the slots above. The moc output is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header, so
// its meta-object code must be compiled here.
QTEST_MAIN(ChatsHomeTest)
#include "chats_home_test.moc"
