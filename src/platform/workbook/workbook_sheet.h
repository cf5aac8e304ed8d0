#pragma once

#include <QString>

#include <vector>

namespace pelorin::platform {

/// One sheet read from a workbook: a rectangular table from the first row and column (A1) up to
/// the last used row and column; each entry is a cell with its text, or nothing.
class WorkbookSheet
{
public:
    WorkbookSheet() = default;
    WorkbookSheet(QString name, int rowCount, int columnCount);

    const QString &name() const { return m_name; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    /// The text of the cell at (row, column), counted from 0; null where the table has nothing.
    const QString *cellText(int row, int column) const;
    /// Takes the text out of the table (for a conversion that needs it only once).
    QString takeCellText(int row, int column);
    /// Puts a cell into the table.
    void setCellText(int row, int column, QString text);

private:
    QString m_name;
    int m_rowCount = 0;
    int m_columnCount = 0;
    std::vector<QString> m_texts;
    std::vector<bool> m_present;
};

} // namespace pelorin::platform
