/*
 * Edits a list of e-mail addresses, one row for each member to invite. m_rows holds the rows in
 * display order, and a row's index decides its number, whether it may be blank and whether it can
 * be removed. addRow() builds a row and connects its signals, removeRow() takes one out, and both
 * end with relabel() to keep the numbers continuous. Checks run through checkRow(), for a single
 * row while its text changes and for all of them in validate().
 */
#include "invite_rows_editor.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::core {

namespace {

const QRegularExpression &emailPattern()
{
    // The hyphen goes last in the class and both ends are anchored, so a trailing newline or
    // space never slips through. \w stays ASCII without the Unicode option.
    static const QRegularExpression pattern(
        QStringLiteral("\\A[\\w.-]+@(?:[\\w-]+\\.)+[\\w-]{2,4}\\z"));
    return pattern;
}

} // namespace

InviteRowsEditor::InviteRowsEditor(bool laterRowsRequired, QWidget *parent)
    : QWidget(parent)
    , m_laterRowsRequired(laterRowsRequired)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(8);
    layout->addLayout(m_rowsLayout);
    m_add = new QPushButton(QStringLiteral("Add Another Member"), this);
    m_add->setObjectName(QStringLiteral("addInviteRowButton"));
    m_add->setAccessibleName(m_add->text());
    m_add->setIcon(global::IconFont::icon(QStringLiteral("account-plus")));
    layout->addWidget(m_add);
    connect(m_add, &QPushButton::clicked, this, &InviteRowsEditor::addRow);
    // The editor starts with one row. m_add must exist by now, since addRow() places it in the Tab
    // order.
    addRow();
}

bool InviteRowsEditor::isValidEmail(const QString &text)
{
    return emailPattern().match(text).hasMatch();
}

QString InviteRowsEditor::checkEmail(const QString &text, bool required)
{
    if (text.isEmpty())
        return required ? QStringLiteral("Required") : QString();
    return isValidEmail(text) ? QString() : QStringLiteral("Invalid email");
}

QStringList InviteRowsEditor::texts() const
{
    // Blank rows are included as empty texts, so the result has one entry per row.
    QStringList result;
    for (const Row &row : m_rows)
        result.append(row.edit->text());
    return result;
}

QLineEdit *InviteRowsEditor::lineEdit(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).edit : nullptr;
}

QString InviteRowsEditor::error(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).error->text() : QString();
}

bool InviteRowsEditor::checkRow(int row)
{
    const Row &entry = m_rows.at(row);
    // The first row may stay blank in either mode. With m_laterRowsRequired, a blank second row
    // gives "Required"; without it, only a wrong address is an error.
    const QString message = checkEmail(entry.edit->text(), row > 0 && m_laterRowsRequired);
    entry.error->setText(message);
    entry.error->setVisible(!message.isEmpty());
    return message.isEmpty();
}

bool InviteRowsEditor::validate()
{
    bool valid = true;
    // checkRow() stands before && so that it runs for each row and shows its error, even after an
    // earlier row has failed.
    for (int row = 0; row < m_rows.size(); ++row)
        valid = checkRow(row) && valid;
    return valid;
}

void InviteRowsEditor::addRow()
{
    Row row;
    row.widget = new QWidget(this);
    auto *column = new QVBoxLayout(row.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    row.label = global::makeLabel(QString(), row.widget);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    row.edit = new QLineEdit(row.widget);
    row.edit->setObjectName(QStringLiteral("inviteEmailField"));
    row.edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    row.edit
        ->addAction(global::IconFont::icon(QStringLiteral("email-outline")),
                    QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("Email"));
    line->addWidget(row.edit, 1);
    // The first row gets no remove button, and removeRow() refuses index 0 as well, so at least
    // one row remains.
    if (!m_rows.isEmpty()) {
        row.remove = new QToolButton(row.widget);
        row.remove->setObjectName(QStringLiteral("removeInviteRowButton"));
        row.remove->setIcon(
            global::IconFont::icon(QStringLiteral("delete"), QColor(global::Theme::Shade::red700)));
        row.remove->setAccessibleName(QStringLiteral("Remove member row"));
        line->addWidget(row.remove);
    }
    row.error = global::makeLabel(QString(), row.widget);
    row.error->setObjectName(QStringLiteral("inviteEmailError"));
    row.error->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    row.error->hide();
    global::reserveLine(row.error);
    column->addWidget(row.label);
    column->addLayout(line);
    column->addWidget(row.error);
    m_rowsLayout->addWidget(row.widget);
    // Tab follows the rows down to "Add Another Member", which was made before them.
    if (!m_rows.isEmpty()) {
        // The stop before the new field is the remove button of the row above, or that row's field
        // if it has no button, as in the first row.
        const Row &above = m_rows.constLast();
        QWidget::setTabOrder(above.remove ? static_cast<QWidget *>(above.remove) : above.edit,
                             row.edit);
    }
    if (row.remove)
        QWidget::setTabOrder(row.edit, row.remove);
    QWidget::setTabOrder(row.remove ? static_cast<QWidget *>(row.remove) : row.edit, m_add);

    QLineEdit *edit = row.edit;
    // The row is found by its field and not by a stored index, because indexes shift: when the
    // second of three rows is removed, the third moves from index 2 to 1.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        for (int index = 0; index < m_rows.size(); ++index) {
            if (m_rows.at(index).edit == edit)
                checkRow(index);
        }
    });
    if (row.remove) {
        QWidget *widget = row.widget;
        connect(row.remove, &QToolButton::clicked, this, [this, widget] {
            for (int index = 0; index < m_rows.size(); ++index) {
                if (m_rows.at(index).widget == widget) {
                    removeRow(index);
                    return;
                }
            }
        });
    }
    // Appended before relabel(), so that the new row gets its number too. The checks for an empty
    // m_rows above rely on the row not being in the list yet.
    m_rows.append(row);
    relabel();
}

void InviteRowsEditor::removeRow(int row)
{
    if (row <= 0 || row >= m_rows.size())
        return;
    // The call comes from the click of a button inside this widget, so the widget must not be
    // deleted at once. Hiding it closes the gap straight away.
    Row removed = m_rows.takeAt(row);
    removed.widget->hide();
    removed.widget->deleteLater();
    relabel();
}

void InviteRowsEditor::relabel()
{
    // Numbers count from 1, so after "Member 2 Email" is removed the former "Member 3 Email" takes
    // over its label. The field's accessible name changes along with it.
    for (int index = 0; index < m_rows.size(); ++index) {
        const QString label =
            QStringLiteral("Member ") + QString::number(index + 1) + QStringLiteral(" Email");
        m_rows.at(index).label->setText(label);
        m_rows.at(index).edit->setAccessibleName(label);
    }
}

} // namespace pelorin::core
