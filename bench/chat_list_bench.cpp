// Times the conversation's message list over one channel holding 10,000 messages (mixed
// lengths, mentions, reactions, pictures, meeting cards, a hundred days): opening it (grouping,
// model, first layout scrolled to the end, first paint) and scrolling the whole list to the top
// frame by frame, once with the bubble delegate and once with the same model drawn as plain
// text rows. Prints both and their ratio, each the median of alternating runs, and checks
// every bound it prints. Run offscreen: QT_QPA_PLATFORM=offscreen.

#include "convo/models/message.h"
#include "convo/widgets/message_bubble_delegate.h"
#include "convo/widgets/message_grouping.h"
#include "convo/widgets/message_image_store.h"
#include "convo/widgets/message_list_model.h"
#include "convo/widgets/message_list_view.h"
#include "global/widgets/painted_row_delegate.h"
#include "global/widgets/theme.h"
#include "platform/json/json_read.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QScrollBar>
#include <QTextStream>

#include <algorithm>
#include <random>
#include <time.h>
#include <vector>

using namespace pelorin;
using convo::Message;

namespace {

constexpr int messageCount = 10000;
constexpr int frameStep = 90;
constexpr int runs = 5;

/// The processor time this thread has used, in milliseconds: a frame whose wall time is far above
/// it waited for the processor (a busy machine), not on its own work.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QString pictureUrl(int i)
{
    return QStringLiteral("https://files.pelorin.test/p%1.png").arg(i % 24);
}

QList<Message> makeMessages(const QDateTime &now)
{
    const QStringList words{"deploy", "review",  "the",   "release", "notes", "tomorrow", "after",
                            "lunch",  "please",  "check", "numbers", "again", "looks",    "good",
                            "thanks", "meeting", "moved", "design",  "draft", "ready"};
    std::mt19937 random(18);
    QList<Message> messages;
    messages.reserve(messageCount);
    const QDateTime start = now.addDays(-100);
    for (int i = 0; i < messageCount; ++i) {
        Message::Fields fields;
        fields.id = QStringLiteral("m%1").arg(i);
        const int sender = int(random() % 4);
        fields.sender = core::User(QString::number(sender + 1),
                                   QStringList{"Me", "Ana Lopez", "Bo Chen", "Dee Park"}.at(sender),
                                   QString());
        fields.createdAt = start.addSecs(qint64(i) * 864).toUTC().toString(Qt::ISODateWithMs);
        fields.channel = QStringLiteral("c1");
        fields.messageType = QStringLiteral("text");
        const int length =
            int(random() % 100) < 70 ? 3 + int(random() % 12) : 20 + int(random() % 80);
        QStringList text;
        for (int w = 0; w < length; ++w)
            text.append(words.at(int(random() % words.size())));
        if (i % 7 == 0)
            text.insert(1, QStringLiteral("@ana@pelorin.test"));
        fields.content = text.join(' ');
        if (i % 5 == 0) {
            fields.reactions = {convo::Reaction("r1", "👍", "2"), convo::Reaction("r2", "🎉", "1")};
        }
        if (i % 40 == 0) {
            fields.attachments = {convo::Attachment(
                pictureUrl(i), "image", std::nullopt, fields.createdAt, fields.sender.id())};
        }
        if (i % 97 == 0) {
            fields.messageType = QStringLiteral("meeting");
            const QDateTime begin = start.addSecs(qint64(i) * 864);
            fields.meetingDetails = convo::MeetingDetails(
                "h" + QString::number(i), "Huddle", 3, begin, begin.addSecs(1800), false);
        }
        fields.pinned = i % 50 == 0;
        messages.append(Message(std::move(fields)));
    }
    return messages;
}

/// Plain text rows: the row's description on one line at a fixed height.
class PlainRowDelegate : public global::PaintedRowDelegate
{
public:
    using PaintedRowDelegate::PaintedRowDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), 28);
    }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        drawElidedText(painter,
                       option.rect.adjusted(12, 0, -12, 0),
                       index.data(Qt::DisplayRole).toString(),
                       global::Theme::font(),
                       QColor(0x1F, 0x1F, 0x1F));
    }
};

struct Result
{
    double openMs = 0;
    double groupingMs = 0;
    double modelMs = 0;
    std::vector<double> frames;
    // The slowest of the frames in which the window took in older messages.
    double slowestGrowthMs = 0;
    // The most processor time a frame took, and the processor time of the slowest frame.
    double mostCpuMs = 0;
    double cpuOfSlowestMs = 0;

