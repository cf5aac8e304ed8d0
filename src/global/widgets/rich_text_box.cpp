/*
 * Frames a text editor with its heading and formatting toolbar and moves its content between the
 * stored text and the editor's document. The document is the single copy of the text: loading
 * replaces its content, and deltaJson() reads it afresh at each call. The editor is made before
 * the toolbar, which hooks into it while being constructed, though it is laid out below.
 */
#include "rich_text_box.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/rich_text_toolbar.h"
#include "global/widgets/theme.h"
#include "platform/delta/delta_document.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTextEdit>

namespace pelorin::global {

RichTextBox::RichTextBox(const QString &heading,
                         const QString &iconName,
                         int editorHeight,
                         QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("richTextBox"));
    setAccessibleName(heading);
    // The editor's own texts (its context menu) are English, as the rest of the program.
    setLocale(QLocale(QLocale::English));
    // The rule names this object because QLabel and QTextEdit are QFrames too: a plain QFrame rule
    // would draw the border around them as well.
    setStyleSheet(
        QStringLiteral("QFrame#richTextBox { border: 1px solid %1; border-radius: 12px; }")
            .arg(Theme::colors().outlineVariant.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);

    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setPixmap(IconFont::pixmap(iconName, Theme::colors().outline, 20, devicePixelRatioF()));
    icon->setAccessibleName(heading);
    headingRow->addWidget(icon);
    auto *title = makeLabel(heading, this);
    title->setFont(Theme::font(10.5, QFont::Bold));
    headingRow->addWidget(title, 1);
    column->addLayout(headingRow);

    m_editor = new QTextEdit;
    m_editor->setAcceptRichText(false);
    m_editor->setAccessibleName(heading);
    m_editor->setTabChangesFocus(true);
    m_editor->setFixedHeight(editorHeight);
    m_toolbar = new RichTextToolbar(m_editor, this);
    column->addWidget(m_toolbar);

    m_editorArea = new QWidget(this);
    auto *area = new QVBoxLayout(m_editorArea);
    area->setContentsMargins(0, 0, 0, 0);
    m_editor->setParent(m_editorArea);
    area->addWidget(m_editor);
    column->addWidget(m_editorArea);
    platform::DeltaDocument::load(QString(), m_editor->document());
    // Emptied after the load, so that Undo starts with nothing to take back.
    m_editor->document()->clearUndoRedoStacks();
}

void RichTextBox::load(const QString &stored)
{
    platform::DeltaDocument::load(stored, m_editor->document());
    // Cleared last: Undo must not lead from the loaded text back into the one before it.
    m_editor->document()->clearUndoRedoStacks();
}

QByteArray RichTextBox::deltaJson() const
{
    return platform::DeltaDocument::read(m_editor->document()).toJson();
}

void RichTextBox::clear()
{
    platform::DeltaDocument::load(QString(), m_editor->document());
    // Otherwise text typed next could keep a format chosen earlier, such as bold.
    m_editor->setCurrentCharFormat(QTextCharFormat());
    QTextCursor cursor = m_editor->textCursor();
    cursor.movePosition(QTextCursor::Start);
    // textCursor() returned a copy, so the move counts only once it is set back.
    m_editor->setTextCursor(cursor);
}

} // namespace pelorin::global
