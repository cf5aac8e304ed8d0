#pragma once

#include "global/widgets/form_dialog.h"

class QLineEdit;

namespace pelorin::doc {

/// A small form that renames one thing: a field holding the current name, focused on opening,
/// "Cancel" and an accepting button that Enter in the field presses too. Accepting reports the
/// field's text as it stands and closes.
class RenameDialog : public global::FormDialog
{
    Q_OBJECT

public:
    QLineEdit *field() const { return m_field; }

Q_SIGNALS:
    void renamed(const QString &name);

protected:
    RenameDialog(const QString &title, QWidget *parent);

    /// Adds the buttons around field, which holds name; with emptyKeepsName an empty field
    /// reports nothing.
    void
    finish(QLineEdit *field, const QString &name, const QString &acceptText, bool emptyKeepsName);

private:
    QLineEdit *m_field = nullptr;
};

} // namespace pelorin::doc
