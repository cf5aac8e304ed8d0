/*
 * Covers a window with a translucent sheet and keeps a dialog centred above it. attach() sizes and
 * places the dialog, then creates a backdrop that watches both widgets through event filters: a
 * resized window makes it cover the new area and place the dialog again, and a hidden dialog makes
 * it delete itself.
 */
#include "dialog_backdrop.h"

#include "theme.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace pelorin::global {

DialogBackdrop::DialogBackdrop(QWidget *window, const QColor &scrim)
    : QWidget(window)
    , m_scrim(scrim)
{
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
}

void DialogBackdrop::attach(QDialog *dialog)
{
    if (!dialog || !dialog->parentWidget())
        return;
    QWidget *window = dialog->parentWidget()->window();
    // placeOver() starts from the current size, so a dialog nobody has sized yet is first fitted
    // to its contents.
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    placeOver(dialog, window);
    auto *backdrop = new DialogBackdrop(window);
    backdrop->setObjectName(QStringLiteral("dialogBackdrop"));
    backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    backdrop->m_dialog = dialog;
    dialog->installEventFilter(backdrop);
    // Finishing, destruction and the Hide event in the filter can each end the backdrop; repeated
    // deleteLater() calls still delete it once.
    connect(dialog, &QDialog::finished, backdrop, &QObject::deleteLater);
    connect(dialog, &QObject::destroyed, backdrop, &QObject::deleteLater);
    backdrop->show();
    backdrop->raise();
}

void DialogBackdrop::placeOver(QWidget *dialog, const QWidget *window)
{
    if (!dialog || !window)
        return;
    const QRect area = window->geometry();
    // A margin of the dimmed window stays round the dialog where there is room for it.
    constexpr int margin = 20;
    // In an 800 by 600 window a 900 by 400 dialog becomes 760 by 400. The minimum size is applied
    // afterwards, so it wins over the margin.
    QSize size = dialog->size().boundedTo(area.size() - QSize(2 * margin, 2 * margin));
    size = size.expandedTo(dialog->minimumSize());
    dialog->resize(size);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(area.center());
    if (const QScreen *screen = window->screen()) {
        const QRect available = screen->availableGeometry();
        // right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919, a 760 wide
        // dialog can start at 1160 at most. The inner max keeps the bounds in order when the
        // dialog is wider than the screen, which then aligns it left.
        placed.moveLeft(
            std::clamp(placed.left(),
                       available.left(),
                       std::max(available.left(), available.right() - size.width() + 1)));
        placed.moveTop(
            std::clamp(placed.top(),
                       available.top(),
                       std::max(available.top(), available.bottom() - size.height() + 1)));
    }
    dialog->move(placed.topLeft());
}

bool DialogBackdrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        windowResized();
    } else if (m_dialog && watched == m_dialog && event->type() == QEvent::Hide) {
        deleteLater();
    }
    return QWidget::eventFilter(watched, event);
}

void DialogBackdrop::windowResized()
{
    if (m_dialog && m_dialog->isVisible())
        placeOver(m_dialog, parentWidget());
}

void DialogBackdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor scrim = m_scrim;
    // Looked up at each paint, so the default follows the theme's current scrim colour.
    if (!scrim.isValid()) {
        scrim = Theme::colors().scrim;
        scrim.setAlphaF(0.32f);
    }
    painter.fillRect(rect(), scrim);
}

} // namespace pelorin::global
