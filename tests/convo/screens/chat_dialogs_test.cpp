/*
 * Drives the conversation dialogs, tabs and forms through their real widgets against a scripted
 * backend, then checks both what they show and what they requested. A test that needs a widget
 * builds a Fixture, registers its routes, puts the widget in the frame or lets the widget's own
 * open() coroutine do it, and polls with the QTRY macros until replies land. Handlers whose
 * answers change during a test share that state with it through shared_ptr captures. A widget
 * owned by the test is taken out of the frame again before it goes out of scope. The remaining
 * tests call static helpers directly and need no backend.
 */
#include "convo/screens/huddle_history_modal.h"
#include "convo/screens/manage_team_members_dialog.h"
#include "convo/screens/new_chat_page.h"
#include "convo/screens/profile_modal_enhanced.h"
#include "convo/screens/team_form.h"
#include "convo/services/chat_providers.h"
#include "convo/widgets/attachment_list_model.h"
#include "convo/widgets/chat_dialog.h"
#include "convo/widgets/files_tab.h"
#include "convo/widgets/huddle_list_model.h"
#include "convo/widgets/pinned_message_list_model.h"
#include "convo/widgets/pins_tab.h"
#include "convo/widgets/team_member_list_model.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/suggestion_row_delegate.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/boxes/box.h"
#include "platform/state/provider_container.h"
#include "tests/support/settle.h"
#include "tests/support/test_environment.h"

#include <QBuffer>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

using namespace pelorin;
using convo::Chat;
using convo::ChatDialog;
using testing::Reply;

namespace {

// The people the default search route can find. The second has an empty full_name, so a test can
// see the address take its place as the title. Fixture signs in as id 1, so nobody here is the
// current user.
const QJsonArray users{QJsonObject{{"id", 2}, {"full_name", "Ana Lopez"}, {"email", "ana@p.test"}},
                       QJsonObject{{"id", 3}, {"full_name", ""}, {"email", "bo@p.test"}},
                       QJsonObject{{"id", 4}, {"full_name", "Cy Diaz"}, {"email", "cy@p.test"}}};

// Reads one top-level field of a JSON request body as text, so a check need not care whether a
// value travelled as a string or a number: 4 and "4" both give "4". A missing key, or a body that
// is no JSON object, gives "0", because toInteger() falls back to 0.
QString bodyValue(const testing::RecordedRequest &request, const QString &key)
{
    const QJsonValue value = QJsonDocument::fromJson(request.body).object().value(key);
    return value.isString() ? value.toString() : QString::number(value.toInteger());
}

// The ground the widget tests share: a signed-in environment, default answers for the channel list
// and the user search, and a visible frame. A test may register one of these paths again with
// another answer and relies on the later one being used, as the search error test does.
struct Fixture
{
    // Token and settings are stored before a test can build its widget from the container, so the
    // widget starts out as user 1 in workspace w1.
    Fixture()
    {
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("w1"));
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
        env.backend.on("GET", "/chat/channels/", Reply::json(200, QJsonArray{}));
        // Filters by address alone, with a case-sensitive substring match. "p.test" finds three
        // people, "ana@" finds one and "zzz" none; an empty word would find them all, since every
        // string contains the empty one.
        env.backend.on("GET", "/users/other-members/", [](const testing::RecordedRequest &r) {
            // Matched as sent: blanks match no address.
            const QString word = r.queryValue("search");
            QJsonArray found;
            for (const QJsonValue &user : users) {
                if (user.toObject().value("email").toString().contains(word))
                    found.append(user);
            }
            return Reply::json(200, found);
        });
        frame.resize(1280, 720);
        // The frame has to be shown, because tests ask for isVisible() and keyboard focus, and the
        // children of a hidden window have neither.
        frame.show();
    }

    ~Fixture()
    {
        // A test that failed already may leave work behind; one that passed leaves none.
        const bool settled = testing::waitUntilSettled(*env.container);
        QVERIFY(settled || QTest::currentTestFailed());
    }

    /// Types text in the field and waits for the popup to settle.
    static void type(global::TypeAheadField *field, const QString &text)
    {
        field->setFocus();
        field->setText(text);
        field->refresh();
        // Ends as soon as the status is anything but the loading text, so a caller that counts
        // requests still has to poll for them. On a timeout the macro returns from this helper
        // alone; the calling test goes on, already marked as failed.
        QTRY_VERIFY(field->statusText() != QStringLiteral("Loading..."));
    }

    // Declared before frame so that it outlives it: members are destroyed in reverse order, and
    // the frame is torn down while the container still exists.
    testing::TestEnvironment env;
    global::AppFrame frame;
};

// Takes the place of the system's file chooser and hands over one picture without opening a
// window. The picture is really encoded as PNG, so code that decodes the picked bytes finds a
// valid image.
class FakePicker : public global::FilePicker
{
public:
    // Ignores the parent and the options. There is no co_await in it, so it finishes without
    // waiting for the event loop.
    QCoro::Task<QList<global::PickedFile>> pick(QPointer<QWidget>, global::FilePickOptions) override
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        // The buffer writes straight into bytes, so the array holds the encoded picture once
        // save() returns.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        global::PickedFile file;
        file.name = "g.png";
        file.content = bytes;
        co_return QList<global::PickedFile>{file};
    }
};

// Notes addresses instead of launching anything and reports success each time. A URL the caller
// refuses to open shows up as a missing entry in opened.
class RecordingDesktop : public global::DesktopActions
{
public:
    bool openExternally(const QUrl &url) override
    {
        opened.append(url.toString());
        return true;
    }
    QStringList opened;
};

// Builds one attachment as the backend would send it. The extension comes from the name while
// file_type is set on its own, so the two can disagree, as in "a.bin" typed as an image. An empty
// sender leaves the key out altogether instead of sending an empty string.
QJsonObject
fileJson(const QString &name, const QString &type = "file", const QString &sender = "Ana")
{
    QJsonObject file{{"file", "https://files.test/" + name}, {"file_type", type}};
    if (!sender.isEmpty())
        file.insert("sender", sender);
    file.insert("uploaded_at", "2024-07-10T14:05:00Z");
    return file;
}

