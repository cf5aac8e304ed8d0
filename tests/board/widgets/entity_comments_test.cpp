/*
 * Drives the comment thread of a task or project against a scripted backend: loading, texts,
 * posting, editing and deleting. Most tests build a Thread, which scripts the GET reply before it
 * creates the EntityComments widget in a FormHost page, then wait for the rows with loaded(). They
 * act through the widget, its list or its delegate, and check the recorded requests, the message
 * in the host's frame or the dialog that opened. Tests that expect an answer to a POST, PATCH or
 * DELETE script it before they trigger the action.
 */
#include "board/widgets/entity_comments.h"

#include "board/widgets/board_dialog.h"
#include "board/widgets/comment_delegate.h"
#include "board/widgets/comment_list_model.h"
#include "global/services/settings_keys.h"
#include "global/widgets/long_text_dialog.h"
#include "global/widgets/rich_text_box.h"
#include "global/widgets/rich_text_view.h"
#include "platform/boxes/box.h"
#include "platform/delta/delta.h"
#include "platform/json/json_read.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/board/support/form_host.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>

using namespace pelorin;
using board::CommentListModel;
using board::EntityComments;
using testing::BoardViewsFixture;
using testing::FormHost;
using testing::Reply;

namespace {

// Builds three comments of different shapes: a rich-text message by user 7, a plain one by user 8
// with no zone in its time, and one with an empty delta, an unreadable time and no author. Tests
// rely on the order: row 0 is the user's own comment and row 1 is another's.
QByteArray threadOf()
{
    // The delta is JSON text held inside a string field, so the newline is escaped twice here and
    // becomes a real line break only when the message itself is parsed.
    const QString rich =
        QStringLiteral("[{\"insert\":\"Hi \"},{\"insert\":\"all\",\"attributes\":{\"bold\":true}},"
                       "{\"insert\":\"\\n\"}]");
    const QJsonArray comments{
        QJsonObject{
            {"id", 1},
            {"message", rich},
            {"created_at", "2024-03-05T14:07:00Z"},
            {"user_detail", QJsonObject{{"id", 7}, {"name", "Ann"}, {"profile_picture", ""}}}},
        QJsonObject{{"id", 2},
                    {"message", "plain words"},
                    {"created_at", "2024-03-05T09:00:00"},
                    {"user_detail", QJsonObject{{"id", 8}, {"name", "Bo"}}}},
        QJsonObject{{"id", 3}, {"message", "[]"}, {"created_at", "x"}},
    };
    return QJsonDocument(comments).toJson(QJsonDocument::Compact);
}

const QByteArray threadJson = threadOf();

// Members are destroyed in reverse order: the host goes first, and with it the page that owns the
// comments widget, before the fixture whose container that widget was given.
struct Thread
{
    BoardViewsFixture f;
    FormHost host;
    EntityComments *comments = nullptr;

    explicit Thread(const QByteArray &body = threadJson)
    {
        // User 7 wrote the first comment of threadJson, which makes row 0 the user's own. The id
        // and the GET reply are set before the widget is created, so they are in place however
        // early it starts to load.
        f.env.settings().put(global::SettingsKeys::userId, QStringLiteral("7"));
        f.env.backend.on("GET", "/board/comments/", Reply::raw(200, body, "application/json"));
        comments = new EntityComments(*f.env.container, std::nullopt, QStringLiteral("t1"));
        auto *column = new QVBoxLayout(host.page);
        column->addWidget(comments);
    }

    // Runs the event loop until the model has exactly this many rows, and returns false after five
    // seconds without them, so callers wrap it in QVERIFY.
    bool loaded(int rows) const
    {
        return QTest::qWaitFor([&] { return comments->model()->rowCount() == rows; }, 5000);
    }
};

} // namespace

class EntityCommentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threadKeys_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("key");
        QTest::newRow("task") << QString() << "t1"
                              << "::t1";
        QTest::newRow("project") << "p1" << QString() << "p1::";
    }
    void threadKeys()
    {
        QFETCH(QString, project);
        QFETCH(QString, task);
        QFETCH(QString, key);
        // A null QString from the data row stands for a missing side and becomes nullopt. The key
        // keeps the separator either way: task "t1" alone gives "::t1", and project "p1" alone
        // gives "p1::".
        QCOMPARE(EntityComments::threadKey(project.isNull() ? std::nullopt : std::optional(project),
                                           task.isNull() ? std::nullopt : std::optional(task)),
                 key);
    }

    void taskThreadAsksWithTheTaskOnly()
    {
        Thread t;
        QVERIFY(t.loaded(3));
        const auto request = t.f.env.backend.requestsTo("GET", "/board/comments/").first();
        QCOMPARE(request.queryValue("task"), QStringLiteral("t1"));
        // A missing project must leave the query item out altogether, not send it with an empty
        // value.
        QVERIFY(!request.hasQueryItem(QStringLiteral("project")));
    }

    void commentTexts()
    {
        const QJsonArray comments = platform::readArray(threadJson);
        const QJsonObject first = comments[0].toObject();
        // Both expected times carry the hour as written in the JSON, 14:07 as 2:07 PM and 09:00 as
        // 9:00 AM, with or without the trailing Z.
        QCOMPARE(CommentListModel::timeText(first), QStringLiteral("Mar 5, 2:07 PM"));
        QCOMPARE(CommentListModel::plainMessage(first), QStringLiteral("Hi all"));
        QCOMPARE(CommentListModel::timeText(comments[1].toObject()),
                 QStringLiteral("Mar 5, 9:00 AM"));
        QCOMPARE(CommentListModel::plainMessage(comments[1].toObject()),
                 QStringLiteral("plain words"));
        // The third comment has no user_detail and its time is "x": the author falls back to a
        // fixed word and the time to an empty string.
        QCOMPARE(CommentListModel::authorName(comments[2].toObject()), QStringLiteral("User"));
        QCOMPARE(CommentListModel::timeText(comments[2].toObject()), QString());
    }

    void ownComments_data()
    {
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<bool>("own");
        // Ids are compared by value whatever their JSON type: the number 7 and the text "7" both
        // match the user id "7".
        QTest::newRow("numberId") << QByteArray(R"({"user_detail":{"id":7}})") << true;
        QTest::newRow("textId") << QByteArray(R"({"user_detail":{"id":"7"}})") << true;
        QTest::newRow("other") << QByteArray(R"({"user_detail":{"id":8}})") << false;
        QTest::newRow("noDetail") << QByteArray(R"({"id":1})") << false;
    }
    void ownComments()
    {
        QFETCH(QByteArray, comment);
        QFETCH(bool, own);
        QCOMPARE(CommentListModel::isOwn(platform::readObject(comment), QStringLiteral("7")), own);
        // With no user id known, no comment is the user's own, not even those that match "7"
        // above.
        QVERIFY(!CommentListModel::isOwn(platform::readObject(comment), std::nullopt));
    }

    void emptyAndFailedThreads()
    {
        {
            Thread t("[]");
            QTRY_COMPARE(t.comments->stateText(), QStringLiteral("No comments yet."));
        }
        {
            BoardViewsFixture f;
            f.env.backend.on("GET", "/board/comments/", Reply::raw(500, "no", "text/plain"));
            // This covers a thread keyed by project with no task. The widget is declared after the
            // fixture, so it is destroyed before the container it uses.
            EntityComments comments(*f.env.container, QStringLiteral("p1"), std::nullopt);
            QTRY_COMPARE(comments.stateText(), QStringLiteral("Error loading comments"));
        }
    }

    void sendingAnEmptyEditorSendsNothing()
    {
        Thread t;
        QVERIFY(t.loaded(3));
        t.comments->sendButton()->click();
        // Settling comes before the check, since a POST still on its way would not yet be in the
        // recorded requests.
        QVERIFY(t.f.settled());
        QVERIFY(t.f.env.backend.requestsTo("POST", "/board/comments/").isEmpty());
    }

    void postingGuardsAndReloads()
    {
        Thread t;
        QVERIFY(t.loaded(3));
        t.f.env.backend.on("POST", "/board/comments/", Reply::json(201, QJsonObject{{"id", 9}}));
        // Three spaces count as content: unlike an untouched editor, they are posted.
        t.comments->input()->editor()->setPlainText(QStringLiteral("   "));
        t.comments->addComment();
        // Checked with no wait after the call, so the posting state must be set before
        // addComment() returns.
        QVERIFY(t.comments->isPosting());
        QVERIFY(!t.comments->sendButton()->isEnabled());
        // A second call while the first post is running must be dropped; the single POST counted
        // below proves it.
        t.comments->addComment();
        QVERIFY(t.f.waitForRequests("POST", "/board/comments/"));
        QTRY_VERIFY(!t.comments->isPosting());
        QCOMPARE(t.f.env.backend.requestsTo("POST", "/board/comments/").size(), 1);
        const QJsonObject body = platform::readObject(
            t.f.env.backend.requestsTo("POST", "/board/comments/").first().body);
        // The message is sent as delta JSON in a string, with a closing newline added to the three
        // spaces that were typed.
        QCOMPARE(body.value("message").toString(), QStringLiteral("[{\"insert\":\"   \\n\"}]"));
        QCOMPARE(body.value("task").toString(), QStringLiteral("t1"));
        QVERIFY(!body.contains("project"));
        // The first GET is the initial load, so the second one is the reload that follows a
        // successful post.
        QVERIFY(t.f.waitForRequests("GET", "/board/comments/", 2));
        QCOMPARE(t.comments->input()->deltaJson(), platform::Delta::emptyDocumentJson());
    }

    void failedPostKeepsTheInput()
    {
        Thread t;
        QVERIFY(t.loaded(3));
        t.f.env.backend.on("POST", "/board/comments/", Reply::raw(400, "no", "text/plain"));
        t.comments->input()->editor()->setPlainText(QStringLiteral("keep me"));
        t.comments->addComment();
        QTRY_COMPARE(t.host.message(), QStringLiteral("Failed to add comment"));
        QVERIFY(!t.comments->isPosting());
        // After a failure the text must still be in the editor, so that the user can send it again
        // without retyping.
        QCOMPARE(t.comments->input()->editor()->toPlainText(), QStringLiteral("keep me"));
    }

    void ownCommentButtonsAreHitTested()
    {
        Thread t;
        QVERIFY(t.loaded(3));
        QListView *list = t.comments->list();
        QSignalSpy edits(t.comments->delegate(), &board::CommentDelegate::editRequested);
        QSignalSpy deletes(t.comments->delegate(), &board::CommentDelegate::deleteRequested);
        // Another's comment has no buttons anywhere along its right edge.
        const QRect other = list->visualRect(t.comments->model()->index(1, 0));
        // The sweep uses the column 26 pixels in from the right edge, the same one where the loop
        // over row 0 finds the delete button. Steps of 4 pixels cover the row's whole height.
        for (int y = other.top(); y < other.bottom(); y += 4)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(other.right() - 26, y));
        QCOMPARE(edits.size() + deletes.size(), 0);
        // The own comment's delete button is at its lower right, the edit button beside it.
        const QRect own = list->visualRect(t.comments->model()->index(0, 0));
        // The clicks climb from the bottom in steps of 2 pixels and stop at the first hit. Without
        // that stop, further clicks could add signals and break the counts below.
        for (int y = own.bottom(); y > own.top() && deletes.isEmpty(); y -= 2)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(own.right() - 26, y));
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().first().toInt(), 0);
        QCOMPARE(edits.size(), 0);
        QTRY_VERIFY(FormHost::confirmation());
        // Cancelling ends the question here; this test scripts no reply to a DELETE.
        QTest::mouseClick(FormHost::confirmation()->cancelButton(), Qt::LeftButton);
    }

    void longWordIsCutWithShowMore()
    {
        // A megabyte without a break: laid out whole it held the window for many seconds.
        const QString word(1024 * 1024, QLatin1Char('w'));
        // The author is user 8, not the signed-in user 7, so the row has no edit or delete button
        // for the click sweep to meet.
        const QJsonArray thread{
            QJsonObject{{"id", 1},
                        {"message", "Look: " + word},
                        {"created_at", "2024-03-05T14:07:00Z"},
                        {"user_detail", QJsonObject{{"id", 8}, {"name", "Bo"}}}}};
        Thread t(QJsonDocument(thread).toJson(QJsonDocument::Compact));
        QVERIFY(t.loaded(1));
        QListView *list = t.comments->list();
        const QModelIndex row = t.comments->model()->index(0, 0);
        QVERIFY(t.comments->delegate()->isCut(row));
        // Named as shown: the beginning only.
        const QString name = row.data(Qt::AccessibleTextRole).toString();
        QVERIFY(name.startsWith(QStringLiteral("Bo, ")));
        // The margin of 100 leaves room for the author and whatever else surrounds the cut text,
        // while a name holding the full megabyte would be far over it.
        QVERIFY2(name.size() < global::RichTextView::maxShownChars + 100,
                 qPrintable(QString::number(name.size())));
        // "Show more" under the text opens the whole of it.
        QSignalSpy more(t.comments->delegate(), &board::CommentDelegate::showMoreRequested);
        const QRect rect = list->visualRect(row);
        for (int y = rect.bottom(); y > rect.top() && more.isEmpty(); y -= 2)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 70, y));
        QCOMPARE(more.size(), 1);
        global::LongTextDialog *dialog = nullptr;
        // The assignment is part of the retried condition, so dialog is filled by the attempt that
        // finds it.
        QTRY_VERIFY((dialog = list->window()->findChild<global::LongTextDialog *>()));
        // Line breaks are removed before comparing, so that only the characters count: the dialog
        // must hold the whole word, not its cut beginning.
        QCOMPARE(dialog->view()->toPlainText().remove(QLatin1Char('\n')), "Look: " + word);
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        // The first dialog must be gone before the next is opened, or findChild could return the
        // old one and the Enter check would prove nothing.
        QTRY_VERIFY(!list->window()->findChild<global::LongTextDialog *>());
        // So does Enter on the row.
        list->setFocus();
        list->setCurrentIndex(row);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY((dialog = list->window()->findChild<global::LongTextDialog *>()));
        // The key goes to the text view, so Escape has to close the dialog from there too.
        QTest::keyClick(dialog->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->window()->findChild<global::LongTextDialog *>());
    }

    void editFailureKeepsTheDialog()
    {
        Thread t;
        QVERIFY(t.loaded(3));
        t.f.env.backend.on("PATCH", "/board/comments/1/", Reply::raw(400, "nope", "text/plain"));
        // Row 0 holds the comment with id 1, which is why the PATCH replies are scripted for that
        // path.
        t.comments->editComment(t.comments->model()->recordAt(0));
        board::BoardDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = t.host.frame.findChild<board::BoardDialog *>()));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Edit Comment"));
        auto *editor = dialog->findChild<global::RichTextBox *>();
        QCOMPARE(editor->editor()->toPlainText(), QStringLiteral("Hi all"));
        QPushButton *save = nullptr;
        // The button is found by its visible text, so the word here must change together with the
        // dialog's label.
        for (auto *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == u"Save")
                save = button;
        }
        save->click();
        // The body of the failed reply, "nope", ends the message shown to the user.
        QTRY_COMPARE(t.host.message(), QStringLiteral("Exception: Failed to edit comment: nope"));
        QVERIFY(!dialog->isClosing());
        // Replaces the failing reply for the same path, so the second press of Save in the same
        // dialog succeeds.
        t.f.env.backend.on("PATCH", "/board/comments/1/", Reply::json(200, QJsonObject{}));
        // A dialog that closed goes away: it is watched through a guard.
        const QPointer<board::BoardDialog> watched(dialog);
        save->click();
        // The count includes the failed attempt: one PATCH from each press of Save.
        QVERIFY(t.f.waitForRequests("PATCH", "/board/comments/1/", 2));
        QTRY_VERIFY(!watched || watched->isClosing());
    }

    void deleteAsksThenReloads()
    {
        Thread t;
        QVERIFY(t.loaded(3));
        // A 204 reply has no body, and the empty answer must still count as success for the reload
        // to follow.
        t.f.env.backend.on("DELETE", "/board/comments/1/", Reply::raw(204, QByteArray()));
        t.comments->deleteComment(QStringLiteral("1"));
        QTRY_VERIFY(FormHost::confirmation());
        QCOMPARE(FormHost::confirmation()->windowTitle(), QStringLiteral("Delete Comment"));
        QTest::mouseClick(FormHost::confirmation()->confirmButton(), Qt::LeftButton);
        QVERIFY(t.f.waitForRequests("DELETE", "/board/comments/1/"));
        // The initial load is the first GET; the second is the reload after the delete.
        QVERIFY(t.f.waitForRequests("GET", "/board/comments/", 2));
    }
};

QTEST_MAIN(EntityCommentsTest)
#include "entity_comments_test.moc"
