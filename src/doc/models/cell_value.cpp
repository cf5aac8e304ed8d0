/*
 * Builds cell values of the plain kinds and turns a value of any kind into text. The kind is the
 * variant's index, so the enumerators must keep the order of the variant's alternatives.
 */
#include "doc/models/cell_value.h"

#include "platform/workbook/double_text.h"

namespace pelorin::doc {

CellValue CellValue::fromText(QString text)
{
    CellValue value;
    value.m_value = std::move(text);
    return value;
}

CellValue CellValue::fromWhole(qint64 number)
{
    CellValue value;
    value.m_value = number;
    return value;
}

CellValue CellValue::fromReal(double number)
{
    CellValue value;
    value.m_value = number;
    return value;
}

QString CellValue::cellText() const
{
    switch (kind()) {
    case Kind::None:
        return {};
    case Kind::Text:
        return asText();
    case Kind::Whole:
        return QString::number(asWhole());
    case Kind::Real:
        return platform::DoubleText::toText(asReal());
    case Kind::Formula:
        // Recurses into the wrapped value: a formula result holding the real 3 gives "3.0".
        return asFormulaResult().value().cellText();
    case Kind::Formatted:
        return asFormatted().value().cellText();
    }
    return {};
}

} // namespace pelorin::doc
