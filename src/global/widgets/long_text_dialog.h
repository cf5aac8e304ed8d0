#pragma once

#include "global/widgets/panel_dialog.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace pelorin::global {

/// The whole of a long text shown cut elsewhere ("Show more"), as plain text in a scrolling,
/// read-only view, in the window's dialog frame.
class LongTextDialog : public PanelDialog
{
    Q_OBJECT

public:
    /// title heads the dialog and names it; viewName names the text's view. It covers origin's
    /// window and closes with origin.
    LongTextDialog(const QString &title,
                   const QString &viewName,
                   const QString &text,
                   QWidget *origin);

    /// text with a line break put into every line longer than maxLineChars (at its last space
    /// when one is near), so the view never lays out one huge line: that costs about the
    /// square of the line's length.
    static QString boundedLines(const QString &text);
    static constexpr qsizetype maxLineChars = 4000;

    /// Opens one over origin's window, dimming it; it goes when closed.
    static LongTextDialog *
    openOver(QWidget *origin, const QString &title, const QString &viewName, const QString &text);

    /// Shows the dialog with the text focused.
    void open();

    QPlainTextEdit *view() const { return m_view; }
    /// "Close" in the bottom bar.
    QPushButton *doneButton() const { return m_done; }

private:
    QPlainTextEdit *m_view;
    QPushButton *m_done;
};

} // namespace pelorin::global
