/*
 * Checks how an overlay closes, where its panel sits and where Tab goes while it is open. A small
 * subclass with two fields and a wished size stands in for real dialogs; its size goes through
 * centredPanel, which is also tested on its own with plain numbers. The closing test watches the
 * closed signal, the awaitable untilClosed and the overlay's own deletion together, since one
 * ending must set off all three. The last test walks a full PanelDialog by keyboard instead.
 */
#include "global/widgets/overlay_frame.h"

#include "global/widgets/panel_dialog.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using pelorin::global::OverlayFrame;

namespace {

/// A frame whose panel wishes a fixed size and holds two fields.
class Overlay : public OverlayFrame
{
public:
    // The panel is laid out at the end of this constructor because panelPlace is virtual and reads
    // m_wish: while the base constructor runs, this override cannot be reached and the wish is not
    // yet set.
    Overlay(QWidget *cover, QWidget *origin, QSize wish)
        : OverlayFrame(cover, origin, QColor(0, 0, 0, 110))
        , m_wish(wish)
    {
        auto *column = new QVBoxLayout(panel());
        first = new QLineEdit(panel());
        second = new QLineEdit(panel());
        column->addWidget(first);
        column->addWidget(second);
        layoutPanel();
    }

    // Public so that the Tab test can set and check the focus on the panel's two ends.
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;

protected:
    QRect panelPlace() const override
    {
        return centredPanel(size(), m_wish, QMargins(16, 16, 16, 16));
    }

private:
    // The size asked for, not the size given: centredPanel cuts it down to the room left inside
    // the margins.
    QSize m_wish;
};

// The ways a test tries to end the overlay. A tap on the panel is the one that must leave it open.
enum class Ending { TapOutside, TapInside, Escape, OriginLost };

} // namespace

Q_DECLARE_METATYPE(Ending)

class OverlayFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closesOnceFromOutside_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("closes");
        QTest::newRow("tapOutside") << Ending::TapOutside << true;
        QTest::newRow("tapOnPanel") << Ending::TapInside << false;
        QTest::newRow("escapeKey") << Ending::Escape << true;
        QTest::newRow("originDestroyed") << Ending::OriginLost << true;
    }

    // Plays one ending and checks that closed is emitted exactly once, that a waiting coroutine
    // resumes and that the overlay deletes itself.
    void closesOnceFromOutside()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, closes);
        QWidget window;
        window.resize(800, 600);
        // Held by a unique_ptr so that the test can destroy it early. It is declared after the
        // window, so it goes first and leaves the window's children before they are deleted.
        auto origin = std::make_unique<QWidget>(&window);
        window.show();
        // Turns null when the overlay is deleted, which is how the end of the test sees the
        // deletion.
        QPointer<Overlay> overlay = new Overlay(&window, origin.get(), QSize(300, 200));
        overlay->showOnTop();
        QSignalSpy closed(overlay, &OverlayFrame::closed);
        std::optional<QCoro::Task<>> waiting;
        // The wait begins before the ending, so the coroutine is already pending when the overlay
        // closes. The row that stays open starts none, as nothing would finish it.
        if (closes)
            waiting = overlay->untilClosed();

        switch (ending) {
        case Ending::TapOutside:
            // A 300 by 200 panel in an 800 by 600 window starts at (250, 200), so (5, 5) falls
            // well outside it.
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
            break;
        case Ending::TapInside:
            QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->panel()->geometry().center());
            break;
        case Ending::Escape:
            QTest::keyClick(overlay, Qt::Key_Escape);
            break;
        case Ending::OriginLost:
            // Destroying the origin must close the overlay with no input from the user.
            origin.reset();
            break;
        }
        // Compared without polling: the signal must have been emitted by the time the input call
        // returns.
        QCOMPARE(closed.size(), closes ? 1 : 0);
        if (!closes) {
            QVERIFY(overlay->isVisible());
            return;
        }
        QVERIFY(overlay->isClosing());
        QVERIFY(!overlay->isVisible());
        // A second dismissal on an overlay already closing must not emit the signal again.
        overlay->dismiss();
        QCOMPARE(closed.size(), 1);
        QCoro::waitFor(std::move(*waiting));
        // The overlay is hidden at once but deleted later through the event loop, so its
        // disappearance is polled.
        QTRY_VERIFY(!overlay);
    }

    void panelIsCentredAndCapped_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("wish");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QRect>("expected");
        const QMargins even(16, 16, 16, 16);
        QTest::newRow("roomEnough")
            << QSize(800, 600) << QSize(300, 200) << even << QRect(250, 200, 300, 200);
        // The room is 400 - 32 = 368 wide, less than the 600 wished. The height fits and is
        // centred: (600 - 200) / 2 = 200.
        QTest::newRow("widthCapped")
            << QSize(400, 600) << QSize(600, 200) << even << QRect(16, 200, 368, 200);
        QTest::newRow("heightCapped")
            << QSize(800, 300) << QSize(300, 900) << even << QRect(250, 16, 300, 268);
        // Both sides are capped, each by its own margins: 800 - 160 = 640 and 600 - 80 = 520.
        QTest::newRow("unevenMargins") << QSize(800, 600) << QSize(700, 600)
                                       << QMargins(80, 40, 80, 40) << QRect(80, 40, 640, 520);
        // 20 - 32 is negative, so the size stops at zero and the empty panel sits at the window's
        // centre.
        QTest::newRow("windowSmallerThanMargins")
            << QSize(20, 20) << QSize(300, 200) << even << QRect(10, 10, 0, 0);
    }

    void panelIsCentredAndCapped()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, wish);
        QFETCH(QMargins, margins);
        QFETCH(QRect, expected);
        QCOMPARE(OverlayFrame::centredPanel(window, wish, margins), expected);
    }

    void followsTheWindowsSize()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *overlay = new Overlay(&window, nullptr, QSize(600, 200));
        overlay->showOnTop();
        QCOMPARE(overlay->panel()->geometry(), QRect(100, 200, 600, 200));
        window.resize(500, 400);
        // The new size reaches the overlay through the event loop, hence the polling. The panel
        // follows in the same step: 500 - 32 = 468 wide, and (400 - 200) / 2 = 100 from the top.
        QTRY_COMPARE(overlay->geometry(), QRect(0, 0, 500, 400));
        QCOMPARE(overlay->panel()->geometry(), QRect(16, 100, 468, 200));
    }

    void tabStaysInsideThePanel()
    {
        QWidget window;
        window.resize(800, 600);
        // A field behind the overlay, in the same window. Tab would reach it if the focus were not
        // held in the panel.
        auto *below = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *overlay = new Overlay(&window, nullptr, QSize(300, 200));
        overlay->showOnTop();
        // Starts on the last field, so a single Tab has to wrap round to the first, and Backtab
        // has to wrap the other way.
        overlay->second->setFocus();
        QTest::keyClick(overlay->second, Qt::Key_Tab);
        QVERIFY(overlay->first->hasFocus());
        QTest::keyClick(overlay->first, Qt::Key_Backtab);
        QVERIFY(overlay->second->hasFocus());
        QVERIFY(!below->hasFocus());
    }

    // A form longer than the dialog: Tab goes down its fields, the bottom bar, the header's
    // close control and back to the first field, and every stop it reaches shows, the first
    // field too when the body was scrolled to its end.
    void panelDialogTabFollowsTheScreenAndShowsEachStop()
    {
        QWidget window;
        window.resize(800, 400);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *dialog = new pelorin::global::PanelDialog(
            &window, &window, QStringLiteral("Form"), pelorin::global::PanelDialogSizing());
        QStringList expected;
        QLineEdit *first = nullptr;
        for (int i = 0; i < 12; ++i) {
            auto *field = new QLineEdit;
            field->setAccessibleName(QStringLiteral("Field %1").arg(i));
            dialog->bodyLayout()->addWidget(field);
            expected.append(field->accessibleName());
            first = first ? first : field;
        }
        // The walk is recorded by accessible name, so each stop needs a name of its own.
        dialog->addCancelButton()->setAccessibleName(QStringLiteral("Cancel"));
        dialog->addPrimaryButton(QStringLiteral("Save"))->setAccessibleName(QStringLiteral("Save"));
        dialog->open();
        QTRY_VERIFY(first->hasFocus());
        // Twelve fields, two buttons, the close control and the first field again make sixteen
        // names.
        expected << "Cancel"
                 << "Save" << dialog->closeButton()->accessibleName() << "Field 0";
        QStringList walk;
        // Counts from 1 because the focus already stands on the first name: fifteen presses give
        // the fifteen names that expected.mid(1) holds.
        for (int press = 1; press < expected.size(); ++press) {
            pelorin::testing::tapKey(Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            walk.append(focused->accessibleName());
            // The visible region leaves out what parent widgets clip, so a focused field scrolled
            // out of the body has an empty one and fails here.
            QVERIFY2(!focused->visibleRegion().isEmpty(),
                     qPrintable(walk.join(" > ") + QStringLiteral(" does not show")));
        }
        QCOMPARE(walk, expected.mid(1));
    }
};

QTEST_MAIN(OverlayFrameTest)
#include "overlay_frame_test.moc"
