// Input given as a user gives it to the kit's frames that hold fields: typing with Shift, Ctrl
// and Alt pressed on their own, suggestions picked with the mouse and with Enter, the wheel over
// a drop-down, and keys aimed at the page behind.
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/overlay_frame.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace pelorin::global;
using namespace pelorin::testing;

namespace {

// Names the kind of frame a Scene opens its form in, so that one test body runs once over the
// overlay and once over the bottom sheet.
enum class Frame { Overlay, Sheet };

// Answers with two rows built from the typed text, so typing "Ann" offers "Ann One" and "Ann Two".
// The text is taken by value because a coroutine keeps its own copy of a value parameter, while a
// reference could outlive the caller's string.
QCoro::Task<QList<Suggestion>> lookUp(QString text)
{
    co_return QList<Suggestion>{{text + QStringLiteral(" One"), QStringLiteral("one@x.org"), 1},
                                {text + QStringLiteral(" Two"), QStringLiteral("two@x.org"), 2}};
}

/// A form as the program's dialogs hold them: a title, a description, a member picker and a
/// drop-down in a body that scrolls, and a default button below it.
struct Form
{
    // Root of the form, made without a parent. Form deletes nothing itself: the frame that is
    // given this widget takes the whole tree, and the other pointers here point into that tree.
    QWidget *content = nullptr;
    QLineEdit *title = nullptr;
    QPlainTextEdit *description = nullptr;
    TypeAheadField *members = nullptr;
    QComboBox *sprint = nullptr;
    QScrollArea *body = nullptr;
    QPushButton *create = nullptr;

    Form()
    {
        content = new QWidget;
        auto *column = new QVBoxLayout(content);
        body = new QScrollArea(content);
        body->setWidgetResizable(true);
        // A fixed height well below the 600 pixels of spacing added under the fields, so the body
        // has something to scroll whatever the font or style.
        body->setFixedHeight(240);
        auto *inner = new QWidget;
        auto *fields = new QVBoxLayout(inner);
        title = new QLineEdit(QStringLiteral("Weekly report"), inner);
        title->setAccessibleName(QStringLiteral("Title"));
        description = new QPlainTextEdit(inner);
        description->setAccessibleName(QStringLiteral("Description"));
        description->setFixedHeight(60);
        members = new TypeAheadField(inner);
        members->setAccessibleName(QStringLiteral("Members"));
        // No pause between typing and the lookup, so the tests need not wait out a delay.
        members->setDebounce(std::chrono::milliseconds(0));
        members->setSuggestionFunction([](QString text) { return lookUp(std::move(text)); });
        sprint = new QComboBox(inner);
        sprint->setAccessibleName(QStringLiteral("Sprint"));
        sprint->addItems(
            {QStringLiteral("Sprint 1"), QStringLiteral("Sprint 2"), QStringLiteral("Sprint 3")});
        // Starts on the middle entry, "Sprint 2", so a wheel step that reaches the drop-down has a
        // neighbour to move to on either side and cannot go unnoticed at an end of the list.
        sprint->setCurrentIndex(1);
        fields->addWidget(title);
        fields->addWidget(description);
        fields->addWidget(members);
        fields->addWidget(sprint);
        // Empty room that makes the body scroll. Without it the scroll bar could have no range,
        // and the wheel test could not see the page move.
        fields->addSpacing(600);
        body->setWidget(inner);
        column->addWidget(body);
        create = new QPushButton(QStringLiteral("Create"), content);
        // The default button is what an Enter not used up by the member picker should press. The
        // tests count its clicks to learn whether a key got past the field it was meant for.
        create->setDefault(true);
        column->addWidget(create);
    }
};

// The smallest concrete overlay: it puts the form into the panel and wishes a fixed size for it.
// It passes no origin widget to the base.
class Overlay : public OverlayFrame
{
public:
    Overlay(QWidget *cover, QWidget *content)
        : OverlayFrame(cover, nullptr, QColor(0, 0, 0, 110))
    {
        // Adding the content to the panel's layout also makes the panel its parent, so deleting
        // the overlay deletes the form.
        auto *column = new QVBoxLayout(panel());
        column->addWidget(content);
    }

protected:
    QRect panelPlace() const override
    {
        // The wish is capped by the margins. In an 800 by 600 window the room is 768 by 568, so
        // the panel keeps 420 by 340 and sits at (190, 130).
        return centredPanel(size(), QSize(420, 340), QMargins(16, 16, 16, 16));
    }
};

/// The page behind with a field of its own, and the form open over it in the frame asked for.
struct Scene
{
    // Owns the window and, as its child, the page field. It is released only after the
    // destructor's body has deleted the modal.
    std::unique_ptr<AppFrame> frame;
    QLineEdit *pageField = nullptr;
    Form form;
    // A guarded pointer, because the modal may be deleted elsewhere first. It then reads null, and
    // the delete in the destructor does nothing.
    QPointer<QWidget> modal;

