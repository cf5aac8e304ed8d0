#pragma once

#include "meetings/models/meeting_analytics_model.h"
#include "platform/state/async_value.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QScrollArea;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class InsightsSection;
class MeetingDialog;
class StatCard;

/// The insights of one past meeting: its title and start, four stat cards (duration,
/// participants, engagement, polls) wrapping to new lines, and the sections "Top Speakers",
/// "Poll Results", "Q&A", "Screen Shares" and "Files Shared"; a progress indicator while they
/// load, "Error loading insights: " and the failure when they cannot.
class MeetingInsightsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int statGap = 12;

    MeetingInsightsPage(platform::ProviderContainer &container,
                        QString meetingId,
                        QString title,
                        QWidget *parent = nullptr);

    /// Opens the page over the whole window of origin, titled "Insights: " and the title.
    static MeetingDialog *open(QWidget *origin,
                               platform::ProviderContainer &container,
                               const QString &meetingId,
                               const QString &title);

    /// The whole hours of end minus start, "h ", the remaining whole minutes, "m".
    static QString durationText(const QDateTime &start, const QDateTime &end);
    /// The shortest decimal that reads back as value, always with a fractional part.
    static QString engagementText(double value);

    QLabel *messageLabel() const { return m_message; }
    QProgressBar *progress() const { return m_progress; }
    QList<StatCard *> statCards() const { return m_cards; }
    QList<InsightsSection *> sections() const { return m_sections; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render(const platform::AsyncValue<MeetingAnalyticsModel> &value);
    void build(const MeetingAnalyticsModel &analytics);
    void placeStatCards();

    QString m_title;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_message = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_stats = nullptr;
    QList<StatCard *> m_cards;
    QList<InsightsSection *> m_sections;
};

} // namespace pelorin::meetings
