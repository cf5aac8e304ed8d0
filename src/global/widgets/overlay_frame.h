#pragma once

#include "global/widgets/dialog_backdrop.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QPointer>

namespace pelorin::global {

class ModalGuard;

/// A modal dialog drawn inside a window rather than as a window of its own: over the dimmed
/// window it holds a panel that the subclass fills and places. A tap outside the panel, Escape,
/// or the loss of the widget it was opened from closes it; Tab and Shift+Tab go round the
/// panel's controls only; Enter that no control takes (a single-line field's) presses the
/// default button. It deletes itself once closed.
class OverlayFrame : public DialogBackdrop
{
    Q_OBJECT

public:
    /// The innermost frame of type Frame holding widget, or null.
    template <typename Frame>
    static Frame *enclosing(QWidget *widget)
    {
        for (QWidget *at = widget; at; at = at->parentWidget()) {
            if (auto *frame = qobject_cast<Frame *>(at))
                return frame;
        }
        return nullptr;
    }

    /// A panel of the wished size, cut down to the window less margins, centred in the window.
    static QRect centredPanel(const QSize &window, const QSize &wish, const QMargins &margins);

    /// The panel the subclass lays its content in.
    QWidget *panel() const { return m_panel; }
    /// Closes the dialog: emits closed() once, then deletes it; later calls do nothing.
    void dismiss();
    /// True once dismiss() has been called.
    bool isClosing() const { return m_closing; }
    /// Completes when the dialog has closed or was destroyed.
    QCoro::Task<> untilClosed();
    /// Places the panel and shows the frame above the window's other widgets.
    void showOnTop();

Q_SIGNALS:
    /// Emitted once when the dialog closes, before it deletes itself.
    void closed();

protected:
    /// Covers cover (a window or a frame inside one), dimmed with scrim; losing origin closes it.
    OverlayFrame(QWidget *cover, QWidget *origin, const QColor &scrim);

    /// The panel's place for the frame's current size.
    virtual QRect panelPlace() const = 0;
    /// Rounds the panel's corners by masking it, for a panel that fills its own background.
    void setPanelRadius(int radius) { m_radius = radius; }
    /// Covers the window again and moves the panel to its place.
    void layoutPanel();

    void windowResized() override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// Tab and Shift+Tab go round the panel's controls only.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *m_panel = nullptr;
    int m_radius = 0;
    bool m_closing = false;
    QPointer<ModalGuard> m_guard;
    // The focus as the dialog was made, before its content could take it for a field.
    QPointer<QWidget> m_focusBefore;
};

} // namespace pelorin::global
