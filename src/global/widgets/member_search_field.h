#pragma once

#include <QString>

class QWidget;

namespace pelorin::global {

class TypeAheadField;

/// The type-ahead field through which a member is added to a list of members: its accessible
/// name and its leading person icon's text are "Add Member", the placeholder (also its tip) is
/// hint, and its popup says "Start typing to search for members", "No users match your search"
/// or "Error: " and the failure. The caller gives the search and takes the choice.
TypeAheadField *makeMemberSearchField(const QString &hint, QWidget *parent);

} // namespace pelorin::global
