/*
 * Turns a formula-bar text into a value by reading cells of one sheet. evaluate() strips the "="
 * and _evaluate picks a path: _operate for an operator chain, an aggregate, a reference lookup or
 * plain text. Chains run through _parseValue and applyOperator, aggregates through _parseCellRange
 * and forEachValue, and both paths ask numberOf what counts as a number. Failures travel as
 * exceptions up to evaluate(). The engine keeps a reference to the sheet, which must outlive it,
 * and takes the last column index once, at construction.
 */
#include "doc/models/formula_engine.h"

#include "doc/models/column_name.h"
#include "platform/workbook/double_text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace pelorin::doc {

namespace {

using platform::DoubleText;

// Thrown inside an evaluation; evaluate() turns it into "#ERROR".
struct EvaluationFailure
{};

// A text made by "*" or "+" longer than this fails instead of exhausting memory.
constexpr qsizetype kMaxTextLength = qsizetype(1) << 24;

const QString &errorText()
{
    static const QString text = QStringLiteral("#ERROR");
    return text;
}

// The value under any formatting and formula marking.
const CellValue &unwrapped(const CellValue &value)
{
    // Loops because the wrappers can alternate: a formula result may hold a formatted cell and a
    // formatted cell a formula result. The returned reference points into value's storage, so
    // value has to stay alive while it is used.
    const CellValue *inner = &value;
    for (;;) {
        if (inner->kind() == CellValue::Kind::Formatted)
            inner = &inner->asFormatted().value();
        else if (inner->kind() == CellValue::Kind::Formula)
            inner = &inner->asFormulaResult().value();
        else
            return *inner;
    }
}

// A number as arithmetic and the aggregates see it: whole and double numbers, texts that read
// completely as a decimal number, and either of those under formatting.
struct Number
{
    // Says which of the two fields below counts; numberOf leaves the other at 0.
    bool isWhole;
    qint64 whole;
    double real;

