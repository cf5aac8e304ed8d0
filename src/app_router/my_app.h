#pragma once

#include <QWidget>

namespace pelorin::platform {
class Router;
}

namespace pelorin::app {

/// The root view: the router's pages, inside the window's application frame.
class MyApp : public QWidget
{
    Q_OBJECT

public:
    MyApp(platform::Router *router, QWidget *parent = nullptr);
};

} // namespace pelorin::app
