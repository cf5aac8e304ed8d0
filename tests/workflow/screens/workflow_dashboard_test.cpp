/*
 * Drives the workflow dashboard inside a real app frame with mouse and key events, then checks the
 * list model, the editor sheet, the builder and the frame's messages. A test builds its own
 * Harness, acts through it and reads the outcome from the dashboard's accessors, so no page state
 * passes from one test to the next. The clock is the one thing shared: it is set before a test
 * starts, because a new workflow takes its id from the time. Tests that read keyboard focus must
 * first activate the window and wait for it.
 */
#include "workflow/screens/workflow_dashboard.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/shimmer_add_button.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/support/shown_dialog.h"
#include "tests/support/user_input.h"
#include "workflow/models/workflow_graph_store.h"
#include "workflow/screens/workflow_builder_screen.h"
#include "workflow/screens/workflow_editor.h"
#include "workflow/screens/workflow_list_model.h"
#include "workflow/widgets/template_card.h"
#include "workflow/widgets/workflow_card_delegate.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace pelorin::workflow;
using pelorin::global::AppFrame;
using pelorin::global::ConfirmDialog;
using pelorin::platform::Clock;
using pelorin::platform::FixedClock;
namespace testing = pelorin::testing;

namespace {

// Holds one shown frame with a dashboard in it, plus helpers that work a card by its row. The
// helpers click straight away, so the constructor returns only once the window is exposed and the
// list has been laid out.
struct Harness
{
    explicit Harness(QSize size = QSize(1280, 720))
    {
        frame.resize(size);
        dashboard = new WorkflowDashboard;
        frame.setContent(dashboard);
        frame.show();
        // qFatal ends the whole run, since a QVERIFY here would only leave the constructor and let
        // the test go on with a window that isn't on screen.
        if (!QTest::qWaitForWindowExposed(&frame))
            qFatal("window not exposed");
    }

    // Opens the row's menu with a real click, copies the action texts in menu order, and closes
    // the menu again so that the next helper starts with no popup on screen.
    QStringList menuTexts(int row)
    {
        openMenu(row);
        QStringList texts;
        for (QAction *action : dashboard->cardMenu()->actions())
            texts.append(action->text());
        dashboard->cardMenu()->close();
        return texts;
    }

    // The click goes to the list's viewport because visualRect() answers in viewport coordinates
    // and the delegate supplies the button only as a rectangle, not as a widget. Callers use
    // cardMenu() right after this returns, so the menu has to open without blocking.
    void openMenu(int row)
    {
        QListView *list = dashboard->workflowList();
        const QRect rowRect = list->visualRect(dashboard->workflows()->index(row));
        QTest::mouseClick(list->viewport(),
                          Qt::LeftButton,
                          {},
                          WorkflowCardDelegate::menuButtonRect(rowRect).center());
    }

    void chooseInMenu(int row, const QString &text)
    {
        openMenu(row);
        QMenu *menu = dashboard->cardMenu();
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                // Runs the action itself instead of clicking on it; its directly connected slots
                // have finished by the time the menu is closed.
                action->trigger();
                menu->close();
                return;
            }
        }
        // QFAIL marks the test as failed but returns only from this helper, so the calling test
        // function carries on with its next line.
        QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
    }

    QString row(int r, int role) const
    {
        return dashboard->workflows()->index(r).data(role).toString();
    }

    // Tabs into the workflow list from the control before it, as a user tabbing down the page
    // arrives; true when the list then has the keyboard.
    bool tabIntoWorkflowList()
    {
        QListView *list = dashboard->workflowList();
        const QList<QWidget *> stops = pelorin::global::FocusRules::tabStops(&frame);
        const qsizetype at = stops.indexOf(list);
        // Covers two cases at once: -1 when the list is not a tab stop, and 0 when there is no
        // stop before it to start from.
        if (at <= 0)
            return false;
        // Only the starting point is set by code. The step into the list is a real Tab press, so
        // the list receives focus with the Tab reason, as it would from a user.
        stops.at(at - 1)->setFocus(Qt::TabFocusReason);
        testing::tapKey(Qt::Key_Tab);
        return QApplication::focusWidget() == list;
    }

    AppFrame frame;
    WorkflowDashboard *dashboard = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test, apart from init() and cleanup(). A slot whose name
