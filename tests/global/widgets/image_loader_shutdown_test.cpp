// The shared image loader, whose network manager may run a thread, is gone while the application
// object still stands. The case makes and ends its own application object.
#include "global/widgets/image_loader.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

using pelorin::global::ImageLoader;

class ImageLoaderShutdownTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharedLoaderGoesWhileTheApplicationStands()
    {
        int argc = 1;
        char name[] = "image_loader_shutdown";
        char *argv[] = {name, nullptr};
        auto app = std::make_unique<QCoreApplication>(argc, argv);
        bool gone = false;
        bool applicationStood = false;
        QObject::connect(ImageLoader::shared(), &QObject::destroyed, [&] {
            gone = true;
            applicationStood = QCoreApplication::instance() != nullptr;
        });
        app.reset();
        QVERIFY(gone);
        QVERIFY(applicationStood);
    }
};

QTEST_APPLESS_MAIN(ImageLoaderShutdownTest)
#include "image_loader_shutdown_test.moc"
