// The shared image loader, whose network manager may run a thread, is gone while the application
// object still stands. The case makes and ends its own application object.
#include "global/widgets/image_loader.h"
#include "tests/support/own_application.h"

#include <QTest>

using namespace pelorin;
using pelorin::global::ImageLoader;

class ImageLoaderShutdownTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharedLoaderGoesWhileTheApplicationStands()
    {
        testing::OwnApplication app;
        app.watch(ImageLoader::shared());
        app.end();
        QVERIFY(app.watchedGone());
        QVERIFY(app.stoodThen());
    }
};

QTEST_APPLESS_MAIN(ImageLoaderShutdownTest)
#include "image_loader_shutdown_test.moc"
