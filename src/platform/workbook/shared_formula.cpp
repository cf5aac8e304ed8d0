#include "platform/workbook/shared_formula.h"

#include <algorithm>

namespace pelorin::platform {

namespace {

constexpr qint64 kMaxRows = 1'048'576;
constexpr qint64 kMaxColumns = 16'384;

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What may continue a name, a number or a reference: a reference is one only when it stands
// apart from these.
bool isNameCharacter(char c)
{
    return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '\\' || uchar(c) >= 0x80;
}

// One part of a reference: a column's letters or a row's digits, and whether '$' fixes it.
struct Part
{
    bool fixed = false;
    qint64 value = 0;
    qsizetype end = 0;
};

// The column letters at `at` (with an optional '$'); value 0 when there are none.
Part columnAt(QByteArrayView text, qsizetype at)
{
    Part part;
    if (at < text.size() && text[at] == '$') {
        part.fixed = true;
        ++at;
    }
    qsizetype i = at;
    while (i < text.size() && isLetter(text[i]) && i - at < 3) {
        part.value = part.value * 26 + ((text[i] | 0x20) - 'a' + 1);
        ++i;
    }
    if (i == at || part.value > kMaxColumns || (i < text.size() && isLetter(text[i])))
        part.value = 0;
    part.end = i;
    return part;
}

// The row digits at `at` (with an optional '$'); value 0 when there are none.
Part rowAt(QByteArrayView text, qsizetype at)
{
    Part part;
    if (at < text.size() && text[at] == '$') {
        part.fixed = true;
        ++at;
    }
    qsizetype i = at;
    while (i < text.size() && isDigit(text[i])) {
        if (part.value <= kMaxRows)
            part.value = part.value * 10 + (text[i] - '0');
        ++i;
    }
    if (i == at || part.value < 1 || part.value > kMaxRows)
        part.value = 0;
    part.end = i;
    return part;
}

// Whether a reference ends at `at`: what follows it is no part of a name or a call.
bool endsReference(QByteArrayView text, qsizetype at)
{
    return at >= text.size() || (!isNameCharacter(text[at]) && text[at] != '(' && text[at] != '!');
}

void appendColumn(QByteArray &out, qint64 column)
{
    char letters[4];
    int count = 0;
    for (; column > 0; column = (column - 1) / 26)
        letters[count++] = char('A' + (column - 1) % 26);
    while (count > 0)
        out += letters[--count];
}

// A part moved by the offset, or false when it leaves the sheet.
bool appendMoved(QByteArray &out, const Part &part, qint64 offset, bool isColumn)
{
    const qint64 value = part.fixed ? part.value : part.value + offset;
    if (value < 1 || value > (isColumn ? kMaxColumns : kMaxRows))
        return false;
    if (part.fixed)
        out += '$';
    if (isColumn)
        appendColumn(out, value);
    else
        out += QByteArray::number(value);
    return true;
}

} // namespace

QByteArray SharedFormula::moved(QByteArrayView formula, qint64 rows, qint64 columns)
{
    QByteArray out;
    out.reserve(formula.size() + 8);
    const qsizetype size = formula.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = formula[i];
        if (c == '"' || c == '\'' || c == '[') {
            // Text, a quoted sheet name, or a bracketed part, copied whole; a doubled quote
            // stands for itself.
            const char close = c == '[' ? ']' : c;
            qsizetype end = i + 1;
            for (; end < size; ++end) {
                if (formula[end] != close)
                    continue;
                if (close != ']' && end + 1 < size && formula[end + 1] == close) {
                    ++end;
                    continue;
                }
                break;
            }
            end = std::min(end + 1, size);
            out.append(formula.sliced(i, end - i));
            i = end;
            continue;
        }
        const bool startsApart = i == 0 || !isNameCharacter(formula[i - 1]);
        if (!startsApart || !(c == '$' || isLetter(c) || isDigit(c))) {
            out += c;
            ++i;
            continue;
        }
        // A cell (A1), a column range (A:B) or a row range (1:2).
        const Part column = columnAt(formula, i);
        if (column.value > 0) {
            const Part row = rowAt(formula, column.end);
            if (row.value > 0 && endsReference(formula, row.end)) {
                // A range of cells (A1:B2) moves as one: off the sheet at either end, the whole
                // of it reads "#REF!".
                Part lastColumn;
                Part lastRow;
                if (row.end < size && formula[row.end] == ':') {
                    lastColumn = columnAt(formula, row.end + 1);
                    if (lastColumn.value > 0)
                        lastRow = rowAt(formula, lastColumn.end);
                }
                const bool range = lastRow.value > 0 && endsReference(formula, lastRow.end);
                const qsizetype before = out.size();
                bool kept =
                    appendMoved(out, column, columns, true) && appendMoved(out, row, rows, false);
                if (kept && range) {
                    out += ':';
                    kept = appendMoved(out, lastColumn, columns, true)
                           && appendMoved(out, lastRow, rows, false);
                }
                if (!kept) {
                    out.truncate(before);
                    out += "#REF!";
                }
                i = range ? lastRow.end : row.end;
                continue;
            }
            if (row.end == column.end && column.end < size && formula[column.end] == ':') {
                const Part last = columnAt(formula, column.end + 1);
                if (last.value > 0 && rowAt(formula, last.end).end == last.end
                    && endsReference(formula, last.end)) {
                    const qsizetype before = out.size();
                    if (!appendMoved(out, column, columns, true)
                        || !(out += ':', appendMoved(out, last, columns, true))) {
                        out.truncate(before);
                        out += "#REF!";
                    }
                    i = last.end;
                    continue;
                }
            }
        } else {
            const Part row = rowAt(formula, i);
            if (row.value > 0 && row.end < size && formula[row.end] == ':') {
                const Part last = rowAt(formula, row.end + 1);
                if (last.value > 0 && endsReference(formula, last.end)) {
                    const qsizetype before = out.size();
                    if (!appendMoved(out, row, rows, false)
                        || !(out += ':', appendMoved(out, last, rows, false))) {
                        out.truncate(before);
                        out += "#REF!";
                    }
                    i = last.end;
                    continue;
                }
            }
        }
        // A name, a function or a number: copied whole, so nothing inside it reads as a
        // reference.
        qsizetype end = i + 1;
        while (end < size && isNameCharacter(formula[end]))
            ++end;
        out.append(formula.sliced(i, end - i));
        i = end;
    }
    return out;
}

} // namespace pelorin::platform
