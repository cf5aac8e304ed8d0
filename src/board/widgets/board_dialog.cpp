#include "board_dialog.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/theme.h"

namespace pelorin::board {

BoardDialog::BoardDialog(QWidget *origin, const QString &title, Sizing sizing)
    : PanelDialog(origin->window(), origin, title, frameSizing(sizing))
{
    bodyLayout();
}

global::PanelDialog::Sizing BoardDialog::frameSizing(const Sizing &sizing)
{
    PanelDialog::Sizing frame;
    frame.heightShare = sizing.maxHeightShare;
    if (sizing.widthByShare) {
        frame.maxWidth = 0;
        frame.widthShare = 0.8;
        frame.narrowBelow = 601;
        frame.narrowShare = 0.95;
        frame.margin = 0;
    } else {
        frame.maxWidth = sizing.maxWidth;
    }
    return frame;
}

void BoardDialog::showMessage(const QString &text, global::MessageKind kind) const
{
    global::AppFrame::showMessage(const_cast<BoardDialog *>(this), text, kind);
}

void BoardDialog::setTintedHeader()
{
    Look tinted = look();
    tinted.headerFill = global::Theme::colors().primaryContainer;
    tinted.headerDivider = true;
    setLook(tinted);
}

} // namespace pelorin::board
