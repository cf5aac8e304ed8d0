/*
 * Drives the colour picker through its swatch buttons, first by mouse and then by keyboard.
 * Swatches are looked up by name, and the outcome is read from the checked button, the focus and
 * currentColor().
 */
#include "global/widgets/block_color_picker.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using pelorin::global::BlockColorPicker;

class BlockColorPickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marksTheChosenSwatch()
    {
        BlockColorPicker picker(BlockColorPicker::standardSwatches(), QColor(0xFF, 0x98, 0x00));
        QCOMPARE(picker.findChildren<QToolButton *>().size(), 20);
        QVERIFY(picker.swatchButton(QStringLiteral("Orange"))->isChecked());
        QCOMPARE(picker.swatchButton(QStringLiteral("Orange"))->accessibleName(),
                 QStringLiteral("Orange"));
        // Created after construction, so the count covers the click alone and not the starting
        // colour. One click must give exactly one signal and move the check mark from Orange to
        // Black.
        QSignalSpy changed(&picker, &BlockColorPicker::colorChanged);
        picker.swatchButton(QStringLiteral("Black"))->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker.currentColor(), QColor(Qt::black));
        QVERIFY(picker.swatchButton(QStringLiteral("Black"))->isChecked());
        QVERIFY(!picker.swatchButton(QStringLiteral("Orange"))->isChecked());
    }

    void arrowKeysMoveBetweenSwatches()
    {
        BlockColorPicker picker(BlockColorPicker::standardSwatches(), {}, 5);
        picker.show();
        // hasFocus() is true only in the active window, so the focus checks below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QToolButton *red = picker.swatchButton(QStringLiteral("Red"));
        red->setFocus();
        QTest::keyClick(red, Qt::Key_Down);
        QVERIFY(picker.swatchButton(QStringLiteral("Blue"))->hasFocus());
        // Sent to whichever widget has the focus now, since the Down key has already moved it away
        // from red.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(picker.swatchButton(QStringLiteral("Light blue"))->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // The arrows moved the focus and Space made the choice. The value reads as alpha FF, red
        // 03, green A9, blue F4.
        QCOMPARE(picker.currentColor(), QColor::fromRgba(0xFF03A9F4u));
    }
};

QTEST_MAIN(BlockColorPickerTest)
#include "block_color_picker_test.moc"
