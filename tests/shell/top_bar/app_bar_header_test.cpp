/*
 * Puts a GlobalHeader in a shown window of a chosen width and checks the bar inside it: how typed
 * text becomes the search query, how the layout changes with width, and what the search and Lumexa
 * buttons do. Each test builds its own Fixture, acts on the real widgets, then compares widget
 * state with the value read from searchQueryProvider. Field text and query are compared separately
 * because the query outlives the field: closing the narrow row or crossing the width threshold
 * removes the field, and the next one starts empty while the query stays.
 */
#include "shell/top_bar/app_bar_header.h"

#include "board/services/board_providers.h"
#include "platform/state/provider_container.h"
#include "shell/notifications/notification_dropdown_menu.h"
#include "shell/top_bar/global_header.h"
#include "tests/support/test_environment.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using pelorin::board::searchQueryProvider;
using pelorin::shell::AppBarHeader;
using pelorin::shell::GlobalHeader;
using pelorin::testing::Reply;
using pelorin::testing::TestEnvironment;

namespace {

/// The shell's top bar in a window of a given width, counting Lumexa presses.
struct Fixture
{
    // The token and the canned reply are set before the header is built, so they are already in
    // place for anything it does while being created or shown.
    explicit Fixture(int windowWidth)
    {
        env.storeToken(QStringLiteral("tok"));
        env.backend.on(QStringLiteral("GET"),
                       QStringLiteral("/notification/notifications/"),
                       Reply::json(200, QJsonArray{}));
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The callback captures this, so the Fixture has to stay at the same address for as long
        // as the header can call it.
        header = new GlobalHeader(
            *env.container, [this] { ++lumexaToggles; }, window.get());
        layout->addWidget(header);
        layout->addStretch(1);
        window->resize(windowWidth, 300);
        window->show();
        // A window that is not exposed in time only logs a warning, and the test carries on with
        // it.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("The test window was not exposed");
    }

    AppBarHeader *bar() const { return header->bar(); }
    // Reads the query from the container rather than from a widget, so it still works when the bar
    // has no search field.
    QString searchText() const { return env.container->read(searchQueryProvider); }

    // Members are destroyed in reverse order, so the window and the header inside it go before
    // env, whose container the header was given by reference. Keep env declared above window.
    TestEnvironment env;
    std::unique_ptr<QWidget> window;
    // Not owned here: the window deletes it as its parent.
    GlobalHeader *header = nullptr;
    int lumexaToggles = 0;
};

} // namespace

class AppBarHeaderTest : public QObject
{
    Q_OBJECT

private slots:
    void searchTextIsTrimmedAndLowerCased_data();
    void searchTextIsTrimmedAndLowerCased();
    void clearingEmptiesSearchText();
    void searchBoxLooks();
    void layoutFollowsWindowWidth_data();
    void layoutFollowsWindowWidth();
    void narrowRowKeepsSearchTextAndReopensEmpty();
    void crossingThresholdMakesNewEmptyBox();
    void lumexaButtonCallsActionOnEachPress();
};

void AppBarHeaderTest::searchTextIsTrimmedAndLowerCased_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    // Blanks at both ends go and capitals are lowered, while the blank between the words stays.
    QTest::newRow("blanksAroundAndCapitals") << "  Launch PLAN  "
                                             << "launch plan";
    QTest::newRow("innerBlanksStay") << "a  B"
                                     << "a  b";
    QTest::newRow("tabsAndNewlineTrimmed") << "\tTask\t"
                                           << "task";
    // Lower-casing has to reach beyond ASCII: U+00C4 becomes U+00E4 and U+00DC becomes U+00FC.
    QTest::newRow("nonAscii") << QStringLiteral("\u00c4rger \u00dcBER")
                              << QStringLiteral("\u00e4rger \u00fcber");
    // Trimming leaves nothing, so blanks alone count as an empty query.
    QTest::newRow("onlyBlanks") << "   "
                                << "";
}

void AppBarHeaderTest::searchTextIsTrimmedAndLowerCased()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    Fixture fixture(1024);
    QLineEdit *field = fixture.bar()->searchField();
    QVERIFY(field);
    // The text goes in as one edit. Sent as key clicks, a tab could move the focus instead of
    // landing in the field.
    field->insert(typed);
    // Only the query is normalised; the field keeps exactly what was entered.
    QCOMPARE(field->text(), typed);
    QCOMPARE(fixture.searchText(), expected);
}

void AppBarHeaderTest::clearingEmptiesSearchText()
{
    Fixture fixture(1024);
    QLineEdit *field = fixture.bar()->searchField();
    QTest::keyClicks(field, QStringLiteral("Bug"));
    QCOMPARE(fixture.searchText(), QStringLiteral("bug"));
    field->clear();
    // A null QString compares equal to an empty one, so this accepts either.
    QCOMPARE(fixture.searchText(), QString());
}