// Builds a pinned message of channel c1 whose text follows from its id: "m1" gives "text of m1".
// The time is passed on unchecked, so a test can hand in one that cannot be parsed.
QJsonObject
pinnedJson(const QString &id, const QString &createdAt, const QJsonArray &attachments = {})
{
    return QJsonObject{{"id", id},
                       {"created_at", createdAt},
                       {"sender", QJsonObject{{"id", 2}, {"full_name", "Ana"}}},
                       {"message_type", "text"},
                       {"content", "text of " + id},
                       {"pinned", true},
                       {"attachments", attachments},
                       {"channel", "c1"}};
}

// Builds a conversation with the id c1 that the profile routes answer for. Any type other than
// "group" and "meeting" sets neither flag, which is how "direct" comes about.
Chat chatWith(const QString &type, QList<convo::Member> members)
{
    Chat::Fields fields;
    fields.id = "c1";
    fields.name = "Conversation";
    fields.isGroup = type == "group";
    fields.isMeeting = type == "meeting";
    fields.members = std::move(members);
    return Chat(fields);
}

// Finds the content widget of a dialog opened through a static open(), which gives the test no
// pointer to it. Content outside a ChatDialog and content of a dialog already closing are passed
// over. The result is null until the dialog exists, so callers poll it inside QTRY_VERIFY.
template <typename Content>
Content *openContent()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *found = qobject_cast<Content *>(widget);
            found && ChatDialog::of(found) && !ChatDialog::of(found)->isClosing())
            return found;
    }
    return nullptr;
}

} // namespace

