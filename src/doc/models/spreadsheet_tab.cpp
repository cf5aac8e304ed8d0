/*
 * Builds a tab around a sheet the caller already shares or around a new shared one moved from a
 * value; renaming passes on the same pointer.
 */
#include "doc/models/spreadsheet_tab.h"

namespace pelorin::doc {

SpreadsheetTab::SpreadsheetTab(QString name, std::shared_ptr<SpreadsheetState> state)
    : m_name(std::move(name))
    , m_state(std::move(state))
{}

SpreadsheetTab::SpreadsheetTab(QString name, SpreadsheetState state)
    : m_name(std::move(name))
    , m_state(std::make_shared<SpreadsheetState>(std::move(state)))
{}

SpreadsheetTab SpreadsheetTab::copyWith(QString name) const
{
    return SpreadsheetTab(std::move(name), m_state);
}

} // namespace pelorin::doc
