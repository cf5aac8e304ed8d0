// The program as a keyboard user meets it, against the demo backend: Enter presses the button
// Tab reached, a drawer over a page keeps the keyboard until Escape, and after sign-in or a
// handed-over route the focus is on a control of the page shown, not on a container.
#include "app_router/route_handover.h"
#include "app_router/single_instance.h"
#include "calendar/widgets/month_grid_view.h"
#include "doc/screens/doc_entry_page.h"
#include "doc/widgets/sheet_grid_view.h"
#include "global/widgets/theme.h"
#include "mail/widgets/accounts_drawer.h"
#include "tests/app_router/screen_table.h"
#include "tests/support/settle.h"
#include "tests/support/user_input.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtConcurrent>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace pelorin;
using testing::Program;

namespace {

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" \"")
           + widget->accessibleName() + QLatin1Char('"');
}

/// True for a widget that takes keys itself, reached by Tab: not a page or a frame round pages.
bool isControl(const QWidget *widget)
{
    return widget && !widget->isWindow() && (widget->focusPolicy() & Qt::TabFocus)
           && widget->isVisible();
}

QString nameOf(const QWidget *widget)
{
    if (!widget)
        return {};
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button ? button->text() : QString();
}

/// Presses Tab until the focused control is named name; false when it never is.
bool tabTo(const QString &name, int most = 80)
{
    for (int step = 0; step < most; ++step) {
        if (nameOf(QApplication::focusWidget()) == name)
            return true;
        testing::tapKey(Qt::Key_Tab);
    }
    return nameOf(QApplication::focusWidget()) == name;
}

} // namespace

class KeyboardPathsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
        m_program = std::make_unique<Program>();
        m_program->window()->resize(1280, 720);
        m_program->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_program->window()));
    }

    void cleanupTestCase() { m_program.reset(); }

    // Signed in by the keyboard alone: the e-mail, Tab, the password, Tab to "Continue" and
    // Enter. The page shown then has the focus on one of its controls.
    void signInByKeyboardLandsOnAControl()
    {
        QWidget *window = m_program->window();
        m_program->harness.router->go(QStringLiteral("/login"));
        QTRY_COMPARE(m_program->harness.router->currentLocation(), QStringLiteral("/login"));
        QVERIFY(settle());
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        testing::typeText(m_program->demo.email());
        testing::tapKey(Qt::Key_Tab);
        auto *password = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(password && password->echoMode() == QLineEdit::Password,
                 qPrintable(describe(QApplication::focusWidget())));
        testing::typeText(m_program->demo.password());
        QVERIFY(tabTo(QStringLiteral("Continue")));
        testing::tapKey(Qt::Key_Return);
        QTRY_COMPARE(m_program->harness.router->currentLocation(), QStringLiteral("/chat"));
        m_program->signedIn = true;
        QVERIFY(settle());
        QWidget *page = m_program->harness.view->currentPage();
        QTRY_VERIFY2(isControl(QApplication::focusWidget()) && page
                         && page->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(describe(QApplication::focusWidget())));
        Q_UNUSED(window);
    }

    // A route handed over by a later start shows its page with the focus on a control of it.
    void handedOverRouteLandsOnAControl()
    {
        m_program->signIn();
        QWidget *window = m_program->window();
        m_program->harness.router->go(QStringLiteral("/calendar"));
        QTRY_COMPARE(m_program->harness.router->currentLocation(), QStringLiteral("/calendar"));
        QVERIFY(settle());
        QTRY_VERIFY(isControl(QApplication::focusWidget()));
        const QString name =
            QStringLiteral("pelorin-keys-") + QString::number(QCoreApplication::applicationPid());
        app::SingleInstance running;
        QVERIFY(running.listen(name));
        QObject::connect(&running,
                         &app::SingleInstance::routeReceived,
                         window,
                         [this, window](const QString &route) {
                             app::RouteHandover::take(
                                 *window, m_program->harness.router.get(), route);
                         });
        QFuture<bool> handed = QtConcurrent::run(
            [name] { return app::SingleInstance::handOver(name, QStringLiteral("/board"), 5000); });
        QTRY_COMPARE(m_program->harness.router->currentLocation(), QStringLiteral("/board"));
        QVERIFY(settle());
        QWidget *page = m_program->harness.view->currentPage();
        QVERIFY(page);
        QTRY_VERIFY2(isControl(QApplication::focusWidget())
                         && page->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(describe(QApplication::focusWidget())));
        QTRY_VERIFY(handed.isFinished());
        QVERIFY(handed.result());
    }

    // Opened from the documents page by the keyboard alone, a spreadsheet starts in its grid,
    // not in the formula bar: Down moves the current cell.
    void aSpreadsheetOpenedByKeyboardStartsInTheGrid()
    {
        m_program->signIn();
        QWidget *window = m_program->window();
        testing::closeDialogs(window);
        m_program->harness.router->go(QStringLiteral("/doc"));
        QTRY_COMPARE(m_program->harness.router->currentLocation(), QStringLiteral("/doc"));
        auto *page = window->findChild<doc::DocEntryPage *>();
        QVERIFY(page);
        page->closeEditor();
        QVERIFY(settle());
        QVERIFY(tabTo(QStringLiteral("New Document")));
        testing::tapKey(Qt::Key_Return);
        QVERIFY(settle());
        QVERIFY2(tabTo(QStringLiteral("Spreadsheet"), 10),
                 qPrintable(describe(QApplication::focusWidget())));
        testing::tapKey(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<doc::SpreadsheetEditorScreen *>(page->editor()));
        QVERIFY(settle());
        auto *grid = qobject_cast<doc::SheetGridView *>(QApplication::focusWidget());
        QVERIFY2(grid, qPrintable(describe(QApplication::focusWidget())));
        const QModelIndex before = grid->currentIndex();
        testing::tapKey(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex().row(), before.row() + 1);
        QCOMPARE(grid->currentIndex().column(), before.column());
    }

    // Tab to a button and Enter presses it, on pages as in dialogs.
    void enterPressesTheButtonTabReached_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::newRow("new event") << "calendarEvent"
                                   << "Standup"
                                   << "Create Event";
        QTest::newRow("chat send") << "chatConversation"
                                   << "Hello there"
                                   << "Send";
        QTest::newRow("sheet manager") << "spreadsheet" << QString() << "Sheet Manager";
    }

    void enterPressesTheButtonTabReached()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        m_program->signIn();
        QWidget *window = m_program->window();
        testing::closeDialogs(window);
        QVERIFY(showRow(row));
        QWidget *field = nullptr;
        if (row == QLatin1String("chatConversation")) {
            // The message field, clicked into as a user does.
            for (auto *edit : window->findChildren<QPlainTextEdit *>()) {
                if (edit->isVisible() && !edit->isReadOnly())
                    field = edit;
            }
            QVERIFY(field);
            testing::clickOn(field);
            QTRY_COMPARE(QApplication::focusWidget(), field);
        } else if (row == QLatin1String("spreadsheet")) {
            // Out of the grid, which keeps Tab for its cells.
            testing::pressChord({Qt::Key_Control}, Qt::Key_Tab);
        }
        if (!typed.isEmpty())
            testing::typeText(typed);
        QVERIFY2(tabTo(button), qPrintable(describe(QApplication::focusWidget())));
        testing::tapKey(Qt::Key_Return);
        if (row == QLatin1String("calendarEvent")) {
            QTRY_VERIFY(!testing::dialogShows(window));
        } else if (row == QLatin1String("chatConversation")) {
            QTRY_VERIFY(static_cast<QPlainTextEdit *>(field)->toPlainText().isEmpty());
        } else {
            QTRY_VERIFY(testing::dialogShows(window));
            QVERIFY(testing::findNamed(window, QStringLiteral("Sheet Manager")));
        }
        QVERIFY(settle());
        testing::closeDialogs(window);
    }

    // The accounts drawer keeps the keyboard while it is open: Tab goes round its own controls
    // however often it is pressed, and Escape from its last control closes it and gives the
    // focus back to the button that opened it.
    void mailDrawerKeepsTheKeyboard_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("800x600") << QSize(800, 600);
    }

    void mailDrawerKeepsTheKeyboard()
    {
        QFETCH(QSize, size);
        m_program->signIn();
        QWidget *window = m_program->window();
        window->resize(size);
        testing::closeDialogs(window);
        m_program->harness.router->go(QStringLiteral("/mail"));
        QTRY_COMPARE(m_program->harness.router->currentLocation(), QStringLiteral("/mail"));
        QVERIFY(settle());
        QString openerName = QStringLiteral("Open accounts");
        if (!testing::findNamed(window, openerName))
            openerName = QStringLiteral("Manage Accounts");
        QVERIFY(testing::findNamed(window, openerName));
        QVERIFY(tabTo(openerName));
        QWidget *opener = QApplication::focusWidget();
        testing::tapKey(Qt::Key_Return);
        mail::AccountsDrawer *drawer = nullptr;
        QTRY_VERIFY((drawer = window->findChild<mail::AccountsDrawer *>()) && drawer->isVisible());
        QVERIFY(settle());
        QWidget *first = QApplication::focusWidget();
        QVERIFY2(first && drawer->isAncestorOf(first), qPrintable(describe(first)));
        QStringList steps{describe(first)};
        for (int press = 0; press < 30; ++press) {
            testing::tapKey(Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            steps.append(describe(focused));
            QVERIFY2(focused && drawer->isAncestorOf(focused) && focused != drawer,
                     qPrintable(steps.join(QStringLiteral(" > "))));
        }
        QVERIFY(tabTo(QStringLiteral("Add Account"), 10));
        testing::tapKey(Qt::Key_Escape);
        QTRY_VERIFY(!drawer->isVisible());
        QCOMPARE(QApplication::focusWidget(), opener);
        window->resize(1280, 720);
    }

    // The month view's day the keyboard stands on is a drawn cell with a name: the focused
    // child a reader meets in the grid, naming the day, and it follows the arrows.
    void monthViewNamesTheDayTheKeyboardIsOn()
    {
        m_program->signIn();
        QWidget *window = m_program->window();
        testing::closeDialogs(window);
        m_program->harness.router->go(QStringLiteral("/calendar"));
        QTRY_COMPARE(m_program->harness.router->currentLocation(), QStringLiteral("/calendar"));
        QVERIFY(settle());
        QVERIFY(tabTo(QStringLiteral("Month")));
        testing::tapKey(Qt::Key_Space);
        QVERIFY(settle());
        QVERIFY(tabTo(QStringLiteral("Month view")));
        auto *grid = qobject_cast<calendar::MonthGridView *>(QApplication::focusWidget());
        QVERIFY(grid);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(face);
        QAccessibleInterface *cell = face->focusChild();
        QVERIFY(cell && cell != face);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QVERIFY(cell->state().focused);
        const QString day = cell->text(QAccessible::Name);
        QVERIFY2(!day.isEmpty(), "the current day cell has no name");
        QCOMPARE(face->indexOfChild(cell), 0);
        QCOMPARE(face->child(0), cell);
        testing::tapKey(Qt::Key_Right);
        QVERIFY(face->focusChild());
        QVERIFY(face->focusChild()->text(QAccessible::Name) != day);
        // Off the grid, the cell no longer reads focused.
        testing::tapKey(Qt::Key_Tab);
        QVERIFY(!cell->state().focused);
    }

private:
    [[nodiscard]] bool settle()
    {
        return testing::waitUntilSettled(m_program->window(), *m_program->harness.env.container);
    }

    /// Shows the screen table's row by name: its page, and its dialog over it.
    bool showRow(const QString &name)
    {
        const QList<testing::ScreenRow> rows = testing::screenRows();
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto &screen) {
            return name == QLatin1String(screen.name);
        });
        if (found == rows.end())
            return false;
        if (m_program->harness.router->currentLocation() != found->route)
            m_program->harness.router->go(found->route);
        if (!QTest::qWaitFor(
                [&] { return m_program->harness.router->currentLocation() == found->route; }))
            return false;
        if (!settle())
            return false;
        return !found->open || (found->open(*m_program) && settle());
    }

    std::unique_ptr<Program> m_program;
};

QTEST_MAIN(KeyboardPathsTest)
#include "keyboard_paths_test.moc"
