/*
 * Shows the analytics of one meeting as a scrolling page inside a dialog. The constructor watches
 * the meeting's provider, and each state goes to render, which shows a loading bar, an error text
 * or the page, and calls build when there is a value. build makes the whole body anew, with
 * heading, stat cards and sections of rows, and hands it to the scroll area. The stat cards are
 * placed by hand in placeStatCards, which runs after a build and on each resize.
 */
#include "meeting_insights_page.h"

#include "global/utils/app_exception.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/insights_section.h"
#include "meetings/widgets/load_state_parts.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/stat_card.h"
#include "platform/date_format/date_format.h"
#include "platform/state/provider_container.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace pelorin::meetings {

using global::Theme;
using platform::DateFormat;

namespace {

/// A row per item, its id the item's place, filled in by fill(item, row).
template <typename Item, typename Fill>
QList<InsightRow> numberedRows(const QList<Item> &items, Fill fill)
{
    QList<InsightRow> rows;
    for (int i = 0; i < items.size(); ++i) {
        InsightRow row;
        row.id = QString::number(i);
        fill(items.at(i), row);
        rows.append(row);
    }
    return rows;
}

} // namespace

// Bar, message and scroll area share one column, each with stretch 1, so the one that render
// leaves visible gets the page. meetingId serves only to pick the provider and is not kept.
MeetingInsightsPage::MeetingInsightsPage(platform::ProviderContainer &container,
                                         QString meetingId,
                                         QString title,
                                         QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
{
    setObjectName(QStringLiteral("meetingInsightsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_progress = makeLoadingBar(QStringLiteral("Loading insights"), this);
    column->addWidget(m_progress, 1, Qt::AlignCenter);
    m_message = makeStateMessage(QStringLiteral("insightsMessage"), this);
    column->addWidget(m_message, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);
    container.watch(
        meetingAnalyticsProvider(meetingId),
        this,
        [this](const platform::AsyncValue<MeetingAnalyticsModel> &value) { render(value); });
}

MeetingDialog *MeetingInsightsPage::open(QWidget *origin,
                                         platform::ProviderContainer &container,
                                         const QString &meetingId,
                                         const QString &title)
{
    return MeetingDialog::open(origin,
                               QStringLiteral("Insights: ") + title,
                               new MeetingInsightsPage(container, meetingId, title),
                               1.0,
                               MeetingDialog::Height::Page);
}

QString MeetingInsightsPage::durationText(const QDateTime &start, const QDateTime &end)
{
    // Minutes are cut, not rounded: 5430 seconds give 5430 / 3600 = 1 and 90 % 60 = 30, so 1h 30m.
    // Days are not split off, so 26 hours read 26h 0m. If either time is invalid, secsTo returns 0
    // and the text is 0h 0m.
    const qint64 seconds = start.secsTo(end);
    return QString::number(seconds / 3600) + QStringLiteral("h ")
           + QString::number((seconds / 60) % 60) + QStringLiteral("m");
}

QString MeetingInsightsPage::engagementText(double value)
{
    // Takes the shortest digits that read back as the same double, then marks whole numbers as
    // decimals: 85 becomes 85.0, while 72.5 stays. A text with an exponent, such as 1e+20, is left
    // alone, and so are infinity and NaN.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.'))
        && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

void MeetingInsightsPage::render(const platform::AsyncValue<MeetingAnalyticsModel> &value)
{
    // A value wins over an error: if a state holds both, the page stays and the error is not
    // shown. The three cases exclude one another, so exactly one of bar, message and scroll area
    // is made visible.
    const bool failed = !value.hasValue() && value.hasError();
    m_progress->setVisible(!value.hasValue() && !failed);
    m_message->setText(failed ? QStringLiteral("Error loading insights: ")
                                    + global::shownFailureText(value.errorMessage())
                              : QString());
    m_message->setVisible(failed);
    m_scroll->setVisible(value.hasValue());
    if (value.hasValue())
        build(value.value());
}

void MeetingInsightsPage::build(const MeetingAnalyticsModel &analytics)
{
    const auto &colors = Theme::colors();
    // Made without a parent, because setWidget below takes it over and deletes the body of an
    // earlier value together with its cards and sections. m_stats, m_cards and m_sections are
    // refilled before that, so none of them is left pointing into the deleted body.
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("insightsBody"));
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *heading = global::makeLabel(m_title, m_body, true);
    heading->setObjectName(QStringLiteral("insightsTitle"));
    heading->setFont(Theme::font(16, QFont::Bold));
    column->addWidget(heading);
    auto *start = global::makeLabel(
        DateFormat::formatSkeleton(analytics.meetingStart, QStringLiteral("yMMMd"))
            + QLatin1Char(' ')
            + DateFormat::formatSkeleton(analytics.meetingStart, QStringLiteral("jm")),
        m_body);
    start->setObjectName(QStringLiteral("insightsStart"));
    start->setFont(Theme::font(9));
    column->addWidget(start);
    auto *divider = new QWidget(m_body);
    divider->setFixedHeight(1);
    // A plain widget fills its background only with this on; the line's colour then comes from the
    // Window role of its palette.
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, colors.outlineVariant);
    divider->setPalette(line);
    column->addWidget(divider);

    // Has no layout of its own: placeStatCards moves the cards and fixes the height, which the
    // column could not work out from them.
    m_stats = new QWidget(m_body);
    m_stats->setObjectName(QStringLiteral("insightsStats"));
    m_cards = {
        new StatCard(QStringLiteral("timer"),
                     QStringLiteral("Duration"),
                     durationText(analytics.meetingStart, analytics.meetingEnd),
                     m_stats),
        new StatCard(QStringLiteral("account-multiple"),
                     QStringLiteral("Participants"),
                     QString::number(analytics.participantCount),
                     m_stats),
        new StatCard(QStringLiteral("chart-bar"),
                     QStringLiteral("Engagement"),
                     engagementText(analytics.engagementPercent) + QLatin1Char('%'),
                     m_stats),
        new StatCard(QStringLiteral("poll"),
                     QStringLiteral("Polls Taken"),
                     QString::number(analytics.pollCount),
                     m_stats),
    };
    column->addWidget(m_stats);

    const QList<InsightRow> speakers =
        numberedRows(analytics.topSpeakers, [](const SpeakerStat &speaker, InsightRow &row) {
            row.initials = speaker.initials();
            row.title = speaker.name;
            row.trailing = speaker.speakingTimeStr();
        });
    const QList<InsightRow> polls =
        numberedRows(analytics.pollResults, [](const PollResult &poll, InsightRow &row) {
            row.hasLeading = false;
            row.title = poll.question;
            row.boldTitle = true;
            // Gives one line per option, such as Yes: 3 votes.
            for (const auto &[option, votes] : poll.options)
                row.lines.append(option + QStringLiteral(": ") + QString::number(votes)
                                 + QStringLiteral(" votes"));
        });
    const QList<InsightRow> questions = numberedRows(
        analytics.questions, [&colors](const QuestionEntry &question, InsightRow &row) {
            row.hasLeading = false;
            row.title = question.question;
            row.lines = {question.answered ? QStringLiteral("Answered")
                                           : QStringLiteral("Pending")};
            row.lineColor = question.answered ? colors.success : QColor(0xE6, 0x51, 0x00);
        });
    // A single row that is present even when the count is 0, then reading 0 shares.
    InsightRow shares;
    shares.id = QStringLiteral("shares");
    shares.icon = QStringLiteral("monitor");
    shares.title = QString::number(analytics.screenSharesCount) + QStringLiteral(" shares");
    QList<InsightRow> files;
    for (int i = 0; i < analytics.sharedFiles.size(); ++i) {
        const SharedFile &file = analytics.sharedFiles.at(i);
        InsightRow row;
        row.id = QString::number(i);
        row.icon = QStringLiteral("paperclip");
        row.title = file.filename;
        row.lines = {DateFormat::formatSkeleton(file.uploadedAt, QStringLiteral("yMMMd"))};
        files.append(row);
    }
    m_sections = {
        new InsightsSection(QStringLiteral("Top Speakers"), speakers, m_body),
        new InsightsSection(QStringLiteral("Poll Results"), polls, m_body),
        new InsightsSection(QStringLiteral("Q&A"), questions, m_body),
        new InsightsSection(QStringLiteral("Screen Shares"), {shares}, m_body),
        new InsightsSection(QStringLiteral("Files Shared"), files, m_body),
    };
    for (InsightsSection *section : std::as_const(m_sections))
        column->addWidget(section);
    column->addStretch(1);
    m_scroll->setWidget(m_body);
    // A new body need not resize the page, so waiting for resizeEvent could leave the new cards on
    // top of one another at the origin.
    placeStatCards();
}

void MeetingInsightsPage::placeStatCards()
{
    // A resize can come before the first value, when there are no cards yet.
    if (!m_stats)
        return;
    // The 32 is the body's left and right margin of 16 each. A row of n cards has n - 1 gaps, so
    // one gap is added before dividing. Were a card 150 wide and the gap 12, a width of 474 would
    // give 486 / 162 = 3 per row, and 473 only 2. The lower bound of one card width keeps a very
    // narrow view at one per row.
    const int width = std::max(StatCard::size.width(), m_scroll->viewport()->width() - 32);
    const int perRow = std::max(1, (width + statGap) / (StatCard::size.width() + statGap));
    for (int i = 0; i < m_cards.size(); ++i) {
        const int rowIndex = i / perRow;
        const int columnIndex = i % perRow;
        m_cards.at(i)->move(columnIndex * (StatCard::size.width() + statGap),
                            rowIndex * (StatCard::size.height() + statGap));
    }
    // Rounds up: 4 cards at 3 per row give 6 / 3 = 2 rows, with the last card at row 1, column 0,
    // and a height of two cards and one gap.
    const int rows = (int(m_cards.size()) + perRow - 1) / perRow;
    m_stats->setFixedHeight(rows * StatCard::size.height() + (rows - 1) * statGap);
}

void MeetingInsightsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeStatCards();
}

} // namespace pelorin::meetings
