#include "platform/workbook/workbook_sheet.h"

namespace pelorin::platform {

WorkbookSheet::WorkbookSheet(QString name, int rowCount, int columnCount)
    : m_name(std::move(name))
    , m_rowCount(rowCount)
    , m_columnCount(columnCount)
    , m_texts(size_t(rowCount) * size_t(columnCount))
    , m_present(size_t(rowCount) * size_t(columnCount), false)
{}

const QString *WorkbookSheet::cellText(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount)
        return nullptr;
    const size_t at = size_t(row) * size_t(m_columnCount) + size_t(column);
    return m_present[at] ? &m_texts[at] : nullptr;
}

QString WorkbookSheet::takeCellText(int row, int column)
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount)
        return {};
    return std::move(m_texts[size_t(row) * size_t(m_columnCount) + size_t(column)]);
}

void WorkbookSheet::setCellText(int row, int column, QString text)
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columnCount)
        return;
    const size_t at = size_t(row) * size_t(m_columnCount) + size_t(column);
    m_texts[at] = std::move(text);
    m_present[at] = true;
}

} // namespace pelorin::platform
