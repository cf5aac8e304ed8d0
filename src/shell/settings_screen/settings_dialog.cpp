#include "settings_dialog.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/message_bar.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "shell/settings_screen/settings_screens.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

QRect SettingsDialog::panelGeometry(const QSize &window)
{
    const int side = Breakpoints::isAtLeast(window.width(), Breakpoints::medium) ? 80 : 0;
    const QRect room(
        side, 40, std::max(0, window.width() - 2 * side), std::max(0, window.height() - 80));
    const int width = std::min(room.width(), 700);
    const int height = std::min(room.height(), int(window.height() * 0.9));
    return QRect(room.x() + (room.width() - width) / 2,
                 room.y() + (room.height() - height) / 2,
                 width,
                 height);
}

SettingsDialog::SettingsDialog(QWidget *origin, platform::ProviderContainer &container)
    : QWidget(origin->window())
    , m_origin(origin)
{
    setObjectName(QStringLiteral("settingsDialog"));
    setAccessibleName(QStringLiteral("Settings dialog"));
    setFocusPolicy(Qt::StrongFocus);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("settingsPanel"));
    m_panel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new AppFrame(m_panel);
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

    // The dialog belongs to the page it was opened from: leaving or losing it closes the dialog.
    connect(origin, &QObject::destroyed, this, &SettingsDialog::dismiss);
    if (platform::Router *router = platform::RouterView::routerOf(origin))
        connect(router, &platform::Router::locationChanged, this, &SettingsDialog::dismiss);

    parentWidget()->installEventFilter(this);
    layoutPanel();
}

void SettingsDialog::dismiss()
{
    if (m_closing)
        return;
    m_closing = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

void SettingsDialog::layoutPanel()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    const QRect geometry = panelGeometry(size());
    m_panel->setGeometry(geometry);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(geometry.size())), 24, 24);
    m_panel->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}

void SettingsDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

void SettingsDialog::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

void SettingsDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SettingsDialog::focusNextPrevChild(bool next)
{
    return FocusRules::moveFocusWithin(m_panel, next) || QWidget::focusNextPrevChild(next);
}

SettingsDialog *showSettingsDialog(QWidget *parent, platform::ProviderContainer &container)
{
    auto *dialog = new SettingsDialog(parent, container);
    dialog->show();
    dialog->raise();
    // The keyboard starts inside the dialog, on its first field.
    if (!FocusRules::focusFirstField(dialog->panel()))
        dialog->setFocus();
    return dialog;
}

} // namespace pelorin::shell
