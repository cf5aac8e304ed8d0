#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace pelorin::slot {

/// A modal dialog of the booking module drawn over the whole window: it dims the window, keeps
/// keyboard focus inside its panel and closes on Escape, on a click outside the panel and when
/// the page it was opened from goes away. It deletes itself once closed.
class OverlayDialog : public QWidget
{
    Q_OBJECT

public:
    /// How the panel takes its place in the window.
    struct Sizing
    {
        qreal widthShare = 0.4; // of the window's width
        int minWidth = 480;     // never narrower, unless the window itself is
        int fixedWidth = 0;     // when set, the width regardless of the window
        qreal heightShare = 0;  // of the window's height; 0: the content's height
    };

    /// Builds the dialog over origin's window; body is laid in the panel with the given inner
    /// spacing and scrolls vertically when scrolls is set.
    OverlayDialog(QWidget *origin,
                  const QString &accessibleName,
                  Sizing sizing,
                  QWidget *body,
                  QMargins padding,
                  bool scrolls);

    /// The panel's place for a window of the given size and a content of contentHeight.
    static QRect panelGeometry(const QSize &window, const Sizing &sizing, int contentHeight);

    /// The dialog holding widget, or null.
    static OverlayDialog *of(QWidget *widget);

    /// Shows the dialog above everything in the window and focuses its first control.
    void open();
    /// Closes the dialog: emits closed() once, then deletes it.
    void dismiss();
    /// True once dismiss() has been called.
    bool isClosing() const { return m_closing; }
    /// Completes when the dialog has closed or was destroyed.
    QCoro::Task<> untilClosed();

    /// The panel's fill (white by default) and corner radius (16).
    void setPanelLook(const QColor &fill, int radius);
    /// The widget given as body.
    QWidget *body() const { return m_body; }
    /// The panel's place inside the dialog.
    QRect panelRect() const;

Q_SIGNALS:
    /// Emitted once when the dialog closes, before it deletes itself.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void layoutPanel();
    int contentHeight(int panelWidth) const;

    Sizing m_sizing;
    QWidget *m_panel = nullptr;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QMargins m_padding;
    QColor m_fill = Qt::white;
    int m_radius = 16;
    bool m_closing = false;
};

} // namespace pelorin::slot
