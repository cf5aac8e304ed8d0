/*
 * Drives a real application frame through its three jobs: showing one passing message at the
 * bottom, opening sheets over its content, and holding back its first paint until the holders let
 * go. Tests work on shown windows with real timers and simulated input. Those that need a fully
 * open sheet wait for its progress to reach 1.0 before they measure or click, since the geometry
 * is still moving until then. Closing is followed in stages, from the closing state through the
 * closed signal to the sheet's deletion.
 */
#include "global/widgets/app_frame.h"

#include "global/widgets/bottom_sheet.h"
#include "global/widgets/message_bar.h"
#include "tests/support/quiet.h"
#include "tests/support/user_input.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

using pelorin::global::AppFrame;
using pelorin::global::BottomSheet;
using pelorin::global::MessageBar;
using pelorin::global::MessageKind;
namespace testing = pelorin::testing;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // The filter sees paint events before the widget does. Declared after the frame in each test,
    // the counter is destroyed first, and Qt then drops it from the frame's filters.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Passes the event on, so that counting does not stop the widget from painting.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class AppFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageStaysFourSecondsThenGoes()
    {
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        frame.showMessage(QStringLiteral("Refresh successful"), MessageKind::Success);

        MessageBar *bar = frame.messageBar();
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        QCOMPARE(frame.currentMessage(), QStringLiteral("Refresh successful"));
        // Sits at the bottom of the frame, inside it.
        QVERIFY(frame.rect().contains(bar->geometry()));
        // In a frame 600 high, the bar's lower edge has to lie below y = 560.
        QVERIFY(bar->geometry().bottom() > frame.height() - 40);

        QSignalSpy dismissed(bar, &MessageBar::dismissed);
        // The two waits bracket the lifetime: nothing may come in the first 3.5 seconds, and the
        // signal has to come within the next 1.5, so between 3.5 and 5 seconds in all.
        QVERIFY(!dismissed.wait(3500));
        QVERIFY(bar->isVisible());
        QVERIFY(dismissed.wait(1500));
        QVERIFY(!bar->isVisible());
        QCOMPARE(frame.currentMessage(), QString());
    }

    void newMessageReplacesCurrent()
    {
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        QSignalSpy shown(&frame, &AppFrame::messageShown);
        frame.showMessage(QStringLiteral("First"));
        frame.showMessage(QStringLiteral("Failed to move task: gone"), MessageKind::Error);

        // Both messages are announced, yet a single bar remains: the second call takes over the
        // place of the first instead of stacking or queueing behind it.
        QCOMPARE(shown.count(), 2);
        QCOMPARE(frame.findChildren<MessageBar *>().size(), 1);
        QCOMPARE(frame.currentMessage(), QStringLiteral("Failed to move task: gone"));
        QCOMPARE(frame.messageBar()->kind(), MessageKind::Error);
    }

    void messageTextIsPlain()
    {
        AppFrame frame;
        frame.resize(400, 300);
        frame.show();
        frame.showMessage(QStringLiteral("<b>bold</b>"));
        const auto labels = frame.messageBar()->findChildren<QLabel *>();
        // Without this flag the test would pass when no label carried the text, for instance if
        // the markup had been altered on the way.
        bool found = false;
        for (QLabel *label : labels) {
            if (label->text() == QStringLiteral("<b>bold</b>")) {
                QCOMPARE(label->textFormat(), Qt::PlainText);
                found = true;
            }
        }
        QVERIFY(found);
    }

    void ofFindsNearestFrame()
    {
        AppFrame outer;
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *outerButton = new QPushButton(QStringLiteral("Outer"));
        auto *inner = new AppFrame;
        auto *innerButton = new QPushButton(QStringLiteral("Inner"));
        inner->setContent(innerButton);
        layout->addWidget(outerButton);
        layout->addWidget(inner);
        outer.setContent(page);
        // The dialog is a window of its own, but its parent is the inner button. Finding the inner
        // frame from inside it therefore means following parents across the window boundary.
        auto *dialog = new QDialog(innerButton);
        auto *dialogButton = new QPushButton(QStringLiteral("In dialog"), dialog);
        QWidget orphan;

        QCOMPARE(AppFrame::of(innerButton), inner);
        QCOMPARE(AppFrame::of(inner), inner);
        QCOMPARE(AppFrame::of(dialogButton), inner);
        QCOMPARE(AppFrame::of(outerButton), &outer);
        QCOMPARE(AppFrame::of(&orphan), nullptr);
        QCOMPARE(AppFrame::of(nullptr), nullptr);

        outer.resize(800, 600);
        outer.show();
        // The static form starts from any widget and has to reach the nearest frame only; the
        // outer frame stays without a message.
        AppFrame::showMessage(dialogButton, QStringLiteral("Saved"));
        QCOMPARE(inner->currentMessage(), QStringLiteral("Saved"));
        QCOMPARE(outer.currentMessage(), QString());
    }

    void bottomSheetCloses_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("escapeInField") << true;
        QTest::newRow("tapOutside") << false;
    }

    void bottomSheetCloses()
    {
        QFETCH(bool, byEscape);
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        auto *content = new QWidget;
        auto *field = new QLineEdit(content);
        (new QVBoxLayout(content))->addWidget(field);

        BottomSheet *sheet = frame.showBottomSheet(content);
        // The sheet deletes itself after closing, so the raw pointer may not be used to ask
        // whether it is gone; this one turns null at that moment.
        QPointer<BottomSheet> guard(sheet);
        QCOMPARE(BottomSheet::of(field), sheet);
        QCOMPARE(sheet->geometry(), frame.rect());
        QSignalSpy closed(sheet, &BottomSheet::closed);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->progress(), 1.0, 2000);
        QVERIFY(content->isVisible());
        // The panel hugs the bottom edge.
        QCOMPARE(content->mapTo(&frame, QPoint(0, content->height())).y() <= frame.height(), true);

        // Escape goes to the line edit, not to the sheet, because that is where the keyboard is
        // while someone types. The tap lands at (10, 10), far above a panel that sits at the
        // bottom.
        if (byEscape)
            QTest::keyClick(field, Qt::Key_Escape);
        else
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
        // The closing state is set within the input event itself, while the signal and the
        // deletion come later through the event loop. The spy exists since before the input, so
        // the signal cannot be missed.
        QVERIFY(sheet->isClosing());
        QVERIFY(closed.wait(2000));
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 2000);
    }

    // A message shown over an open sheet stands above its panel: a click on the sheet's buttons
    // at once (a retry) reaches them.
    void messageLeavesTheSheetsButtonsFree()
    {
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(new QLineEdit(content));
        auto *join = new QPushButton(QStringLiteral("Join"), content);
        column->addWidget(join);
        BottomSheet *sheet = frame.showBottomSheet(content);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->progress(), 1.0, 2000);
        QSignalSpy joined(join, &QPushButton::clicked);
        frame.showMessage(QStringLiteral("Could not join the meeting: the room is closed"),
                          MessageKind::Error);
        testing::clickOn(join);
        QCOMPARE(joined.count(), 1);
        auto *bar = frame.findChild<MessageBar *>();
        QVERIFY(bar && bar->isVisible());
        // Both sides are in frame coordinates: the bar is placed in the frame, and the content's
        // top edge is mapped into it.
        QVERIFY(bar->geometry().bottom() < content->mapTo(&frame, QPoint(0, 0)).y());
    }

    // A sheet belongs to what opened it: once that goes (the page left), the sheet closes as
    // Escape closes it.
    void sheetClosesWithItsOrigin()
    {
        AppFrame frame;
        auto *page = new QWidget;
        frame.setContent(page);
        frame.resize(800, 600);
        frame.show();
        auto *opener = new QPushButton(QStringLiteral("Edit"), page);
        // The second argument names the origin. It sits inside the page and is not an ancestor of
        // the sheet, so deleting it does not delete the sheet through Qt's parent ownership.
        QPointer<BottomSheet> sheet = frame.showBottomSheet(new QLineEdit, opener);
        QSignalSpy closed(sheet.data(), &BottomSheet::closed);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->progress(), 1.0, 2000);
        delete opener;
        // Checked with no event loop in between: the sheet has to react during the opener's
        // destruction.
        QVERIFY(sheet->isClosing());
        QVERIFY(closed.wait(2000));
        QTRY_VERIFY_WITH_TIMEOUT(sheet.isNull(), 2000);
    }

    void sheetFromAnInnerFrameCoversTheWholeWindow()
    {
        AppFrame outer;
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *topBar = new QPushButton(QStringLiteral("Notifications"));
        auto *inner = new AppFrame;
        layout->addWidget(topBar);
        layout->addWidget(inner, 1);
        outer.setContent(page);
        outer.resize(800, 600);
        outer.show();
        // Asked of the inner frame, the sheet still becomes a child of the outermost one, which
        // makes it cover the button above the inner frame too.
        BottomSheet *sheet = inner->showBottomSheet(new QLineEdit);
        // The top bar dims with the module and takes no click while the sheet is open.
        QCOMPARE(sheet->parentWidget(), &outer);
        QCOMPARE(sheet->geometry(), outer.rect());
    }

    void sheetShowsOneCloseControl_data()
    {
        QTest::addColumn<bool>("contentCloses");
        QTest::newRow("sheet's own") << false;
        QTest::newRow("content's") << true;
    }

    void sheetShowsOneCloseControl()
    {
        QFETCH(bool, contentCloses);
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->addWidget(new QLineEdit);
        if (contentCloses) {
            auto *close = new QToolButton;
            // The count below goes by this accessible name and by visibility, so a close control
            // the sheet hides does not add to it.
            close->setAccessibleName(QStringLiteral("Close"));
            row->addWidget(close);
        }
        BottomSheet *sheet = frame.showBottomSheet(content);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->progress(), 1.0, 2000);
        int shown = 0;
        for (QAbstractButton *button : sheet->findChildren<QAbstractButton *>())
            shown += button->isVisible() && button->accessibleName() == QLatin1String("Close");
        // One in both rows: the sheet shows its own control when the content has none, and leaves
        // it out when the content brings one.
        QCOMPARE(shown, 1);
    }

    void tapInsideKeepsSheet()
    {
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        auto *content = new QLabel(QStringLiteral("Set your status"));
        BottomSheet *sheet = frame.showBottomSheet(content);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->progress(), 1.0, 2000);
        // The click is sent to the sheet itself at a point over the content, so the sheet has to
        // tell inside from outside by position, not by which widget received the event.
        const QPoint inside = content->mapTo(sheet, content->rect().center());
        QTest::mouseClick(sheet, Qt::LeftButton, {}, inside);
        QVERIFY(!sheet->isClosing());
    }

    void firstFrameWaitsForEveryHolder()
    {
        AppFrame frame;
        frame.resize(800, 600);
        const PaintCounter paints(&frame);
        QObject startup;
        QObject page;
        // The hold starts before the frame is shown, or the first paint could slip through. Ten
        // seconds is long enough that the limit plays no part here.
        frame.holdFirstFrame(&startup, std::chrono::seconds(10));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.holdFirstFrame(&page, std::chrono::seconds(10));
        // The page took its hold before the startup object let go, so the holds overlap and the
        // frame stays held by the one that is left.
        frame.releaseFirstFrame(&startup);
        QVERIFY(pelorin::testing::waitUntilQuiet());
        QVERIFY(frame.isHoldingFirstFrame());
        // The exposed window has had time to settle, so a count of zero means that painting was
        // held back and not merely late.
        QCOMPARE(paints.count, 0);

        frame.releaseFirstFrame(&page);
        QVERIFY(!frame.isHoldingFirstFrame());
        QTRY_VERIFY(paints.count > 0);
        // Once drawn, the window is never held again.
        frame.holdFirstFrame(&page, std::chrono::seconds(10));
        QVERIFY(!frame.isHoldingFirstFrame());
        QVERIFY(frame.updatesEnabled());
    }

    void frameMayGoWhileHeld()
    {
        // Its own hold and a child's, which is destroyed after the frame's own part.
        auto frame = std::make_unique<AppFrame>();
        auto *child = new QObject(frame.get());
        frame->holdFirstFrame(frame.get(), std::chrono::seconds(10));
        frame->holdFirstFrame(child, std::chrono::seconds(10));
        frame->show();
        // There is no value to compare: the case passes when both holders can go during the
        // frame's destruction without calling back into a frame already partly destroyed.
        frame.reset();

        // A hold the frame took and let go of itself leaves nothing to call back either.
        auto released = std::make_unique<AppFrame>();
        released->holdFirstFrame(released.get(), std::chrono::seconds(10));
        released->releaseFirstFrame(released.get());
        released.reset();
    }

    void firstFrameDrawsWhenHeldTooLongOrItsHolderGoes_data()
    {
        QTest::addColumn<bool>("holderGoes");
        QTest::newRow("limit passes") << false;
        QTest::newRow("holder destroyed") << true;
    }

    void firstFrameDrawsWhenHeldTooLongOrItsHolderGoes()
    {
        QFETCH(bool, holderGoes);
        AppFrame frame;
        frame.resize(800, 600);
        const PaintCounter paints(&frame);
        auto holder = std::make_unique<QObject>();
        // With the holder destroyed, the limit is ten seconds, well past the two seconds waited
        // below, so only the destruction can release the frame. In the other row the holder stays
        // and the 100 ms limit has to do it.
        frame.holdFirstFrame(holder.get(),
                             holderGoes ? std::chrono::milliseconds(std::chrono::seconds(10))
                                        : std::chrono::milliseconds(100));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        if (holderGoes)
            holder.reset();
        QTRY_VERIFY_WITH_TIMEOUT(paints.count > 0, 2000);
        QVERIFY(!frame.isHoldingFirstFrame());
    }

    void draggableSheetIsPulledTallerAndBack_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("keyboard") << true;
    }

    void draggableSheetIsPulledTallerAndBack()
    {
        QFETCH(bool, byKeyboard);
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *field = new QLineEdit(content);
        column->addWidget(field);
        auto *tall = new QWidget(content);
        // Makes the content taller than half the frame (400 and the field against 300), so the
        // sheet opens at its starting height and has room to be pulled.
        tall->setFixedHeight(400);
        column->addWidget(tall);
        BottomSheet *sheet = frame.showBottomSheet(content);
        sheet->setDraggable(true);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->progress(), 1.0, 2000);
        auto *panel = sheet->findChild<QWidget *>(QStringLiteral("bottomSheetPanel"));
        QWidget *handle = sheet->handle();
        QVERIFY(handle->isVisible());
        QCOMPARE(frame.focusWidget(), field);
        // Opens at half the frame, pulls up to 90 % of it, and back to where it opened.
        const int start = frame.height() / 2;
        // For the 600 high frame, start is 300 and cap is 540.
        const int cap = int(frame.height() * 0.9);
        QCOMPARE(panel->height(), start);
        // A positive distance pulls the panel taller. The keyboard covers it in steps of 60, so
        // 120 is two presses of Up and -900 is fifteen of Down. The mouse subtracts it from y,
        // since y grows downwards.
        const auto pull = [&](int by) {
            if (byKeyboard) {
                for (int i = 0; i < std::abs(by) / 60; ++i)
                    QTest::keyClick(handle, by > 0 ? Qt::Key_Up : Qt::Key_Down);
                return;
            }
            const QPoint grip = handle->rect().center();
            QTest::mousePress(handle, Qt::LeftButton, {}, grip);
            QTest::mouseMove(handle, grip - QPoint(0, by));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, by));
        };
        if (byKeyboard) {
            // Reached from the keyboard: the top edge (the handle, then the close control at its
            // end) comes before the sheet's first field.
            QTest::keyClick(field, Qt::Key_Backtab);
            QCOMPARE(frame.focusWidget(),
                     sheet->findChild<QWidget *>(QStringLiteral("bottomSheetCloseButton")));
            QTest::keyClick(frame.focusWidget(), Qt::Key_Backtab);
            QCOMPARE(frame.focusWidget(), handle);
        }
        pull(120);
        // 300 + 120 = 420, with the lower edge still at the sheet's bottom: the panel grows
        // upwards.
        QCOMPARE(panel->height(), start + 120);
        QCOMPARE(panel->geometry().bottom(), sheet->rect().bottom());
        const int fieldTop = field->mapTo(panel, QPoint(0, 0)).y();
        // 420 + 600 would be 1020, so the pull stops at the cap of 540.
        pull(600);
        QCOMPARE(panel->height(), cap);
        // The room gained stays below the content.
        QCOMPARE(field->mapTo(panel, QPoint(0, 0)).y(), fieldTop);
        // 540 - 900 would be below zero. The panel stops at its opening height of 300, and even a
        // pull this far past it does not dismiss the sheet.
        pull(-900);
        QCOMPARE(panel->height(), start);
        QVERIFY(!sheet->isClosing());
        // The focus stays on the handle in both rows, so after a mouse drag the arrow keys can
        // carry on from there.
        QCOMPARE(frame.focusWidget(), handle);
    }

    void sheetsKeepTheirHeightUnlessAsked()
    {
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto *content = new QLineEdit;
        BottomSheet *sheet = frame.showBottomSheet(content);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->progress(), 1.0, 2000);
        auto *panel = sheet->findChild<QWidget *>(QStringLiteral("bottomSheetPanel"));
        const int natural = panel->height();
        // Keeps the later request for 200 meaningful: it has to be a real increase over the
        // natural height.
        QVERIFY(natural < 200);
        QVERIFY(!sheet->handle()->isVisible());
        // On a sheet that was not made draggable, the arrow key must leave the height alone.
        QTest::keyClick(content, Qt::Key_Up);
        QCOMPARE(panel->height(), natural);
        // A height asked for holds whatever the content, within the cap.
        sheet->setPanelHeight(200);
        QCOMPARE(panel->height(), 200);
        QCOMPARE(panel->geometry().bottom(), sheet->rect().bottom());
        // 700 exceeds the cap, so the result is 540: direct requests obey the same limit as
        // pulling.
        sheet->setPanelHeight(700);
        QCOMPARE(panel->height(), int(frame.height() * 0.9));
    }

    void untilClosedCompletes()
    {
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        BottomSheet *sheet = frame.showBottomSheet(new QLabel(QStringLiteral("Sheet")));
        // Queued, so that the dismissal runs inside the event loop that waitFor starts on the next
        // line; that call blocks until the sheet reports its end.
        QTimer::singleShot(0, sheet, &BottomSheet::dismiss);
        QCoro::waitFor(sheet->untilClosed());
        // The sheet may already be deleted here or still be awaiting deletion. Both are accepted,
        // and the frame is searched again instead of using the old pointer.
        QVERIFY(frame.findChildren<BottomSheet *>().isEmpty()
                || frame.findChildren<BottomSheet *>().first()->isClosing());
    }
};

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(AppFrameTest)
#include "app_frame_test.moc"
