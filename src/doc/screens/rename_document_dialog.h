#pragma once

#include "doc/widgets/rename_dialog.h"

namespace pelorin::doc {

/// "Rename Document": one field filled with the name, hint "Enter new name", focused on
/// opening; "Save" reports the field's text as typed when it is not empty, then closes.
class RenameDocumentDialog : public RenameDialog
{
    Q_OBJECT

public:
    explicit RenameDocumentDialog(const QString &name, QWidget *parent = nullptr);
};

} // namespace pelorin::doc
