#include "global/widgets/row_controls.h"

#include "global/widgets/control_input.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

using pelorin::global::RowControl;
using pelorin::global::RowControls;
namespace testing = pelorin::testing;

namespace {

constexpr int rowHeight = 40;

// Three rows 40 pixels high; the right half of each row is its control.
struct List
{
    QStandardItemModel model;
    QListView view;
    QStringList seen;
    // The records the clicks were taken on, by their text.
    QStringList clickedRecords;

    List()
    {
        for (int row = 0; row < 3; ++row) {
            auto *item = new QStandardItem(QStringLiteral("Row %1").arg(row));
            item->setSizeHint(QSize(100, rowHeight));
            model.appendRow(item);
        }
        view.setModel(&model);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(200, 300);
        new RowControls(
            &view,
            [this](int row, const QRect &rowRect, QPoint at) {
                if (at.x() < rowRect.center().x())
                    return false;
                seen.append(QStringLiteral("click %1").arg(row));
                clickedRecords.append(model.item(row)->text());
                return true;
            },
            [this](int row, const QRect &rowRect, const QKeyEvent &key) {
                if (!RowControls::isMenuKey(key))
                    return false;
                seen.append(QStringLiteral("menu %1 at %2").arg(row).arg(rowRect.top()));
                return true;
            },
            [](int, const QRect &rowRect, QPoint at) {
                return at.x() < rowRect.center().x() ? -1 : 0;
            });
        view.show();
    }

    QPoint control(int row) const { return QPoint(150, row * rowHeight + rowHeight / 2); }
};

} // namespace

class RowControlsTest : public QObject
{
    Q_OBJECT

private slots:
    // Enter presses a focused button through the kit's input rule, as in the program.
    void initTestCase() { pelorin::global::ControlInput::install(qApp); }

