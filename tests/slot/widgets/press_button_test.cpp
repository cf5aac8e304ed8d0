/*
 * Puts two button kinds through the same mouse and key gestures and counts how often their action
 * runs. Both are handled through their shared base class, which exposes the pressed state and the
 * target values of opacity and elevation. A press changes the look at once, but the action is
 * counted after the release, and leaving the button in between cancels it for good. Whatever the
 * gesture, the button must end in its resting look.
 */
#include "global/widgets/control_input.h"
#include "slot/widgets/button_save.h"
#include "slot/widgets/lit_save_btn.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace pelorin::slot;

namespace {

enum class Gesture { Tap, DragOff, DragOffAndBack, OtherButton, SpaceKey, EnterKey };

// Any kind other than "LitSaveBtn" yields a ButtonSave. The action keeps the pointer to the
// counter, so the counter has to outlive any press of the button.
std::unique_ptr<PressButton> makeButton(const QString &kind, int *runs)
{
    const auto action = [runs] {
        ++*runs;
    };
    if (kind == QLatin1String("LitSaveBtn"))
        return std::make_unique<LitSaveBtn>(QStringLiteral("Update"), action, QColor(0xFF2196F3));
    return std::make_unique<ButtonSave>(QStringLiteral("Update"), action);
}

} // namespace

// Registers the enum as a metatype so that it can be stored in a test data column and fetched
// again.
Q_DECLARE_METATYPE(Gesture)

class PressButtonTest : public QObject
{
    Q_OBJECT

private slots:
    // Enter presses a focused button through the kit's input rule, as in the program.
    void initTestCase() { pelorin::global::ControlInput::install(qApp); }

    void pressCycle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("runs");
        // Two kinds times six gestures give twelve rows. The kind is put in front of the row name
        // to keep the names distinct.
        for (const QString &kind : {QStringLiteral("ButtonSave"), QStringLiteral("LitSaveBtn")}) {
            const QByteArray k = kind.toLatin1();
            QTest::newRow(k + "-tapRunsOnce") << kind << Gesture::Tap << 1;
            QTest::newRow(k + "-dragOffCancels") << kind << Gesture::DragOff << 0;
            QTest::newRow(k + "-comingBackDoesNotRevive") << kind << Gesture::DragOffAndBack << 0;
            QTest::newRow(k + "-rightButtonIgnored") << kind << Gesture::OtherButton << 0;
            QTest::newRow(k + "-spaceKey") << kind << Gesture::SpaceKey << 1;
            QTest::newRow(k + "-enterKey") << kind << Gesture::EnterKey << 1;
        }
    }

    void pressCycle()
    {
        QFETCH(QString, kind);
        QFETCH(Gesture, gesture);
        QFETCH(int, runs);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        int ran = 0;
        std::unique_ptr<PressButton> owned = makeButton(kind, &ran);
        // Ownership passes to the window: adding the button to the layout makes the window its
        // parent, which then deletes it.
        PressButton *button = owned.release();
        layout->addWidget(button);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint inside = button->rect().center();
        // The point is relative to the button, 20 pixels past its right edge and 40 below its
        // bottom edge.
        const QPoint outside = QPoint(button->width() + 20, button->height() + 40);

        switch (gesture) {
        case Gesture::Tap:
            QTest::mousePress(button, Qt::LeftButton, {}, inside);
            QVERIFY(button->isPressed());
            // The target values are compared, not the ones currently painted, so the test need not
            // wait for a transition to finish.
            QCOMPARE(button->targetOpacity(), 0.7);
            QCOMPARE(button->targetElevation(), 2.0);
            QTest::mouseRelease(button, Qt::LeftButton, {}, inside);
            break;
        case Gesture::DragOff:
            QTest::mousePress(button, Qt::LeftButton, {}, inside);
            QTest::mouseMove(button, outside);
            // Leaving with the mouse button held ends the pressed state immediately, before any
            // release.
            QVERIFY(!button->isPressed());
            QTest::mouseRelease(button, Qt::LeftButton, {}, outside);
            break;
        case Gesture::DragOffAndBack:
            QTest::mousePress(button, Qt::LeftButton, {}, inside);
            QTest::mouseMove(button, outside);
            // Coming back with the mouse button still held does not press again, so the release
            // inside runs nothing.
            QTest::mouseMove(button, inside);
            QTest::mouseRelease(button, Qt::LeftButton, {}, inside);
            break;
        case Gesture::OtherButton:
            QTest::mousePress(button, Qt::RightButton, {}, inside);
            QTest::mouseRelease(button, Qt::RightButton, {}, inside);
            break;
        case Gesture::SpaceKey:
        case Gesture::EnterKey: {
            const Qt::Key key = gesture == Gesture::SpaceKey ? Qt::Key_Space : Qt::Key_Return;
            button->setFocus();
            // Press and release are sent separately so that the pressed state can be seen between
            // them; a single key click would hide it.
            QTest::keyPress(button, key);
            QVERIFY(button->isPressed());
            QTest::keyRelease(button, key);
            break;
        }
        }

        // A run count above the expected one fails too, so an action that fires on both press and
        // release is caught.
        QCOMPARE(ran, runs);
        QVERIFY(!button->isPressed());
        QCOMPARE(button->targetOpacity(), 1.0);
        QCOMPARE(button->targetElevation(), 6.0);
    }

    void sizesFollowTheKind()
    {
        // The actions are left empty because these buttons are never pressed. They are not shown
        // or laid out either, so their sizes must already be set by the constructor.
        ButtonSave save(QStringLiteral("Close"), {});
        LitSaveBtn lit(QStringLiteral("Cancel"), {}, QColor(0xFFF44336));
        // The widget keeps shadowRoom free on two opposite sides, so twice that amount is taken
        // off to get the button body: 50 high for one kind, 100 wide for the other.
        QCOMPARE(save.height() - 2 * PressButton::shadowRoom, 50);
        QCOMPARE(save.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(lit.width() - 2 * PressButton::shadowRoom, 100);
        QCOMPARE(lit.fill().rgba(), QRgb(0xFFF44336));
        QCOMPARE(save.fill().rgba(), QRgb(0xFF1976D2));
    }
};

QTEST_MAIN(PressButtonTest)
#include "press_button_test.moc"
