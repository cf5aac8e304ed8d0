#pragma once

#include "global/widgets/app_frame.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "tests/support/test_environment.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

namespace pelorin::testing {

/// A window as the program builds it, cut down to a few routes: an application frame holding a
/// router view, over a test environment whose fake backend answers the account calls.
class ScreenHarness
{
public:
    /// Builds the routes: `screenPath` shows the page made by build, every other path an empty
    /// stand-in page named after it.
    ScreenHarness(const QString &screenPath,
                  std::function<QWidget *(platform::ProviderContainer &)> build,
                  const QStringList &otherPaths,
                  QSize size = QSize(1280, 720))
    {
        platform::RouterConfig config;
        config.initialLocation = screenPath;
        platform::ProviderContainer *container = env.container.get();
        config.routes.append(
            platform::Route{screenPath,
                            [build, container](const platform::RouteState &, QWidget *) {
                                return build(*container);
                            },
                            {}});
        for (const QString &path : otherPaths)
            config.routes.append(platform::Route{path, standIn(path), {}});
        mount(std::move(config), size);
    }

    /// Mounts a route table of the test's own, whose builders may use env.container.
    explicit ScreenHarness(
        std::function<platform::RouterConfig(platform::ProviderContainer &)> makeConfig,
        QSize size = QSize(1280, 720))
    {
        mount(makeConfig(*env.container), size);
    }

    /// An empty page named after its path.
    static platform::PageBuilder standIn(const QString &path)
    {
        return [path](const platform::RouteState &, QWidget *parent) {
            auto *page = new QWidget(parent);
            page->setObjectName(path);
            page->setAccessibleName(path);
            return page;
        };
    }

    /// The page of the current location.
    template <typename Page>
    Page *page() const
    {
        return qobject_cast<Page *>(view->currentPage());
    }

    /// Waits until the router shows location; false when it does not within the wait.
    bool waitForLocation(const QString &location)
    {
        if (router->currentLocation() == location)
            return true;
        QSignalSpy moved(router.get(), &platform::Router::locationChanged);
        while (moved.wait(5000)) {
            if (router->currentLocation() == location)
                return true;
        }
        return router->currentLocation() == location;
    }

    /// The message on screen, else the next one shown.
    QString waitForMessage()
    {
        if (!frame.currentMessage().isEmpty())
            return frame.currentMessage();
        QSignalSpy shown(&frame, &global::AppFrame::messageShown);
        if (!shown.wait(5000))
            return QStringLiteral("<no message>");
        return shown.first().first().toString();
    }

    /// Focusable, visible controls of page without an accessible name, and labels showing text
    /// that Qt might read as rich text; both lists should be empty.
    static QStringList accessibilityFaults(QWidget *page)
    {
        QStringList faults;
        for (const QWidget *control : page->findChildren<QWidget *>()) {
            if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(page)
                && control->accessibleName().isEmpty()) {
                faults.append(QString::fromLatin1(control->metaObject()->className()));
            }
        }
        for (const QLabel *label : page->findChildren<QLabel *>()) {
            if (!label->text().isEmpty() && label->textFormat() != Qt::PlainText)
                faults.append(QStringLiteral("label ") + label->text());
        }
        return faults;
    }

    void mount(platform::RouterConfig config, QSize size)
    {
        router = std::make_unique<platform::Router>(std::move(config));
        view = new platform::RouterView(router.get());
        frame.setContent(view);
        frame.resize(size);
        frame.show();
    }

    TestEnvironment env;
    global::AppFrame frame;
    std::unique_ptr<platform::Router> router;
    platform::RouterView *view = nullptr;
};

} // namespace pelorin::testing
