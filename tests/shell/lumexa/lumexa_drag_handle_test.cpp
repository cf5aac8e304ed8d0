/*
 * Checks how a drag handle turns sideways movement into a panel width, first through direct
 * dragBy() calls and then through simulated mouse events. A new handle starts at 420, moving left
 * widens it, and the result is held between 260 and 700. Each test builds its own handle, so no
 * width carries over.
 */
#include "shell/lumexa/lumexa_drag_handle.h"

#include <QSignalSpy>
#include <QTest>

using pelorin::shell::LumexaDragHandle;

class LumexaDragHandleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragUpdatesHoldTheWidth_data();
    void dragUpdatesHoldTheWidth();
    void mouseDragMovesTheWidth();
};

void LumexaDragHandleTest::dragUpdatesHoldTheWidth_data()
{
    QTest::addColumn<QList<qreal>>("moves");
    QTest::addColumn<qreal>("width");

    QTest::newRow("leftWidens") << QList<qreal>{-100} << qreal(520);
    QTest::newRow("rightNarrows") << QList<qreal>{60} << qreal(360);
    QTest::newRow("pastMaximum") << QList<qreal>{-1000} << qreal(700);
    QTest::newRow("pastMinimum") << QList<qreal>{1000} << qreal(260);
    QTest::newRow("exactlyMaximum") << QList<qreal>{-280} << qreal(700);
    QTest::newRow("exactlyMinimum") << QList<qreal>{160} << qreal(260);
    // Each update counts from the held width, not from where the drag began.
    QTest::newRow("backFromMaximum") << QList<qreal>{-400, 50} << qreal(650);
    // The first move stops at 260 and the second adds 30, giving 290. Counting from the unheld 420
    // - 400 = 20 would give 50 and end at 260 instead.
    QTest::newRow("backFromMinimum") << QList<qreal>{400, -30} << qreal(290);
}

void LumexaDragHandleTest::dragUpdatesHoldTheWidth()
{
    QFETCH(QList<qreal>, moves);
    QFETCH(qreal, width);

    LumexaDragHandle handle;
    QCOMPARE(handle.panelWidth(), qreal(420));
    for (qreal move : std::as_const(moves))
        handle.dragBy(move);
    QCOMPARE(handle.panelWidth(), width);
}

void LumexaDragHandleTest::mouseDragMovesTheWidth()
{
    LumexaDragHandle handle;
    handle.resize(LumexaDragHandle::handleWidth, 400);
    handle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&handle));
    QSignalSpy changed(&handle, &LumexaDragHandle::panelWidthChanged);

    QTest::mousePress(&handle, Qt::LeftButton, {}, QPoint(3, 100));
    // From x = 3 to x = -97 is a step of -100, so 420 grows to 520.
    QTest::mouseMove(&handle, QPoint(-97, 100));
    QCOMPARE(handle.panelWidth(), qreal(520));
    // A further -503 would give 1023, so the width stops at 700.
    QTest::mouseMove(&handle, QPoint(-600, 100));
    QCOMPARE(handle.panelWidth(), qreal(700));
    QTest::mouseMove(&handle, QPoint(-550, 100));
    QCOMPARE(handle.panelWidth(), qreal(650));
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, QPoint(-550, 100));
    // Each of the three moves changed the width and signalled once; the release adds no signal.
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.last().first().toReal(), qreal(650));

    // Moving without a pressed button is no drag.
    QTest::mouseMove(&handle, QPoint(200, 100));
    QCOMPARE(handle.panelWidth(), qreal(650));
}

QTEST_MAIN(LumexaDragHandleTest)
#include "lumexa_drag_handle_test.moc"
