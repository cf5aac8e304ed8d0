/*
 * Builds the form and turns its widgets' signals into the dialog's own; it searches nothing
 * itself. The two fields and the check box are filled before they are connected, so the values
 * passed in are not reported back as changes.
 */
#include "doc/screens/find_replace_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::doc {

FindReplaceDialog::FindReplaceDialog(const QString &findText, bool caseSensitive, QWidget *parent)
    : FormDialog(QStringLiteral("Find & Replace"), parent)
{
    m_find = addField(QStringLiteral("Find"));
    m_find->setText(findText);
    m_find->setMinimumWidth(300);
    m_replace = addField(QStringLiteral("Replace with"));
    m_caseSensitive = new QCheckBox(QStringLiteral("Case sensitive"), this);
    m_caseSensitive->setChecked(caseSensitive);
    contentLayout()->addWidget(m_caseSensitive);

    QPushButton *find = addButton(QStringLiteral("Find"));
    QPushButton *replace = addButton(QStringLiteral("Replace"));
    addButton(QStringLiteral("Close"), true);

    connect(m_find, &QLineEdit::textChanged, this, &FindReplaceDialog::findTextChanged);
    // The flag stays set once the field was edited: typing a letter and erasing it makes Replace
    // send an empty text, which removes the match, while an untouched field sends nothing.
    connect(m_replace, &QLineEdit::textChanged, this, [this]() { m_replaceEdited = true; });
    connect(m_caseSensitive, &QCheckBox::toggled, this, &FindReplaceDialog::caseSensitiveChanged);
    connect(find, &QPushButton::clicked, this, [this]() { Q_EMIT findRequested(m_find->text()); });
    connect(replace, &QPushButton::clicked, this, [this]() {
        if (m_replaceEdited)
            Q_EMIT replaceRequested(m_replace->text());
    });
    // Enter in the find field finds rather than closing the dialog.
    connect(m_find, &QLineEdit::returnPressed, find, &QPushButton::click);
    m_find->setFocus();
}

} // namespace pelorin::doc
