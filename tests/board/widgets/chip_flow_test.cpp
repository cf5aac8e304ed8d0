/*
 * Checks that a ChipFlow lays its chips out again when a chip's text changes while the window
 * keeps its size. The data rows cover a longer and a shorter label, so the chip has to grow and to
 * shrink.
 */
#include "board/widgets/chip_flow.h"

#include <QPushButton>
#include <QTest>

using pelorin::board::ChipFlow;

class ChipFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipTakesItsNewLabelsWidth_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("longer") << QStringLiteral("Medium priority, needs review");
        QTest::newRow("shorter") << QStringLiteral("Low");
    }

    void chipTakesItsNewLabelsWidth()
    {
        QFETCH(QString, label);
        QWidget window;
        window.resize(600, 200);
        auto *flow = new ChipFlow(8, &window);
        flow->setGeometry(0, 0, 600, 100);
        auto *first = new QPushButton(QStringLiteral("High"));
        auto *second = new QPushButton(QStringLiteral("Urgent"));
        flow->addChip(first);
        flow->addChip(second);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The window keeps its size: only the chip's text changes.
        first->setText(label);
        QTRY_COMPARE(first->width(), first->sizeHint().width());
        // Holds with first at x 0: second starts at first's new width plus the spacing of 8 given
        // to the constructor.
        QTRY_COMPARE(second->x(), first->width() + 8);
    }
};

QTEST_MAIN(ChipFlowTest)
#include "chip_flow_test.moc"
