#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace pelorin::global {

/// The whole of a long text shown cut elsewhere ("Show more"), as plain text in a scrolling,
/// read-only view.
class LongTextDialog : public QDialog
{
    Q_OBJECT

public:
    /// title heads the dialog and names it; viewName names the text's view.
    LongTextDialog(const QString &title,
                   const QString &viewName,
                   const QString &text,
                   QWidget *parent = nullptr);

    /// text with a line break put into every line longer than maxLineChars (at its last space
    /// when one is near), so the view never lays out one huge line: that costs about the
    /// square of the line's length.
    static QString boundedLines(const QString &text);
    static constexpr qsizetype maxLineChars = 4000;

    /// Opens one over origin's window, dimming it; it goes when closed.
    static LongTextDialog *
    openOver(QWidget *origin, const QString &title, const QString &viewName, const QString &text);

    QPlainTextEdit *view() const { return m_view; }

private:
    QPlainTextEdit *m_view;
};

} // namespace pelorin::global
