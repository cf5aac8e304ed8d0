#include "global/widgets/shimmer_add_button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainterPath>
#include <QTest>

using pelorin::global::ShimmerAddButton;

namespace {

/// Counts the paint events a widget receives and keeps the union of what they covered.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    /// Starts counting afresh.
    void restart()
    {
        count = 0;
        painted = QRegion();
    }
    int count = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

/// A page with the button in its corner, shown and active.
struct Page
{
    QWidget window;
    ShimmerAddButton *button = new ShimmerAddButton(QStringLiteral("Create"), &window);

    Page()
    {
        window.resize(400, 300);
        button->placeInCorner();
        window.show();
        window.activateWindow();
    }
    bool ready()
    {
        return QTest::qWaitForWindowActive(&window)
               && QTest::qWaitFor([this] { return button->isShimmering(); });
    }
};

/// Waits until `counter` has counted `more` paints past now.
bool waitForPaints(const PaintCounter &counter, int more)
{
    const int target = counter.count + more;
    return QTest::qWaitFor([&] { return counter.count >= target; }, 10000);
}

} // namespace

class ShimmerAddButtonTest : public QObject
{
    Q_OBJECT

private slots:
    void sweepsAtMostThirtyTimesASecondOverItsOwnSquare()
    {
        Page page;
        QVERIFY(page.ready());
        PaintCounter onSweep(page.button->sweepLayer());
        PaintCounter onButton(page.button);
        PaintCounter onPage(&page.window);
        // Past whatever the showing and the activation repainted.
        QVERIFY(waitForPaints(onSweep, 3));
        onSweep.restart();
        onButton.restart();
        onPage.restart();
        QElapsedTimer span;
        span.start();
        QVERIFY(waitForPaints(onSweep, 20));
        // Fewer frames on a busy machine are fine; more than the rate allows are not.
        const qint64 ms = span.elapsed();
        QVERIFY2(onSweep.count <= 1 + ms * ShimmerAddButton::framesPerSecond / 1000,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(onSweep.count).arg(ms)));
        // Only the inside of the button's square is repainted, and nothing under it.
        QVERIFY(page.button->rect().contains(onSweep.painted.boundingRect()));
        QCOMPARE(onButton.count, 0);
        QCOMPARE(onPage.count, 0);
    }

    void keepsItsRoundEdgeOverThePage()
    {
        Page page;
        QVERIFY(page.ready());
        PaintCounter onSweep(page.button->sweepLayer());
        QVERIFY(waitForPaints(onSweep, 2));
        const QImage shot = page.window.grab().toImage();
        const QPoint corner = page.button->geometry().topLeft();
        // The page shows through the round corner; the inside is the button's fill.
        QCOMPARE(shot.pixelColor(corner), page.window.palette().color(QPalette::Window));
        QVERIFY(shot.pixelColor(corner + QPoint(ShimmerAddButton::side / 2, 4)).blue() > 100);
    }

    void sweepStaysInsideTheRoundEdge()
    {
        Page page;
        QVERIFY(page.ready());
        // The layer the band is painted on covers the fill alone: none of it reaches past the
        // round edge, where the page shows through.
        QPainterPath edge;
        edge.addRoundedRect(QRectF(page.button->rect()), 16, 16);
        const QRegion layer = page.button->sweepLayer()->mask();
        QVERIFY(!layer.isEmpty());
        for (const QRect &rect : layer)
            QVERIFY2(edge.contains(QRectF(rect)),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(rect.x())
                                    .arg(rect.y())
                                    .arg(rect.width())
                                    .arg(rect.height())));
        // And it covers most of the inside, so the band crosses the whole button.
        qint64 area = 0;
        for (const QRect &rect : layer)
            area += qint64(rect.width()) * rect.height();
        QVERIFY2(area > 0.75 * ShimmerAddButton::side * ShimmerAddButton::side,
                 qPrintable(QString::number(area)));
    }

    void stopsWhileItCannotBeSeen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button hidden") << "button hidden";
        QTest::newRow("window hidden") << "window hidden";
        QTest::newRow("window minimised") << "window minimised";
        QTest::newRow("another window active") << "another window active";
        QTest::newRow("covered") << "covered";
        QTest::newRow("moved out of view") << "moved out of view";
    }

    void stopsWhileItCannotBeSeen()
    {
        QFETCH(QString, how);
        Page page;
        QVERIFY(page.ready());
        QWidget other;
        QWidget cover(&page.window);
        cover.setAutoFillBackground(true);
        cover.setGeometry(page.window.rect());
        cover.hide();

        if (how == "button hidden") {
            page.button->hide();
        } else if (how == "window hidden") {
            page.window.hide();
        } else if (how == "window minimised") {
            page.window.showMinimized();
        } else if (how == "another window active") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (how == "covered") {
            cover.show();
            cover.raise();
        } else {
            page.button->move(page.window.width() + 10, 0);
        }
        QTRY_VERIFY(!page.button->isShimmering());

        // And it sweeps again once it can be seen.
        if (how == "button hidden") {
            page.button->show();
        } else if (how == "window hidden") {
            page.window.show();
        } else if (how == "window minimised") {
            page.window.showNormal();
        } else if (how == "covered") {
            cover.hide();
        } else if (how == "moved out of view") {
            page.button->placeInCorner();
        }
        if (how != "covered" && how != "moved out of view") {
            page.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&page.window));
        }
        QTRY_VERIFY(page.button->isShimmering());
        PaintCounter onSweep(page.button->sweepLayer());
        QVERIFY(waitForPaints(onSweep, 3));
    }
};

QTEST_MAIN(ShimmerAddButtonTest)
#include "shimmer_add_button_test.moc"
