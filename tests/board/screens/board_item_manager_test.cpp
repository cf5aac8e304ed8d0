/*
 * Checks the manager that lists, edits, reorders and deletes a board's labels or statuses. An
 * empty type stands for labels, while "task", "project" and "sprint" pick statuses of that kind.
 * Each test first registers any replies of its own, then shows the manager in a frame and waits
 * for the rows. Reordering and deleting are checked by what the list shows, by the requests
 * recorded and by the reload that follows. That reload is counted against the loads made before
 * the action, because the first one is in the record too.
 */
#include "board/screens/board_item_manager.h"

#include "board/screens/color_entry_form.h"
#include "board/widgets/board_item_card_delegate.h"
#include "board/widgets/board_item_list_model.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/shown_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

using namespace pelorin;
using board::BoardItemCardDelegate;
using board::BoardItemListModel;
using board::BoardItemManager;
using testing::BoardViewsFixture;
using testing::Reply;

namespace {

// Three task statuses stored out of order, and two of another type between them.
const QByteArray threeTaskStatuses =
    R"([{"id":"c","name":"Gamma","type":"task","color":"#ff000000","position":2},)"
    R"({"id":"p","name":"Planned","type":"project","color":"#ff000000","position":0},)"
    R"({"id":"a","name":"Alpha","type":"task","color":"not a colour","position":0},)"
    R"({"id":"b","name":"Beta","type":"task","color":"#ff00ff00","position":1}])";

// One manager shown in a frame, with helpers that read its rows, forms and requests. It only
// refers to the fixture, so the fixture must be declared first and outlive it.
struct Shown
{
    BoardViewsFixture &f;
    global::AppFrame frame;
    BoardItemManager *manager = nullptr;

    // Building the manager starts from the replies registered so far, so a test that needs its own
    // must set them on the fixture before this.
    Shown(BoardViewsFixture &fixture, const QString &type)
        : f(fixture)
    {
        manager = new BoardItemManager(*f.env.container, type);
        frame.setContent(manager);
        frame.resize(1280, 720);
        frame.show();
    }

    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < manager->items()->rowCount(); ++row)
            shown.append(
                manager->items()->index(row).data(BoardItemListModel::NameRole).toString());
        return shown;
    }

    // Waits for an exact number of rows, which must be the number after filtering by type:
    // threeTaskStatuses holds four entries but gives 3 for "task".
    bool loaded(int rows)
    {
        return QTest::qWaitFor([&] { return manager->items()->rowCount() == rows; }, 5000);
    }

    // The rectangle is in the coordinates of the list's viewport, so simulated mouse events must
    // go to the viewport and not to the list.
    QRect rowRect(int row) const
    {
        return manager->list()->visualRect(manager->items()->index(row));
    }

    // Closed forms may still be children of the window, so only a visible one counts. Returns null
    // when none is open.
    board::ColorEntryForm *openForm() const
    {
        for (auto *form : frame.window()->findChildren<board::ColorEntryForm *>()) {
            if (form->isVisible())
                return form;
        }
        return nullptr;
    }

    // The position requests sent, as "id=position" in the order sent.
    QStringList positionsSent() const
    {
        QStringList sent;
        for (const auto &request : f.env.backend.requests()) {
            // For the path /board/statuses/b/ the parts split at the slashes are "", "board",
            // "statuses", "b", which puts the id at index 3. The body {"position":0} is cut after
            // the colon to "0}" and loses its last character, giving "b=0". This works only while
            // the body holds that single field.
            if (request.method == u"PATCH" && request.path.startsWith(u"/board/statuses/"))
                sent.append(request.path.section(u'/', 3, 3) + u'='
                            + QString::fromUtf8(request.body).section(u':', 1).chopped(1));
        }
        return sent;
    }
};

} // namespace

class BoardItemManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void listsItsItemsInOrder_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("empty");
        // Labels keep the backend's order; statuses go by position, a missing one first.
        QTest::newRow("labels") << QString() << QStringList{"bug", "ui"} << "New Label"
                                << "";
        QTest::newRow("task") << "task" << QStringList{"Done", "To Do"} << "New Task Status"
                              << "";
        QTest::newRow("project") << "project" << QStringList{"Active"} << "New Project Status"
                                 << "";
        // The fixture has no sprint statuses, so this row shows the empty text in place of a list.
        QTest::newRow("sprint") << "sprint" << QStringList{} << "New Sprint Status"
                                << "No statuses found.";
    }
    void listsItsItemsInOrder()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, names);
        QFETCH(QString, button);
        QFETCH(QString, empty);
        BoardViewsFixture f;
        Shown shown(f, type);
        // Either outcome ends the wait: a visible list when there are items, or a status text when
        // there are none.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return shown.manager->list()->isVisible() || !shown.manager->statusText().isEmpty();
            },
            5000));
        QCOMPARE(shown.names(), names);
        QCOMPARE(shown.manager->statusText(), empty);
        QCOMPARE(shown.manager->newButton()->text(), button);
        // The new button opens an empty form of the manager's kind, even with nothing listed.
        shown.manager->newButton()->click();
        // Looked up straight after the click, without waiting, so the form has to open within the
        // click itself.
        board::ColorEntryForm *form = shown.openForm();
        QVERIFY(form);
        QVERIFY(!form->isEdit());
        QCOMPARE(form->titleLabel()->text(), button);
        form->close();
    }

    void emptyAndFailedLoads_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("noLabels") << QString() << 200 << "No labels found.";
        QTest::newRow("labelsFail") << QString() << 500 << "Error: ";
        QTest::newRow("statusesFail") << "task" << 500 << "Error: ";
    }
    void emptyAndFailedLoads()
    {
        QFETCH(QString, type);
        QFETCH(int, status);
        QFETCH(QString, text);
        BoardViewsFixture f;
        // Replaces the fixture's own answer for the list this type loads: an empty array for
        // success, the word "down" for a failure.
        f.env.backend.on("GET",
                         type.isEmpty() ? "/board/labels/" : "/board/statuses/",
                         Reply::raw(status, status == 200 ? "[]" : "down", "application/json"));
        Shown shown(f, type);
        QVERIFY(QTest::qWaitFor([&] { return !shown.manager->statusText().isEmpty(); }, 5000));
        // Only the start is compared, because the wording after "Error: " is not fixed here. The
        // size check below makes sure that some cause does follow it.
        QVERIFY2(shown.manager->statusText().startsWith(text),
                 qPrintable(shown.manager->statusText()));
        if (status != 200)
            QVERIFY(shown.manager->statusText().size() > text.size());
    }

    void editOpensTheFilledForm_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("color");
        // The colours are written as alpha, red, green, blue, the layout that QColor::rgba()
        // returns.
        QTest::newRow("label") << QString() << "Edit Label"
                               << "bug" << 0xFFE53935u;
        // A colour that cannot be read shows grey.
        QTest::newRow("status") << "task"
                                << "Edit Task Status"
                                << "Alpha" << 0xFF9E9E9Eu;
    }
    void editOpensTheFilledForm()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(uint, color);
        BoardViewsFixture f;
        f.env.backend.on(
            "GET", "/board/statuses/", Reply::raw(200, threeTaskStatuses, "application/json"));
        Shown shown(f, type);
        // Labels come from the fixture, which has two. The statuses are the three tasks of
        // threeTaskStatuses, and row 0 is Alpha, the one whose colour is "not a colour".
        QVERIFY(shown.loaded(type.isEmpty() ? 2 : 3));
        // The edit button is painted by the delegate and is no widget of its own, so the test asks
        // the delegate where it lies in the row and clicks the viewport there.
        const QRect edit = BoardItemCardDelegate::editRect(shown.rowRect(0));
        QTest::mouseClick(shown.manager->list()->viewport(), Qt::LeftButton, {}, edit.center());
        board::ColorEntryForm *form = shown.openForm();
        QVERIFY(form);
        QVERIFY(form->isEdit());
        QCOMPARE(form->titleLabel()->text(), title);
        QCOMPARE(form->nameField()->text(), name);
        QCOMPARE(form->color().rgba(), color);
        form->close();
    }

    void reorderShowsAtOnceThenSendsEveryPosition_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("sent");
        // The first of three to the end: the others move up and every position is sent.
        QTest::newRow("call") << "call" << QStringList{"Beta", "Gamma", "Alpha"}
                              << QStringList{"b=0", "c=1", "a=2"};
        QTest::newRow("drag") << "drag" << QStringList{"Beta", "Gamma", "Alpha"}
                              << QStringList{"b=0", "c=1", "a=2"};
        // One step down swaps Alpha with Beta only. Gamma keeps position 2 but is still sent, as
        // the whole order is written each time.
        QTest::newRow("altDown") << "altDown" << QStringList{"Beta", "Alpha", "Gamma"}
                                 << QStringList{"b=0", "a=1", "c=2"};
    }
    void reorderShowsAtOnceThenSendsEveryPosition()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, order);
        QFETCH(QStringList, sent);
        BoardViewsFixture f;
        f.env.backend.on(
            "GET", "/board/statuses/", Reply::raw(200, threeTaskStatuses, "application/json"));
        Shown shown(f, "task");
        QVERIFY(shown.loaded(3));
        QCOMPARE(shown.names(), (QStringList{"Alpha", "Beta", "Gamma"}));
        // Remembered before the move, so the wait further down can tell the reload from the loads
        // already made.
        const int loads = int(f.env.backend.requestsTo("GET", "/board/statuses/").size());
        QWidget *viewport = shown.manager->list()->viewport();
        if (how == u"call") {
            // The target is a gap between rows, counted before the row is taken out. With three
            // rows, 3 is the gap after the last one, so Alpha goes from first to last.
            shown.manager->reorder(0, 3);
        } else if (how == u"drag") {
            // The drag ends 20 pixels below the middle of the last row, which selects the gap
            // after it, number 3. The short move in between lets the drag begin before the pointer
            // reaches its goal.
            const QPoint start = shown.rowRect(0).center();
            const QPoint end = shown.rowRect(2).center() + QPoint(0, 20);
            QTest::mousePress(viewport, Qt::LeftButton, {}, start);
            QTest::mouseMove(viewport, start + QPoint(0, 20));
            QTest::mouseMove(viewport, end);
            QCOMPARE(shown.manager->delegate()->dropPlace(), 3);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
            // After the release no row may remain marked as dragged; -1 means none.
            QCOMPARE(shown.manager->delegate()->draggedRow(), -1);
        } else {
            // Keyboard moves act on the current row, so it has to be set along with the focus
            // before Alt+Down is sent.
            shown.manager->list()->setFocus();
            shown.manager->list()->setCurrentIndex(shown.manager->items()->index(0));
            QTest::keyClick(shown.manager->list(), Qt::Key_Down, Qt::AltModifier);
        }
        // Shown before any answer.
        QCOMPARE(shown.names(), order);
        // The reload comes after the position requests, so once it is recorded the list of sent
        // positions is complete.
        QVERIFY(f.waitForRequests("GET", "/board/statuses/", loads + 1));
        QCOMPARE(shown.positionsSent(), sent);
    }

    void noMoveSendsNothing_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Targets are gaps, so for row 1 both gap 1, just above it, and gap 2, just below it,
        // leave the order as it is. With three rows the gaps run from 0 to 3, which makes -1 and 4
        // out of range; these must be ignored and not moved to the nearest end.
        QTest::newRow("onItself") << 1 << 1;
        QTest::newRow("justBelowItself") << 1 << 2;
        QTest::newRow("aboveTheTop") << 0 << -1;
        QTest::newRow("pastTheEnd") << 2 << 4;
    }
    void noMoveSendsNothing()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        BoardViewsFixture f;
        f.env.backend.on(
            "GET", "/board/statuses/", Reply::raw(200, threeTaskStatuses, "application/json"));
        Shown shown(f, "task");
        QVERIFY(shown.loaded(3));
        shown.manager->reorder(from, to);
        QVERIFY(f.settled());
        QCOMPARE(shown.names(), (QStringList{"Alpha", "Beta", "Gamma"}));
        QVERIFY(shown.positionsSent().isEmpty());
    }

    void failedPositionStopsReloadsAndTells()
    {
        BoardViewsFixture f;
        f.env.backend.on(
            "GET", "/board/statuses/", Reply::raw(200, threeTaskStatuses, "application/json"));
        // Only Gamma's update fails; the other positions keep the fixture's answer. Moving Alpha
        // to the end gives Beta, Gamma, Alpha, so the failure hits the second of three requests.
        f.env.backend.on("PATCH", "/board/statuses/c/", Reply::raw(500, "down"));
        Shown shown(f, "task");
        QVERIFY(shown.loaded(3));
        shown.manager->reorder(0, 3);
        // The message appears only after the failing answer, so waiting for it also means that the
        // requests before it have been made.
        QVERIFY(QTest::qWaitFor([&] { return !shown.frame.currentMessage().isEmpty(); }, 5000));
        QCOMPARE(
            shown.frame.currentMessage(),
            QStringLiteral("Failed to reorder statuses: Failed to update status position: down"));
        // Sent up to the failing one, nothing after it; the reload shows the stored order.
        QCOMPARE(shown.positionsSent(), (QStringList{"b=0", "c=1"}));
        // The new order was shown at once, so it has to be taken back. The backend still answers
        // with the old positions, and the reload restores them.
        QTRY_COMPARE_WITH_TIMEOUT(shown.names(), (QStringList{"Alpha", "Beta", "Gamma"}), 5000);
    }

    void deletionAsksFirst_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A successful deletion shows no message, just like a declined one; only the refused row
        // expects a text.
        QTest::newRow("labelNo") << QString() << false << 204 << "";
        QTest::newRow("labelYes") << QString() << true << 204 << "";
        QTest::newRow("statusYes") << "task" << true << 204 << "";
        QTest::newRow("statusRefused")
            << "task" << true << 400 << "Exception: Failed to delete status: in use";
    }
    void deletionAsksFirst()
    {
        QFETCH(QString, type);
        QFETCH(bool, yes);
        QFETCH(int, status);
        QFETCH(QString, message);
        BoardViewsFixture f;
        // The :id part matches whichever item is deleted, so the reply does not depend on the ids
        // the fixture uses.
        const QString path = type.isEmpty() ? "/board/labels/:id/" : "/board/statuses/:id/";
        f.env.backend.on("DELETE", path, Reply::raw(status, status == 204 ? "" : "in use"));
        Shown shown(f, type);
        QVERIFY(shown.loaded(2));
        const QString list = type.isEmpty() ? "/board/labels/" : "/board/statuses/";
        const int loads = int(f.env.backend.requestsTo("GET", list).size());
        // Read before the deletion, as the row may be gone or hold another item after the reload.
        const QString id =
            shown.manager->items()->index(1).data(BoardItemListModel::IdRole).toString();
        shown.manager->list()->setFocus();
        shown.manager->list()->setCurrentIndex(shown.manager->items()->index(1));
        QTest::keyClick(shown.manager->list(), Qt::Key_Delete);
        global::ConfirmDialog *dialog = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (dialog = testing::shownDialog<global::ConfirmDialog>()) != nullptr; },
            3000));
        // The question is looked for among all labels of the dialog, so the test does not depend
        // on which one carries it.
        QStringList texts;
        for (auto *label : dialog->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Are you sure you want to delete this item?")));
        QTest::mouseClick(yes ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        const QString deletePath = list + id + u'/';
        if (!yes) {
            QVERIFY(f.settled());
            QVERIFY(f.env.backend.requestsTo("DELETE", deletePath).isEmpty());
            return;
        }
        QVERIFY(f.waitForRequests("DELETE", deletePath));
        // The list is loaded once more than before, after a refusal as well as after a success.
        QVERIFY(f.waitForRequests("GET", list, loads + 1));
        // The message of a refusal may come after the reload request, so it is waited for. Without
        // one, the frame must have stayed silent.
        if (!message.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(shown.frame.currentMessage(), message, 5000);
        else
            QVERIFY(shown.frame.currentMessage().isEmpty());
    }
};

QTEST_MAIN(BoardItemManagerTest)
#include "board_item_manager_test.moc"