    explicit Scene(Frame kind)
    {
        frame = std::make_unique<AppFrame>();
        frame->resize(800, 600);
        // A direct child of the frame, outside the form. Text that turns up here has leaked past
        // the modal.
        pageField = new QLineEdit(frame.get());
        pageField->setAccessibleName(QStringLiteral("Page search"));
        pageField->setGeometry(10, 10, 200, 30);
        frame->show();
        frame->activateWindow();
        // Focus and typed keys depend on the window being active, so nothing is opened before it
        // is.
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        if (kind == Frame::Overlay) {
            auto *overlay = new Overlay(frame.get(), form.content);
            overlay->showOnTop();
            // As the module dialogs do once shown.
            FocusRules::focusFirstField(overlay->panel());
            modal = overlay;
        } else {
            BottomSheet *sheet = frame->showBottomSheet(form.content);
            modal = sheet;
            // Slid in: the fields are where a click lands.
            QTRY_COMPARE(sheet->progress(), 1.0);
        }
    }

    ~Scene()
    {
        // The sheet's guard must go before the frame's children are torn down one by one.
        delete modal;
    }
};

} // namespace

// Lets the enum travel through the QVariant-based test data. The macro specialises a template of
// the global namespace, so it has to stand outside the anonymous one.
Q_DECLARE_METATYPE(Frame)

class ModalInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the first test function, so every widget built later already has the
        // kit's look and behaviour.
        Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    // Four key sequences for each of the two frames, eight rows in all. The last column is the
    // text the description must hold at the end, given that "draft" is typed first.
    void keysLandInTheFocusedField_data()
    {
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("description");
        for (const char *frame : {"overlay", "sheet"}) {
            // The loop variable is a C string, so its characters are compared with qstrcmp; ==
            // would compare addresses.
            const Frame kind = qstrcmp(frame, "overlay") == 0 ? Frame::Overlay : Frame::Sheet;
            // Opens a row tagged like "overlay/altAlone" and fills its first column with the
            // frame. The caller must stream the remaining values in the order the columns were
            // added.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s/%s", frame, name) << kind;
            };
            row("shiftThenLetters")
                << QStringLiteral("type") << QStringLiteral("Fix the Login Bug");
            row("ctrlAThenBackspace") << QStringLiteral("selectAllErase") << QString();
            row("altAlone") << QStringLiteral("alt") << QStringLiteral("draft: ok");
            row("shiftHomeThenLetters") << QStringLiteral("shiftHome") << QStringLiteral("Done");
        }
    }

    // Clicks into the second field, types "draft", plays one sequence and then checks every place
    // a stray key could have ended up.
    void keysLandInTheFocusedField()
    {
        QFETCH(Frame, frame);
        QFETCH(QString, sequence);
        QFETCH(QString, description);
        Scene scene(frame);
        QSignalSpy created(scene.form.create, &QPushButton::clicked);
        // The focus starts on the first field; the user clicks into the second one.
        QTRY_COMPARE(QApplication::focusWidget(), scene.form.title);
        // The click goes to the viewport because that is the child of a text edit that receives
        // mouse events.
        clickOn(scene.form.description->viewport());
        QCOMPARE(QApplication::focusWidget(), scene.form.description);
        typeText(QStringLiteral("draft"));

        if (sequence == u"type") {
            // Selects "draft", so the next text replaces it. If Shift, pressed for the capitals,
            // moved the focus or dropped the selection, the result would differ.
            pressChord({Qt::Key_Control}, Qt::Key_A);
            typeText(QStringLiteral("Fix the Login Bug"));
        } else if (sequence == u"selectAllErase") {
            pressChord({Qt::Key_Control}, Qt::Key_A);
            tapKey(Qt::Key_Backspace);
        } else if (sequence == u"alt") {
            // Alt goes down and up with no other key. The text typed next must still continue
            // "draft" and give "draft: ok".
            pressChord({Qt::Key_Alt}, 0);
            typeText(QStringLiteral(": ok"));
        } else if (sequence == u"shiftHome") {
            // Selects from the cursor back to the start of the line, which is all of "draft", so
            // "Done" takes its place.
            pressChord({Qt::Key_Shift}, Qt::Key_Home);
            typeText(QStringLiteral("Done"));
        }
        QCOMPARE(scene.form.description->toPlainText(), description);
        // The title, the page field and the default button must be untouched: a key that went
        // astray would change one of them.
        QCOMPARE(scene.form.title->text(), QStringLiteral("Weekly report"));
        QCOMPARE(scene.pageField->text(), QString());
        QCOMPARE(created.size(), 0);
    }

    void keyAimedAtThePageGoesIntoTheDialog_data()
    {
        QTest::addColumn<Frame>("frame");
        QTest::newRow("overlay") << Frame::Overlay;
        QTest::newRow("sheet") << Frame::Sheet;
    }

    // Sends a key straight to the page's field, past the focused widget, to show that the modal
    // guards the page even when the focus is already inside the dialog.
    void keyAimedAtThePageGoesIntoTheDialog()
    {
        QFETCH(Frame, frame);
        Scene scene(frame);
        QTRY_COMPARE(QApplication::focusWidget(), scene.form.title);
        clickOn(scene.form.description->viewport());
        QCOMPARE(QApplication::focusWidget(), scene.form.description);
        // A key that reaches the page behind is refused and moves the focus into the dialog.
        QTest::keyClick(scene.pageField, Qt::Key_X);
        QCOMPARE(scene.pageField->text(), QString());
        // The focus lands on the dialog's first field, not on the description that held it before
        // the key.
        QCOMPARE(QApplication::focusWidget(), scene.form.title);
        QVERIFY(scene.modal->isVisible());
    }

    // The column "chosen" is the title the picker must report, empty when nothing may be picked;
    // "creates" is how often the Create button must be clicked.
    void suggestionsByMouseAndEnter_data()
    {
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("creates");
        for (const char *frame : {"overlay", "sheet"}) {
            const Frame kind = qstrcmp(frame, "overlay") == 0 ? Frame::Overlay : Frame::Sheet;
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::addRow("%s/%s", frame, name) << kind;
            };
            row("clickSecondRow") << QStringLiteral("click") << QStringLiteral("Ann Two") << 0;
            row("enterOnHighlighted")
                << QStringLiteral("downEnter") << QStringLiteral("Ann One") << 0;
            row("enterWithNoneHighlighted") << QStringLiteral("enter") << QString() << 0;
            // The one row in which Enter may reach Create: the list has been closed first, so the
            // picker has no use for the key.
            row("enterWithoutList") << QStringLiteral("escapeEnter") << QString() << 1;
        }
    }

    void suggestionsByMouseAndEnter()
    {
        QFETCH(Frame, frame);
        QFETCH(QString, action);
        QFETCH(QString, chosen);
        QFETCH(int, creates);
        Scene scene(frame);
        TypeAheadField *members = scene.form.members;
        QSignalSpy created(scene.form.create, &QPushButton::clicked);
        QSignalSpy picked(members, &TypeAheadField::suggestionChosen);
        QTRY_COMPARE(QApplication::focusWidget(), scene.form.title);
        clickOn(members);
        QCOMPARE(QApplication::focusWidget(), members);
        typeText(QStringLiteral("Ann"));
        // The lookup is a coroutine whose answer may come after a turn of the event loop, so the
        // size is polled.
        QTRY_COMPARE(members->suggestions().size(), 2);
        QVERIFY(members->isPopupVisible());

        if (action == u"click") {
            QAbstractItemView *list = shownSuggestions(scene.frame.get());
            QVERIFY(list);
            // Rows count from zero, so this is "Ann Two".
            clickRow(list, 1);
        } else if (action == u"downEnter") {
            tapKey(Qt::Key_Down);
            tapKey(Qt::Key_Return);
        } else if (action == u"enter") {
            tapKey(Qt::Key_Return);
            // With no row highlighted, Enter neither picks, nor closes the list, nor submits the
            // form.
            QVERIFY(members->isPopupVisible());
        } else if (action == u"escapeEnter") {
            // Escape must close the list alone; the check at the end that the modal is visible
            // would catch it closing the dialog too.
            tapKey(Qt::Key_Escape);
            QVERIFY(!members->isPopupVisible());
            tapKey(Qt::Key_Return);
        }
        QCOMPARE(picked.size(), chosen.isEmpty() ? 0 : 1);
        // The signal's arguments are read only when a pick is expected, since the spy is otherwise
        // empty and has no first entry.
        if (!chosen.isEmpty())
            QCOMPARE(picked.first().first().value<Suggestion>().title, chosen);
        QCOMPARE(created.size(), creates);
        QCOMPARE(scene.form.title->text(), QStringLiteral("Weekly report"));
        QVERIFY(scene.modal->isVisible());
    }

    void wheelScrollsThePageNotTheDropDown_data()
    {
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<bool>("focused");
        QTest::newRow("overlay/unfocused") << Frame::Overlay << false;
        QTest::newRow("overlay/focused") << Frame::Overlay << true;
        QTest::newRow("sheet/unfocused") << Frame::Sheet << false;
        QTest::newRow("sheet/focused") << Frame::Sheet << true;
    }

    // One wheel step down over the drop-down. With the focus it moves from "Sprint 2" to "Sprint
    // 3" and the body stays put; without it the body scrolls and the value stays.
    void wheelScrollsThePageNotTheDropDown()
    {
        QFETCH(Frame, frame);
        QFETCH(bool, focused);
        Scene scene(frame);
        QTRY_COMPARE(QApplication::focusWidget(), scene.form.title);
        QComboBox *sprint = scene.form.sprint;
        if (focused) {
            clickOn(sprint);
            // A click opens the list; Escape closes it and leaves the focus on the drop-down.
            tapKey(Qt::Key_Escape);
            QTRY_COMPARE(QApplication::focusWidget(), sprint);
        }
        QScrollBar *bar = scene.form.body->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        turnWheelOver(sprint, -1);
        if (focused) {
            QCOMPARE(sprint->currentText(), QStringLiteral("Sprint 3"));
            QCOMPARE(bar->value(), 0);
        } else {
            QCOMPARE(sprint->currentText(), QStringLiteral("Sprint 2"));
            QVERIFY(bar->value() > 0);
            // Turning the wheel must not hand the focus to the drop-down either, or the next step
            // would change its value.
            QCOMPARE(QApplication::focusWidget(), scene.form.title);
        }
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(ModalInputTest)
#include "modal_input_test.moc"
