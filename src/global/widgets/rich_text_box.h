#pragma once

#include <QByteArray>
#include <QFrame>
#include <QString>

class QTextEdit;

namespace pelorin::global {

class RichTextToolbar;

/// A bordered box for writing rich text: a heading row (icon and bold title), the shared
/// formatting toolbar and an editor of a fixed height. Text typed, pasted or dropped is taken
/// as plain text: nothing is read as HTML and no resource is loaded.
class RichTextBox : public QFrame
{
    Q_OBJECT

public:
    RichTextBox(const QString &heading,
                const QString &iconName,
                int editorHeight,
                QWidget *parent = nullptr);

    /// Loads a stored rich text (a delta's JSON text, else plain text).
    void load(const QString &stored);
    /// The JSON text of the document's delta; the empty document's text when emptied.
    QByteArray deltaJson() const;
    /// Empties the editor and puts the cursor at the start.
    void clear();

    QTextEdit *editor() const { return m_editor; }
    RichTextToolbar *toolbar() const { return m_toolbar; }
    /// The room under the editor's lower right corner, for a button laid over it.
    QWidget *editorArea() const { return m_editorArea; }

private:
    QTextEdit *m_editor = nullptr;
    RichTextToolbar *m_toolbar = nullptr;
    QWidget *m_editorArea = nullptr;
};

} // namespace pelorin::global
