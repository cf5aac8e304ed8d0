#include "message_text_dialog.h"

namespace pelorin::convo {

MessageTextDialog::MessageTextDialog(const QString &senderName,
                                     const QString &text,
                                     QWidget *parent)
    : LongTextDialog(senderName.isEmpty() ? QStringLiteral("Message") : senderName,
                     QStringLiteral("Message text"),
                     text,
                     parent)
{}

} // namespace pelorin::convo
