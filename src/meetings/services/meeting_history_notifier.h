#pragma once

#include "meetings/services/meeting_history_state.h"
#include "platform/state/notifier.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// Pages through the user's meeting history, twenty entries at a time; one page request at a
/// time. Starts the first page when created and reloads when corvaleIdProvider changes to
/// another text. Never throws: a failure becomes the state's error text.
class MeetingHistoryNotifier : public platform::Notifier<MeetingHistoryState>
{
    Q_OBJECT

public:
    static constexpr int pageSize = 20;

    explicit MeetingHistoryNotifier(platform::Ref ref);

    /// The next page from the kept offset; does nothing while loading or without more pages.
    QCoro::Task<void> fetchPage();
    /// Empties the list and clears the error at once, then asks for the first page. A page in
    /// flight is dropped unless it is the first page of the current Corvale, and the first page
    /// is asked for once it ends, so a Corvale switch never shows the old Corvale's page.
    /// Completes when that first page has been handled.
    QCoro::Task<void> reload();

    int offset() const { return m_offset; }

signals:
    /// A page request ended, kept or dropped.
    void pageSettled();

private:
    struct InFlight
    {
        int offset = 0;
        std::optional<QString> corvaleId;
    };

    std::optional<QString> storedCorvaleId() const;

    int m_offset = 0;
    quint64 m_generation = 0;
    std::optional<InFlight> m_inFlight;
};

} // namespace pelorin::meetings
