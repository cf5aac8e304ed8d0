/*
 * Builds a type-ahead field set up for adding members, with its texts and leading icon; a given
 * parent owns it.
 */
#include "member_search_field.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/type_ahead_field.h"

#include <QAction>

namespace pelorin::global {

TypeAheadField *makeMemberSearchField(const QString &hint, QWidget *parent)
{
    auto *field = new TypeAheadField(parent);
    field->setAccessibleName(QStringLiteral("Add Member"));
    field->setPlaceholderText(hint);
    field->setToolTip(hint);
    // The icon is an action without a label of its own, so the text gives it a name.
    field->addAction(IconFont::icon(QStringLiteral("account-plus")), QLineEdit::LeadingPosition)
        ->setText(QStringLiteral("Add Member"));
    field->setEmptyText(QStringLiteral("No users match your search"));
    field->setPromptText(QStringLiteral("Start typing to search for members"));
    // The placeholder is passed on unfilled, as no error is known yet.
    field->setErrorText(QStringLiteral("Error: %1"));
    return field;
}

} // namespace pelorin::global
