#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace pelorin::convo {

/// The whole text of a long message, as plain text in a scrolling, read-only view.
class MessageTextDialog : public QDialog
{
    Q_OBJECT

public:
    MessageTextDialog(const QString &senderName, const QString &text, QWidget *parent = nullptr);

    /// text with a line break put into every line longer than maxLineChars (at its last space
    /// when one is near), so the view never lays out one huge line: that costs about the
    /// square of the line's length.
    static QString boundedLines(const QString &text);
    static constexpr qsizetype maxLineChars = 4000;

    QPlainTextEdit *view() const { return m_view; }

private:
    QPlainTextEdit *m_view;
};

} // namespace pelorin::convo
