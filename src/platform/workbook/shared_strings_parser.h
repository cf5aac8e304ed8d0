#pragma once

#include "platform/workbook/captured_text.h"
#include "platform/workbook/workbook_limits.h"
#include "platform/workbook/xml_scanner.h"
#include "platform/workbook/zip_archive_reader.h"

#include <QList>
#include <QString>

namespace pelorin::platform {

/// The shared strings part: each item's text runs joined, its phonetic runs left out, its
/// escapes decoded.
class SharedStringsParser : public XmlScanner::Handler
{
public:
    /// The strings of the part; textChars counts their characters against the workbook's text
    /// budget.
    static QList<QString> read(ZipArchiveReader &zip,
                               const QString &name,
                               const WorkbookLimits &limits,
                               qint64 &textChars);

    SharedStringsParser(const WorkbookLimits &limits, qint64 &textChars);

    void onStart(QByteArrayView element,
                 const QVarLengthArray<XmlScanner::Attribute, 8> &attributes) override;
    void onEnd(QByteArrayView element) override;
    void onText(QByteArrayView text) override;

    QList<QString> takeStrings() { return std::move(m_strings); }

private:
    const WorkbookLimits &m_limits;
    qint64 &m_textChars;
    QList<QString> m_strings;
    CapturedText m_current;
    int m_depthInPhonetic = 0;
    bool m_inItem = false;
    bool m_inText = false;
};

} // namespace pelorin::platform
