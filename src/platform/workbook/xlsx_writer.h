#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelorin::platform {

/// Builds an .xlsx workbook of text cells in memory. A new workbook has one empty sheet
/// "Sheet1". Every text, the empty one included, is written as a cell, so empty rows survive
/// a round trip.
class XlsxWriter
{
public:
    XlsxWriter();

    /// Index of the sheet of that name, created after the others when missing. Names are
    /// compared ignoring case, as the format treats them. Throws WorkbookError for a name the
    /// format does not allow (empty, over 31 characters, any of [ ] : * ? / \, or starting or
    /// ending with an apostrophe).
    int sheet(const QString &name);
    /// Appends a row after the sheet's last used row; throws WorkbookError past the format's
    /// 1,048,576 rows or 16,384 columns.
    void appendRow(int sheet, const QString *texts, qsizetype count);
    void appendRow(int sheet, const QStringList &texts)
    {
        appendRow(sheet, texts.constData(), texts.size());
    }
    /// The sheet names in order.
    QStringList sheetNames() const;
    /// Rows appended to a sheet so far.
    int rowCount(int sheet) const;
    /// The bytes of the .xlsx file; throws WorkbookError when the archive cannot be built.
    QByteArray encode() const;
    /// Deflate level of the archive, 1 (fastest) to 9 (smallest).
    void setCompressionLevel(int level) { m_compressionLevel = level; }

    /// Why the format refuses a sheet name, or none when it is allowed.
    static std::optional<QString> sheetNameProblem(const QString &name);

private:
    struct Sheet
    {
        QString name;
        QByteArray rowsXml;
        int rowCount = 0;
        int columnCount = 0;
    };

    QList<QByteArray> sheetXml(const Sheet &sheet) const;

    QList<Sheet> m_sheets;
    QList<QByteArray> m_columnNames;
    int m_compressionLevel = 1;
};

} // namespace pelorin::platform
