/*
 * Passes a message's text to the long text dialog, titled with the sender's name, or "Message"
 * when that name is empty.
 */
#include "message_text_dialog.h"

namespace pelorin::convo {

MessageTextDialog::MessageTextDialog(const QString &senderName,
                                     const QString &text,
                                     QWidget *origin)
    : LongTextDialog(senderName.isEmpty() ? QStringLiteral("Message") : senderName,
                     QStringLiteral("Message text"),
                     text,
                     origin)
{}

} // namespace pelorin::convo
