/*
 * Drives the search field that looks up suggestions as the user types, with the lookups under the
 * test's control. Typing starts a lookUp coroutine, which waits on FakeSource until the test
 * releases that text, then returns rows, returns nothing or throws. The reply comes back through
 * the event loop, so the cases use QTRY checks after a release. Each case builds its own Fixture,
 * so no lookup or popup carries over to the next.
 */
#include "global/widgets/type_ahead_field.h"

#include "global/utils/signal_waiter.h"
#include "global/widgets/suggestion_row_delegate.h"
#include "tests/support/user_input.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using pelorin::global::SignalWaiter;
using pelorin::global::Suggestion;
using pelorin::global::TypeAheadField;
namespace testing = pelorin::testing;

// Answers a lookup only when the test releases its text, so the order of replies is ours.
class FakeSource : public QObject
{
    Q_OBJECT

public:
    // The text is recorded before the signal goes out, because a waiting lookup looks in the set
    // again when woken. It stays released, so a later lookup of the same text does not wait.
    void release(const QString &text)
    {
        released.insert(text);
        Q_EMIT changed();
    }

    QSet<QString> released;
    // Counts lookups started, which is how the debounce case sees that several keystrokes led to
    // one.
    int calls = 0;
    // Lookups started whose text has not been released yet. Zero means they have all gone past
    // their wait, not that the field has handled the replies.
    int pending = 0;

Q_SIGNALS:
    void changed();
};

namespace {

// Counts the Escape presses that reach the widget it watches.
class EscapeCounter : public QObject
{
public:
    // The counter is not owned and must outlive this filter.
    explicit EscapeCounter(int *count)
        : m_count(count)
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++*m_count;
        // The event is only observed; returning false lets it go on to the widget.
        return false;
    }

private:
    int *m_count;
};

// The text is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle while it is suspended.
QCoro::Task<QList<Suggestion>> lookUp(FakeSource *source, QString text)
{
    ++source->calls;
    ++source->pending;
    // The signal does not say which text was released, so the condition is tested again after each
    // wake. Releasing "ab" also wakes the lookup for "a", which goes back to waiting.
    while (!source->released.contains(text)) {
        // The source goes with its test; a lookup left waiting then ends quietly.
        const bool changed = co_await SignalWaiter(source, &FakeSource::changed);
        if (!changed)
            co_return QList<Suggestion>();
    }
    // Lowered before the special texts are handled, so a lookup that throws still counts as
    // finished.
    --source->pending;
    if (text == QLatin1String("boom"))
        throw std::runtime_error("server down");
    if (text == QLatin1String("nobody"))
        co_return QList<Suggestion>();
    // The titles carry the typed text, so a check can tell which lookup the rows came from.
    co_return QList<Suggestion>{
        {text + QStringLiteral(" One"), QStringLiteral("one@example.com"), 1},
        {text + QStringLiteral(" Two"), QStringLiteral("two@example.com"), 2},
    };
}

} // namespace

class TypeAheadFieldTest : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        // Members are destroyed in reverse order: the source goes first, which ends the waiting
        // lookups, then the window with the field in it.
        QWidget window;
        TypeAheadField *field = nullptr;
        FakeSource source;

        Fixture()
        {
            window.resize(420, 360);
            auto *layout = new QVBoxLayout(&window);
            field = new TypeAheadField;
            field->setPlaceholderText(QStringLiteral("Add Member: Search user by name or email"));
            // The layout gives the field to the window, which deletes it; the pointer kept here
            // does not own it.
            layout->addWidget(field);
            layout->addStretch(1);
            // With no delay each keystroke starts its own lookup. The stale reply case relies on
            // this to have two waiting at once.
            field->setDebounce(std::chrono::milliseconds(0));
            FakeSource *src = &source;
            field->setSuggestionFunction([src](QString text) { return lookUp(src, text); });
            window.show();
        }
    };