    double asReal() const { return isWhole ? double(whole) : real; }
    CellValue toValue() const
    {
        return isWhole ? CellValue::fromWhole(whole) : CellValue::fromReal(real);
    }
};

// An empty result means "not a number", and the caller decides what follows: the aggregates skip
// such a value, applyOperator tries it as text. A numeric text always comes back as a double, so
// the text "4" added to a whole 1 gives the double 5.
std::optional<Number> numberOf(const CellValue &value)
{
    const CellValue &inner = unwrapped(value);
    switch (inner.kind()) {
    case CellValue::Kind::Whole:
        return Number{true, inner.asWhole(), 0};
    case CellValue::Kind::Real:
        return Number{false, 0, inner.asReal()};
    case CellValue::Kind::Text:
        if (const auto parsed = DoubleText::parse(inner.asText(), false))
            return Number{false, 0, *parsed};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Whole-number arithmetic wraps around at 64 bits instead of overflowing.
qint64 wrapped(quint64 value)
{
    // Callers compute in quint64, where overflow is defined to wrap; converting back gives the
    // two's complement result, so the largest qint64 plus 1 becomes the smallest.
    return qint64(value);
}

// Works in two stages: if both sides are numbers the result is a number, otherwise the left side
// must be a text that is no number, and "+" joins or "*" repeats it. Every other mix throws.
CellValue applyOperator(const CellValue &left, const CellValue &right, QChar sign)
{
    const std::optional<Number> a = numberOf(left);
    const std::optional<Number> b = numberOf(right);
    if (a && b) {
        // Division comes before the whole-number branch, so it gives a double even for two whole
        // numbers: 7 / 2 is 3.5. Dividing by zero yields an infinity or NaN instead of failing.
        if (sign == u'/')
            return CellValue::fromReal(a->asReal() / b->asReal());
        if (a->isWhole && b->isWhole) {
            const auto x = quint64(a->whole);
            const auto y = quint64(b->whole);
            if (sign == u'+')
                return CellValue::fromWhole(wrapped(x + y));
            if (sign == u'-')
                return CellValue::fromWhole(wrapped(x - y));
            return CellValue::fromWhole(wrapped(x * y));
        }
        if (sign == u'+')
            return CellValue::fromReal(a->asReal() + b->asReal());
        if (sign == u'-')
            return CellValue::fromReal(a->asReal() - b->asReal());
        return CellValue::fromReal(a->asReal() * b->asReal());
    }
    const CellValue &l = unwrapped(left);
    const CellValue &r = unwrapped(right);
    // Number and text do not mix from the left: 5+abc fails here, because a is set.
    if (a || l.kind() != CellValue::Kind::Text)
        throw EvaluationFailure();
    // A right-hand text that reads as a number has set b and is refused, so abc plus the text "5"
    // falls through to the failure at the end.
    if (sign == u'+' && r.kind() == CellValue::Kind::Text && !b) {
        if (l.asText().size() + r.asText().size() > kMaxTextLength)
            throw EvaluationFailure();
        return CellValue::fromText(l.asText() + r.asText());
    }
    // The count must be a whole number. _parseValue reads typed numbers as doubles, so a count
    // that passes comes from a referenced cell, such as one holding a whole-number formula result.
    // A text "ab" times 3 gives "ababab"; zero or less gives the empty text.
    if (sign == u'*' && b && b->isWhole) {
        const qint64 count = b->whole;
        if (count <= 0)
            return CellValue::fromText({});
        // Testing count by itself first keeps the multiplication after it from overflowing.
        if (count > kMaxTextLength || l.asText().size() * count > kMaxTextLength)
            throw EvaluationFailure();
        return CellValue::fromText(l.asText().repeated(count));
    }
    throw EvaluationFailure();
}

// text without the characters from first to last (in code order).
QString without(QStringView text, char16_t first, char16_t last)
{
    // Called with A to Z this leaves the row part of a reference, with 0 to 9 the column part:
    // "AB12" gives "12" and "AB".
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c < first || c > last)
            result.append(c);
    }
    return result;
}

bool isColumnName(QStringView field)
{
    // Ten capitals stay below ColumnName::kOutside, so toIndex never saturates for a name accepted
    // here. The lower-case letters of "rowNumber" keep the row-number column out of the index
    // range.
    if (field.isEmpty() || field.size() > 10)
        return false;
    for (const QChar c : field) {
        if (c < u'A' || c > u'Z')
            return false;
    }
    return true;
}

// The row number of one end of a range; overflowing numbers lie outside the sheet.
qint64 rangeRow(QStringView part)
{
    const auto number = DoubleText::parseWhole(without(part, u'A', u'Z'));
    switch (number.kind) {
    case DoubleText::WholeNumber::Kind::Value:
        return number.value;
    case DoubleText::WholeNumber::Kind::Overflow:
        // Saturating lets _parseCellRange clamp the row like any other number outside the sheet,
        // so a range ending in a huge row still covers the rows that exist.
        return number.isNegative ? std::numeric_limits<qint64>::min()
                                 : std::numeric_limits<qint64>::max();
    case DoubleText::WholeNumber::Kind::Invalid:
        break;
    }
    throw EvaluationFailure();
}

// The text between the function's "(" and the expression's last character.
QStringView functionArgument(QStringView expression)
{
    // Five characters are the shortest call, "SUM()", with an empty argument. The last character
    // is dropped whatever it is; with less, the length passed to mid would not be valid.
    if (expression.size() < 5)
        throw EvaluationFailure();
    return expression.mid(4, expression.size() - 5);
}

} // namespace

FormulaEngine::FormulaEngine(const SpreadsheetState &state)
    : m_state(state)
{
    // Stays -1 if no column has a name of capitals, which makes every range empty.
    for (const SpreadsheetColumn &column : state.columns()) {
        if (isColumnName(column.field()))
            m_lastColumnIndex = std::max(m_lastColumnIndex, ColumnName::toIndex(column.field()));
    }
}

