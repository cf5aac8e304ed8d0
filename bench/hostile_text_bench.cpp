// Times what the window does with long outside texts, each against an ordinary one of the same
// kind as the in-run reference: a channel row whose last message is 10 MB (painted, named), and
// a task comment holding one 1 MB word (laid out and painted as the comment list does). Prints
// the slowest frame of each, the ratio to the reference, the most processor time a frame of the
// long input took (wall time far above it is the machine's load) and the peak resident memory.
// Run offscreen: QT_QPA_PLATFORM=offscreen.

#include "convo/models/chat.h"
#include "convo/widgets/chat_list_model.h"
#include "convo/widgets/chat_list_tile.h"
#include "global/widgets/rich_text_view.h"
#include "global/widgets/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>

using namespace pelorin;

namespace {

constexpr int frames = 5;

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The most processor time a frame of the last slowestFrame() took: a wall time far above it was
// spent waiting for the processor on a busy machine.
double lastMostCpuMs = 0;

// The slowest of a few frames of step, in milliseconds.
template <typename Step>
double slowestFrame(Step step)
{
    double slowest = 0;
    lastMostCpuMs = 0;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer clock;
        const double cpuBefore = threadCpuMs();
        clock.start();
        step();
        slowest = std::max(slowest, double(clock.nsecsElapsed()) / 1e6);
        lastMostCpuMs = std::max(lastMostCpuMs, threadCpuMs() - cpuBefore);
    }
    return slowest;
}

double chatRow(const QString &lastMessage)
{
    convo::Chat::Fields fields;
    fields.id = QStringLiteral("c1");
    fields.name = QStringLiteral("Ana Lopez");
    fields.lastMessage = lastMessage;
    fields.lastMessageTime = QDateTime::currentDateTime();
    convo::ChatListModel model;
    model.setRecords({convo::Chat(std::move(fields))});
    convo::ChatListTile tile(nullptr);
    QImage image(360, convo::ChatListTile::rowHeight, QImage::Format_ARGB32_Premultiplied);
    const QModelIndex index = model.index(0);
    return slowestFrame([&] {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        tile.paint(&painter, option, index);
        // What a screen reader asks of the row at each hover.
        (void)index.data(Qt::AccessibleTextRole).toString().size();
    });
}

double comment(const QString &stored)
{
    QImage image(520, 800, QImage::Format_ARGB32_Premultiplied);
    return slowestFrame([&] {
        const auto document = global::RichTextView::makeDocument(stored, global::Theme::font(10.5));
        document->setTextWidth(480);
        (void)document->size();
        QPainter painter(&image);
        document->documentLayout()->draw(&painter, {});
    });
}

void row(const char *what, double reference, double hostile)
{
    std::printf("%-28s %12.2f %12.2f %8.1fx %10.2f %10.0f\n",
                what,
                reference,
                hostile,
                hostile / reference,
                lastMostCpuMs,
                peakMiB());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::printf("slowest of %d frames in ms; ratio = long input over the ordinary one\n", frames);
    std::printf("%-28s %12s %12s %9s %10s %10s\n",
                "",
                "reference",
                "long",
                "ratio",
                "long cpu",
                "peak MiB");
    // The process's first paint and layout (fonts, icon font) fall on neither figure.
    chatRow(QStringLiteral("Warm-up"));
    comment(QStringLiteral("Warm-up"));
    // Each long input is measured last, so the processor figure printed is its own.
    const double chatReference = chatRow(QStringLiteral("See you at the standup tomorrow"));
    const double chatLong = chatRow(QString(10 * 1024 * 1024, QLatin1Char('x')));
    row("chat row, 10 MB message", chatReference, chatLong);
    const QString word(1024 * 1024, QLatin1Char('w'));
    const double commentReference = comment(QStringLiteral("A short comment about the task"));
    const double commentLong =
        comment(QStringLiteral("[{\"insert\":\"") + word + QStringLiteral("\\n\"}]"));
    row("comment, 1 MB word", commentReference, commentLong);
    return 0;
}
