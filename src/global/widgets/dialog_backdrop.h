#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QDialog;

namespace pelorin::global {

/// Dims the program's window behind a dialog for as long as the dialog is shown, and keeps the
/// dialog centred over that window and inside its screen. Also the base of OverlayFrame, the
/// dialogs drawn inside the window.
class DialogBackdrop : public QWidget
{
    Q_OBJECT

public:
    /// Places dialog over its parent's window and dims that window until the dialog closes.
    /// Without a parent window nothing is dimmed and the dialog stays where it is.
    static void attach(QDialog *dialog);

    /// Centres dialog over window, shrunk to the window and moved inside the window's screen.
    static void placeOver(QWidget *dialog, const QWidget *window);

protected:
    /// Covers window, and keeps covering it as it is resized, dimmed with scrim (the theme's
    /// when invalid).
    explicit DialogBackdrop(QWidget *window, const QColor &scrim = QColor());
    /// Called once the backdrop has followed its window to a new size: places the dialog again.
    virtual void windowResized();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Held as a widget: events still reach the filter while the dialog is being destroyed, when
    // it is no longer a QDialog.
    QPointer<QWidget> m_dialog;
    QColor m_scrim;
};

} // namespace pelorin::global
