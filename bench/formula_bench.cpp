// Formula throughput: how many evaluations per second the engine manages on a filled sheet.
//
//   formula_bench [--seconds 1]

#include "doc/models/formula_engine.h"
#include "doc/models/spreadsheet_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

using pelorin::doc::CellValue;
using pelorin::doc::FormulaEngine;
using pelorin::doc::FormulaResult;
using pelorin::doc::SpreadsheetColumn;
using pelorin::doc::SpreadsheetRow;
using pelorin::doc::SpreadsheetState;

namespace {

// A sheet of the editor's 26 columns with every cell filled: typed numbers in even columns,
// formula results in odd ones.
SpreadsheetState filledSheet(int rows)
{
    SpreadsheetState state = SpreadsheetState::initial();
    while (int(state.rows().size()) < rows)
        state.addRow();
    for (size_t r = 0; r < state.rows().size(); ++r) {
        auto &cells = state.rows()[r].cells;
        for (size_t c = 1; c < cells.size(); ++c) {
            const double number = double(r) + double(c) / 4;
            if (c % 2 == 0)
                cells[c].setValue(CellValue::fromText(CellValue::fromReal(number).cellText()));
            else
                cells[c].setValue(FormulaResult(CellValue::fromReal(number)));
        }
    }
    return state;
}

void measure(const SpreadsheetState &state, const QString &formula, double seconds, qint64 cells)
{
    QElapsedTimer timer;
    timer.start();
    qint64 count = 0;
    QString result;
    const qint64 budget = qint64(seconds * 1e9);
    while (timer.nsecsElapsed() < budget) {
        // A new engine per application, as the editor makes one.
        result = FormulaEngine(state).evaluate(formula).cellText();
        ++count;
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    const double perSecond = double(count) / elapsed;
    std::printf("%-24s %12.0f /s %10.3f us each", qPrintable(formula), perSecond, 1e6 / perSecond);
    if (cells > 0)
        std::printf(" %8.1f M cells/s", perSecond * double(cells) / 1e6);
    std::printf("   = %s\n", qPrintable(result.left(24)));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    double seconds = 1.0;
    if (arguments.size() == 2 && arguments[0] == u"--seconds")
        seconds = std::max(0.1, arguments[1].toDouble());

    const SpreadsheetState sheet = filledSheet(1000);
    std::printf("Sheet of 1000 rows x 26 columns, every cell filled; %.1f s per formula.\n",
                seconds);
    measure(sheet, QStringLiteral("=SUM(A1:Z1000)"), seconds, 26000);
    measure(sheet, QStringLiteral("=AVG(A1:Z1000)"), seconds, 26000);
    measure(sheet, QStringLiteral("=MAX(A1:Z1000)"), seconds, 26000);
    measure(sheet, QStringLiteral("=SUM(A1:ZZZZ99999999)"), seconds, 26000);
    measure(sheet, QStringLiteral("=1+2"), seconds, 0);
    measure(sheet, QStringLiteral("=10-2-3"), seconds, 0);
    measure(sheet, QStringLiteral("=A1+B1"), seconds, 0);
    measure(sheet, QStringLiteral("=A1*B2*C3"), seconds, 0);

    const SpreadsheetState large = filledSheet(100000);
    std::printf("Sheet of 100000 rows x 26 columns.\n");
    measure(large, QStringLiteral("=SUM(A1:Z100000)"), seconds, 2'600'000);
    measure(large, QStringLiteral("=A99999+B100000"), seconds, 0);
    return 0;
}