    double percentile(double p) const
    {
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(std::min(sorted.size() - 1, size_t(p * double(sorted.size()))));
    }
};

Result run(const QList<Message> &messages, const QDateTime &now, bool bubbles, bool scroll = true)
{
    convo::MessageListView view;
    view.resize(1280, 720);
    if (!bubbles)
        view.setItemDelegate(new PlainRowDelegate(&view));
    view.bubbleDelegate()->setReader(
        QStringLiteral("1"), QStringLiteral("me@pelorin.test"), QString());
    QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0x80, 0xA0, 0xC0));
    for (int i = 0; i < 24; ++i)
        view.images()->insert(QUrl(pictureUrl(i)), picture);
    view.show();
    QCoreApplication::processEvents();

    Result result;
    QElapsedTimer timer;
    timer.start();
    convo::MessageGrouping grouping;
    const QList<convo::ConversationRow> rows = grouping.groupedMessages(messages, now);
    result.groupingMs = double(timer.nsecsElapsed()) / 1e6;
    view.listModel()->setRows(rows, false, false);
    result.modelMs = double(timer.nsecsElapsed()) / 1e6 - result.groupingMs;
    view.jumpToEnd();
    view.viewport()->repaint();
    result.openMs = double(timer.nsecsElapsed()) / 1e6;

    QScrollBar *bar = view.verticalScrollBar();
    for (int guard = 0; scroll && guard < 200000; ++guard) {
        if (bar->value() == 0 && view.listModel()->windowStart() == 0)
            break;
        const int startBefore = view.listModel()->windowStart();
        const double cpuBefore = threadCpuMs();
        timer.restart();
        bar->setValue(bar->value() - frameStep);
        // The queued growth of the window runs in the same frame, as the event loop would.
        QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
        view.viewport()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double cpuMs = threadCpuMs() - cpuBefore;
        result.mostCpuMs = std::max(result.mostCpuMs, cpuMs);
        if (result.frames.empty()
            || ms > *std::max_element(result.frames.begin(), result.frames.end()))
            result.cpuOfSlowestMs = cpuMs;
        result.frames.push_back(ms);
        if (view.listModel()->windowStart() != startBefore)
            result.slowestGrowthMs = std::max(result.slowestGrowthMs, ms);
    }
    return result;
}

/// A message of one unbroken 10 MB word pushed on the feed while the conversation is open at its
/// end: the list taking it (its grouping continued from the last list) and the repaint, then frames
/// scrolling up through it; the frame's decoding, done on a worker, is timed apart.
struct HugeResult
{
    double decodeMs = 0;
    double arriveMs = 0;
    double slowestScrollMs = 0;
};

