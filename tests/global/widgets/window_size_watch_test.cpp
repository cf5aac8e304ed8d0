#include "global/widgets/window_size_watch.h"

#include <QTest>
#include <QVBoxLayout>

using pelorin::global::WindowSizeWatch;

class WindowSizeWatchTest : public QObject
{
    Q_OBJECT

private slots:
    // The layout runs as the widget shows and as its window is resized, read from the window's
    // width; a widget moved into another window follows that one.
    void followsTheWindowAroundTheWidget()
    {
        QWidget first;
        QWidget second;
        first.resize(400, 300);
        second.resize(700, 300);
        auto *page = new QWidget(&first);
        page->setFixedWidth(100);
        QList<int> widths;
        new WindowSizeWatch(page, [page, &widths] { widths.append(page->window()->width()); });
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QCOMPARE(widths, QList<int>{400});
        first.resize(500, 300);
        QTRY_COMPARE(widths, QList<int>({400, 500}));

        page->setParent(&second);
        page->show();
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QTRY_COMPARE(widths.last(), 700);
        const qsizetype seen = widths.size();
        // The old window no longer drives the layout; the new one does.
        first.resize(600, 300);
        second.resize(800, 300);
        QTRY_COMPARE(widths.last(), 800);
        QVERIFY(!widths.mid(seen).contains(600));
    }
};

QTEST_MAIN(WindowSizeWatchTest)
#include "window_size_watch_test.moc"
