#pragma once

#include "global/widgets/overlay_frame.h"

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace pelorin::meetings {

/// The frame of the meetings module's dialogs, laid over the window's root frame: it dims the
/// window, holds a panel at most 600 pixels wide with a header band (title and a close button)
/// above the content, and closes without saving on a tap outside the panel, Escape or the close
/// button. It goes away with the widget it was opened from and deletes itself once closed.
class MeetingDialog : public global::OverlayFrame
{
    Q_OBJECT

public:
    /// How the panel's height is found: the content's wish up to the share of the window's
    /// height, or that share whatever the content; a page covers the whole window.
    enum class Height { FitContent, Fill, Page };

    static constexpr int maxWidth = 600;

    /// The panel's place in a window of that size for a content that wishes contentHeight.
    static QRect panelGeometry(const QSize &window, double share, Height height, int contentHeight);

    /// Opens content (which the dialog owns) over the root frame of origin's window.
    static MeetingDialog *
    open(QWidget *origin, const QString &title, QWidget *content, double share, Height height);
    /// The dialog holding widget, or null.
    static MeetingDialog *of(QWidget *widget) { return enclosing<MeetingDialog>(widget); }
    /// Shows text for 4 s in the message bar of the root frame of from's window, which stands
    /// above the module's dialogs.
    static void showMessage(QWidget *from, const QString &text);

    /// Puts button in the header band, after the title.
    void addHeaderButton(QAbstractButton *button);

    QWidget *content() const { return m_content; }
    QLabel *titleLabel() const { return m_title; }
    QToolButton *closeButton() const { return m_close; }

protected:
    QRect panelPlace() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MeetingDialog(QWidget *frame,
                  QWidget *origin,
                  const QString &title,
                  QWidget *content,
                  double share,
                  Height height);

    QWidget *m_content = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QHBoxLayout *m_bandRow = nullptr;
    double m_share = 0.9;
    Height m_height = Height::FitContent;
};

} // namespace pelorin::meetings
