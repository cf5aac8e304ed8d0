#pragma once

#include <QPointer>
#include <QWidget>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class AppFrame;
}

namespace pelorin::shell {

class SettingsScreens;

/// The modal frame around the settings content, laid over the window: dims it, closes on a tap
/// outside, Escape or the close button, and goes away with the page it was opened from.
class SettingsDialog : public QWidget
{
    Q_OBJECT

public:
    /// Side insets of 80 from a window width of 600, none below; 40 above and below.
    static QRect panelGeometry(const QSize &window);

    SettingsDialog(QWidget *origin, platform::ProviderContainer &container);

    SettingsScreens *screens() const { return m_screens; }
    /// The frame inside the panel that holds its messages and sheets.
    global::AppFrame *frame() const { return m_frame; }
    QWidget *panel() const { return m_panel; }

    /// Closes and deletes the dialog; later calls do nothing.
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// Tab and Shift+Tab go round the dialog's controls only.
    bool focusNextPrevChild(bool next) override;

private:
    void layoutPanel();

    QPointer<QWidget> m_origin;
    QWidget *m_panel = nullptr;
    global::AppFrame *m_frame = nullptr;
    SettingsScreens *m_screens = nullptr;
    bool m_closing = false;
};

/// Opens the settings dialog over the window of parent (the app sidebar's avatar calls this).
SettingsDialog *showSettingsDialog(QWidget *parent, platform::ProviderContainer &container);

} // namespace pelorin::shell
