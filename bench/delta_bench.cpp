// Times the delta's joins as the editors meet them: a document of N empty paragraphs put into
// a text document and read back (an export, a task's save), and the same N paragraphs appended
// one by one (a .docx import). Each size is run against four times as many paragraphs, which
// must take about four times as long: the in-run reference is the smaller size, the ratio the
// larger one's time over it.
//
//   delta_bench [--paragraphs 40000] [--runs 3]

#include "platform/delta/delta.h"
#include "platform/delta/delta_document.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

using pelorin::platform::Delta;
using pelorin::platform::DeltaDocument;
using pelorin::platform::DeltaOp;

namespace {

Delta appended(int paragraphs)
{
    Delta delta;
    for (int i = 0; i < paragraphs; ++i)
        delta.append(DeltaOp{QStringLiteral("\n"), {}});
    return delta;
}

double medianSeconds(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

template <typename Step>
double timed(int runs, Step step)
{
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        step();
        seconds.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    return medianSeconds(seconds);
}

struct Figures
{
    double append = 0;
    double readBack = 0;
};

Figures measure(int paragraphs, int runs)
{
    Figures figures;
    figures.append = timed(runs, [paragraphs] {
        const Delta delta = appended(paragraphs);
        if (delta.ops().size() != 1)
            std::abort();
    });
    QTextDocument document;
    DeltaDocument::write(Delta({DeltaOp{QString(paragraphs, QLatin1Char('\n')), {}}}), &document);
    figures.readBack = timed(runs, [&document, paragraphs] {
        const Delta delta = DeltaDocument::read(&document);
        if (delta.plainText().size() != paragraphs)
            std::abort();
    });
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    int paragraphs = 40000;
    int runs = 3;
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == u"--paragraphs")
            paragraphs = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == u"--runs")
            runs = arguments.at(i + 1).toInt();
    }
    const Figures reference = measure(paragraphs, runs);
    const Figures larger = measure(paragraphs * 4, runs);
    std::printf("median seconds of %d runs; ratio = %d paragraphs over %d (linear: about 4)\n",
                runs,
                paragraphs * 4,
                paragraphs);
    std::printf("%-10s %10s %10s %8s\n", "", "reference", "4x", "ratio");
    std::printf("%-10s %10.4f %10.4f %7.2fx\n",
                "append",
                reference.append,
                larger.append,
                larger.append / reference.append);
    std::printf("%-10s %10.4f %10.4f %7.2fx\n",
                "read back",
                reference.readBack,
                larger.readBack,
                larger.readBack / reference.readBack);
    return 0;
}
