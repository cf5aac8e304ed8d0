/*
 * Shows a logo on a plain coloured page and, on its first show event, posts a move to the login
 * route. No layout is used, so each resize places the logo by hand.
 */
#include "splashscreen.h"

#include "global/utils/route_paths.h"
#include "global/widgets/assets.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/startup_warmup.h"
#include "global/widgets/theme.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {
constexpr int logoSize = 80;
}

Splashscreen::Splashscreen(QWidget *parent)
    : QWidget(parent)
    , m_logo(new QLabel(this))
{
    setAccessibleName(QStringLiteral("Pelorin"));
    // The brand blue the theme is seeded from.
    global::setFillColor(this, QColor(global::Theme::seedColor));

    m_logo->setAccessibleName(QStringLiteral("Pelorin logo"));
    m_logo->setFixedSize(logoSize, logoSize);
    m_logo->setScaledContents(true);
    m_logo->setPixmap(QPixmap::fromImage(StartupWarmup::image(QStringLiteral("image/logo_2.png"))));
}

void Splashscreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_leaving)
        return;
    m_leaving = true;
    QPointer<Splashscreen> self(this);
    // Posted so that the route changes after the show event has finished; a page destroyed or
    // hidden by then does not navigate.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible())
            return;
        if (platform::Router *router = platform::RouterView::routerOf(self))
            router->go(global::RoutePaths::login);
    });
}

void Splashscreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLogo();
}

void Splashscreen::placeLogo()
{
    // The free space above and below the logo stands in the ratio 1 to 2.
    const int freeSpace = std::max(0, height() - logoSize);
    // At a height of 680 the free space is 600, so the logo sits at 200 with 400 below it. Under
    // 80 pixels the free space is held at 0 and the logo starts at the top edge.
    m_logo->move((width() - logoSize) / 2, freeSpace / 3);
}

} // namespace pelorin::shell
