#pragma once

#include <QColor>

#include <memory>
#include <optional>

namespace pelorin::doc {

class CellValue;

/// A cell value shown bold, italic or coloured. The wrapped value is text, a FormulaResult or
/// none; formatted cells are never nested.
class FormattedCell
{
public:
    FormattedCell(const CellValue &value,
                  bool bold,
                  bool italic,
                  QColor textColor,
                  QColor backgroundColor = QColor(Qt::transparent));

    const CellValue &value() const { return *m_value; }
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }
    QColor textColor() const { return m_textColor; }
    QColor backgroundColor() const { return m_backgroundColor; }

    /// The same value with the given fields replaced, the others kept, and a transparent
    /// background.
    FormattedCell copyWith(std::optional<bool> bold = std::nullopt,
                           std::optional<bool> italic = std::nullopt,
                           std::optional<QColor> textColor = std::nullopt) const;

private:
    std::shared_ptr<const CellValue> m_value;
    bool m_bold = false;
    bool m_italic = false;
    QColor m_textColor;
    QColor m_backgroundColor;
};

} // namespace pelorin::doc
