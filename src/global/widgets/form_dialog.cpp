/*
 * Builds a small form on the panel dialog's layouts and turns its single closed signal into an
 * accepted or rejected outcome. accept() records the outcome before dismissing, and the handler
 * connected in the constructor reads it when the dialog closes.
 */
#include "form_dialog.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::global {

PanelDialog::Sizing FormDialog::formSizing()
{
    Sizing sizing;
    sizing.maxWidth = 480;
    return sizing;
}

FormDialog::FormDialog(const QString &title, QWidget *parent)
    : FormDialog(title, parent, formSizing())
{}

// parent must not be null, as its window is taken at once.
FormDialog::FormDialog(const QString &title, QWidget *parent, const Sizing &sizing)
    : PanelDialog(parent->window(), parent, title, sizing)
{
    setWindowTitle(title);
    bodyLayout()->setSpacing(12);
    // Every way out that is not an accept rejects, once.
    connect(this, &PanelDialog::closed, this, [this] {
        if (!m_accepted)
            Q_EMIT rejected();
    });
}

void FormDialog::accept()
{
    if (isClosing())
        return;
    // Set before dismiss(), or closing would also emit rejected().
    m_accepted = true;
    Q_EMIT accepted();
    dismiss();
}

void FormDialog::reject()
{
    dismiss();
}

QPushButton *FormDialog::addButton(const QString &text, bool primary)
{
    QPushButton *button = makePushButton(
        text, primary ? Theme::ButtonVariant::Filled : Theme::ButtonVariant::Text, panel());
    // An auto-default push button becomes the default on taking the focus, which would change what
    // defaultButton() finds.
    button->setAutoDefault(false);
    // The match is on the exact text; a button with another text, primary or not, needs its click
    // connected by the caller.
    if (text == QLatin1String("Cancel") || text == QLatin1String("Close"))
        connect(button, &QPushButton::clicked, this, &FormDialog::reject);
    bottomBar()->addWidget(button);
    return button;
}

QLineEdit *FormDialog::addField(const QString &caption, QVBoxLayout *layout)
{
    QVBoxLayout *into = layout ? layout : contentLayout();
    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    auto *label = makeLabel(caption, panel());
    auto *field = new QLineEdit(panel());
    field->setAccessibleName(caption);
    label->setBuddy(field);
    box->addWidget(label);
    box->addWidget(field);
    // box has no parent until this hands it to the chosen layout.
    into->addLayout(box);
    return field;
}

QPushButton *FormDialog::button(const QString &text) const
{
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *candidate : buttons) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace pelorin::global
