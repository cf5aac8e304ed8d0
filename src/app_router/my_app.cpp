/*
 * Fills the root widget edge to edge with a single view of the given router, which the caller
 * keeps alive.
 */
#include "my_app.h"

#include "platform/router/router.h"
#include "platform/router/router_view.h"

#include <QVBoxLayout>

namespace pelorin::app {

MyApp::MyApp(platform::Router *router, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Pelorin"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new platform::RouterView(router, this));
}

} // namespace pelorin::app
