#pragma once

#include "global/widgets/panel_dialog.h"

namespace pelorin::meetings {

/// The meetings module's dialogs in the kit's dialog frame, laid over the window's root frame:
/// a panel at most 600 pixels wide under a header band (title, close control, a divider), or
/// a page over the whole window that closes from its leading edge. It goes away with the widget
/// it was opened from and deletes itself once closed.
class MeetingDialog : public global::PanelDialog
{
    Q_OBJECT

public:
    /// How the panel's height is found: the content's wish up to the share of the window's
    /// height, or that share whatever the content; a page covers the whole window.
    enum class Height { FitContent, Fill, Page };

    static constexpr int maxWidth = 600;

    /// The panel's place in a window of that size for a content that wishes contentHeight.
    static QRect panelGeometry(const QSize &window, double share, Height height, int contentHeight)
    {
        return PanelDialog::panelGeometry(window, sizing(share, height), contentHeight);
    }

    /// Opens content (which the dialog owns) over the root frame of origin's window.
    static MeetingDialog *
    open(QWidget *origin, const QString &title, QWidget *content, double share, Height height);
    /// The dialog holding widget, or null.
    static MeetingDialog *of(QWidget *widget) { return enclosing<MeetingDialog>(widget); }
    /// Shows text for 4 s in the message bar of the root frame of from's window, which stands
    /// above the module's dialogs.
    static void showMessage(QWidget *from, const QString &text);

private:
    static Sizing sizing(double share, Height height);
    static Look look(Height height);

    MeetingDialog(QWidget *frame,
                  QWidget *origin,
                  const QString &title,
                  QWidget *content,
                  double share,
                  Height height);
};

} // namespace pelorin::meetings
