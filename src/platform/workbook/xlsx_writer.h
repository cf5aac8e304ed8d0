#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pelorin::platform {

class ZipArchiveWriter;

/// Builds an .xlsx workbook of text cells. A new workbook has one empty sheet "Sheet1". Every
/// text, the empty one included, is written as a cell, so empty rows survive a round trip.
/// Rows given by a RowSource are only read while the workbook is encoded, each sheet's XML
/// streamed into the archive piece by piece.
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
    /// Fills texts[0 .. columnCount) with the texts of the index-th row (from 0) of a block.
    using RowSource = std::function<void(qint64 index, QString *texts)>;
    /// Appends rowCount rows of columnCount texts each after the sheet's last used row; the
    /// source is called for each row only while encoding, so what it reads must stay alive
    /// and unchanged until then. Throws WorkbookError like appendRow.
    void appendRows(int sheet, qint64 rowCount, qsizetype columnCount, RowSource source);
    /// The sheet names in order.
    QStringList sheetNames() const;
    /// Rows appended to a sheet so far.
    int rowCount(int sheet) const;
    /// The bytes of the .xlsx file; throws WorkbookError when the archive cannot be built.
    QByteArray encode() const;
    /// Hands the bytes of the .xlsx file to sink chunk by chunk; same failures as encode(),
    /// and whatever sink or a row source throws.
    void encodeInto(const std::function<void(QByteArrayView)> &sink) const;
    /// Writes the .xlsx file to path, replacing it, without holding the archive in memory;
    /// same failures as encode().
    void encodeToFile(const QString &path) const;
    /// Deflate level of the archive, 1 (fastest) to 9 (smallest).
    void setCompressionLevel(int level) { m_compressionLevel = level; }

    /// Why the format refuses a sheet name, or none when it is allowed.
    static std::optional<QString> sheetNameProblem(const QString &name);

private:
    // Rows in order: either XML written by appendRow, or rows read from a source on encoding.
    struct Block
    {
        QByteArray xml;
        RowSource source;
        int firstRow = 0;
        qint64 rowCount = 0;
        qsizetype columnCount = 0;
    };
    struct Sheet
    {
        QString name;
        QList<Block> blocks;
        int rowCount = 0;
        int columnCount = 0;
    };
    class SheetXml;

    ZipArchiveWriter archive() const;

    void checkRoom(const Sheet &sheet, qint64 rowCount, qsizetype columnCount);
    void addColumnNames(qsizetype count);
    void appendRowXml(QByteArray &xml, int row, const QString *texts, qsizetype count) const;

    QList<Sheet> m_sheets;
    QList<QByteArray> m_columnNames;
    int m_compressionLevel = 1;
};

} // namespace pelorin::platform