// ends in _data fills the table for the slot of the same name, which then runs once per row and
// reads the columns with QFETCH by name and exact type.
class WorkflowDashboardTest : public QObject
{
    Q_OBJECT

private:
    // The milliseconds matter: the id of a saved workflow is compared down to them, as "2026-03-01
    // 09:30:15.250".
    FixedClock m_clock{QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 250))};

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after every test function and every data row, even
    // a failed one. The clock is therefore in place before a Harness exists, and the pointer to
    // this member is withdrawn afterwards.
    void init() { Clock::setCurrent(&m_clock); }
    void cleanup() { Clock::setCurrent(nullptr); }

    void freshPageShowsBuiltInsAndTwoTemplates()
    {
        Harness h;
        QCOMPARE(h.dashboard->workflowsHeaderText(), QStringLiteral("Active Workflows (2)"));
        QCOMPARE(h.dashboard->workflows()->rowCount(), 2);
        QCOMPARE(h.row(0, WorkflowListModel::TriggerTextRole),
                 QStringLiteral("Trigger: Meeting Ended"));
        QCOMPARE(h.row(1, WorkflowListModel::TriggerTextRole),
                 QStringLiteral("Trigger: Conversation Detected"));
        QStringList titles;
        // Cards are compared in the order templateCards() returns them, so reordering the
        // templates breaks this test as surely as renaming one.
        for (TemplateCard *card : h.dashboard->templateCards())
            titles.append(card->workflowTemplate().title);
        QCOMPARE(
            titles,
            (QStringList{QStringLiteral("Meeting Automation"), QStringLiteral("Convo to Task")}));
        QVERIFY(h.dashboard->moreTemplatesButton()->isVisible());
        QVERIFY(h.dashboard->addButton()->isVisible());

        // One click reveals all the remaining templates, going from 2 to 5, and the button then
        // hides. The counts are read without waiting, so the cards must be created within the
        // click.
        QTest::mouseClick(h.dashboard->moreTemplatesButton(), Qt::LeftButton);
        QCOMPARE(h.dashboard->templateCards().size(), 5);
        QCOMPARE(h.dashboard->visibleTemplateCount(), 5);
        QVERIFY(!h.dashboard->moreTemplatesButton()->isVisible());
    }

    void templateGridColumnsFollowTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // 599 and 600 pin the breakpoint from both sides: the second column appears at exactly
        // 600, not above it.
        QTest::newRow("599") << 599 << 1;
        QTest::newRow("600") << 600 << 2;
        QTest::newRow("1280") << 1280 << 2;
    }

    void templateGridColumnsFollowTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        Harness h(QSize(width, 700));
        QCOMPARE(h.dashboard->templateColumns(), columns);
        const auto cards = h.dashboard->templateCards();
        // Compares two booleans so that one line serves both layouts. At 600 the first two cards
        // share a y, giving true == true; at 599 the second lies in another row, giving false ==
        // false.
        QCOMPARE(cards.at(0)->y() == cards.at(1)->y(), columns == 2);
    }

    void pauseAndActivate()
    {
        Harness h;
        // Built-in workflows offer no Delete. The first entry depends on the state: Pause while
        // active, Activate while paused.
        QCOMPARE(h.menuTexts(0), (QStringList{QStringLiteral("Pause"), QStringLiteral("Edit")}));
        h.chooseInMenu(0, QStringLiteral("Pause"));
        QCOMPARE(h.dashboard->workflows()->index(0).data(WorkflowListModel::IsActiveRole).toBool(),
                 false);
        // The header counts active workflows, not rows: the paused card is still found at row 0
        // while the number drops from 2 to 1.
        QCOMPARE(h.dashboard->workflowsHeaderText(), QStringLiteral("Active Workflows (1)"));
        QCOMPARE(h.menuTexts(0), (QStringList{QStringLiteral("Activate"), QStringLiteral("Edit")}));
        h.chooseInMenu(0, QStringLiteral("Activate"));
        QCOMPARE(h.dashboard->workflowsHeaderText(), QStringLiteral("Active Workflows (2)"));
    }

    void savingATemplateAddsAnActiveCardAndOpensTheBuilder()
    {
        Harness h;
        // The page starts with two templates, so index 2 below exists only after this click.
        QTest::mouseClick(h.dashboard->moreTemplatesButton(), Qt::LeftButton);
        TemplateCard *followUp = h.dashboard->templateCards().at(2);
        QTest::mouseClick(followUp, Qt::LeftButton);
        WorkflowEditor *editor = h.dashboard->editor();
        QVERIFY(editor);
        QCOMPARE(editor->accessibleName(), QStringLiteral("New Workflow"));
        QCOMPARE(editor->titleField()->text(), QStringLiteral("Email Follow-up"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);

        QCOMPARE(h.dashboard->workflows()->rowCount(), 3);
        // Takes a copy of the last entry, which also checks that a new workflow is appended after
        // the two built-in ones.
        const Workflow saved = h.dashboard->workflows()->workflows().last();
        QCOMPARE(saved.title, QStringLiteral("Email Follow-up"));
        QCOMPARE(saved.id, QStringLiteral("2026-03-01 09:30:15.250"));
        QVERIFY(saved.isActive);
        QVERIFY(!saved.isDefault);
        QCOMPARE(h.row(2, WorkflowListModel::TriggerTextRole),
                 QStringLiteral("Trigger: Email Follow-up"));
        QCOMPARE(h.dashboard->workflowsHeaderText(), QStringLiteral("Active Workflows (3)"));
        QVERIFY(h.dashboard->builder());
        // A newly saved workflow opens in the builder with an empty graph; the template fills in
        // the editor's fields but no nodes.
        QVERIFY(h.dashboard->builder()->store()->current()->nodes().isEmpty());
        QVERIFY(!h.dashboard->addButton()->isVisible());
        // QTest::mouseClick delivers the event to the widget it is given, so the card's menu opens
        // even though the builder now covers the page. Unlike the built-in rows, an added workflow
        // has Delete.
        QCOMPARE(h.menuTexts(2),
                 (QStringList{
                     QStringLiteral("Pause"), QStringLiteral("Delete"), QStringLiteral("Edit")}));
    }

    void savingAnEditKeepsIdPlaceAndTrigger()
    {
        Harness h;
        // Paused first so that the isActive check further down means something: saving an edit
        // makes a paused workflow active again.
        h.chooseInMenu(1, QStringLiteral("Pause"));
        h.chooseInMenu(1, QStringLiteral("Edit"));
        WorkflowEditor *editor = h.dashboard->editor();
        QVERIFY(editor);
        QCOMPARE(editor->accessibleName(), QStringLiteral("Edit Workflow"));
        QCOMPARE(editor->titleField()->text(), QStringLiteral("Convo to Tasks"));
        editor->titleField()->setText(QStringLiteral("Chats to Tasks"));
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);

        const Workflow saved = h.dashboard->workflows()->workflows().at(1);
        QCOMPARE(h.dashboard->workflows()->rowCount(), 2);
        QCOMPARE(saved.id, QStringLiteral("default-2"));
        QCOMPARE(saved.title, QStringLiteral("Chats to Tasks"));
        QVERIFY(saved.isDefault);
        QVERIFY(saved.isActive);
        // The trigger keeps its old value although the title was changed, so it is not rebuilt
        // from the title when an existing workflow is saved.
        QCOMPARE(saved.triggers, QStringList{QStringLiteral("Conversation Detected")});
        QVERIFY(h.dashboard->builder());
        h.dashboard->builder()->close();
        h.dashboard->setBuilderOpen(false);
        QCOMPARE(h.menuTexts(1), (QStringList{QStringLiteral("Pause"), QStringLiteral("Edit")}));
    }

    void savingFromTheAddButtonWithAnEmptyTitle()
    {
        Harness h;
        QTest::mouseClick(h.dashboard->addButton(), Qt::LeftButton);
        WorkflowEditor *editor = h.dashboard->editor();
        QVERIFY(editor);
        QVERIFY(editor->titleField()->text().isEmpty());
        // An empty title is accepted: the workflow is still added, and its trigger text is just
        // the prefix with its trailing space.
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QCOMPARE(h.dashboard->workflows()->rowCount(), 3);
        QCOMPARE(h.row(2, WorkflowListModel::TitleRole), QString());
        QCOMPARE(h.row(2, WorkflowListModel::TriggerTextRole), QStringLiteral("Trigger: "));
    }

    void closingTheSheetSavesNothing()
    {
        Harness h;
        QTest::mouseClick(h.dashboard->addButton(), Qt::LeftButton);
        QVERIFY(h.dashboard->editor());
        QTest::mouseClick(h.dashboard->editor()->closeButton(), Qt::LeftButton);
        // The editor may outlive the click for a while as the sheet closes, so this polls until
        // editor() is null before looking at the result.
        QTRY_VERIFY(!h.dashboard->editor());
        QCOMPARE(h.dashboard->workflows()->rowCount(), 2);
        QVERIFY(!h.dashboard->builder());
    }

    void deleteRules_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("message");
        // Row counts start from three: two built-in workflows plus the one deleteRules() adds.
        // Only the confirmed case drops to 2. The confirm value of the first row is not used, as
        // no dialog is awaited there.
        QTest::newRow("builtInRefused")
            << true << false << 3 << "Default workflows cannot be deleted";
        QTest::newRow("confirmed") << false << true << 2 << "Workflow deleted";
        QTest::newRow("cancelled") << false << false << 3 << "";
    }

    void deleteRules()
    {
        QFETCH(bool, builtIn);
        QFETCH(bool, confirm);
        QFETCH(int, rowsAfter);
        QFETCH(QString, message);
        Harness h;
        QTest::mouseClick(h.dashboard->addButton(), Qt::LeftButton);
        QTest::mouseClick(h.dashboard->editor()->saveButton(), Qt::LeftButton);
        h.dashboard->setBuilderOpen(false);
        QTRY_VERIFY(!h.dashboard->editor());
        // Clears a message left over from saving, if a bar is showing, so that the message
        // compared at the end can only come from the deletion. The void() arm gives both sides of
        // the conditional the same type.
        h.frame.messageBar() ? h.frame.messageBar()->dismiss() : void();

        if (builtIn) {
            // Called directly because a built-in card's menu has no Delete entry to choose.
            h.dashboard->deleteWorkflow(QStringLiteral("default-1"));
        } else {
            h.chooseInMenu(2, QStringLiteral("Delete"));
            ConfirmDialog *dialog = nullptr;
            // The dialog is looked up again on each poll until it is shown. The inner parentheses
            // mark the assignment as intended, and the condition holds once the pointer is not
            // null.
            QTRY_VERIFY((dialog = pelorin::testing::shownDialog<ConfirmDialog>()));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Confirm Delete"));
            QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(),
                              Qt::LeftButton);
        }
        QTRY_COMPARE(h.dashboard->workflows()->rowCount(), rowsAfter);
        QTRY_COMPARE(h.frame.currentMessage(), message);
    }

    void cardTapOpensTheBuilderAndBackClosesIt()
    {
        Harness h;
        QListView *list = h.dashboard->workflowList();
        const QRect rowRect = list->visualRect(h.dashboard->workflows()->index(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect.center() - QPoint(100, 0));
        WorkflowBuilderScreen *builder = h.dashboard->builder();
        QVERIFY(builder);
        // The builder is placed in the dashboard's own coordinates, so equal rectangles mean it
        // covers the page completely.
        QCOMPARE(builder->geometry(), h.dashboard->rect());
        QTest::mouseClick(builder->button(QStringLiteral("Back")), Qt::LeftButton);
        // Checked without polling: Back must have cleared the builder by the time the click
        // returns.
        QVERIFY(!h.dashboard->builder());
        QVERIFY(h.dashboard->addButton()->isVisible());
    }

    // The builder lies over the whole page: Tab and Shift+Tab go round the builder's controls
    // only, however it was opened, and once it is closed the page's controls are stops again.
    void onlyTheBuilderTakesTheKeyboard_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("heldClick") << false;
        QTest::newRow("enter") << true;
    }

    void onlyTheBuilderTakesTheKeyboard()
    {
        QFETCH(bool, byKeyboard);
        Harness h;
        h.frame.activateWindow();
        // QApplication::focusWidget() is null while the window is inactive, so the focus checks
        // below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&h.frame));
        QListView *list = h.dashboard->workflowList();
        const QRect rowRect = list->visualRect(h.dashboard->workflows()->index(0));
        if (byKeyboard) {
            QVERIFY(h.tabIntoWorkflowList());
            testing::tapKey(Qt::Key_Return);
        } else {
            testing::holdClickOn(list->viewport(), rowRect.center() - QPoint(100, 0));
        }
        WorkflowBuilderScreen *builder = h.dashboard->builder();
        QVERIFY(builder);
        // True for a widget of the page that is neither the builder nor inside it. Controls of the
        // frame outside the dashboard don't count, and null gives false.
        const auto underTheBuilder = [&](QWidget *widget) {
            return widget && h.dashboard->isAncestorOf(widget) && widget != builder
                   && !builder->isAncestorOf(widget);
        };
        for (QWidget *stop : pelorin::global::FocusRules::tabStops(&h.frame))
            QVERIFY2(!underTheBuilder(stop), qPrintable(stop->accessibleName()));
        for (const bool back : {false, true}) {
            QList<QWidget *> walked;
            // The walk normally ends when a widget comes round again; 60 presses is just an upper
            // limit. With stops A, B and C, the fourth press lands on A and walked holds three.
            for (int press = 0; press < 60; ++press) {
                if (back)
                    testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
                else
                    testing::tapKey(Qt::Key_Tab);
                QWidget *focused = QApplication::focusWidget();
                QVERIFY(focused);
                QVERIFY2(!underTheBuilder(focused),
                         qPrintable(QStringLiteral("Tab reaches the page under the builder: ")
                                    + focused->metaObject()->className() + QLatin1Char(' ')
                                    + focused->accessibleName()));
                if (walked.contains(focused))
                    break;
                walked.append(focused);
            }
            // Focus stuck on a single control would repeat at the second press and leave a size of
            // 1, so this proves that the keys really move it.
            QVERIFY(walked.size() > 1);
        }
        testing::holdClickOn(builder->button(QStringLiteral("Back")));
        QVERIFY(!h.dashboard->builder());
        QTRY_VERIFY(pelorin::global::FocusRules::tabStops(&h.frame).contains(list));
        QVERIFY(list->isVisible());
    }

    // A template card reads as a button whose press opens the editor from the template, as a
    // click does; no stop of the page reads as a bare filler.
    void templateCardsReadAsButtons()
    {
        Harness h;
        const QList<TemplateCard *> cards = h.dashboard->templateCards();
        QVERIFY(!cards.isEmpty());
        for (TemplateCard *card : cards) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(card);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Button);
            QCOMPARE(face->text(QAccessible::Name), card->workflowTemplate().title);
        }
        // Presses the card through its accessibility interface, the way a screen reader does, so
        // no mouse or key event is involved.
        QAccessibleActionInterface *press =
            QAccessible::queryAccessibleInterface(cards.first())->actionInterface();
        QVERIFY(press);
        press->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(h.dashboard->editor());
        for (QWidget *stop : pelorin::global::FocusRules::tabStops(h.dashboard)) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(stop);
            // Client is the role Qt gives a plain QWidget that declares nothing better, so a tab
            // stop with it would tell a screen reader nothing about its use.
            QVERIFY2(face && face->role() != QAccessible::Client,
                     qPrintable(stop->metaObject()->className() + QStringLiteral(" ")
                                + stop->accessibleName()));
        }
    }

    // A keyboard user reaches the cards with Tab: Shift+F10 (or the menu key) opens the card's
    // menu with its actions, Enter opens the builder.
    void cardsWorkFromTheKeyboard()
    {
        Harness h;
        h.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.frame));
        QListView *list = h.dashboard->workflowList();
        QWidget *before = nullptr;
        // Walks the focus chain backwards to the nearest widget that Tab would really stop at. The
        // chain is a ring, so getting back to the list means there was none. The bit test also
        // accepts StrongFocus and WheelFocus, which include TabFocus.
        for (QWidget *stop = list->previousInFocusChain(); stop && stop != list;
             stop = stop->previousInFocusChain()) {
            if ((stop->focusPolicy() & Qt::TabFocus) && stop->isVisible() && stop->isEnabled()) {
                before = stop;
                break;
            }
        }
        QVERIFY(before);
        before->setFocus(Qt::TabFocusReason);
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        testing::pressChord({Qt::Key_Shift}, Qt::Key_F10);
        QTRY_VERIFY(h.dashboard->cardMenu() && h.dashboard->cardMenu()->isVisible());
        QVERIFY(!h.dashboard->cardMenu()->actions().isEmpty());
        h.dashboard->cardMenu()->close();
        // Puts the keyboard back on the list after the menu, so that Enter goes to the card and
        // not to whatever held the focus when the popup closed.
        list->setFocus(Qt::TabFocusReason);
        testing::tapKey(Qt::Key_Return);
        QVERIFY(h.dashboard->builder());
    }

    // Tab goes from card to card before it leaves the list, Shift+Tab comes back to the last
    // one, and Enter opens the card that has the focus, at either window size.
    void everyCardIsReachedByTab_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("800x600") << QSize(800, 600);
    }

    void everyCardIsReachedByTab()
    {
        QFETCH(QSize, size);
        Harness h(size);
        h.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.frame));
        QListView *list = h.dashboard->workflowList();
        QCOMPARE(h.dashboard->workflows()->rowCount(), 2);
        QVERIFY(h.tabIntoWorkflowList());
        // Entering the list with Tab from above starts at the first card. The presses that follow
        // go to card 1, out of the list, back to card 1, back to card 0, and on to card 1 again
        // for Enter.
        QCOMPARE(list->currentIndex().row(), 0);
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentIndex().row(), 1);
        // The focused card is in view.
        const QRect card(
            list->viewport()->mapTo(&h.frame, list->visualRect(list->currentIndex()).topLeft()),
            list->visualRect(list->currentIndex()).size());
        QVERIFY(h.frame.rect().contains(card));
        testing::tapKey(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != list);
        testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentIndex().row(), 1);
        testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        QCOMPARE(list->currentIndex().row(), 0);
        testing::tapKey(Qt::Key_Tab);
        testing::tapKey(Qt::Key_Return);
        QVERIFY(h.dashboard->builder());
    }

    // A click held as a hand holds it on the last card, where the floating button's band lies
    // over the page, opens that card: the page stays where it was until the release. Tab still
    // brings the card out of the band (everyCardIsReachedByTab).
    void heldClickOnACardInTheBandReachesIt()
    {
        Harness h(QSize(800, 600));
        h.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.frame));
        QListView *list = h.dashboard->workflowList();
        QScrollArea *page = nullptr;
        // Climbs to the nearest enclosing scroll area, which is the one that scrolls the page. The
        // list itself is skipped by starting at its parent.
        for (QWidget *up = list->parentWidget(); up && !page; up = up->parentWidget())
            page = qobject_cast<QScrollArea *>(up);
        QVERIFY(page);
        QWidget *viewport = page->viewport();
        // The band starts where the room kept at the bottom begins. With a viewport 500 high and a
        // room of 80, it would cover y from 420 to 499.
        const int band = viewport->height() - pelorin::global::BottomRoom::of(page);
        QVERIFY(band < viewport->height());
        const QModelIndex last =
            h.dashboard->workflows()->index(h.dashboard->workflows()->rowCount() - 1);
        // A point on the card's body, left of its menu button and the floating button.
        const auto pointInPage = [&] {
            const QRect card = WorkflowCardDelegate::cardRect(list->visualRect(last));
            return list->viewport()->mapTo(viewport, QPoint(card.left() + 24, card.center().y()));
        };
        QScrollBar *bar = page->verticalScrollBar();
        const auto inBand = [&] {
            const int y = pointInPage().y();
            return y >= band && y < viewport->height();
        };
        // Scrolls one unit at a time and stops at the first position that puts the point in the
        // band, so the card ends up near the band's upper edge if it came from below.
        for (int value = 0; value <= bar->maximum() && !inBand(); ++value)
            bar->setValue(value);
        QVERIFY2(inBand(), qPrintable(QString::number(pointInPage().y())));
        // Makes sure the list is the topmost widget at that point; otherwise the click below could
        // land on the floating button and prove nothing about the card.
        QCOMPARE(testing::widgetAt(&h.frame, viewport->mapTo(&h.frame, pointInPage())),
                 list->viewport());
        const int scrolled = bar->value();
        testing::holdClickOn(viewport, pointInPage());
        // Taking focus on the press must not scroll the page, or the release would fall on a
        // different spot from the press.
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(list->currentIndex(), QModelIndex(last));
        QVERIFY(h.dashboard->builder());
    }

    void sheetHeightFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("height");
        // Up to a width of 600 the sheet takes nine tenths of the window height, 700 * 0.9 = 630.
        // From 601 on it takes half: 700 / 2 = 350 and 720 / 2 = 360.
        QTest::newRow("600wide") << QSize(600, 700) << 630;
        QTest::newRow("601wide") << QSize(601, 700) << 350;
        QTest::newRow("1280wide") << QSize(1280, 720) << 360;
    }

    void sheetHeightFollowsTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(int, height);
        QCOMPARE(WorkflowEditor::sheetHeightFor(window), height);
        Harness h(window);
        QTest::mouseClick(h.dashboard->addButton(), Qt::LeftButton);
        // Searched for from the frame by object name, as the sheet's panel has no accessor in use
        // here. Renaming that object makes the lookup return null.
        QWidget *panel = h.frame.findChild<QWidget *>(QStringLiteral("bottomSheetPanel"));
        QVERIFY(panel);
        // Polls because the panel may not have its final height right after the click; the
        // calculated height and the one on screen must agree in the end.
        QTRY_COMPARE(panel->height(), height);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(WorkflowDashboardTest)
#include "workflow_dashboard_test.moc"
