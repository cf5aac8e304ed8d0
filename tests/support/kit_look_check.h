#pragma once

// Controls a screen drew with a look of its own where the kit has one look for every screen:
// drop-downs and password fields. Header only, so the kit's own tests use it without the
// program's modules.

#include "global/widgets/kit_style.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace pelorin::testing {

namespace detail {

inline QString named(const QWidget *widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->accessibleName().isEmpty())
        text += QStringLiteral(" \"") + widget->accessibleName() + QLatin1Char('"');
    else if (!widget->objectName().isEmpty())
        text += QLatin1Char('#') + widget->objectName();
    return text;
}

/// True when widget or one of its ancestors up to window has a style sheet naming what.
inline bool styledByItsScreen(const QWidget *widget, const QWidget *window, QLatin1String what)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (at->styleSheet().contains(what, Qt::CaseInsensitive))
            return true;
        if (at == window)
            break;
    }
    return false;
}

} // namespace detail

/// One line per visible control of window that leaves the kit's look: a drop-down with a style
/// sheet of its own (or one its screen writes for drop-downs) or drawn without its frame, a
/// password field whose screen sets its dot, or that shows another dot than the kit's.
inline QStringList kitLookFaults(QWidget *window)
{
    QStringList faults;
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (!box->isVisible())
            continue;
        if (!box->styleSheet().isEmpty()
            || detail::styledByItsScreen(box, window, QLatin1String("QComboBox")))
            faults << detail::named(box) + QStringLiteral(": a drop-down look of its own");
        if (!box->hasFrame())
            faults << detail::named(box) + QStringLiteral(": a drop-down without its frame");
    }
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        if (!field->isVisible() || field->echoMode() == QLineEdit::Normal
            || field->echoMode() == QLineEdit::NoEcho)
            continue;
        if (detail::styledByItsScreen(field, window, QLatin1String("password-character")))
            faults << detail::named(field) + QStringLiteral(": a password dot of its own");
        const int dot =
            field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field);
        if (dot != global::KitStyle::passwordCharacter)
            faults << detail::named(field)
                          + QStringLiteral(": hides its text behind \"%1\"").arg(QChar(dot));
    }
    return faults;
}

} // namespace pelorin::testing
