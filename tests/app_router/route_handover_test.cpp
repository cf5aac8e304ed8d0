// What the running window does with a later start's route: the page shown takes the keyboard
// once it has laid out a control, at that very turn; a start without a route leaves the
// keyboard where it was.
#include "app_router/route_handover.h"

#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "tests/platform/router/app_like_routes.h"
#include "tests/support/quiet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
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

        auto *field = new QLineEdit(board);
        field->setAccessibleName(QStringLiteral("Title"));
        board->layout()->addWidget(field);
        field->show();
        // The layout and what follows it are posted events: no timer runs meanwhile.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::sendPostedEvents();
        QCOMPARE(window.widget.focusWidget(), field);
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
