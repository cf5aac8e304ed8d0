// Times the conversation's message list over one channel holding 10,000 messages (mixed
// lengths, mentions, reactions, pictures, meeting cards, a hundred days): opening it (grouping,
// model, first layout scrolled to the end, first paint) and scrolling the whole list to the top
// frame by frame, once with the bubble delegate and once with the same model drawn as plain
// text rows. Prints both and their ratio, each the median of alternating runs. Then, against the
// loopback stand-in with the conversation screen open: 200 older pages loaded by clicking "Load
// earlier messages" (no frame over 50 ms; the processor time of the last pages within 1.5 x the
// first pages', the reference), and bursts of 10,000 and 20,000 messages pushed on its feed at
// once, in turn three times (each shown once, the window never unanswered over 300 ms, 20,000 in
// at most 2.2 x the time of 10,000, medians). Checks every bound it prints. Run offscreen:
// QT_QPA_PLATFORM=offscreen; "--only list", "--only history" or "--only bursts" runs one part.

#include "convo/models/chat.h"
#include "convo/models/message.h"
#include "convo/screens/chat_detail.h"
#include "convo/services/chat_providers.h"
#include "convo/services/messages_notifier.h"
#include "convo/widgets/message_bubble_delegate.h"
#include "convo/widgets/message_grouping.h"
#include "convo/widgets/message_image_store.h"
#include "convo/widgets/message_list_model.h"
#include "convo/widgets/message_list_view.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/painted_row_delegate.h"
#include "global/widgets/theme.h"
#include "platform/boxes/box.h"
#include "platform/json/json_read.h"
#include "platform/state/provider_container.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QTimer>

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

/// The channel the stand-in serves: its messages as JSON, newest last, each sent a few minutes
/// after the one before, ending now.
QJsonObject messageJson(int i, const QDateTime &at)
{
    const QStringList words{"deploy",
                            "review",
                            "the",
                            "release",
                            "notes",
                            "tomorrow",
                            "after",
                            "lunch",
                            "please",
                            "check",
                            "numbers",
                            "again"};
    QStringList text;
    for (int w = 0; w < 4 + (i * 7) % 30; ++w)
        text.append(words.at((i + w * 5) % words.size()));
    const int sender = i % 3;
    return QJsonObject{
        {"id", QStringLiteral("h%1").arg(i)},
        {"created_at", at.toUTC().toString(Qt::ISODateWithMs)},
        {"sender",
         QJsonObject{{"id", sender + 1},
                     {"full_name", QStringList{"Me", "Ana Lopez", "Bo Chen"}.at(sender)}}},
        {"message_type", "text"},
        {"content", text.join(' ')},
        {"channel", "c1"}};
}

/// A conversation against the loopback stand-in: the signed-in user 1 with channel c1 open.
struct Conversation
{
    testing::TestEnvironment env;
    global::AppFrame frame;
    convo::ChatDetail *detail = nullptr;

    Conversation(std::function<testing::Reply(const testing::RecordedRequest &)> messages)
    {
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("w1"));
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
        env.settings().put(global::SettingsKeys::userEmail, QStringLiteral("me@pelorin.test"));
        env.backend.on("GET", "*", testing::Reply::json(200, QJsonArray{}));
        env.backend.on("GET", "/chat/messages/", std::move(messages));
        env.backend.on(
            "POST", "/chat/channels/:id/mark_read/", testing::Reply::json(200, QJsonObject{}));
        env.backend.on("GET", "/chat/channels/", testing::Reply::json(200, QJsonArray{}));
        env.backend.on("GET", "/users/user-profile/:id/", testing::Reply::json(200, QJsonObject{}));
        convo::Chat::Fields fields;
        fields.id = QStringLiteral("c1");
        fields.name = QStringLiteral("Release");
        fields.isGroup = true;
        frame.resize(1280, 720);
        detail = new convo::ChatDetail(convo::Chat(std::move(fields)), *env.container);
        frame.setContent(detail);
        frame.show();
    }
    ~Conversation() { frame.setContent(nullptr); }

    convo::MessagesPage page()
    {
        const auto state = env.container->read(convo::messagesProvider("c1"));
        return state.hasValue() ? state.value()
                                : convo::MessagesPage({}, std::nullopt, false, false);
    }
};

/// Runs the event loop until done() or limitMs, noting the widest gap between the ticks of a
/// 2 ms timer: the longest the window left the user unanswered.
struct Watch
{
    double widestGapMs = 0;
    double elapsedMs = 0;
    double cpuMs = 0;
    bool done = false;
};

Watch runUntil(const std::function<bool()> &done, int limitMs)
{
    Watch watch;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(2);
    QEventLoop loop;
    const double cpuBefore = threadCpuMs();
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        watch.widestGapMs = std::max(watch.widestGapMs, (now - lastTick) / 1e6);
        lastTick = now;
        if (done()) {
            watch.done = true;
            loop.quit();
        } else if (now > qint64(limitMs) * 1'000'000) {
            loop.quit();
        }
    });
    ticks.start();
    loop.exec();
    watch.elapsedMs = clock.nsecsElapsed() / 1e6;
    watch.cpuMs = threadCpuMs() - cpuBefore;
    return watch;
}

