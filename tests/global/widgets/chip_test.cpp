/*
 * Checks that a chip keeps two requests apart: a click on its body and a request to remove it,
 * which comes from the close button or the Delete key. Signal spies count both after each input,
 * and a second test switches the close button on and off.
 */
#include "global/widgets/chip.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using pelorin::global::Chip;

class ChipTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closeButtonRequestsRemovalNotClick()
    {
        Chip chip(QStringLiteral("Design"));
        chip.setIconName(QStringLiteral("tag"));
        chip.setClosable(true);
        chip.resize(chip.sizeHint());
        chip.show();
        QSignalSpy clicked(&chip, &Chip::clicked);
        QSignalSpy closing(&chip, &Chip::closeRequested);

        QVERIFY(chip.closeButton());
        QCOMPARE(chip.closeButton()->accessibleName(), QStringLiteral("Remove Design"));
        // The button's geometry is relative to the chip while the chip's own is not, so it is
        // shifted by the chip's position before the two are compared.
        QVERIFY(chip.geometry().contains(chip.closeButton()->geometry().translated(chip.pos())));
        QTest::mouseClick(chip.closeButton(), Qt::LeftButton);
        QCOMPARE(closing.count(), 1);
        QCOMPARE(clicked.count(), 0);

        // Aims near the left edge at mid height, away from the close button, so clicked rises
        // while the removal count stays at 1.
        QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(8, chip.height() / 2));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(closing.count(), 1);

        QTest::keyClick(&chip, Qt::Key_Delete);
        QCOMPARE(closing.count(), 2);
    }

    void notClosableHasNoCloseButton()
    {
        Chip chip(QStringLiteral("Label"));
        QVERIFY(!chip.isClosable());
        QVERIFY(!chip.closeButton());
        const int plain = chip.sizeHint().width();
        chip.setClosable(true);
        QVERIFY(chip.sizeHint().width() > plain);
        chip.setClosable(false);
        QVERIFY(!chip.closeButton());
    }
};

QTEST_MAIN(ChipTest)
#include "chip_test.moc"