void AppBarHeaderTest::searchBoxLooks()
{
    Fixture fixture(1024);
    QLineEdit *field = fixture.bar()->searchField();
    QCOMPARE(field->placeholderText(), QStringLiteral("Search"));
    QCOMPARE(field->accessibleName(), QStringLiteral("Search"));
    QCOMPARE(field->height(), 40);
    QCOMPARE(fixture.bar()->lumexaButton()->toolTip(), QStringLiteral("Lumexa"));
    QCOMPARE(fixture.bar()->searchButton()->toolTip(), QStringLiteral("Search"));
    QVERIFY(fixture.bar()->notificationMenu()->isVisible());
    // The window is 1024 wide and its layout has no margins, so this allows at most 24 pixels of
    // width to be lost around the bar.
    QVERIFY(fixture.bar()->width() >= 1000);
}

void AppBarHeaderTest::layoutFollowsWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");

    // 767 and 768 pin the threshold to the pixel: 768 is the first wide width.
    QTest::newRow("767IsNarrow") << 767 << false;
    QTest::newRow("768IsWide") << 768 << true;
    QTest::newRow("400IsNarrow") << 400 << false;
}

void AppBarHeaderTest::layoutFollowsWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, wide);

    Fixture fixture(width);
    AppBarHeader *bar = fixture.bar();
    QCOMPARE(bar->isWide(), wide);
    // The two layouts exclude each other: wide has a field and hides the search button, narrow
    // shows the button and has no field until it is pressed.
    QCOMPARE(bar->searchButton()->isVisible(), !wide);
    QCOMPARE(bar->searchField() != nullptr, wide);
    QVERIFY(bar->notificationMenu()->isVisible());
    QVERIFY(bar->lumexaButton()->isVisible());
    // The remaining steps press the search button, which is hidden in the wide layout.
    if (wide)
        return;
    bar->searchButton()->click();
    QVERIFY(bar->isSearchRowOpen());
    QVERIFY(bar->searchField());
    QVERIFY(bar->searchField()->isVisible());
    // The row lies under the buttons.
    QVERIFY(bar->searchField()->mapTo(bar, QPoint(0, 0)).y()
            > bar->searchButton()->geometry().bottom());
}

void AppBarHeaderTest::narrowRowKeepsSearchTextAndReopensEmpty()
{
    Fixture fixture(600);
    AppBarHeader *bar = fixture.bar();
    bar->searchButton()->click();
    QTest::keyClicks(bar->searchField(), QStringLiteral("Roadmap"));
    QCOMPARE(fixture.searchText(), QStringLiteral("roadmap"));

    // The same button closes the row. The field is gone afterwards, so searchField() is asked
    // again each time instead of keeping its pointer.
    bar->searchButton()->click();
    QVERIFY(!bar->isSearchRowOpen());
    QVERIFY(!bar->searchField());
    QCOMPARE(fixture.searchText(), QStringLiteral("roadmap"));

    bar->searchButton()->click();
    QVERIFY(bar->searchField());
    // The new field is not filled from the query: it is empty while the query is still "roadmap".
    QCOMPARE(bar->searchField()->text(), QString());
    QCOMPARE(fixture.searchText(), QStringLiteral("roadmap"));
}

void AppBarHeaderTest::crossingThresholdMakesNewEmptyBox()
{
    Fixture fixture(900);
    AppBarHeader *bar = fixture.bar();
    QTest::keyClicks(bar->searchField(), QStringLiteral("Sprint"));

    // Going from 900 to 700 crosses the threshold at 768 downwards, and 800 below crosses it back.
    fixture.window->resize(700, 300);
    // The resize may take effect only once events are processed, so the layout is polled rather
    // than checked at once.
    QTRY_VERIFY(!bar->isWide());
    QVERIFY(!bar->searchField());
    QVERIFY(bar->searchButton()->isVisible());
    QCOMPARE(fixture.searchText(), QStringLiteral("sprint"));

    fixture.window->resize(800, 300);
    QTRY_VERIFY(bar->isWide());
    QVERIFY(bar->searchField());
    // The box made on the way back is a new one, without "Sprint", though the query survived both
    // changes.
    QCOMPARE(bar->searchField()->text(), QString());
    QCOMPARE(fixture.searchText(), QStringLiteral("sprint"));
}

void AppBarHeaderTest::lumexaButtonCallsActionOnEachPress()
{
    Fixture fixture(1024);
    fixture.bar()->lumexaButton()->click();
    // click() runs the callback before it returns, so the count can be compared without waiting.
    QCOMPARE(fixture.lumexaToggles, 1);
    fixture.bar()->lumexaButton()->click();
    QCOMPARE(fixture.lumexaToggles, 2);
}

QTEST_MAIN(AppBarHeaderTest)

#include "app_bar_header_test.moc"
