/*
 * Supplies the shared frame of a dialog: a heading, a content layout and a button row, stacked in
 * that order. The constructor makes both inner layouts, so a derived class can call addField and
 * addButton from its own constructor. Because the dialog deletes itself on closing, callers should
 * not keep a plain pointer to it past that.
 */
#include "doc/screens/spreadsheet_dialog.h"

#include "global/widgets/dialog_backdrop.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::doc {

SpreadsheetDialog::SpreadsheetDialog(const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    setAccessibleName(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto *heading = global::makeLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.35);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    layout->addWidget(heading);
    m_content = new QVBoxLayout;
    m_content->setSpacing(12);
    layout->addLayout(m_content, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(8);
    // The stretch comes first, so buttons added later gather at the right in the order of the
    // calls.
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);
}

QPushButton *SpreadsheetDialog::addButton(const QString &text, bool primary)
{
    auto *button = new QPushButton(text, this);
    // Otherwise Enter in a text field could press a button.
    button->setAutoDefault(false);
    global::Theme::setButtonVariant(button,
                                    primary ? global::Theme::ButtonVariant::Filled
                                            : global::Theme::ButtonVariant::Text);
    // The exact caption decides: a button worded differently needs its own connection to close the
    // dialog.
    if (text == QLatin1String("Cancel") || text == QLatin1String("Close"))
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
    m_buttons->addWidget(button);
    return button;
}

QLineEdit *SpreadsheetDialog::addField(const QString &caption, QVBoxLayout *layout)
{
    QVBoxLayout *into = layout ? layout : m_content;
    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    auto *label = global::makeLabel(caption, this);
    auto *field = new QLineEdit(this);
    field->setAccessibleName(caption);
    label->setBuddy(field);
    box->addWidget(label);
    box->addWidget(field);
    into->addLayout(box);
    return field;
}

QPushButton *SpreadsheetDialog::button(const QString &text) const
{
    // The search covers nested widgets too, so a button inside the content can match; with equal
    // captions the first one found is returned.
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *candidate : buttons) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// The backdrop is attached here, so show() and exec() would open the dialog without it.
void SpreadsheetDialog::open()
{
    global::DialogBackdrop::attach(this);
    QDialog::open();
}

} // namespace pelorin::doc
