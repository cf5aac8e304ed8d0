/*
 * Adapts the shared panel dialog to meetings by turning one Height choice and a share of the
 * window's height into the base class's sizing and look. Callers go through the static open(),
 * which picks the frame, builds the dialog around the content and shows it.
 */
#include "meeting_dialog.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/meeting_sheet.h"

namespace pelorin::meetings {

// Static, as the constructor calls it before the base class exists; panelGeometry() uses it too,
// so both work from the same numbers. With 0.8 and Fill it gives heightShare 0.8, fillHeight true
// and fullWindow false.
global::PanelDialog::Sizing MeetingDialog::sizing(double share, Height height)
{
    Sizing sizing;
    sizing.maxWidth = maxWidth;
    sizing.heightShare = share;
    sizing.fillHeight = height == Height::Fill;
    sizing.fullWindow = height == Height::Page;
    return sizing;
}

MeetingDialog::MeetingDialog(QWidget *frame,
                             QWidget *origin,
                             const QString &title,
                             QWidget *content,
                             double share,
                             Height height)
    : PanelDialog(frame, origin, title, sizing(share, height), look(height))
{
    setObjectName(QStringLiteral("meetingDialog"));
    setContent(content, false);
}

global::PanelDialog::Look MeetingDialog::look(Height height)
{
    Look band;
    band.headerFill = global::Theme::colors().surfaceContainerLow;
    band.headerDivider = true;
    // A page closes from its leading edge, a dialog from the trailing one.
    band.closeFirst = height == Height::Page;
    return band;
}

MeetingDialog *MeetingDialog::open(
    QWidget *origin, const QString &title, QWidget *content, double share, Height height)
{
    QWidget *frame = MeetingSheet::rootFrame(origin);
    // Without a root frame the dialog lies over origin's top-level window, so origin must not be
    // null here.
    if (!frame)
        frame = origin->window();
    auto *dialog = new MeetingDialog(frame, origin, title, content, share, height);
    // Qualified because the static open() of this class hides the inherited one.
    dialog->PanelDialog::open();
    return dialog;
}

void MeetingDialog::showMessage(QWidget *from, const QString &text)
{
    // Without a root frame the text is dropped silently.
    if (global::AppFrame *frame = MeetingSheet::rootFrame(from))
        frame->showMessage(text);
}

} // namespace pelorin::meetings
