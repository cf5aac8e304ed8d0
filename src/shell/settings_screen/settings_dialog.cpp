#include "settings_dialog.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/message_bar.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "shell/settings_screen/settings_screens.h"

#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

QRect SettingsDialog::panelGeometry(const QSize &window)
{
    const int side = Breakpoints::isAtLeast(window.width(), Breakpoints::medium) ? 80 : 0;
    return centredPanel(
        window, QSize(700, int(window.height() * 0.9)), QMargins(side, 40, side, 40));
}

SettingsDialog::SettingsDialog(QWidget *origin, platform::ProviderContainer &container)
    : OverlayFrame(origin->window(), origin, QColor(0, 0, 0, 110))
{
    setObjectName(QStringLiteral("settingsDialog"));
    setAccessibleName(QStringLiteral("Settings dialog"));
    setPanelRadius(24);

    QWidget *card = panel();
    card->setObjectName(QStringLiteral("settingsPanel"));
    card->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new AppFrame(card);
    m_screens = new SettingsScreens(container, origin);
    m_frame->setContent(m_screens);
    layout->addWidget(m_frame);
    connect(m_screens, &SettingsScreens::closeRequested, this, &SettingsDialog::dismiss);
    // A message stands at the bottom of the panel: the content moves up above it while it shows,
    // so that it covers no button.
    connect(m_frame, &AppFrame::messageShown, this, [this] {
        MessageBar *bar = m_frame->messageBar();
        if (!bar)
            return;
        m_screens->setContentsMargins(0, 0, 0, bar->height() + 2 * 16);
        if (bar->property("movesSettings").toBool())
            return;
        bar->setProperty("movesSettings", true);
        connect(bar, &MessageBar::dismissed, m_screens, [this] {
            m_screens->setContentsMargins(0, 0, 0, 0);
        });
    });

    // The dialog belongs to the page it was opened from: leaving it closes the dialog too.
    if (platform::Router *router = platform::RouterView::routerOf(origin))
        connect(router, &platform::Router::locationChanged, this, &SettingsDialog::dismiss);

    layoutPanel();
}

SettingsDialog *showSettingsDialog(QWidget *parent, platform::ProviderContainer &container)
{
    auto *dialog = new SettingsDialog(parent, container);
    dialog->showOnTop();
    // The keyboard starts inside the dialog, on its first field.
    if (!FocusRules::focusFirstField(dialog->panel()))
        dialog->setFocus();
    return dialog;
}

} // namespace pelorin::shell