HugeResult runHugeMessage(QList<Message> messages, const QDateTime &now)
{
    convo::MessageListView view;
    view.resize(1280, 720);
    view.bubbleDelegate()->setReader(
        QStringLiteral("1"), QStringLiteral("me@pelorin.test"), QString());
    view.show();
    QCoreApplication::processEvents();
    convo::MessageGrouping grouping;
    view.listModel()->setRows(grouping.groupedMessages(messages, now), false, false);
    view.jumpToEnd();
    view.viewport()->repaint();

    const QString word(10 * 1024 * 1024, QLatin1Char('w'));
    const QByteArray frame =
        "{\"type\":\"message_created\",\"message\":{\"id\":\"huge\",\"content\":\"" + word.toUtf8()
        + "\",\"created_at\":\"" + now.toUTC().toString(Qt::ISODateWithMs).toUtf8()
        + "\",\"sender\":{\"id\":\"2\",\"full_name\":\"Ana Lopez\",\"email\":\"a@p.test\"},"
          "\"message_type\":\"text\",\"channel\":\"c1\"}}";
    const QString text = QString::fromUtf8(frame);

    HugeResult result;
    QElapsedTimer timer;
    timer.start();
    // The feed decodes a frame this long on a worker; it is timed apart, off the frames.
    const QJsonObject object = platform::readObject(text.toUtf8());
    const Message message = Message::fromJson(object.value(QStringLiteral("message")).toObject());
    result.decodeMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    messages.append(message);
    view.listModel()->setRows(grouping.groupedMessages(messages, now), false, false);
    view.jumpToEnd();
    view.viewport()->repaint();
    result.arriveMs = double(timer.nsecsElapsed()) / 1e6;

    QScrollBar *bar = view.verticalScrollBar();
    for (int i = 0; i < 40 && bar->value() > 0; ++i) {
        timer.restart();
        bar->setValue(bar->value() - frameStep);
        QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
        view.viewport()->repaint();
        result.slowestScrollMs =
            std::max(result.slowestScrollMs, double(timer.nsecsElapsed()) / 1e6);
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    global::Theme::apply(&app);
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Message> messages = makeMessages(now);

    // One warm-up opening, so fonts, glyph caches and the zone data are loaded for both.
    run(messages, now, true, false);
    // Alternating runs; each figure is the median over the runs, so one run disturbed by
    // the rest of a busy machine does not decide it.
    std::vector<Result> bubbles;
    std::vector<Result> plains;
    for (int i = 0; i < runs; ++i) {
        bubbles.push_back(run(messages, now, true));
        plains.push_back(run(messages, now, false));
    }
    const auto of = [](const std::vector<Result> &results, auto figure) {
        std::vector<double> values;
        for (const Result &result : results)
            values.push_back(figure(result));
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    const auto open = [](const Result &r) {
        return r.openMs;
    };
    const auto grouping = [](const Result &r) {
        return r.groupingMs;
    };
    const auto model = [](const Result &r) {
        return r.modelMs;
    };
    const auto median = [](const Result &r) {
        return r.percentile(0.5);
    };
    const auto p99 = [](const Result &r) {
        return r.percentile(0.99);
    };
    const auto slowest = [](const Result &r) {
        return r.percentile(1.0);
    };
    const auto growth = [](const Result &r) {
        return r.slowestGrowthMs;
    };

    QTextStream out(stdout);
    out.setRealNumberPrecision(2);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out << "chat_list_bench: " << messageCount << " messages, " << bubbles.front().frames.size()
        << " frames of " << frameStep << " px; medians of " << runs << " alternating runs\n";
    out << "open:            bubble " << of(bubbles, open) << " ms, plain " << of(plains, open)
        << " ms, ratio " << of(bubbles, open) / of(plains, open) << "\n";
    out << "  of which:      grouping " << of(bubbles, grouping) << " ms, model "
        << of(bubbles, model) << " ms\n";
    out << "frame median:    bubble " << of(bubbles, median) << " ms, plain " << of(plains, median)
        << " ms\n";
    out << "frame 99th pct:  bubble " << of(bubbles, p99) << " ms, plain " << of(plains, p99)
        << " ms, ratio " << of(bubbles, p99) / of(plains, p99) << "\n";
    out << "frame slowest:   bubble " << of(bubbles, slowest) << " ms, plain "
        << of(plains, slowest) << " ms, ratio " << of(bubbles, slowest) / of(plains, slowest)
        << "; of frames taking in older messages: bubble " << of(bubbles, growth) << " ms, plain "
        << of(plains, growth) << " ms\n";
    const auto mostCpu = [](const Result &r) {
        return r.mostCpuMs;
    };
    const auto cpuOfSlowest = [](const Result &r) {
        return r.cpuOfSlowestMs;
    };
    out << "processor time:  the slowest frame's, bubble " << of(bubbles, cpuOfSlowest)
        << " ms, plain " << of(plains, cpuOfSlowest) << " ms; the most a frame took, bubble "
        << of(bubbles, mostCpu) << " ms, plain " << of(plains, mostCpu) << " ms\n";
    const HugeResult huge = runHugeMessage(messages, now);
    out << "10 MB message:   arrival " << huge.arriveMs
        << " ms (the frame decoded on a worker before it in " << huge.decodeMs
        << " ms), slowest scroll frame " << huge.slowestScrollMs << " ms\n";
    const bool ok = of(bubbles, open) < 100 && of(bubbles, p99) < 16 && of(bubbles, slowest) < 50
                    && huge.arriveMs < 50 && huge.slowestScrollMs < 50;
    out << (ok ? "within budget" : "OVER BUDGET")
        << " (open < 100 ms, 99th pct frame < 16 ms, no frame > 50 ms, 10 MB message frames < "
           "50 ms)\n";
    return ok ? 0 : 1;
}
