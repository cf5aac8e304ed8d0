/*
 * Couples a cell value with its formatting; copies, including those from copyWith, point at the
 * same constant value and differ in their own format fields.
 */
#include "doc/models/formatted_cell.h"

#include "doc/models/cell_value.h"

namespace pelorin::doc {

// One level of unwrapping is enough, because an inner FormattedCell went through this constructor
// too.
FormattedCell::FormattedCell(
    const CellValue &value, bool bold, bool italic, QColor textColor, QColor backgroundColor)
    // A formatted cell never wraps another one: the inner formatting is dropped.
    : m_value(std::make_shared<const CellValue>(
        value.kind() == CellValue::Kind::Formatted ? value.asFormatted().value() : value))
    , m_bold(bold)
    , m_italic(italic)
    , m_textColor(textColor)
    , m_backgroundColor(backgroundColor)
{}

FormattedCell FormattedCell::copyWith(std::optional<bool> bold,
                                      std::optional<bool> italic,
                                      std::optional<QColor> textColor) const
{
    FormattedCell copy = *this;
    copy.m_bold = bold.value_or(m_bold);
    copy.m_italic = italic.value_or(m_italic);
    copy.m_textColor = textColor.value_or(m_textColor);
    copy.m_backgroundColor = QColor(Qt::transparent);
    return copy;
}

} // namespace pelorin::doc
