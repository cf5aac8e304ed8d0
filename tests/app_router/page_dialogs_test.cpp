// A dialog or sheet belongs to the page it was opened from: a move to another page (a later
// start handing its route over, a link) closes it as Escape does, so nothing typed into it is
// then saved against a page that is gone.
#include "calendar/widgets/calendar_grid_view.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "tests/app_router/screen_table.h"
#include "tests/support/settle.h"
#include "tests/support/user_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace pelorin;
using testing::Program;

class PageDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
        m_program = std::make_unique<Program>();
        m_program->signIn();
        m_program->window()->resize(1280, 720);
        QVERIFY(QTest::qWaitForWindowActive(m_program->window()));
    }

    void cleanupTestCase() { m_program.reset(); }

    void dialogClosesWithItsPage_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("opener");
        QTest::newRow("calendar event") << QStringLiteral("/calendar") << QString();
        QTest::newRow("new message") << QStringLiteral("/mail") << QStringLiteral("Compose");
        QTest::newRow("schedule meeting") << QStringLiteral("/meet") << QStringLiteral("Schedule");
    }

    void dialogClosesWithItsPage()
    {
        QFETCH(QString, route);
        QFETCH(QString, opener);
        QWidget *window = m_program->window();
        m_program->harness.router->go(route);
        QTRY_COMPARE(m_program->harness.router->currentLocation(), route);
        QVERIFY(testing::waitUntilSettled(window, *m_program->harness.env.container));
        if (opener.isEmpty()) {
            // The calendar's grid: a click on it, then Enter on the slot under the cursor.
            calendar::CalendarGridView *grid = nullptr;
            for (auto *shown : window->findChildren<calendar::CalendarGridView *>()) {
                if (shown->isVisible())
                    grid = shown;
            }
            QVERIFY(grid);
            testing::clickOn(grid->viewport(), QPoint(grid->viewport()->width() / 2, 20));
            testing::tapKey(Qt::Key_Return);
        } else {
            QWidget *control = nullptr;
            QTRY_VERIFY((control = testing::findNamed(window, opener)));
            testing::clickOn(control);
        }
        QTRY_VERIFY(testing::dialogShows(window));
        QVERIFY(testing::waitUntilSettled(window, *m_program->harness.env.container));

        m_program->harness.router->go(QStringLiteral("/drive"));
        QTRY_COMPARE(m_program->harness.router->currentLocation(), QStringLiteral("/drive"));
        QTRY_VERIFY(!testing::dialogShows(window));
        QVERIFY(testing::waitUntilSettled(window, *m_program->harness.env.container));
        QVERIFY(!testing::dialogShows(window));
    }

    // A dialog opened from an entry of a sheet that closes as it opens gives the focus back,
    // once done, to the page's control that opened the sheet: Drive's "+", New Folder, a name
    // and Enter leave the focus on the "+", not on a control of the window's rails.
    void focusGoesBackToThePageAfterASheetsDialog()
    {
        QWidget *window = m_program->window();
        m_program->harness.router->go(QStringLiteral("/drive"));
        QTRY_COMPARE(m_program->harness.router->currentLocation(), QStringLiteral("/drive"));
        QVERIFY(testing::waitUntilSettled(window, *m_program->harness.env.container));
        global::ShimmerAddButton *add = nullptr;
        QTRY_VERIFY((add = shownAddButton(window)));
        testing::clickOn(add);
        QWidget *entry = nullptr;
        QTRY_VERIFY((entry = testing::findNamed(window, QStringLiteral("New Folder"))));
        QVERIFY(testing::waitUntilSettled(window, *m_program->harness.env.container));
        testing::clickOn(entry);
        QTRY_VERIFY(QApplication::focusWidget()
                    && QApplication::focusWidget()->accessibleName()
                           == QStringLiteral("Folder Name"));
        testing::typeText(QStringLiteral("Plans"));
        testing::tapKey(Qt::Key_Return);
        QTRY_VERIFY(!testing::dialogShows(window));
        QVERIFY(testing::waitUntilSettled(window, *m_program->harness.env.container));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY2(focused == add,
                 qPrintable(QStringLiteral("the focus is on %1 \"%2\"")
                                .arg(focused ? focused->metaObject()->className() : "nothing",
                                     focused ? focused->accessibleName() : QString())));
    }

    // In a dialog Enter on a focused button presses it, as in a window dialog: reached by Tab
    // alone, the dialog's own button takes Enter and the dialog does what the button says.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::newRow("data validation save") << "sheetValidation" << QString() << "Save";
        QTest::newRow("new folder create") << "driveNewFolder"
                                           << "Plans"
                                           << "Create";
        QTest::newRow("rename sheet") << "sheetRename"
                                      << "Totals"
                                      << "Rename";
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QWidget *window = m_program->window();
        testing::closeDialogs(window);
        const QList<testing::ScreenRow> rows = testing::screenRows();
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto &screen) {
            return row == QLatin1String(screen.name);
        });
        QVERIFY(found != rows.end());
        m_program->harness.router->go(found->route);
        QTRY_COMPARE(m_program->harness.router->currentLocation(), found->route);
        QVERIFY(testing::waitUntilSettled(window, *m_program->harness.env.container));
        QVERIFY(found->open(*m_program));
        QTRY_VERIFY(testing::dialogShows(window));
        QVERIFY(testing::waitUntilSettled(window, *m_program->harness.env.container));
        if (!typed.isEmpty()) {
            testing::pressChord({Qt::Key_Control}, Qt::Key_A);
            testing::typeText(typed);
        }
        const auto focusedText = [] {
            auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            return focused ? focused->text() : QString();
        };
        for (int step = 0; step < 20 && focusedText() != button; ++step)
            testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedText(), button);
        testing::tapKey(Qt::Key_Return);
        QTRY_VERIFY(!testing::dialogShows(window));
        QVERIFY(testing::waitUntilSettled(window, *m_program->harness.env.container));
    }

private:
    static global::ShimmerAddButton *shownAddButton(QWidget *window)
    {
        for (auto *button : window->findChildren<global::ShimmerAddButton *>()) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }

    std::unique_ptr<Program> m_program;
};

QTEST_MAIN(PageDialogsTest)
#include "page_dialogs_test.moc"
