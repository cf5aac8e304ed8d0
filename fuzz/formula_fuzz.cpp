// The formula engine over a small sheet of texts, whole and real numbers: any formula text
// gives a value ("#ERROR" at worst) and never throws.
#include "doc/models/cell_value.h"
#include "doc/models/formula_engine.h"
#include "doc/models/spreadsheet_cell.h"
#include "doc/models/spreadsheet_state.h"

#include <cstddef>
#include <cstdint>
#include <limits>

using namespace pelorin::doc;

namespace {

SpreadsheetState smallSheet()
{
    SpreadsheetState state = SpreadsheetState::initial();
    const auto set = [&state](const char *reference, CellValue value) {
        if (SpreadsheetCell *cell = state.getCellByReference(QString::fromLatin1(reference)))
            cell->setValue(std::move(value));
    };
    set("A1", CellValue::fromWhole(7));
    set("A2", CellValue::fromWhole(std::numeric_limits<qint64>::max()));
    set("A3", CellValue::fromReal(-2.5));
    set("B1", CellValue::fromText(QStringLiteral("text")));
    set("B2", CellValue::fromText(QStringLiteral("=A1+A2")));
    set("C3", CellValue::fromReal(1e308));
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const SpreadsheetState state = smallSheet();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FormulaEngine(state).evaluate(text);
    return 0;
}
