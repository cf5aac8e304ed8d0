#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace pelorin::meetings {

/// The frame of the meetings module's dialogs, laid over the window's root frame: it dims the
/// window, holds a panel at most 600 pixels wide with a header band (title and a close button)
/// above the content, and closes without saving on a tap outside the panel, Escape or the close
/// button. It goes away with the widget it was opened from and deletes itself once closed.
class MeetingDialog : public QWidget
{
    Q_OBJECT

public:
    /// How the panel's height is found: the content's wish up to the share of the window's
    /// height, or that share whatever the content.
    enum class Height { FitContent, Fill };

    static constexpr int maxWidth = 600;

    /// The panel's place in a window of that size for a content that wishes contentHeight.
    static QRect panelGeometry(const QSize &window, double share, Height height, int contentHeight);

    /// Opens content (which the dialog owns) over the root frame of origin's window.
    static MeetingDialog *
    open(QWidget *origin, const QString &title, QWidget *content, double share, Height height);
    /// The dialog holding widget, or null.
    static MeetingDialog *of(QWidget *widget);
    /// Shows text for 4 s in the message bar of the root frame of from's window, which stands
    /// above the module's dialogs.
    static void showMessage(QWidget *from, const QString &text);

    QWidget *panel() const { return m_panel; }
    QWidget *content() const { return m_content; }
    QLabel *titleLabel() const { return m_title; }
    QToolButton *closeButton() const { return m_close; }

    /// Closes and deletes the dialog; later calls do nothing.
    void dismiss();
    /// Completes once the dialog has closed (or was destroyed).
    QCoro::Task<> untilClosed();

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
    MeetingDialog(QWidget *frame,
                  QWidget *origin,
                  const QString &title,
                  QWidget *content,
                  double share,
                  Height height);
    void layoutPanel();

    QWidget *m_panel = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    double m_share = 0.9;
    Height m_height = Height::FitContent;
    bool m_closing = false;
};

} // namespace pelorin::meetings