/// Reading back a long history: "Load earlier messages" clicked at the top of the list once for
/// each of pages older pages of 50, each served by the stand-in. For each page, the widest gap
/// from the click to its rows laid out and painted, and the processor time of that span.
struct HistoryResult
{
    std::vector<double> widestGapMs;
    std::vector<double> cpuMs;
    int held = 0;
    bool complete = true;
};

HistoryResult runHistory(int pages)
{
    constexpr int pageSize = 50;
    const int total = pageSize * (pages + 1);
    const QDateTime last = QDateTime::currentDateTime();
    QList<QJsonObject> all;
    all.reserve(total);
    for (int i = 0; i < total; ++i)
        all.append(messageJson(i, last.addSecs(qint64(i - total) * 300)));
    // Page p holds the p-th 50 from the newest, newest first, and names the next.
    Conversation conversation([&all, pages](const testing::RecordedRequest &request) {
        const int page =
            request.queryValue("page").isEmpty() ? 0 : request.queryValue("page").toInt();
        QJsonArray results;
        for (int i = 0; i < pageSize; ++i)
            results.append(all.at(all.size() - 1 - page * pageSize - i));
        const QJsonValue next =
            page < pages ? QJsonValue(
                QStringLiteral("/chat/messages/?channel=c1&page_size=50&page=%1").arg(page + 1))
                         : QJsonValue();
        return testing::Reply::json(200,
                                    QJsonObject{{"count", all.size()},
                                                {"previous", QJsonValue()},
                                                {"next", next},
                                                {"results", results}});
    });
    convo::MessageListView *list = conversation.detail->messageList();
    runUntil([&] { return conversation.page().messages().size() == pageSize; }, 10000);
    runUntil([] { return false; }, 300);

    HistoryResult result;
    for (int page = 1; page <= pages; ++page) {
        // The reader scrolls to the top, where the row is.
        list->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        const QModelIndex top = list->model()->index(0, 0);
        if (!top.isValid()
            || list->listModel()->recordAt(0).kind != convo::ConversationRow::Kind::LoadEarlier) {
            result.complete = false;
            break;
        }
        const int expected = pageSize * (page + 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(top).center());
        const Watch watch = runUntil(
            [&] {
                const convo::MessagesPage held = conversation.page();
                return held.messages().size() == expected && !held.isLoadingMore()
                       && list->listModel()->records().size() > 1;
            },
            10000);
        // Its rows laid out and painted, in the same span.
        const double cpuBefore = threadCpuMs();
        QElapsedTimer paint;
        paint.start();
        list->layoutNow();
        list->viewport()->repaint();
        result.widestGapMs.push_back(std::max(watch.widestGapMs, paint.nsecsElapsed() / 1e6));
        result.cpuMs.push_back(watch.cpuMs + threadCpuMs() - cpuBefore);
        if (!watch.done) {
            result.complete = false;
            break;
        }
    }
    result.held = int(conversation.page().messages().size());
    return result;
}

/// A burst: count messages pushed on the open conversation's feed at once, then the event loop
/// run until the last shows. The widest gap in that span, the time until the last shows, and
/// whether every message shows once.
struct BurstResult
{
    double widestGapMs = 0;
    double allShownMs = 0;
    bool allOnce = false;
};

BurstResult runBurst(int count)
{
    const QDateTime now = QDateTime::currentDateTime();
    QJsonArray first;
    for (int i = 0; i < 50; ++i)
        first.append(messageJson(49 - i, now.addSecs(qint64(i - 50) * 300 - 3600)));
    Conversation conversation([first](const testing::RecordedRequest &) {
        return testing::Reply::json(200,
                                    QJsonObject{{"count", 50},
                                                {"previous", QJsonValue()},
                                                {"next", QJsonValue()},
                                                {"results", first}});
    });
    convo::MessageListView *list = conversation.detail->messageList();
    runUntil(
        [&] {
            return conversation.page().messages().size() == 50
                   && !conversation.env.backend.connectedFeeds().isEmpty();
        },
        10000);
    runUntil([] { return false; }, 300);

    // The stand-in runs on this thread: its sending is done before the clock starts, as another
    // process's would be.
    for (int i = 0; i < count; ++i) {
        QJsonObject message = messageJson(1000 + i, now.addMSecs(i));
        message.insert("id", QStringLiteral("p%1").arg(i));
        conversation.env.backend.pushFrame(
            "/ws/chat/c1/", QJsonObject{{"type", "message_created"}, {"message", message}});
    }
    const QString lastId = QStringLiteral("p%1").arg(count - 1);
    QElapsedTimer clock;
    clock.start();
    const Watch watch = runUntil(
        [&] {
            const convo::MessageListModel *model = list->listModel();
            return model->reachesNewest() && !model->groupedRows().isEmpty()
                   && model->groupedRows().last().id() == lastId;
        },
        120000);
    BurstResult result;
    result.widestGapMs = watch.widestGapMs;
    result.allShownMs = clock.nsecsElapsed() / 1e6;
    QSet<QString> seen;
    int messages = 0;
    for (const convo::ConversationRow &row : list->listModel()->groupedRows()) {
        if (row.kind == convo::ConversationRow::Kind::Message) {
            ++messages;
            seen.insert(row.id());
        }
    }
    result.allOnce = watch.done && messages == count + 50 && seen.size() == messages;
    return result;
}

