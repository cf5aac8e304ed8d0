#include "long_text_dialog.h"

#include "global/widgets/dialog_backdrop.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pelorin::global {

namespace {

// How far back from a line's limit a space is looked for.
constexpr qsizetype spaceReach = 200;

} // namespace

QString LongTextDialog::boundedLines(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / maxLineChars + 1);
    qsizetype lineStart = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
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
        for (qsizetype back = i; back > i - spaceReach && back > lineStart; --back) {
            if (text.at(back - 1).isSpace()) {
                cut = back;
                break;
            }
        }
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
                               QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setAccessibleName(title);
    setModal(true);
    resize(640, 520);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *heading = makeLabel(title, this);
    heading->setFont(Theme::font(14, QFont::DemiBold));
    layout->addWidget(heading);

    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setAccessibleName(viewName);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_view->setPlainText(boundedLines(text));
    layout->addWidget(m_view, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setAccessibleName(QStringLiteral("Close"));
    Theme::setButtonVariant(close, Theme::ButtonVariant::Text);
    close->setDefault(true);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_view->setFocus();
}

LongTextDialog *LongTextDialog::openOver(QWidget *origin,
                                         const QString &title,
                                         const QString &viewName,
                                         const QString &text)
{
    auto *dialog = new LongTextDialog(title, viewName, text, origin ? origin->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    DialogBackdrop::attach(dialog);
    dialog->open();
    return dialog;
}

} // namespace pelorin::global
