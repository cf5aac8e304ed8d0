#pragma once

#include "global/widgets/panel_dialog.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pelorin::global {

/// A small form in the kit's dialog frame: the title in the header, fields in the body and the
/// buttons in the bottom bar. It ends accepted or rejected (a tap outside, Escape and the close
/// control reject it) and deletes itself once closed.
class FormDialog : public PanelDialog
{
    Q_OBJECT

public:
    /// A form over parent's window that closes with parent, in the small form's width.
    FormDialog(const QString &title, QWidget *parent);
    /// A form placed by sizing rather than the small form's width.
    FormDialog(const QString &title, QWidget *parent, const Sizing &sizing);

    /// The small form's sizing, for a form that changes only part of it.
    static Sizing formSizing();

    /// The button with that text, or null.
    QPushButton *button(const QString &text) const;

public Q_SLOTS:
    /// Closes the dialog as accepted.
    void accept();
    /// Closes the dialog as rejected.
    void reject();

Q_SIGNALS:
    void accepted();
    void rejected();

protected:
    /// The layout the content goes into.
    QVBoxLayout *contentLayout() { return bodyLayout(); }
    /// Adds a button at the bottom; "Cancel" and "Close" reject the dialog by themselves.
    QPushButton *addButton(const QString &text, bool primary = false);
    /// Adds an outlined text field under its caption to layout (the content when null); the
    /// field is named after the caption.
    QLineEdit *addField(const QString &caption, QVBoxLayout *layout = nullptr);

private:
    bool m_accepted = false;
};

} // namespace pelorin::global
