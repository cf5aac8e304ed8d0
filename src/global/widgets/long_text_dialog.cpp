/*
 * Shows a long text in a read-only view inside a panel dialog. The constructor passes the text
 * through boundedLines before the view sees it, and openOver builds and opens the dialog in one
 * step.
 */
#include "long_text_dialog.h"

#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelorin::global {

namespace {

// How far back from a line's limit a space is looked for.
constexpr qsizetype spaceReach = 200;

PanelDialog::Sizing textSizing()
{
    // A reading view: as tall as allowed whatever the text's length.
    PanelDialog::Sizing sizing;
    sizing.maxWidth = 640;
    sizing.maxHeight = 520;
    sizing.fillHeight = true;
    return sizing;
}

} // namespace

// Copies the text in runs: what lies from lineStart to i is scanned but not yet written. 10,000
// characters without a space or line break are cut at 4000 and 8000, leaving 2000. Only breaks are
// added; no character is dropped.
QString LongTextDialog::boundedLines(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / maxLineChars + 1);
    qsizetype lineStart = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // Tested before the length, so a line of exactly 4000 characters gets no second break.
        if (c == QLatin1Char('\n')) {
            out.append(text.constData() + lineStart, i - lineStart + 1);
            lineStart = ++i;
            continue;
        }
        if (i - lineStart < maxLineChars) {
            ++i;
            continue;
        }
        qsizetype cut = i;
        // Cuts just after the nearest space, which stays at the end of its line. A space at index
        // 3950 gives a cut at 3951; with none in reach the cut stays at the limit.
        for (qsizetype back = i; back > i - spaceReach && back > lineStart; --back) {
            if (text.at(back - 1).isSpace()) {
                cut = back;
                break;
            }
        }
        // A cut at the limit may fall inside a surrogate pair; one step back keeps both halves on
        // the next line.
        if (cut == i && text.at(cut - 1).isHighSurrogate())
            --cut;
        out.append(text.constData() + lineStart, cut - lineStart);
        out.append(QLatin1Char('\n'));
        lineStart = cut;
        i = cut + 1;
    }
    out.append(text.constData() + lineStart, text.size() - lineStart);
    return out;
}

LongTextDialog::LongTextDialog(const QString &title,
                               const QString &viewName,
                               const QString &text,
                               QWidget *origin)
    : PanelDialog(origin->window(), origin, title, textSizing())
{
    setWindowTitle(title);

    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(24, 8, 24, 16);
    m_view = new QPlainTextEdit(holder);
    m_view->setReadOnly(true);
    m_view->setAccessibleName(viewName);
    // Must follow setReadOnly, which resets these flags to mouse selection only.
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_view->setPlainText(boundedLines(text));
    layout->addWidget(m_view, 1);
    // The view scrolls by itself; the body around it does not.
    setContent(holder, false);

    m_done = new QPushButton(QStringLiteral("Close"), panel());
    m_done->setAccessibleName(QStringLiteral("Close"));
    Theme::setButtonVariant(m_done, Theme::ButtonVariant::Text);
    m_done->setDefault(true);
    bottomBar()->addWidget(m_done);
    connect(m_done, &QPushButton::clicked, this, &PanelDialog::dismiss);
}

void LongTextDialog::open()
{
    PanelDialog::open();
    // The text is what is read and selected from the keyboard.
    m_view->setFocus(Qt::PopupFocusReason);
}

LongTextDialog *LongTextDialog::openOver(QWidget *origin,
                                         const QString &title,
                                         const QString &viewName,
                                         const QString &text)
{
    auto *dialog = new LongTextDialog(title, viewName, text, origin);
    dialog->open();
    return dialog;
}

} // namespace pelorin::global