bool FormulaEngine::_isCellReference(QStringView text)
{
    // Needs at least one capital and one digit: "A1" and "AB12" pass, "A", "12" and "a1" do not.
    // The row is not checked against the sheet, so "A0" passes and the lookup then finds no cell.
    qsizetype i = 0;
    while (i < text.size() && text[i] >= u'A' && text[i] <= u'Z')
        ++i;
    if (i == 0 || i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

qint64 FormulaEngine::_columnNameToIndex(QStringView name)
{
    return ColumnName::toIndex(name);
}

QString FormulaEngine::_indexToColumnName(qint64 index)
{
    return ColumnName::fromIndex(index);
}

CellValue FormulaEngine::evaluate(const QString &text) const
{
    if (text.isEmpty())
        return CellValue::fromText({});
    if (!text.startsWith(u'='))
        return CellValue::fromText(text);
    try {
        // A lone "=" leaves an empty expression, which matches no case of _evaluate and comes back
        // as the empty text.
        return _evaluate(QStringView(text).mid(1));
    } catch (...) {
        // Evaluation never fails outward: the error is the result.
        return CellValue::fromText(errorText());
    }
}

CellValue FormulaEngine::_evaluate(QStringView expression) const
{
    // The order of this list decides the split, not the position in the text: 1-2+3 splits at "+"
    // into "1-2" and "3", and "1-2" is then an operand that nobody computes. As operators are
    // tested before functions, SUM(A1:A3)+1 likewise hands "SUM(A1:A3)" to _parseValue, which
    // takes it as text.
    for (const QChar sign : {u'+', u'-', u'*', u'/'}) {
        if (expression.contains(sign))
            return _operate(expression, sign);
    }
    if (expression.startsWith(u"SUM(", Qt::CaseInsensitive))
        return _sum(functionArgument(expression));
    if (expression.startsWith(u"AVG(", Qt::CaseInsensitive))
        return _avg(functionArgument(expression));
    if (expression.startsWith(u"MIN(", Qt::CaseInsensitive))
        return _min(functionArgument(expression));
    if (expression.startsWith(u"MAX(", Qt::CaseInsensitive))
        return _max(functionArgument(expression));
    if (_isCellReference(expression))
        return _getCellValue(expression);
    return CellValue::fromText(expression.toString());
}

CellValue FormulaEngine::_operate(QStringView expression, QChar operatorSign) const
{
    // A chain of one operator folds left to right over every part: 10-2-3 is (10-2)-3.
    qsizetype at = expression.indexOf(operatorSign);
    CellValue result = _parseValue(expression.mid(0, at));
    // Texts joined by "+" grow one buffer in place instead of copying the whole result for
    // every part.
    std::optional<QString> joined;
    // Each pass takes the part up to the next sign, or the rest when at turns -1. For 10-2-3 the
    // result goes 10, 8, 5.
    while (at >= 0) {
        const qsizetype start = at + 1;
        at = expression.indexOf(operatorSign, start);
        const QStringView part = at < 0 ? expression.mid(start) : expression.mid(start, at - start);
        CellValue right = _parseValue(part);
        if (joined) {
            const CellValue &text = unwrapped(right);
            // Same condition on the right side as the joining branch of applyOperator; any other
            // value ends the joining, and applyOperator decides on the text gathered so far.
            if (text.kind() == CellValue::Kind::Text && !numberOf(right)) {
                if (joined->size() + text.asText().size() > kMaxTextLength)
                    throw EvaluationFailure();
                joined->append(text.asText());
                continue;
            }
            result = CellValue::fromText(std::move(*joined));
            joined.reset();
        }
        result = applyOperator(result, right, operatorSign);
        // Buffering starts only if another part follows; otherwise the result is already final.
        if (operatorSign == u'+' && result.kind() == CellValue::Kind::Text && at >= 0) {
            // Releasing the result leaves the buffer unshared, so appending needs no copy.
            joined = result.asText();
            result = CellValue();
        }
    }
    if (joined)
        return CellValue::fromText(std::move(*joined));
    return result;
}

CellValue FormulaEngine::_parseValue(QStringView operand) const
{
    if (_isCellReference(operand))
        return _getCellValue(operand);
    // Typed numbers are doubles without exception, so 2+3 is added as doubles; whole-number
    // arithmetic needs whole values from cells.
    if (const auto number = DoubleText::parse(operand))
        return CellValue::fromReal(*number);
    return CellValue::fromText(operand.toString());
}

CellValue FormulaEngine::_getCellValue(QStringView reference) const
{
    // Reads the stored value and evaluates nothing again, so formulas cannot call each other in a
    // loop. A reference outside the sheet gives none.
    const SpreadsheetCell *cell = m_state.getCellByReference(reference);
    if (!cell)
        return {};
    if (cell->value().kind() == CellValue::Kind::Formula)
        return cell->value().asFormulaResult().value();
    return cell->value();
}

FormulaEngine::CellRange FormulaEngine::_parseCellRange(QStringView text) const
{
    CellRange range;
    const qsizetype colon = text.indexOf(u':');
    // With no colon, or more than one, the text goes unsplit to the cell lookup as a single
    // reference.
    if (colon < 0 || text.indexOf(u':', colon + 1) >= 0) {
        range.single = text.toString();
        return range;
    }
    const QStringView first = text.mid(0, colon);
    const QStringView last = text.mid(colon + 1);
    // An end without a readable row number throws here and makes the whole formula an error,
    // unlike a range that merely lies outside the sheet.
    const qint64 firstRow = rangeRow(first);
    const qint64 lastRow = rangeRow(last);
    const qint64 firstColumn = ColumnName::toIndex(without(first, u'0', u'9'));
    const qint64 lastColumn = ColumnName::toIndex(without(last, u'0', u'9'));

    const auto rowCount = qint64(m_state.rows().size());
    // Clamping bounds the work by the sheet's size: A1:C5000 on 1000 rows visits rows 1 to 1000.
    range.firstRow = std::max<qint64>(firstRow, 1);
    range.lastRow = std::min<qint64>(lastRow, rowCount);
    const qint64 columnFrom = std::max<qint64>(firstColumn, 0);
    const qint64 columnTo = std::min(lastColumn, m_lastColumnIndex);
    // Covers ranges outside the sheet and reversed ones such as B2:A1. Setting lastRow below
    // firstRow makes forEachValue visit nothing, and firstRow is at least 1, so the subtraction
    // cannot overflow.
    if (range.firstRow > range.lastRow || columnFrom > columnTo) {
        range.lastRow = range.firstRow - 1;
        return range;
    }
    range.positions.reserve(size_t(columnTo - columnFrom + 1));
    // Looks each column up once here rather than for every row; a name the sheet lacks gives -1,
    // which forEachValue skips.
    for (qint64 column = columnFrom; column <= columnTo; ++column)
        range.positions.push_back(m_state.columnPosition(ColumnName::fromIndex(column)));
    return range;
}

void FormulaEngine::forEachValue(QStringView inner,
                                 const std::function<void(const CellValue &)> &visit) const
{
    const CellRange range = _parseCellRange(inner);
    if (range.single) {
        visit(_getCellValue(*range.single));
        return;
    }
    const std::vector<SpreadsheetRow> &rows = m_state.rows();
    // _parseCellRange has kept the rows between 1 and the row count, so row - 1 is a valid index.
    for (qint64 row = range.firstRow; row <= range.lastRow; ++row) {
        const std::vector<SpreadsheetCell> &cells = rows[size_t(row - 1)].cells;
        for (const int position : range.positions) {
            if (position < 0 || size_t(position) >= cells.size())
                continue;
            const CellValue &value = cells[size_t(position)].value();
            visit(value.kind() == CellValue::Kind::Formula ? value.asFormulaResult().value()
                                                           : value);
        }
    }
}

CellValue FormulaEngine::_sum(QStringView inner) const
{
    // The total stays whole until the first double arrives and is a double from then on: 2, 3 and
    // 1.5 go 2, 5, 6.5. With no numbers it is the whole number 0.
    Number total{true, 0, 0};
    forEachValue(inner, [&total](const CellValue &value) {
        const std::optional<Number> number = numberOf(value);
        if (!number)
            return;
        if (total.isWhole && number->isWhole)
            total.whole = wrapped(quint64(total.whole) + quint64(number->whole));
        else
            total = Number{false, 0, total.asReal() + number->asReal()};
    });
    return total.toValue();
}

CellValue FormulaEngine::_avg(QStringView inner) const
{
    double total = 0;
    qint64 count = 0;
    forEachValue(inner, [&total, &count](const CellValue &value) {
        if (const std::optional<Number> number = numberOf(value)) {
            total += number->asReal();
            ++count;
        }
    });
    // Avoids 0 / 0. Only numbers are counted, so 2, x and 4 average to 3.
    if (count == 0)
        return CellValue::fromWhole(0);
    return CellValue::fromReal(total / double(count));
}

CellValue FormulaEngine::extreme(QStringView inner, bool smallest) const
{
    const double start = smallest ? std::numeric_limits<double>::infinity()
                                  : -std::numeric_limits<double>::infinity();
    // Any finite number beats the starting infinity. The comparison is strict, so the first of
    // equal values stays, with its kind: a whole 3 is returned as a whole number. NaN compares
    // false and is passed over.
    Number best{false, 0, start};
    forEachValue(inner, [&best, smallest](const CellValue &value) {
        const std::optional<Number> number = numberOf(value);
        if (!number)
            return;
        if (smallest ? number->asReal() < best.asReal() : number->asReal() > best.asReal())
            best = *number;
    });
    // Still at the start means that no number was found, or none but that same infinity; both give
    // 0.
    if (!best.isWhole && best.real == start)
        return CellValue::fromWhole(0);
    return best.toValue();
}

CellValue FormulaEngine::_min(QStringView inner) const
{
    return extreme(inner, true);
}

CellValue FormulaEngine::_max(QStringView inner) const
{
    return extreme(inner, false);
}

} // namespace pelorin::doc
