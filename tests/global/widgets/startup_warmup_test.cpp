/*
 * Checks the warm-up done at program start: fonts loaded, pictures decoded and a caller's own work
 * run before they are needed. The warm-up's state belongs to the process, and Qt Test runs slots
 * in declaration order, so the case that needs an unstarted warm-up comes first. The later cases
 * run after start() and wait() have been called.
 */
#include "global/widgets/startup_warmup.h"

#include "global/widgets/icon_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTest>
#include <QThread>

#include <atomic>

using pelorin::global::IconFont;
using pelorin::global::StartupWarmup;

class StartupWarmupTest : public QObject
{
    Q_OBJECT

private slots:
    void waitingWithoutAStartReturns()
    {
        // This holds only while no earlier slot has called start().
        QVERIFY(!StartupWarmup::started());
        StartupWarmup::wait();
        // Not warmed: read on the spot.
        QVERIFY(!StartupWarmup::image(QStringLiteral("image/logo_2.png")).isNull());
    }

    void workIsDoneOnceWaitReturns()
    {
        // The callback holds a reference to this local, so wait() has to come before the slot
        // ends.
        std::atomic<bool> drawnAhead = false;
        StartupWarmup::start(
            {QStringLiteral("image/fulllogo_white.png"), QStringLiteral("image/missing.png")},
            [&drawnAhead] {
                // The pause makes a wait() that returned too early fail on the flag below.
                QThread::msleep(50);
                drawnAhead = true;
            });
        StartupWarmup::start({QStringLiteral("image/logo_2.png")});
        QVERIFY(StartupWarmup::started());
        StartupWarmup::wait();
        QVERIFY(drawnAhead);
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Montserrat")));
        QVERIFY(IconFont::isAvailable());
        const QImage logo = StartupWarmup::image(QStringLiteral("image/fulllogo_white.png"));
        QCOMPARE(logo.size(), QSize(807, 232));
        QCOMPARE(logo.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(StartupWarmup::image(QStringLiteral("image/missing.png")).isNull());
    }

    // A picture decoded ahead is given when asked for; asked again, it is read anew.
    void picturesDecodedAheadAreGiven()
    {
        const QString logo = QStringLiteral("image/logo_2.png");
        StartupWarmup::decodeAhead(logo);
        StartupWarmup::decodeAhead(logo);
        StartupWarmup::decodeAhead(QStringLiteral("image/missing.png"));
        const QImage first = StartupWarmup::image(logo);
        QCOMPARE(first.size(), QSize(512, 512));
        QCOMPARE(first.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(StartupWarmup::image(logo), first);
        QVERIFY(StartupWarmup::image(QStringLiteral("image/missing.png")).isNull());
    }

    // A picture is scaled to the width asked at the ratio, once: asking again gives the same.
    void picturesAreScaledOnce()
    {
        const QString logo = QStringLiteral("image/fulllogo_white.png");
        const QPixmap sharp = StartupWarmup::picture(logo, 250, 2.0);
        QCOMPARE(sharp.width(), 500);
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // The height follows the file's 807 by 232: 250 * 232 / 807 is 71.9, so 72. At width 200
        // it is 57.5 less a little, so 57.
        QCOMPARE(sharp.deviceIndependentSize().toSize(), QSize(250, 72));
        // Equal cache keys mean the same pixmap data was handed out, not merely an equal copy
        // scaled again.
        QCOMPARE(StartupWarmup::picture(logo, 250, 2.0).cacheKey(), sharp.cacheKey());
        QCOMPARE(StartupWarmup::picture(logo, 200, 1.0).size(), QSize(200, 57));
        QVERIFY(StartupWarmup::picture(QStringLiteral("image/missing.png"), 100, 1.0).isNull());
    }
};

QTEST_MAIN(StartupWarmupTest)
#include "startup_warmup_test.moc"
