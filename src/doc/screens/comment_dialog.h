#pragma once

#include "global/widgets/form_dialog.h"

class QPlainTextEdit;

namespace pelorin::doc {

/// "Add Comment": a multi-line field filled with the initial text; Save reports the text,
/// the empty text included.
class CommentDialog : public global::FormDialog
{
    Q_OBJECT

public:
    explicit CommentDialog(const QString &initialText, QWidget *parent = nullptr);

    QPlainTextEdit *field() const { return m_field; }

Q_SIGNALS:
    void saved(const QString &text);

private:
    QPlainTextEdit *m_field = nullptr;
};

} // namespace pelorin::doc
