#pragma once

#include "doc/models/spreadsheet_state.h"

#include <QString>

#include <memory>

namespace pelorin::doc {

/// One tab of the workbook: a name and its sheet. Copies share the sheet.
class SpreadsheetTab
{
public:
    SpreadsheetTab(QString name, std::shared_ptr<SpreadsheetState> state);
    SpreadsheetTab(QString name, SpreadsheetState state);

    const QString &name() const { return m_name; }
    const std::shared_ptr<SpreadsheetState> &state() const { return m_state; }

    /// A tab with the new name and the same sheet object.
    SpreadsheetTab copyWith(QString name) const;

private:
    QString m_name;
    std::shared_ptr<SpreadsheetState> m_state;
};

} // namespace pelorin::doc
