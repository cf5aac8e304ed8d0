#pragma once

#include "global/widgets/long_text_dialog.h"

namespace pelorin::convo {

/// The whole text of a long message, as plain text in a scrolling, read-only view, headed by
/// its sender's name.
class MessageTextDialog : public global::LongTextDialog
{
    Q_OBJECT

public:
    MessageTextDialog(const QString &senderName, const QString &text, QWidget *origin);
};

} // namespace pelorin::convo
