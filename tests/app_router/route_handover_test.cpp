// What the running window does with a later start's route: the page shown takes the keyboard
// once it has laid out a control, at that very turn, unless the focus was moved meanwhile or the
// wait's bound has passed; a start without a route leaves the keyboard where it was.
#include "app_router/route_handover.h"

#include "global/widgets/focus_landing.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "tests/platform/router/app_like_routes.h"
#include "tests/support/quiet.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

using namespace pelorin;
using platform::RouteState;

namespace {

// "/chat" has a field at once; "/board" comes empty, as a page whose data is still on its way;
// every other page is a plain text.
QWidget *page(const RouteState &state, QWidget *parent)
{
    auto *built = new QWidget(parent);
    built->setObjectName(state.location);
    auto *layout = new QVBoxLayout(built);
    if (state.location == u"/chat") {
        auto *field = new QLineEdit(built);
        field->setAccessibleName(QStringLiteral("Search"));
        layout->addWidget(field);
    }
    return built;
}

// A window: the router's pages, and a field beside them that stands for a dialog drawn over
// the page.
struct Window
{
    Window()
        : router(platform::testing::appLikeRoutes([] { return QStringLiteral("t0k"); }, &page))
    {
        auto *layout = new QVBoxLayout(&widget);
        view = new platform::RouterView(&router, &widget);
        layout->addWidget(view);
        beside = new QLineEdit(&widget);
        beside->setAccessibleName(QStringLiteral("Name"));
        layout->addWidget(beside);
        router.go(QStringLiteral("/chat"));
        widget.resize(400, 300);
        widget.show();
    }

    /// The field the shown page lays out once its data comes.
    QLineEdit *layOutField() const
    {
        QWidget *page = view->currentPage();
        auto *field = new QLineEdit(page);
        field->setAccessibleName(QStringLiteral("Title"));
        page->layout()->addWidget(field);
        field->show();
        return field;
    }

    QWidget widget;
    platform::Router router;
    platform::RouterView *view = nullptr;
    QLineEdit *beside = nullptr;
};

} // namespace

class RouteHandoverTest : public QObject
{
    Q_OBJECT

private slots:
    // The handed-over page lays out its field only when its data comes, however late: the
    // field takes the keyboard as it is laid out, without waiting for a timer.
    void aPageTakesTheKeyboardAsItLaysOutItsField()
    {
        Window window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        // The keyboard is outside the page: the page it goes to has nothing to hand it over.
        window.beside->setFocus(Qt::MouseFocusReason);
        app::RouteHandover::take(window.widget, &window.router, QStringLiteral("/board"));
        QCOMPARE(window.router.currentLocation(), QStringLiteral("/board"));
        QVERIFY(testing::waitUntilQuiet());
        QWidget *board = window.view->currentPage();
        QVERIFY(board && board->objectName() == u"/board");
        QCOMPARE(window.widget.focusWidget(), window.beside);

        QLineEdit *field = window.layOutField();
        // The layout and what follows it are posted events: no timer runs meanwhile.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::sendPostedEvents();
        QCOMPARE(window.widget.focusWidget(), field);
    }

    // While the handed-over page still lays out, something other than a key press or a click
    // in the page moves the focus (a shortcut, a screen reader's action): the wait ends there,
    // and the page's field, laid out later, leaves the focus where it was put.
    void aFocusMovedWhileThePageLaysOutStaysPut_data()
    {
        QTest::addColumn<QString>("mover");
        QTest::newRow("shortcut") << "shortcut";
        QTest::newRow("reader") << "reader";
    }

    void aFocusMovedWhileThePageLaysOutStaysPut()
    {
        QFETCH(QString, mover);
        Window window;
        auto *find = new QLineEdit(&window.widget);
        find->setAccessibleName(QStringLiteral("Find"));
        window.widget.layout()->addWidget(find);
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &window.widget);
        QObject::connect(shortcut, &QShortcut::activated, find, [find] {
            find->setFocus(Qt::ShortcutFocusReason);
        });
        window.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.widget));
        window.beside->setFocus(Qt::MouseFocusReason);
        app::RouteHandover::take(window.widget, &window.router, QStringLiteral("/board"));
        QVERIFY(testing::waitUntilQuiet());
        QCOMPARE(window.widget.focusWidget(), window.beside);

        if (mover == u"shortcut") {
            // Its key comes as the shortcut: no key press reaches a widget.
            testing::tapKey(Qt::Key_F, Qt::ControlModifier);
        } else {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(find);
            QVERIFY(face && face->actionInterface());
            face->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        }
        QCOMPARE(QApplication::focusWidget(), find);

        window.layOutField();
        QVERIFY(testing::waitUntilQuiet());
        QCOMPARE(window.widget.focusWidget(), find);
    }

    // A page that takes long to lay out takes the keyboard only within a bounded time: after it
    // the focus stays on the control that had it.
    void theWaitIsBounded()
    {
        global::FocusLanding::setPatience(50);
        const auto restore = qScopeGuard([] { global::FocusLanding::setPatience(10000); });
        Window window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        window.beside->setFocus(Qt::MouseFocusReason);
        app::RouteHandover::take(window.widget, &window.router, QStringLiteral("/board"));
        QVERIFY(global::FocusLanding::waiting());
        QTRY_VERIFY(!global::FocusLanding::waiting());
        window.layOutField();
        QVERIFY(testing::waitUntilQuiet());
        QCOMPARE(window.widget.focusWidget(), window.beside);
    }

    // A later start without a route brings the window to the front and nothing more: the
    // keyboard stays on the field that had it, outside the page too.
    void aStartWithoutARouteLeavesTheKeyboardAlone_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("none") << QString();
        QTest::newRow("notOurs") << QStringLiteral("https://example.test/chat");
    }

    void aStartWithoutARouteLeavesTheKeyboardAlone()
    {
        QFETCH(QString, route);
        Window window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        window.beside->setFocus(Qt::MouseFocusReason);
        QCOMPARE(window.widget.focusWidget(), window.beside);
        app::RouteHandover::take(window.widget, &window.router, route);
        QVERIFY(testing::waitUntilQuiet());
        QCOMPARE(window.router.currentLocation(), QStringLiteral("/chat"));
        QCOMPARE(window.widget.focusWidget(), window.beside);
    }
};

QTEST_MAIN(RouteHandoverTest)
#include "route_handover_test.moc"