private Q_SLOTS:
    void showsLoadingThenSuggestions()
    {
        Fixture f;
        QTest::keyClicks(f.field, QStringLiteral("ann"));
        QCOMPARE(f.field->statusText(), QStringLiteral("Loading..."));
        QVERIFY(f.field->isPopupVisible());
        QVERIFY(f.field->suggestions().isEmpty());

        f.source.release(QStringLiteral("ann"));
        // Release only wakes the coroutine; the rows appear once the event loop has carried the
        // reply to the field.
        QTRY_COMPARE(f.field->suggestions().size(), 2);
        QCOMPARE(f.field->statusText(), QString());
        QCOMPARE(f.field->suggestions().first().title, QStringLiteral("ann One"));
        QVERIFY(f.field->isPopupVisible());
        // Without a visible label, the placeholder also serves as the name given to assistive
        // technology.
        QCOMPARE(f.field->accessibleName(),
                 QStringLiteral("Add Member: Search user by name or email"));
    }

    // Every picker's rows have the kit's one look: painted by its suggestion row, one height,
    // no widget of their own; a click on a drawn row chooses it.
    void rowsArePaintedByTheKitsSuggestionRow()
    {
        Fixture f;
        QSignalSpy chosen(f.field, &TypeAheadField::suggestionChosen);
        f.window.activateWindow();
        // typeText is given no widget, so the window must be active and the field focused for the
        // keys to land there.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.field->setFocus();
        testing::typeText(QStringLiteral("ann"));
        f.source.release(QStringLiteral("ann"));
        QTRY_COMPARE(f.field->suggestions().size(), 2);
        auto *list = f.window.findChild<QListWidget *>(QStringLiteral("typeAheadSuggestions"));
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        QVERIFY(qobject_cast<pelorin::global::SuggestionRowDelegate *>(list->itemDelegate()));
        for (int row = 0; row < list->count(); ++row) {
            QVERIFY(!list->itemWidget(list->item(row)));
            QCOMPARE(list->visualItemRect(list->item(row)).height(),
                     pelorin::global::SuggestionRowDelegate::rowHeight);
        }
        // visualItemRect is in viewport coordinates, so the click is sent to the viewport and not
        // to the list itself.
        testing::clickOn(list->viewport(), list->visualItemRect(list->item(1)).center());
        QTRY_COMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().value<Suggestion>().title, QStringLiteral("ann Two"));
    }

    void dropsStaleReply()
    {
        Fixture f;
        QTest::keyClicks(f.field, QStringLiteral("a"));
        QTest::keyClicks(f.field, QStringLiteral("b"));
        // Typing "a" then "b" leaves lookups for "a" and "ab" waiting. They are answered in the
        // opposite order, newest first.
        QCOMPARE(f.source.pending, 2);

        f.source.release(QStringLiteral("ab"));
        QTRY_COMPARE(f.field->suggestions().size(), 2);
        f.source.release(QStringLiteral("a"));
        QTRY_COMPARE(f.source.pending, 0);
        // The late reply for "a" gets its chance to reach the field before the check; without this
        // the case could pass merely because nothing had arrived yet.
        QCoreApplication::processEvents();
        QCOMPARE(f.field->suggestions().first().title, QStringLiteral("ab One"));
    }

    void showsStatusTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("noResults") << QStringLiteral("nobody") << QStringLiteral("No users found");
        QTest::newRow("failure") << QStringLiteral("boom")
                                 << QStringLiteral("Search failed: server down");
    }

    void showsStatusTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f;
        f.field->setEmptyText(QStringLiteral("No users found"));
        // The %1 is filled with the text of the exception, here "server down".
        f.field->setErrorText(QStringLiteral("Search failed: %1"));
        QTest::keyClicks(f.field, typed);
        // Lookups for the shorter texts typed on the way, such as "b", "bo" and "boo", are never
        // released. They end when the source is destroyed.
        f.source.release(typed);
        QTRY_COMPARE(f.field->statusText(), expected);
        QVERIFY(f.field->isPopupVisible());
        QVERIFY(f.field->suggestions().isEmpty());
    }

    void keyboardChoosesSuggestion()
    {
        Fixture f;
        QSignalSpy chosen(f.field, &TypeAheadField::suggestionChosen);
        QTest::keyClicks(f.field, QStringLiteral("bo"));
        f.source.release(QStringLiteral("bo"));
        QTRY_COMPARE(f.field->suggestions().size(), 2);

        QTest::keyClick(f.field, Qt::Key_Down);
        QTest::keyClick(f.field, Qt::Key_Down);
        QCOMPARE(f.field->currentRow(), 1);
        QTest::keyClick(f.field, Qt::Key_Return);

        // Return chooses exactly once, and the choice carries the row's data as well as its title.
        // The field takes the title as its text and closes the popup.
        QCOMPARE(chosen.count(), 1);
        const auto suggestion = chosen.first().first().value<Suggestion>();
        QCOMPARE(suggestion.title, QStringLiteral("bo Two"));
        QCOMPARE(suggestion.data.toInt(), 2);
        QCOMPARE(f.field->text(), QStringLiteral("bo Two"));
        QVERIFY(!f.field->isPopupVisible());
    }

    void escapeHidesPopup()
    {
        Fixture f;
        QTest::keyClicks(f.field, QStringLiteral("x"));
        QVERIFY(f.field->isPopupVisible());
        QTest::keyClick(f.field, Qt::Key_Escape);
        QVERIFY(!f.field->isPopupVisible());
        // The running lookup is dropped too.
        f.source.release(QStringLiteral("x"));
        // The lookup is let finish after Escape, since a reply arriving late must not open the
        // popup again.
        QTRY_COMPARE(f.source.pending, 0);
        QCoreApplication::processEvents();
        QVERIFY(!f.field->isPopupVisible());
    }

    // A hint with nothing to pick lets a click through to the button it lies over, and Escape
    // goes on to the dialog at once, where a list of suggestions is closed first.
    void hintLetsClicksAndEscapeThrough()
    {
        Fixture f;
        auto *create = new QPushButton(QStringLiteral("Create"), &f.window);
        // Placed by hand just under the field, where the popup opens, so that the hint covers the
        // button.
        create->setGeometry(10, f.field->geometry().bottom() + 12, 200, 40);
        // A child added to a window already on screen stays hidden until it is shown.
        create->show();
        int escapes = 0;
        EscapeCounter counter(&escapes);
        // The filter sits on the window, so it counts an Escape that the field has let through to
        // its parent.
        f.window.installEventFilter(&counter);
        QSignalSpy clicked(create, &QPushButton::clicked);
        f.field->setPromptText(QStringLiteral("Start typing to search for members"));
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.field->setFocus();
        QTRY_VERIFY(f.field->isPopupVisible());
        QVERIFY(f.field->suggestions().isEmpty());
        testing::clickOn(create);
        QCOMPARE(clicked.count(), 1);

        // Clicking the button may have moved the focus, so the field is focused again to bring the
        // hint back.
        f.field->setFocus();
        QTRY_VERIFY(f.field->isPopupVisible());
        testing::tapKey(Qt::Key_Escape);
        QVERIFY(!f.field->isPopupVisible());
        QCOMPARE(escapes, 1);

        testing::typeText(QStringLiteral("bo"));
        f.source.release(QStringLiteral("bo"));
        QTRY_COMPARE(f.field->suggestions().size(), 2);
        testing::tapKey(Qt::Key_Escape);
        QVERIFY(!f.field->isPopupVisible());
        // The count is still 1: with suggestions listed, this Escape was used up in closing them
        // and did not reach the window.
        QCOMPARE(escapes, 1);
    }

    void debounceSendsOneLookup()
    {
        Fixture f;
        // Replaces the fixture's zero delay. The five keystrokes come well within it, so no lookup
        // has begun when typing ends.
        f.field->setDebounce(std::chrono::milliseconds(50));
        QTest::keyClicks(f.field, QStringLiteral("carol"));
        QCOMPARE(f.source.calls, 0);
        QTRY_COMPARE(f.source.calls, 1);
        QCOMPARE(f.field->statusText(), QStringLiteral("Loading..."));
        f.source.release(QStringLiteral("carol"));
        QTRY_COMPARE(f.field->suggestions().size(), 2);
        // Checked again after the reply, to show that no further lookup followed the first.
        QCOMPARE(f.source.calls, 1);
    }
};

QTEST_MAIN(TypeAheadFieldTest)
#include "type_ahead_field_test.moc"