bool runList(QTextStream &out)
{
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
    return of(bubbles, open) < 100 && of(bubbles, p99) < 16 && of(bubbles, slowest) < 50
           && huge.arriveMs < 50 && huge.slowestScrollMs < 50;
}

bool runHistoryPart(QTextStream &out)
{
    // A long history read back from the stand-in, page by page.
    constexpr int historyPages = 200;
    const HistoryResult history = runHistory(historyPages);
    const auto medianOf = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values.at(values.size() / 2);
    };
    const auto span = [](const std::vector<double> &values, size_t from, size_t count) {
        return std::vector<double>(values.begin() + qsizetype(std::min(from, values.size())),
                                   values.begin()
                                       + qsizetype(std::min(from + count, values.size())));
    };
    const size_t pagesDone = history.cpuMs.size();
    const double firstPagesCpu = medianOf(span(history.cpuMs, 0, 10));
    const double lastPagesCpu =
        medianOf(span(history.cpuMs, pagesDone - std::min<size_t>(10, pagesDone), 10));
    const double historyWorst =
        history.widestGapMs.empty()
            ? 0
            : *std::max_element(history.widestGapMs.begin(), history.widestGapMs.end());
    out << "older pages:     " << pagesDone << " of " << historyPages
        << " loaded from the stand-in (" << history.held
        << " messages held); slowest frame of a page " << historyWorst
        << " ms; processor time of a page, median of the first 10 " << firstPagesCpu
        << " ms (reference), of the last 10 " << lastPagesCpu << " ms, ratio "
        << lastPagesCpu / std::max(firstPagesCpu, 0.001) << "\n";
    return history.complete && int(pagesDone) == historyPages && historyWorst <= 50
           && lastPagesCpu <= 1.5 * firstPagesCpu;
}

bool runBurstsPart(QTextStream &out)
{
    // Bursts pushed on the feed of the open conversation, 10,000 and 20,000 in turn, so that a
    // busy machine weighs on both alike; the figures are the medians of the runs.
    constexpr int burstRuns = 3;
    std::vector<double> shown10;
    std::vector<double> shown20;
    double widest10 = 0;
    double widest20 = 0;
    bool allOnce = true;
    for (int i = 0; i < burstRuns; ++i) {
        const BurstResult burst10 = runBurst(10000);
        const BurstResult burst20 = runBurst(20000);
        shown10.push_back(burst10.allShownMs);
        shown20.push_back(burst20.allShownMs);
        widest10 = std::max(widest10, burst10.widestGapMs);
        widest20 = std::max(widest20, burst20.widestGapMs);
        allOnce = allOnce && burst10.allOnce && burst20.allOnce;
        out << "burst run " << i + 1 << ":     10000 in " << burst10.allShownMs << " ms, 20000 in "
            << burst20.allShownMs << " ms, ratio " << burst20.allShownMs / burst10.allShownMs
            << "\n";
    }
    const auto medianOf = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    const double median10 = medianOf(shown10);
    const double median20 = medianOf(shown20);
    out << "10000 pushed:    all shown in " << median10 << " ms (median of " << burstRuns
        << "), widest gap " << widest10 << " ms, " << (allOnce ? "each once" : "NOT each once")
        << "\n";
    out << "20000 pushed:    all shown in " << median20 << " ms (median of " << burstRuns
        << "), widest gap " << widest20 << " ms; ratio to 10000 " << median20 / median10 << "\n";
    return allOnce && widest10 <= 300 && median20 <= 2.2 * median10;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    global::Theme::apply(&app);
    // "--only list", "--only history" or "--only bursts" runs that part alone.
    const QStringList arguments = app.arguments();
    const qsizetype only = arguments.indexOf(QStringLiteral("--only"));
    const QString part =
        only > 0 && only + 1 < arguments.size() ? arguments.at(only + 1) : QString();
    const auto wanted = [&part](const char *name) {
        return part.isEmpty() || part == QLatin1String(name);
    };
    QTextStream out(stdout);
    out.setRealNumberPrecision(2);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    bool ok = true;
    if (wanted("list"))
        ok = runList(out) && ok;
    if (wanted("history"))
        ok = runHistoryPart(out) && ok;
    if (wanted("bursts"))
        ok = runBurstsPart(out) && ok;
    out << (ok ? "within budget" : "OVER BUDGET")
        << " (open < 100 ms, 99th pct frame < 16 ms, no frame > 50 ms, 10 MB message frames < "
           "50 ms; older pages: no frame > 50 ms, the last pages' cost <= 1.5 x the first's; "
           "10000 pushed: each shown once, no gap > 300 ms; 20000 in <= 2.2 x the time)\n";
    return ok ? 0 : 1;
}