    void clicksOnARowsControl()
    {
        List list;
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {}, list.control(1));
        QCOMPARE(list.seen, QStringList{"click 1"});
        // Not a left click, not on a row, or not on the control: the owner takes nothing.
        QTest::mouseClick(list.view.viewport(), Qt::RightButton, {}, list.control(1));
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {}, list.control(5));
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {}, QPoint(20, 60));
        QCOMPARE(list.seen, QStringList{"click 1"});
        // The click the owner left selects the row as a list's click does.
        QCOMPARE(list.view.currentIndex().row(), 1);
    }

    // A control fires only when the button goes down and comes up on it, as a push button does:
    // pressed on one row and let go on another, or pressed beside the control, nothing fires.
    void pressAndReleaseOnOneControl()
    {
        List list;
        QWidget *viewport = list.view.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, list.control(0));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, list.control(1));
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 60));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, list.control(1));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, list.control(2));
        QVERIFY2(list.seen.isEmpty(), qPrintable(list.seen.join(u',')));
        QTest::mousePress(viewport, Qt::LeftButton, {}, list.control(2));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, list.control(2) + QPoint(20, 5));
        QCOMPARE(list.seen, QStringList{"click 2"});
    }

    // A row put in or taken out while the button is down (a pushed message, a live list): the
    // release acts on the record pressed or on nothing, never on the record now under it.
    void rowsChangingBetweenPressAndRelease_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("clicked");
        QTest::newRow("insertedAbove") << "insertAbove" << QStringList{};
        QTest::newRow("removedAbove") << "removeAbove" << QStringList{};
        QTest::newRow("pressedRemoved") << "removePressed" << QStringList{};
        QTest::newRow("insertedBelow") << "insertBelow" << QStringList{"Row 1"};
        // Any removal moves rows under the pointer somewhere: the press is spent.
        QTest::newRow("removedBelow") << "removeBelow" << QStringList{};
    }

    void rowsChangingBetweenPressAndRelease()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, clicked);
        List list;
        QWidget *viewport = list.view.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, list.control(1));
        const auto newRow = [] {
            auto *item = new QStandardItem(QStringLiteral("New"));
            item->setSizeHint(QSize(100, rowHeight));
            return QList<QStandardItem *>{item};
        };
        if (change == u"insertAbove")
            list.model.insertRow(0, newRow());
        else if (change == u"removeAbove")
            list.model.removeRow(0);
        else if (change == u"removePressed")
            list.model.removeRow(1);
        else if (change == u"removeBelow")
            list.model.removeRow(2);
        else
            list.model.insertRow(2, newRow());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, list.control(1));
        QCOMPARE(list.clickedRecords, clicked);
    }

    // A click on a cross removes its record at once and the next row slides up under the
    // pointer: a double click removes one record, where two clicks remove two.
    void aDoubleClickOnACrossRemovesOneRecord_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("doubleClick") << true << QStringList{"Row 0"};
        QTest::newRow("twoClicks") << false << QStringList{"Row 0", "Row 1"};
    }

    void aDoubleClickOnACrossRemovesOneRecord()
    {
        QFETCH(bool, doubleClick);
        QFETCH(QStringList, removed);
        QStandardItemModel model;
        for (int row = 0; row < 3; ++row) {
            auto *item = new QStandardItem(QStringLiteral("Row %1").arg(row));
            item->setSizeHint(QSize(100, rowHeight));
            model.appendRow(item);
        }
        QListView view;
        view.setModel(&model);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(220, 300);
        QStringList gone;
        RowControls::attach(&view, [&](const QModelIndex &index, const QRect &rowRect) {
            const QPersistentModelIndex row(index);
            return QList<RowControl>{{QStringLiteral("Remove"),
                                      QRect(rowRect.left() + 150, rowRect.top(), 40, rowHeight),
                                      [&model, &gone, row] {
                                          gone.append(row.data().toString());
                                          model.removeRow(row.row());
                                      }}};
        });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QPoint cross(170, rowHeight / 2);
        if (doubleClick) {
            testing::holdDoubleClickOn(view.viewport(), cross);
        } else {
            testing::holdClickOn(view.viewport(), cross);
            testing::holdClickOn(view.viewport(), cross);
        }
        QCOMPARE(gone, removed);
    }

    // Reached by Tab with no row current, the list makes its first row current: Enter and the
    // menu key act on it at once.
    void tabMakesTheFirstRowCurrent()
    {
        List list;
        auto *before = new QPushButton(QStringLiteral("Before"), &list.view);
        before->move(0, 250);
        before->show();
        list.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list.view));
        QWidget::setTabOrder(before, &list.view);
        before->setFocus(Qt::TabFocusReason);
        QVERIFY(!list.view.currentIndex().isValid());
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &list.view);
        testing::tapKey(Qt::Key_Menu);
        QCOMPARE(list.seen, QStringList{"menu 0 at 0"});
    }

    void menuKeysOnTheCurrentRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("menuKey") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("shiftF10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void menuKeysOnTheCurrentRow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        List list;
        list.view.setFocus();
        // No current row: the key is not the owner's.
        QTest::keyClick(&list.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(list.seen.isEmpty());
        list.view.setCurrentIndex(list.model.index(2, 0));
        QTest::keyClick(&list.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(list.seen, QStringList{"menu 2 at 80"});
        // F10 alone is no menu key, and a key the owner leaves reaches the list.
        QTest::keyClick(&list.view, Qt::Key_F10);
        QTest::keyClick(&list.view, Qt::Key_Up);
        QCOMPARE(list.seen.size(), 1);
        QCOMPARE(list.view.currentIndex().row(), 1);
    }

    // One description of a row's controls serves both ways in: a click pressed and let go on a
    // control presses it, Tab reaches each control under its name and Enter presses it. A
    // control the row does not draw is neither clicked nor reached.
    void oneDescriptionForTheMouseAndTheKeyboard()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        QStandardItemModel model;
        for (int row = 0; row < 3; ++row) {
            auto *item = new QStandardItem(QStringLiteral("Row %1").arg(row));
            item->setSizeHint(QSize(100, rowHeight));
            model.appendRow(item);
        }
        auto *view = new QListView;
        view->setModel(&model);
        view->setFrameShape(QFrame::NoFrame);
        column->addWidget(view);
        column->addWidget(new QPushButton(QStringLiteral("After")));
        QStringList pressed;
        RowControls::attach(view, [&](const QModelIndex &index, const QRect &rowRect) {
            const int row = index.row();
            QList<RowControl> controls;
            // The middle row draws no picker.
            if (row != 1)
                controls.append({QStringLiteral("Pick %1").arg(row),
                                 QRect(rowRect.left() + 100, rowRect.top(), 40, rowHeight),
                                 [&pressed, row] {
                                     pressed.append(QStringLiteral("pick %1").arg(row));
                                 }});
            controls.append({QStringLiteral("Remove %1").arg(row),
                             QRect(rowRect.left() + 150, rowRect.top(), 40, rowHeight),
                             [&pressed, row] {
                                 pressed.append(QStringLiteral("remove %1").arg(row));
                             }});
            return controls;
        });
        window.resize(220, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto at = [&](int row, int x) {
            return QPoint(x, row * rowHeight + rowHeight / 2);
        };

        testing::holdClickOn(view->viewport(), at(2, 170));
        testing::holdClickOn(view->viewport(), at(0, 120));
        // Where row 1 draws no picker, and on a row's text.
        testing::holdClickOn(view->viewport(), at(1, 120));
        testing::holdClickOn(view->viewport(), at(0, 20));
        // Pressed on the text, let go on the cross: no control was pressed and let go.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(0, 20));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(0, 170));
        QCOMPARE(pressed, QStringList({QStringLiteral("remove 2"), QStringLiteral("pick 0")}));

        pressed.clear();
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(model.index(0, 0));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Pick 0"));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Remove 0"));
        testing::tapKey(Qt::Key_Return);
        QCOMPARE(pressed, QStringList{QStringLiteral("remove 0")});
        QCOMPARE(QApplication::focusWidget(), view);
        view->setCurrentIndex(model.index(1, 0));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Remove 1"));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(qobject_cast<QPushButton *>(QApplication::focusWidget())->text(),
                 QStringLiteral("After"));
    }
};

QTEST_MAIN(RowControlsTest)
#include "row_controls_test.moc"