// The class keeps no members, and each data row runs its slot afresh, so objects built in one row
// are gone before the next. A slot ending in _data fills the table for the slot of the same name.
class ChatDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // An empty status goes with a popup that has rows to show. Blanks alone are expected to read
    // like an untouched field, although they do reach the backend.
    void newChatSuggestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("status");
        QTest::newRow("nothingTyped") << "" << QStringList{} << "Start typing to search";
        QTest::newRow("spacesOnly") << "   " << QStringList{} << "Start typing to search";
        QTest::newRow("noMatch") << "zzz" << QStringList{} << "No users match your search";
        QTest::newRow("emptyNameListedUnderEmail") << "bo@" << QStringList{"bo@p.test"} << "";
        QTest::newRow("several") << "p.test" << QStringList{"Ana Lopez", "bo@p.test", "Cy Diaz"}
                                 << "";
    }

    // Types into the search field, then compares titles and status text, and for empty and blank
    // input also the requests. The title is the full name, or the address where the name is empty.
    void newChatSuggestions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        QFETCH(QString, status);
        Fixture fixture;
        convo::NewChatPage page(*fixture.env.container);
        fixture.frame.setContent(&page);
        Fixture::type(page.searchField(), text);
        QStringList shown;
        for (const auto &suggestion : page.searchField()->suggestions())
            shown.append(suggestion.title);
        QCOMPARE(shown, titles);
        QCOMPARE(page.searchField()->statusText(), status);
        // Blanks are sent as typed; nothing typed asks nothing.
        const QString path = QStringLiteral("/users/other-members/");
        // The three kinds of input differ in traffic. An empty field must send nothing, blanks
        // must send exactly one search, and for real text the suggestions compared above are proof
        // enough.
        if (text.isEmpty()) {
            QCOMPARE(fixture.env.backend.requestsTo("GET", path).size(), 0);
        } else if (text.trimmed().isEmpty()) {
            QTRY_COMPARE(fixture.env.backend.requestsTo("GET", path).size(), 1);
            // Form encoding: a space travels as "+".
            QString raw = fixture.env.backend.requestsTo("GET", path).first().rawQuery;
            // QUrlQuery does not read "+" as a space, so the signs are rewritten first: three
            // blanks sent as "+++" become "%20%20%20" and decode back to three blanks.
            raw.replace(QLatin1Char('+'), QStringLiteral("%20"));
            const QUrlQuery query(raw);
            QCOMPARE(query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), text);
            // Checked a second time because the blank search may still have been under way at the
            // first check; its empty result must not turn the hint into the no-match text.
            QTRY_COMPARE(page.searchField()->statusText(), status);
        }
        // The page is declared after the fixture and so dies before it. The frame is told to let
        // go while the page is still alive.
        fixture.frame.setContent(nullptr);
    }

    // The enum travels as an int, the form in which the row's PictureRole is read back.
    void suggestionRowsShowTheirPicture_data()
    {
        QTest::addColumn<bool>("team");
        QTest::addColumn<int>("picture");
        QTest::newRow("newChatPersonGlyph") << false << int(global::SuggestionPicture::Person);
        QTest::newRow("teamFormLetter") << true << int(global::SuggestionPicture::Letter);
    }

    // Runs the same one-hit search through two different pages and checks that they share a row
    // delegate but ask for different marks.
    void suggestionRowsShowTheirPicture()
    {
        QFETCH(bool, team);
        QFETCH(int, picture);
        Fixture fixture;
        // Owns whichever page the row builds, while field merely points into it. Being declared
        // after the fixture, it is destroyed before the frame and the container.
        std::unique_ptr<QWidget> page;
        global::TypeAheadField *field = nullptr;
        if (team) {
            auto *form = new convo::TeamForm(*fixture.env.container);
            field = form->memberField();
            page.reset(form);
        } else {
            auto *chat = new convo::NewChatPage(*fixture.env.container);
            field = chat->searchField();
            page.reset(chat);
        }
        fixture.frame.setContent(page.get());
        Fixture::type(field, "ana@");
        QCOMPARE(field->suggestions().size(), 1);
        // The row is painted by the kit's one suggestion row, with the mark its picker asks for.
        QListWidget *rows = nullptr;
        // The lookup sits inside the condition so that it is repeated on each try, since the
        // popup's list may not exist at first. Once the condition holds, rows is left pointing at
        // the visible list for the checks below.
        QTRY_VERIFY(
            (rows = fixture.frame.findChild<QListWidget *>(QStringLiteral("typeAheadSuggestions")))
            && rows->isVisible() && rows->count() == 1);
        QVERIFY(qobject_cast<global::SuggestionRowDelegate *>(rows->itemDelegate()));
        QCOMPARE(rows->item(0)->data(global::SuggestionRowDelegate::PictureRole).toInt(), picture);
        fixture.frame.setContent(nullptr);
    }

    // Follows one failing search through both of its visible stages, the running indicator and
    // then the error text.
    void searchShowsProgressThenErrorInTheErrorColour()
    {
        Fixture fixture;
        // Takes the place of the fixture's search answer, so any text typed here ends in an error.
        fixture.env.backend.on("GET", "/users/other-members/", Reply::raw(500, "down"));
        convo::TeamForm form(*fixture.env.container);
        fixture.frame.setContent(&form);
        global::TypeAheadField *field = form.memberField();
        // The steps of Fixture::type are written out here because that helper waits until loading
        // is over, and this test has to look at the field while it is still loading.
        field->setFocus();
        field->setText("ana");
        field->refresh();
        // While the search runs: the kit's progress indicator, no text.
        QProgressBar *progress = nullptr;
        // Looked up straight after refresh() with no wait in between; running the event loop could
        // let the reply in and hide the bar. A QProgressBar whose minimum and maximum are both 0
        // shows a busy state without a known end.
        for (QProgressBar *bar : fixture.frame.findChildren<QProgressBar *>()) {
            if (bar->isVisible() && bar->maximum() == 0)
                progress = bar;
        }
        QVERIFY(progress);
        QTRY_VERIFY(field->statusText().startsWith("Error: "));
        QVERIFY(!progress->isVisible());
        global::PlainLabel *shown = nullptr;
        // The label is found by the text the field reports, which ties the colour check to the
        // message the user actually sees.
        for (global::PlainLabel *label : fixture.frame.findChildren<global::PlainLabel *>()) {
            if (label->isVisible() && label->text() == field->statusText())
                shown = label;
        }
        QVERIFY(shown);
        QCOMPARE(shown->palette().color(QPalette::WindowText), global::Theme::colors().error);
        fixture.frame.setContent(nullptr);
    }

    void newChatClosesWithTheChannel_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");
        QTest::newRow("started") << 201 << true;
        QTest::newRow("refused") << 400 << false;
    }

    // Opens the page as a dialog and starts a direct chat. On success open() must return the new
    // chat; on a refusal the dialog must stay until it is dismissed, and open() then returns an
    // empty optional.
    void newChatClosesWithTheChannel()
    {
        QFETCH(int, status);
        QFETCH(bool, closes);
        Fixture fixture;
        fixture.env.backend.on("POST",
                               "/chat/channels/",
                               status == 201
                                   ? Reply::json(201, QJsonObject{{"id", "dm-9"}, {"name", "Ana"}})
                                   : Reply::detail(400, "no such user"));
        // Shared with the coroutine, whose copies keep both values alive even if a failed check
        // ends the test early. The separate flag is needed because an empty result could mean
        // either still open or closed without a chat.
        auto result = std::make_shared<std::optional<Chat>>();
        auto done = std::make_shared<bool>(false);
        // Captures nothing and takes what it needs as parameters. Parameters are copied into the
        // coroutine's frame, whereas captures live in the lambda object, which may be gone when
        // the coroutine resumes.
        auto run = [](QWidget *origin,
                      platform::ProviderContainer &container,
                      std::shared_ptr<std::optional<Chat>> out,
                      std::shared_ptr<bool> finished) -> QCoro::Task<> {
            *out = co_await convo::NewChatPage::open(origin, container);
            *finished = true;
        };
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle, so the test can act on the dialog while open() is still waiting.
        run(&fixture.frame, *fixture.env.container, result, done);
        convo::NewChatPage *page = nullptr;
        QTRY_VERIFY((page = openContent<convo::NewChatPage>()));
        page->startDirectChat("2");
        if (closes) {
            QTRY_VERIFY(*done);
            QCOMPARE((*result)->id(), QStringLiteral("dm-9"));
        } else {
            // The message proves that the refusal has arrived, so the flag checked next shows a
            // dialog that stayed open, not one that is still waiting for its answer.
            QTRY_VERIFY(fixture.frame.currentMessage().startsWith("Error starting chat: "));
            QVERIFY(!*done);
            ChatDialog::of(page)->dismiss();
            QTRY_VERIFY(*done);
            QVERIFY(!result->has_value());
        }
    }

    // Each refused row breaks one rule alone: blanks for a name with enough members, then a good
    // name with a single member. The accepted row has spaces around the name so that trimming
    // shows in the request.
    void teamFormChecksAndCreates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<bool>("sends");
        QTest::newRow("spacesOnlyName") << "   " << QStringList{"2", "3"} << false;
        QTest::newRow("oneMember") << "Core" << QStringList{"2"} << false;
        QTest::newRow("twoMembers") << "  Core  " << QStringList{"2", "3"} << true;
    }

    // Fills in the form inside its dialog and presses the button. Invalid input must be stopped
    // before any request; valid input must close the dialog with the created team.
    void teamFormChecksAndCreates()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, picked);
        QFETCH(bool, sends);
        Fixture fixture;
        fixture.env.backend.on(
            "POST", "/chat/channels/", Reply::json(201, QJsonObject{{"id", "t9"}}));
        auto result = std::make_shared<std::optional<Chat>>();
        auto run = [](QWidget *origin,
                      platform::ProviderContainer &container,
                      std::shared_ptr<std::optional<Chat>> out) -> QCoro::Task<> {
            *out = co_await convo::TeamForm::open(origin, container);
        };
        run(&fixture.frame, *fixture.env.container, result);
        convo::TeamForm *form = nullptr;
        QTRY_VERIFY((form = openContent<convo::TeamForm>()));
        form->nameField()->setText(name);
        for (const QString &id : picked)
            form->addMember(id, "User " + id);
        // Adding an id that is already picked must change nothing. The count stays at
        // picked.size(), and the first chip still reads "User 2", not "Again".
        form->addMember(picked.first(), "Again");
        QCOMPARE(form->members().size(), picked.size());
        form->setRole(picked.first(), "Admin");
        QCOMPARE(form->chipTexts().first(), "User " + picked.first() + " (Admin)");
        form->createButton()->click();
        if (!sends) {
            QTRY_COMPARE(fixture.frame.currentMessage(),
                         QStringLiteral("Enter a name and select at least 2 members"));
            // The error beside the name speaks for the name alone. With "Core" and one member it
            // stays empty, although the message in the frame is the same for both rows.
            QCOMPARE(form->nameError()->text(),
                     name.trimmed().isEmpty() ? QStringLiteral("Required") : QString());
            QCOMPARE(fixture.env.backend.requestsTo("POST", "/chat/channels/").size(), 0);
            return;
        }
        QTRY_VERIFY(result->has_value());
        QCOMPARE((*result)->id(), QStringLiteral("t9"));
        const auto request = fixture.env.backend.requestsTo("POST", "/chat/channels/").first();
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Core"));
        QCOMPARE(body.value("members").toArray().size(), 2);
        // The role chosen above shows on the chip but is not sent. Searching the raw body catches
        // it under any key.
        QVERIFY(!request.body.contains("Admin"));
    }

    // A refused team must leave the form as it was, so the user can correct the input and press
    // the button again.
    void teamFormShowsARefusal()
    {
        Fixture fixture;
        // The answer is plain text, not JSON, and its words must still reach the message shown.
        fixture.env.backend.on("POST", "/chat/channels/", Reply::raw(400, "name taken"));
        convo::TeamForm form(*fixture.env.container);
        fixture.frame.setContent(&form);
        form.nameField()->setText("Core");
        form.addMember("2", "Ana");
        form.addMember("3", "Bo");
        form.createButton()->click();
        QTRY_VERIFY(fixture.frame.currentMessage().startsWith("Error creating team: "));
        QVERIFY(fixture.frame.currentMessage().contains("name taken"));
        QCOMPARE(form.nameField()->text(), QStringLiteral("Core"));
        QVERIFY(form.createButton()->isEnabled());
        // Members are removed by id, not by name. The chip left over also shows the role a member
        // has when none was chosen.
        form.removeMember("2");
        QCOMPARE(form.chipTexts(), QStringList{"Bo (Member)"});
        fixture.frame.setContent(nullptr);
    }

    // The refusal column is the raw body of the answer, and the message column says what must be
    // made of it. Plain text is quoted as it is, "detail" gives its own text, and a field error
    // gives its first message. A body without readable text, such as {"error":null}, is quoted
    // whole.
    void membersDialogFiltersAndChanges_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("refusal");
        QTest::newRow("add") << "add" << 200 << "cy@p.test added as Moderator" << QByteArray();
        QTest::newRow("addRefused400")
            << "add" << 400 << "Exception: Add member failed: not allowed"
            << QByteArray("not allowed");
        QTest::newRow("roleRefused403")
            << "role" << 403 << "Exception: Change role failed: not allowed"
            << QByteArray("not allowed");
        // The expected message is empty because a successful removal is not announced; its success
        // shows in the list being read again.
        QTest::newRow("remove") << "remove" << 200 << "" << QByteArray();
        QTest::newRow("removeRefused400")
            << "remove" << 400 << "Exception: Remove member failed: not allowed"
            << QByteArray("not allowed");
        QTest::newRow("removeRefusedWithDetail")
            << "remove" << 400 << "Exception: Remove member failed: Only admins remove members"
            << QByteArray(R"({"detail":"Only admins remove members"})");
        QTest::newRow("addRefusedWithFieldError")
            << "add" << 400 << "Exception: Add member failed: Enter a valid user."
            << QByteArray(R"({"user_id":["Enter a valid user."]})");
        QTest::newRow("roleRefusedUnreadable")
            << "role" << 400 << "Exception: Change role failed: {\"error\":null}"
            << QByteArray(R"({"error":null})");
    }

    // Opens the dialog on a team of users 1 and 2, checks who may be added, then runs the row's
    // one action and follows it from the request to the message.
    void membersDialogFiltersAndChanges()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QByteArray, refusal);
        Fixture fixture;
        fixture.env.backend.on(
            "GET",
            "/chat/channels/:id/members/",
            Reply::json(200,
                        QJsonArray{QJsonObject{{"id", "1"}, {"name", "Me"}, {"role", "admin"}},
                                   QJsonObject{{"id", "2"}, {"name", "Ana"}, {"role", "member"}}}));
        // One answer serves the three change routes, since each row performs a single kind of
        // change.
        const Reply reply = status == 200 ? Reply::json(200, QJsonObject{{"id", "t1"}})
                                          : Reply::raw(status, refusal);
        fixture.env.backend.on("POST", "/chat/channels/:id/add-member/", reply);
        fixture.env.backend.on("POST", "/chat/channels/:id/change-role/", reply);
        fixture.env.backend.on("POST", "/chat/channels/:id/remove-member/", reply);
        Chat::Fields fields;
        fields.id = "t1";
        fields.name = "Core";
        fields.isGroup = true;
        fields.members =
            QList<convo::Member>{convo::Member::withId("1"), convo::Member::withId("2")};
        convo::ManageTeamMembersDialog dialog(Chat(fields), *fixture.env.container);
        fixture.frame.setContent(&dialog);
        // Index 2 is the state with the loaded list; index 0, checked further down, is the state
        // while a change is running. The rows may be used once 2 is reached.
        QTRY_COMPARE(dialog.stateIndex(), 2);
        QCOMPARE(dialog.members()->rowCount(), 2);

        // Members of the conversation are never offered.
        const auto offered = QCoro::waitFor(dialog.suggestionsFor("p.test"));
        QStringList titles;
        for (const auto &suggestion : offered)
            titles.append(suggestion.title);
        QCOMPARE(titles, (QStringList{"bo@p.test", "Cy Diaz"}));

        if (action == "add") {
            // The second entry of the box is the moderator role. It must arrive as "moderator" in
            // the request and read "Moderator" in the message.
            dialog.newRoleBox()->setCurrentIndex(1);
            // The coroutine runs up to its first wait before returning, so the busy state can be
            // checked here. Waiting for the task at once would leave it visible to no check.
            auto task = dialog.addMember("4", "cy@p.test");
            QVERIFY(dialog.isBusy());
            QCOMPARE(dialog.stateIndex(), 0);
            QCoro::waitFor(std::move(task));
            const auto sent =
                fixture.env.backend.requestsTo("POST", "/chat/channels/t1/add-member/");
            QCOMPARE(sent.size(), 1);
            QCOMPARE(bodyValue(sent.first(), "role"), QStringLiteral("moderator"));
        } else if (action == "role") {
            // The member's own role sends nothing.
            QCoro::waitFor(dialog.changeRole(dialog.members()->recordAt(1), "member"));
            QCOMPARE(
                fixture.env.backend.requestsTo("POST", "/chat/channels/t1/change-role/").size(), 0);
            QCoro::waitFor(dialog.changeRole(dialog.members()->recordAt(1), "admin"));
            QCOMPARE(
                fixture.env.backend.requestsTo("POST", "/chat/channels/t1/change-role/").size(), 1);
        } else {
            QCoro::waitFor(dialog.removeMember("2"));
            QCOMPARE(
                fixture.env.backend.requestsTo("POST", "/chat/channels/t1/remove-member/").size(),
                1);
        }
        QVERIFY(!dialog.isBusy());
        // For a successful removal the expected text is empty, so this also checks that no message
        // was left standing.
        QTRY_COMPARE(fixture.frame.currentMessage(), message);
        // One read of the members on opening and one more after the change make 2. The refused
        // rows make no claim about a second read.
        if (status == 200)
            QCOMPARE(fixture.env.backend.requestsTo("GET", "/chat/channels/t1/members/").size(), 2);
        fixture.frame.setContent(nullptr);
    }

    // Four keys open the role menu of the current row; Delete and Backspace remove the member.
    void membersDialogRowKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opensMenu");
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        QTest::newRow("f2") << int(Qt::Key_F2) << true;
        QTest::newRow("menuKey") << int(Qt::Key_Menu) << true;
        QTest::newRow("delete") << int(Qt::Key_Delete) << false;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << false;
    }

    // The team's member list takes the keys every member list takes.
    void membersDialogRowKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, opensMenu);
        Fixture fixture;
        fixture.env.backend.on(
            "GET",
            "/chat/channels/:id/members/",
            Reply::json(200,
                        QJsonArray{QJsonObject{{"id", "1"}, {"name", "Me"}, {"role", "admin"}},
                                   QJsonObject{{"id", "2"}, {"name", "Ana"}, {"role", "member"}}}));
        fixture.env.backend.on("POST",
                               "/chat/channels/:id/remove-member/",
                               Reply::json(200, QJsonObject{{"id", "t1"}}));
        Chat::Fields fields;
        fields.id = "t1";
        fields.name = "Core";
        fields.isGroup = true;
        fields.members =
            QList<convo::Member>{convo::Member::withId("1"), convo::Member::withId("2")};
        convo::ManageTeamMembersDialog dialog(Chat(fields), *fixture.env.container);
        fixture.frame.setContent(&dialog);
        QTRY_COMPARE(dialog.stateIndex(), 2);
        auto *list = dialog.findChild<QListView *>("teamMemberList");
        QVERIFY(list);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        // Two presses end on row 1 whether or not taking focus already made row 0 current: with
        // two rows, a surplus press stays on the last one.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key(key));
        if (opensMenu) {
            QMenu *menu = nullptr;
            // Searched for again on each try, as the menu may not exist when the key press
            // returns. Its accessible name, checked next, proves that it belongs to the row the
            // keys moved to.
            QTRY_VERIFY((menu = dialog.findChild<QMenu *>()) && menu->isVisible());
            QCOMPARE(menu->accessibleName(), QStringLiteral("Role of Ana"));
            menu->close();
        } else {
            // The request is expected from the key press alone, with no further input from the
            // test.
            QTRY_COMPARE(
                fixture.env.backend.requestsTo("POST", "/chat/channels/t1/remove-member/").size(),
                1);
        }
        fixture.frame.setContent(nullptr);
    }

    // The requested column is the id whose profile must be read: the member who is not user 1, or
    // user 1 when there is nobody else, or no one at all. "BUSY" checks that case does not matter
    // for the colour, and "Surfing" that an unknown status gets grey.
    void profileDirectFace_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("dot");
        QTest::newRow("otherMember") << QStringList{"1", "2"} << "2"
                                     << "BUSY"
                                     << "#e53935";
        QTest::newRow("onlyMe") << QStringList{"1"} << "1"
                                << "Away"
                                << "#fb8c00";
        QTest::newRow("noMembers") << QStringList{} << ""
                                   << "Available"
                                   << "#43a047";
        QTest::newRow("unknownStatus") << QStringList{"2"} << "2"
                                       << "Surfing"
                                       << "#9e9e9e";
    }

    // Shows the profile of a direct conversation and checks whose data was read, the tabs, the
    // status with its colour, and the groups in common.
    void profileDirectFace()
    {
        QFETCH(QStringList, members);
        QFETCH(QString, requested);
        QFETCH(QString, status);
        QFETCH(QString, dot);
        Fixture fixture;
        fixture.env.backend.on("GET",
                               "/users/user-profile/:id/",
                               Reply::json(200,
                                           QJsonObject{{"email", "ana@p.test"},
                                                       {"phone_number", "555"},
                                                       {"location", "Lima"},
                                                       {"availabilitystatus", status}}));
        fixture.env.backend.on(
            "GET",
            "/chat/channels/shared-channels/",
            Reply::json(200, QJsonArray{QJsonObject{{"id", "g1"}, {"name", "Core"}}}));
        QList<convo::Member> list;
        for (const QString &id : members)
            list.append(convo::Member::withId(id));
        convo::ProfileModalEnhanced profile(chatWith("direct", list), *fixture.env.container);
        fixture.frame.setContent(&profile);
        QTRY_VERIFY(!profile.isLoading());
        QCOMPARE(profile.tabs()->tabText(0), QStringLiteral("Profile"));
        QCOMPARE(profile.tabs()->tabText(1), QStringLiteral("Shared Groups"));
        QCOMPARE(profile.actionLabels(), (QStringList{"Call", "Close"}));
        QCOMPARE(profile.statusLabel()->text(), status);
        // QColor::name() gives "#rrggbb" in lower case, so the expected values in the table are
        // written that way.
        QCOMPARE(convo::ProfileModalEnhanced::getStatusColor(status).name(), dot);
        const auto asked =
            fixture.env.backend.requestsTo("GET", "/users/user-profile/" + requested + "/");
        // Without members there is nobody to ask about, so no request at all may go out, not even
        // for the shared groups, and the texts must come from built-in defaults.
        if (requested.isEmpty()) {
            QCOMPARE(fixture.env.backend.requests().size(), 0);
            QVERIFY(profile.sharedGroups().isEmpty());
            QVERIFY(profile.infoTexts().contains("Hey there! I'm using Pelorin"));
        } else {
            QCOMPARE(asked.size(), 1);
            QCOMPARE(profile.sharedGroups().size(), 1);
            const QStringList texts = profile.infoTexts();
            QVERIFY(texts.contains("ana@p.test"));
            QVERIFY(texts.contains("Lima"));
            // The answer above carries no bio, yet the entry must still be listed.
            QVERIFY(texts.contains("Bio"));
        }
        fixture.frame.setContent(nullptr);
    }

    // Editing rights follow from the role of user 1, with case ignored. An empty role leaves user
    // 1 out of the member list altogether, and that must grant nothing.
    void profileGroupFace_data()
    {
        QTest::addColumn<QString>("myRole");
        QTest::addColumn<bool>("rights");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("moderator") << "Moderator" << true;
        QTest::newRow("member") << "member" << false;
        QTest::newRow("notListed") << "" << false;
    }

    // Shows the profile of a group. Every row checks what is visible; rows with rights go on
    // through a cancelled edit, a text save and a picture save, in that order, because the request
    // counts build on one another.
    void profileGroupFace()
    {
        QFETCH(QString, myRole);
        QFETCH(bool, rights);
        Fixture fixture;
        QJsonArray members{QJsonObject{{"id", "2"}, {"name", "Ana"}, {"role", "member"}}};
        if (!myRole.isEmpty())
            members.append(QJsonObject{{"id", "1"}, {"name", "Me"}, {"role", myRole}});
        fixture.env.backend.on("GET", "/chat/channels/:id/members/", Reply::json(200, members));
        // What the backend remembers as the description. While it is empty the key is left out of
        // the answer, which makes the profile show its default text; after the first save the
        // channel route answers with the stored one.
        auto described = std::make_shared<QString>();
        fixture.env.backend.on("GET", "/chat/channels/c1/", [described](const auto &) {
            QJsonObject body{{"id", "c1"}, {"name", "Core Team"}, {"channel_type", "group"}};
            if (!described->isEmpty())
                body.insert("description", *described);
            return Reply::json(200, body);
        });
        // Stores the same fixed text the test types below instead of parsing it from the body, so
        // a later read of the channel agrees with the save.
        fixture.env.backend.on("POST",
                               "/chat/channels/c1/update_group_info/",
                               [described](const testing::RecordedRequest &r) {
                                   *described = "Saved text";
                                   Q_UNUSED(r);
                                   return Reply::json(200, QJsonObject{});
                               });
        convo::ProfileModalEnhanced profile(chatWith("group", {}), *fixture.env.container);
        // Set before any editing starts, so that picking a picture never opens a real file
        // chooser.
        profile.setFilePicker(std::make_shared<FakePicker>());
        fixture.frame.setContent(&profile);
        QTRY_VERIFY(!profile.isLoading());
        QCOMPARE(profile.tabs()->tabText(0), QStringLiteral("Info"));
        QCOMPARE(profile.tabs()->tabText(1), QStringLiteral("Members"));
        QCOMPARE(profile.editableGroupName(), QStringLiteral("Core Team"));
        QCOMPARE(profile.editableGroupBio(), QStringLiteral("Team workspace for collaboration"));
        // The count follows the members route, not the conversation, which was built without any:
        // 2 where user 1 is listed, 1 where not.
        QVERIFY(profile.infoTexts().contains(QString::number(members.size()) + " members"));
        QCOMPARE(profile.canEdit(), rights);
        QCOMPARE(profile.editButton()->isVisibleTo(&profile), rights);
        // isHidden() looks at the button's own flag alone, so a page around it that is not showing
        // does not matter. isVisibleTo() above also takes in the parents up to the profile.
        QCOMPARE(!profile.addMemberButton()->isHidden(), rights);
        QCOMPARE(profile.actionLabels(), QStringList{"Close"});
        // Without rights there is nothing to edit, so these rows end here, after the frame has let
        // go of the profile.
        if (!rights)
            return fixture.frame.setContent(nullptr);

        profile.startEditing();
        QVERIFY(profile.isEditing());
        QCOMPARE(profile.actionLabels(), (QStringList{"Save", "Cancel"}));
        profile.nameField()->setText("Renamed");
        // Cancelling must drop the typed name. Starting again below fills the field with "Core
        // Team", not with "Renamed".
        profile.cancelEditing();
        QVERIFY(!profile.isEditing());
        QCOMPARE(profile.editableGroupName(), QStringLiteral("Core Team"));

        profile.startEditing();
        QCOMPARE(profile.nameField()->text(), QStringLiteral("Core Team"));
        profile.bioField()->setPlainText("Saved text");
        QCoro::waitFor(profile.saveGroupChanges());
        auto sent = fixture.env.backend.requestsTo("POST", "/chat/channels/c1/update_group_info/");
        QCOMPARE(sent.size(), 1);
        // No picture has been picked yet, so the body must have no avatar part. This is the
        // counterpart of the check after the second save.
        QVERIFY(!sent.first().body.contains("name=\"avatar\""));
        QVERIFY(!profile.isEditing());
        QCOMPARE(profile.editableGroupBio(), QStringLiteral("Saved text"));
        QCOMPARE(fixture.frame.currentMessage(), QStringLiteral("Group info updated successfully"));

        // A picked picture is sent by the next save.
        profile.startEditing();
        QCoro::waitFor(profile.pickGroupImage());
        QVERIFY(profile.avatar()->hasImage());
        QCoro::waitFor(profile.saveGroupChanges());
        sent = fixture.env.backend.requestsTo("POST", "/chat/channels/c1/update_group_info/");
        // The count includes the text save above, so the picture save is the second request and
        // the last one in the list.
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent.last().body.contains("name=\"avatar\""));
        fixture.frame.setContent(nullptr);
    }

    // The two image tests differ. A file typed "file" passes the first with a .jpeg ending but not
    // with .gif or .webp, while the one for pins accepts all three; upper case does not matter.
    // The icon column depends on the type, and images get the plain "file" icon.
    void fileTests_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("pinnedImage");
        QTest::addColumn<QString>("icon");
        QTest::newRow("typedImage") << "a.bin"
                                    << "image" << true << true << "file";
        QTest::newRow("upperGifFile") << "a.GIF"
                                      << "file" << false << true << "file";
        QTest::newRow("webp") << "a.webp"
                              << "file" << false << true << "file";
        QTest::newRow("jpeg") << "a.JPEG"
                              << "file" << true << true << "file";
        QTest::newRow("video") << "a.mp4"
                               << "video" << false << false << "video";
        QTest::newRow("audio") << "a.mp3"
                               << "audio" << false << false << "music";
    }

    // Exercises static functions on a parsed attachment, so neither a Fixture nor a backend is
    // involved.
    void fileTests()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(bool, image);
        QFETCH(bool, pinnedImage);
        QFETCH(QString, icon);
        const auto file = convo::Attachment::fromJson(fileJson(name, type));
        QCOMPARE(convo::AttachmentListModel::isImage(file), image);
        QCOMPARE(convo::AttachmentListModel::isPinnedImage(file), pinnedImage);
        QCOMPARE(convo::AttachmentListModel::iconFor(file), icon);
    }

    // An attachment with neither sender nor upload time falls back to "Unknown" and to the moment
    // passed in. Passing that moment as an argument keeps the result independent of the clock.
    void fileDetails()
    {
        const QDateTime now(QDate(2024, 7, 17), QTime(9, 30));
        QJsonObject bare{{"file", "https://files.test/x.txt"}, {"file_type", "file"}};
        QCOMPARE(convo::AttachmentListModel::detailsOf(convo::Attachment::fromJson(bare), now),
                 QStringLiteral("Unknown · Jul 17, 2024 9:30 AM"));
    }

    // Takes the files tab through paging, opening files, and being hidden and shown again. The
    // request counts are cumulative: 2 after paging, 3 after the tab is shown again.
    void filesTabPagesAndOpens()
    {
        Fixture fixture;
        const QString base = fixture.env.backend.baseUrl();
        fixture.env.backend.on(
            "GET", "/chat/attachments/", [base](const testing::RecordedRequest &r) {
                // Any request not asking for page 2 gets the first page, including one that names
                // no page. The first page links to the second by a full address, and a null "next"
                // on the second ends the paging.
                const bool second = r.queryValue("page") == "2";
                QJsonArray results =
                    second ? QJsonArray{fileJson("c.txt")}
                           : QJsonArray{fileJson("a.png", "image"), fileJson("b.txt")};
                return Reply::json(
                    200,
                    QJsonObject{{"count", 3},
                                {"next",
                                 second
                                     ? QJsonValue()
                                     : QJsonValue(base + "/chat/attachments/?channel=c1&page=2")},
                                {"previous", QJsonValue()},
                                {"results", results}});
            });
        auto desktop = std::make_shared<RecordingDesktop>();
        QWidget holder;
        // Owned by holder, which deletes it. With holder as the frame's content, the tab itself
        // can be hidden and shown without touching the frame.
        auto *tab = new convo::FilesTab("c1", *fixture.env.container, &holder);
        tab->setDesktopActions(desktop);
        fixture.frame.setContent(&holder);
        QTRY_COMPARE(tab->stateIndex(), 2);
        QCOMPARE(tab->files()->rowCount(), 2);
        QVERIFY(tab->loadMoreButton()->isVisibleTo(tab));
        tab->loadMoreButton()->click();
        // The second click comes while the first page request is still under way and must not
        // start another. One first page and one second page make the 2 requests counted below.
        tab->loadMoreButton()->click();
        QTRY_COMPARE(tab->files()->rowCount(), 3);
        QVERIFY(!tab->loadMoreButton()->isVisibleTo(tab));
        QCOMPARE(fixture.env.backend.requestsTo("GET", "/chat/attachments/").size(), 2);

        // A path without a host is completed to a full http address and opened. The ftp and
        // javascript addresses must be dropped, so just one of the three calls reaches the
        // desktop.
        QCoro::waitFor(tab->open("/media/x.pdf"));
        QCoro::waitFor(tab->open("ftp://files.test/y.pdf"));
        QCoro::waitFor(tab->open("javascript:alert(1)"));
        QCOMPARE(desktop->opened.size(), 1);
        QVERIFY(desktop->opened.first().endsWith("/media/x.pdf"));
        QVERIFY(desktop->opened.first().startsWith("http"));

        // Hidden, the tab lets go; shown again it starts from the first page.
        tab->hide();
        QVERIFY(!tab->isWatching());
        // Lets the work of the hidden tab finish first, so that a late answer cannot be taken for
        // part of the restart below.
        QVERIFY(testing::waitUntilSettled(*fixture.env.container));
        tab->show();
        QVERIFY(tab->isWatching());
        QTRY_COMPARE(fixture.env.backend.requestsTo("GET", "/chat/attachments/").size(), 3);
        // Two rows, not three: the second page loaded earlier is forgotten, and the list starts
        // over with the first page.
        QTRY_COMPARE(tab->files()->rowCount(), 2);
        fixture.frame.setContent(nullptr);
    }

    void pinnedTimes_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<bool>("shown");
        QTest::newRow("readable") << "2024-07-10T14:05:00Z" << true;
        QTest::newRow("unreadable") << "yesterday-ish" << false;
    }

    // A time that cannot be parsed gives an empty string instead of raw text or a made-up date. A
    // readable one has two parts joined by a bullet.
    void pinnedTimes()
    {
        QFETCH(QString, createdAt);
        QFETCH(bool, shown);
        const auto message = convo::Message::fromJson(pinnedJson("m1", createdAt));
        const QString time = convo::PinnedMessageListModel::timeOf(message);
        QCOMPARE(!time.isEmpty(), shown);
        if (shown)
            QVERIFY(time.contains(" • "));
    }

    // Unpins one message, has the next attempt refused, then repeats it with success, checking the
    // list or the message after each step.
    void pinsTabUnpins()
    {
        Fixture fixture;
        // Stands for the backend's store: the list route reads it and the pin route removes from
        // it, so a tab that reads again sees the result of its own change.
        auto pinned = std::make_shared<QJsonArray>(QJsonArray{
            pinnedJson("m1", "2024-07-10T14:05:00Z"),
            pinnedJson("m2", "2024-07-10T15:05:00Z", QJsonArray{fileJson("p.GIF", "file")})});
        fixture.env.backend.on(
            "GET", "/chat/messages/", [pinned](const testing::RecordedRequest &r) {
                // Without the filter the answer is empty, so a tab that failed to ask for pinned
                // messages would not reach the two rows expected below.
                const QJsonArray results =
                    r.queryValue("pinned") == "true" ? *pinned : QJsonArray{};
                return Reply::json(200,
                                   QJsonObject{{"count", int(results.size())},
                                               {"next", QJsonValue()},
                                               {"previous", QJsonValue()},
                                               {"results", results}});
            });
        // Read by the handler on each call, so the test can switch refusals on and off without
        // registering the route again.
        auto refuse = std::make_shared<bool>(false);
        // The handler only takes messages away, which is all this test asks of it.
        fixture.env.backend.on(
            "POST", "/chat/messages/:id/pin/", [pinned, refuse](const testing::RecordedRequest &r) {
                if (*refuse)
                    return Reply::raw(400, "locked");
                for (qsizetype i = 0; i < pinned->size(); ++i) {
                    if (pinned->at(i).toObject().value("id").toString() == r.pathParam("id"))
                        pinned->removeAt(i);
                }
                return Reply::json(200, QJsonObject{});
            });
        convo::PinsTab tab("c1", *fixture.env.container);
        fixture.frame.setContent(&tab);
        QTRY_COMPARE(tab.stateIndex(), 2);
        QCOMPARE(tab.pins()->rowCount(), 2);
        QCoro::waitFor(tab.unpin("m1"));
        QTRY_COMPARE(tab.pins()->rowCount(), 1);
        QVERIFY(!fixture.env.backend.requestsTo("GET", "/chat/messages/").isEmpty());
        *refuse = true;
        QCoro::waitFor(tab.unpin("m2"));
        // The text grows in layers: the body "locked", the prefix added to the failed toggle, and
        // the tab's own "Unpin failed: " in front.
        QCOMPARE(fixture.frame.currentMessage(),
                 QStringLiteral("Unpin failed: Exception: Failed to toggle pin: locked"));
        *refuse = false;
        QCoro::waitFor(tab.unpin("m2"));
        // Unpinning the last message must replace the list with the text for an empty one.
        QTRY_COMPARE(tab.messageLabel()->text(), QStringLiteral("No pinned messages"));
        fixture.frame.setContent(nullptr);
    }

    // The rows sit on both sides of the limit. At 799 the panel takes the window less 16, which is
    // 783; from 800 on it has its fixed 400.
    void huddleDialogWidth_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("width");
        QTest::newRow("799") << 799 << 799 - 16;
        QTest::newRow("800") << 800 << 400;
        QTest::newRow("1280") << 1280 << 400;
    }

    // Computes the geometry from sizes alone, with no dialog shown. The height of 400 fits into
    // the window's 600 and so must come out unchanged.
    void huddleDialogWidth()
    {
        QFETCH(int, window);
        QFETCH(int, width);
        const QRect panel =
            ChatDialog::panelGeometry(QSize(window, 600), ChatDialog::fixedHeight(400, 400), 0);
        QCOMPARE(panel.width(), width);
        QCOMPARE(panel.height(), 400);
    }

    // Opens the history as a dialog, reads two calls, clears one by id and then the rest through
    // the button.
    void huddleHistory()
    {
        Fixture fixture;
        // Shared by the three routes below, so what a clear removes is also missing from the next
        // read. The types differ in case because one check depends on telling a missed call from
        // an answered one.
        auto entries =
            std::make_shared<QJsonArray>(QJsonArray{QJsonObject{{"id", "h1"},
                                                                {"caller_name", "Ana"},
                                                                {"time", "2024-07-10T14:05:00Z"},
                                                                {"type", "MISSED"}},
                                                    QJsonObject{{"id", "h2"},
                                                                {"caller_name", "Bo"},
                                                                {"time", "2024-07-10T15:00:00Z"},
                                                                {"type", "answered"}}});
        fixture.env.backend.on("GET", "/meet/meetings/huddle-history/", [entries](const auto &) {
            return Reply::json(200, QJsonObject{{"results", *entries}});
        });
        fixture.env.backend.on(
            "DELETE", "/meet/meetings/:id/clear/", [entries](const testing::RecordedRequest &r) {
                for (qsizetype i = 0; i < entries->size(); ++i) {
                    if (entries->at(i).toObject().value("id").toString() == r.pathParam("id"))
                        entries->removeAt(i);
                }
                return Reply::raw(204, {});
            });
        fixture.env.backend.on(
            "DELETE", "/meet/meetings/huddle-history/clear-all/", [entries](const auto &) {
                *entries = QJsonArray();
                return Reply::raw(204, {});
            });
        // Open() is started without keeping its task, because it goes on waiting while the dialog
        // is open and the test has to work with the dialog meanwhile.
        auto run = [](QWidget *origin, platform::ProviderContainer &container) -> QCoro::Task<> {
            co_await convo::HuddleHistoryModal::open(origin, container);
        };
        run(&fixture.frame, *fixture.env.container);
        convo::HuddleHistoryModal *modal = nullptr;
        QTRY_VERIFY((modal = openContent<convo::HuddleHistoryModal>()));
        QTRY_COMPARE(modal->stateIndex(), 2);
        QCOMPARE(modal->entries()->rowCount(), 2);
        const auto &missed = modal->entries()->recordAt(0);
        QVERIFY(convo::HuddleListModel::isMissed(missed));
        QVERIFY(!convo::HuddleListModel::isMissed(modal->entries()->recordAt(1)));
        QVERIFY(convo::HuddleListModel::subtitleOf(missed).startsWith("MISSED • "));
        // Opened by row and position, so no mouse event is needed. The menu is closed again before
        // the entry it belongs to is cleared.
        QMenu *menu = modal->openMenu(0, QPoint(10, 10));
        QStringList items;
        for (QAction *action : menu->actions())
            items.append(action->text());
        QCOMPARE(items, (QStringList{"View Participants", "Clear"}));
        menu->close();
        // Called directly instead of through the menu's Clear entry; waiting for the task makes
        // sure the request is over before the row count is polled.
        QCoro::waitFor(modal->clear("h1"));
        QTRY_COMPARE(modal->entries()->rowCount(), 1);
        modal->clearAllButton()->click();
        QTRY_COMPARE(modal->messageLabel()->text(), QStringLiteral("No huddle calls"));
        // Index 1 is the state that shows a text in place of the list, here because nothing is
        // left to list.
        QCOMPARE(modal->stateIndex(), 1);
    }
};

// Supplies main() with the application object the widgets need. The generated .moc file is
// included below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(ChatDialogsTest)
#include "chat_dialogs_test.moc"
