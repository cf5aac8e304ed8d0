/*
 * Stacks a caption, a control and a hidden message line. The field takes the control as its child,
 * and checkFilled reports through setError, so its result replaces any message set before.
 */
#include "form_field.h"

#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pelorin::board {

FormField::FormField(const QString &caption, QWidget *control, QWidget *parent)
    : QWidget(parent)
    , m_control(control)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = global::makeLabel(caption, this);
    label->setFont(global::Theme::font(10, QFont::Medium));
    // The buddy link lets a mnemonic in the caption move the focus to the control.
    label->setBuddy(control);
    column->addWidget(label);
    control->setParent(this);
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(caption);
    column->addWidget(control);
    m_error = global::makeLabel(QString(), this, true);
    m_error->setFont(global::Theme::font(9));
    global::setTextColor(m_error, global::Theme::colors().error);
    m_error->hide();
    column->addWidget(m_error);
}

void FormField::setError(const QString &message)
{
    m_error->setText(message);
    m_error->setAccessibleName(message);
    m_error->setVisible(!message.isEmpty());
}

QString FormField::error() const
{
    // isHidden tests the label's own flag; isVisible would also be false while the surrounding
    // form is not shown, and the message would be lost.
    return m_error->isHidden() ? QString() : m_error->text();
}

bool FormField::checkFilled()
{
    // Controls of other types count as filled. Text is not trimmed, so a single space passes.
    bool filled = true;
    if (const auto *line = qobject_cast<QLineEdit *>(m_control))
        filled = !line->text().isEmpty();
    else if (const auto *text = qobject_cast<QPlainTextEdit *>(m_control))
        filled = !text->toPlainText().isEmpty();
    setError(filled ? QString() : QStringLiteral("Required field"));
    return filled;
}

} // namespace pelorin::board
