/*
 * Gives the board's forms their shared steps on top of PanelDialog. A form is built from a Sizing
 * that frameSizing translates for the kit, then filled through addNameField and addSubmitButtons.
 * Pressing the primary button runs the form's submit function, which can ask selectedBoard for its
 * target and end in the save template of the header. That template waits in untilKeyReady, runs
 * the write and reports a failure through showCurrentFailure.
 */
#include "board_dialog.h"

#include "board/services/board_providers.h"
#include "board/widgets/form_field.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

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
        // The limit is 601 so that a window of exactly 600 pixels still counts as narrow: it gets
        // 570 pixels at 95 %, while one of 1000 gets 800 at 80 %.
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
    // Starts from a copy of the present look, so the settings not named here stay as they are.
    Look tinted = look();
    tinted.headerFill = global::Theme::colors().primaryContainer;
    tinted.headerDivider = true;
    setLook(tinted);
}

std::pair<QLineEdit *, FormField *>
BoardDialog::addNameField(const QString &icon, const QString &caption, const QString &text)
{
    auto *edit = new QLineEdit(text, this);
    edit->addAction(global::IconFont::icon(icon, {}, 20), QLineEdit::LeadingPosition)
        ->setText(caption);
    auto *field = new FormField(caption, edit, this);
    bodyLayout()->addWidget(field);
    return {edit, field};
}

QPushButton *BoardDialog::addSubmitButtons(const QString &text, std::function<void()> submit)
{
    addCancelButton();
    QPushButton *primary = addPrimaryButton(text);
    connect(primary, &QPushButton::clicked, this, [submit = std::move(submit)] { submit(); });
    return primary;
}

std::optional<QString> BoardDialog::selectedBoard(platform::ProviderContainer *scope,
                                                  const QString &missing) const
{
    std::optional<QString> boardId = scope->read(selectedBoardIdProvider);
    if (!boardId)
        showMessage(missing);
    return boardId;
}

QCoro::Task<> BoardDialog::untilKeyReady(platform::ProviderContainer *scope)
{
    // save awaits this inside its try block, so an exception from here skips the write and leaves
    // the form open.
    co_await scope->future(global::encryptionKeyProvider);
}

void BoardDialog::showCurrentFailure(const QString &prefix) const
{
    // Call this only while an exception is being handled, as the catch block of save does, because
    // the text is taken from the current exception.
    showMessage(prefix + global::currentShownFailureText(), global::MessageKind::Error);
}

} // namespace pelorin::board
