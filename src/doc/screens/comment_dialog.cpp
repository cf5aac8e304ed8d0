/*
 * Puts one plain-text field in a form dialog and hands its content out through a signal when Save
 * is clicked.
 */
#include "doc/screens/comment_dialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::doc {

namespace {

constexpr int kVisibleLines = 5;

} // namespace

CommentDialog::CommentDialog(const QString &initialText, QWidget *parent)
    : FormDialog(QStringLiteral("Add Comment"), parent)
{
    m_field = new QPlainTextEdit(this);
    m_field->setPlainText(initialText);
    m_field->setPlaceholderText(QStringLiteral("Enter your comment"));
    m_field->setAccessibleName(QStringLiteral("Comment"));
    // Tab moves on to the buttons instead of being typed into the comment.
    m_field->setTabChangesFocus(true);
    const QFontMetrics metrics(m_field->font());
    // The height follows the font: a line spacing of 17 gives 17 * 5 + 16 = 101 pixels. Longer
    // comments scroll.
    m_field->setFixedHeight(metrics.lineSpacing() * kVisibleLines + 16);
    m_field->setMinimumWidth(320);
    m_field->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { border: 1px solid palette(mid); border-radius: 4px; padding: 4px; }"));
    contentLayout()->addWidget(m_field);
    addButton(QStringLiteral("Cancel"));
    QPushButton *save = addButton(QStringLiteral("Save"), true);
    connect(save, &QPushButton::clicked, this, [this]() {
        // The signal goes out first, so receivers run before the dialog finishes.
        Q_EMIT saved(m_field->toPlainText());
        accept();
    });
    m_field->setFocus();
}

} // namespace pelorin::doc
