#pragma once

#include "doc/widgets/rename_dialog.h"

namespace pelorin::doc {

/// "Rename Sheet": the field "Sheet name" filled with the name and focused; Rename reports
/// the field's text as it stands.
class RenameSheetDialog : public RenameDialog
{
    Q_OBJECT

public:
    explicit RenameSheetDialog(const QString &name, QWidget *parent = nullptr);
};

} // namespace pelorin::doc
