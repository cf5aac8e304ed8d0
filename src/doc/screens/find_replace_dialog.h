#pragma once

#include "global/widgets/form_dialog.h"

class QCheckBox;
class QLineEdit;

namespace pelorin::doc {

/// "Find & Replace": the find text and the case flag are the editor's (reported as they
/// change); the replacement is the dialog's own and counts only once its field was edited.
class FindReplaceDialog : public global::FormDialog
{
    Q_OBJECT

public:
    FindReplaceDialog(const QString &findText, bool caseSensitive, QWidget *parent = nullptr);

    QLineEdit *findField() const { return m_find; }
    QLineEdit *replaceField() const { return m_replace; }
    QCheckBox *caseSensitiveBox() const { return m_caseSensitive; }

Q_SIGNALS:
    void findTextChanged(const QString &text);
    void caseSensitiveChanged(bool caseSensitive);
    void findRequested(const QString &text);
    void replaceRequested(const QString &replacement);

private:
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replace = nullptr;
    QCheckBox *m_caseSensitive = nullptr;
    bool m_replaceEdited = false;
};

} // namespace pelorin::doc
