/*
 * Provides the common body of the bottom sheets that start or join a meeting, and the steps from a
 * server reply to an active meeting. showOver finds the root frame, opens the content there and
 * waits for it to close. A derived sheet adds its fields through fieldsLayout and implements join,
 * which can pass its request to startFromReply. That coroutine works on a QPointer, since the
 * sheet may be deleted while the request runs, and reports a failure through the frame, which can
 * outlast the sheet.
 */
#include "meeting_sheet.h"

#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/busy_bar.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "global/widgets/toggle_switch.h"
#include "meetings/services/meeting_notifier.h"
#include "meetings/widgets/meeting_page_rules.h"
#include "platform/json/json_fields.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

MeetingSheet::MeetingSheet(platform::ProviderContainer &container,
                           global::AppFrame *frame,
                           const QString &heading,
                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_frame(frame)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(14);
    auto *title = global::makeLabel(heading, this, true);
    title->setObjectName(QStringLiteral("sheetHeading"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Theme::font(14, QFont::DemiBold));
    column->addWidget(title);

    m_fields = new QVBoxLayout;
    m_fields->setSpacing(10);
    column->addLayout(m_fields);

    // Both switches start on, so a plain "Join" enters with video and audio.
    m_video = new global::ToggleSwitch(0.8, this);
    m_video->setObjectName(QStringLiteral("videoSwitch"));
    m_video->setChecked(true);
    m_audio = new global::ToggleSwitch(0.8, this);
    m_audio->setObjectName(QStringLiteral("audioSwitch"));
    m_audio->setChecked(true);
    column->addWidget(
        global::ToggleSwitch::labelledRow(QStringLiteral("Enable Video"), m_video, this));
    column->addWidget(
        global::ToggleSwitch::labelledRow(QStringLiteral("Enable Audio"), m_audio, this));

    // The two buttons share one parent widget so that setLoading can swap them for the progress
    // bar in a single step.
    m_buttons = new QWidget(this);
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    m_cancel =
        global::makePushButton(QStringLiteral("Cancel"), Theme::ButtonVariant::Outlined, m_buttons);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_join =
        global::makePushButton(QStringLiteral("Join"), Theme::ButtonVariant::Filled, m_buttons);
    m_join->setObjectName(QStringLiteral("joinButton"));
    m_join->setDefault(true);
    row->addWidget(m_cancel, 1);
    row->addWidget(m_join, 1);
    column->addWidget(m_buttons);

    m_progress = global::makeBusyBar(QStringLiteral("Working"), this);
    m_progress->setObjectName(QStringLiteral("sheetProgress"));
    m_progress->setMaximumHeight(6);
    m_progress->hide();
    column->addWidget(m_progress);

    connect(m_cancel, &QPushButton::clicked, this, [this] { close(); });
    // The lambda calls join at click time, when the derived sheet is complete; the function is
    // pure virtual here.
    connect(m_join, &QPushButton::clicked, this, [this] { join(); });
}

void MeetingSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The fields a sheet adds under the heading are made after the switches and the buttons;
    // Tab goes down the sheet as it shows: the fields, the switches, then the buttons.
    QList<QWidget *> order;
    // Splits the tab stops into two groups, each keeping its own order. Stops found as video,
    // audio, Cancel, Join, name become name, video, audio, Cancel, Join.
    QList<QWidget *> rest;
    for (QWidget *stop : global::FocusRules::tabStops(this)) {
        bool inFields = false;
        for (int at = 0; at < m_fields->count() && !inFields; ++at) {
            // A nested layout or a spacer has no widget and matches nothing, so stops placed
            // through a nested layout count as rest.
            QWidget *field = m_fields->itemAt(at)->widget();
            inFields = field && (field == stop || field->isAncestorOf(stop));
        }
        (inFields ? order : rest).append(stop);
    }
    order += rest;
    // Links each stop to the one before it; with fewer than two stops nothing is set.
    for (qsizetype at = 1; at < order.size(); ++at)
        setTabOrder(order.at(at - 1), order.at(at));
}

bool MeetingSheet::isVideoEnabled() const
{
    return m_video->isChecked();
}

bool MeetingSheet::isAudioEnabled() const
{
    return m_audio->isChecked();
}

global::AppFrame *MeetingSheet::rootFrame(QWidget *context)
{
    if (!context)
        return nullptr;
    // The window itself is tried first, so when it is an AppFrame it wins over any frame nested
    // between it and context.
    if (auto *frame = qobject_cast<global::AppFrame *>(context->window()))
        return frame;
    return global::AppFrame::of(context);
}

QCoro::Task<> MeetingSheet::showOver(QWidget *context,
                                     std::function<QWidget *(global::AppFrame *)> makeContent)
{
    global::AppFrame *frame = rootFrame(context);
    if (!frame)
        co_return;
    // context is used up to here and not after the wait, so it may be deleted while the sheet is
    // open.
    QPointer<global::BottomSheet> sheet = frame->showBottomSheet(makeContent(frame), context);
    if (sheet)
        co_await sheet->untilClosed();
}

void MeetingSheet::setLoading(bool loading)
{
    m_loading = loading;
    m_buttons->setVisible(!loading);
    m_progress->setVisible(loading);
}

void MeetingSheet::close()
{
    // Does nothing when the widget is not inside a bottom sheet.
    if (global::BottomSheet *sheet = global::BottomSheet::of(this))
        sheet->dismiss();
}

void MeetingSheet::showMessage(const QString &text) const
{
    if (m_frame)
        m_frame->showMessage(text);
}

// Static, so no this is left dangling when the sheet goes during the wait. sheet must not be null
// on entry, as it is dereferenced before the first check, and the container must live until the
// coroutine ends.
QCoro::Task<MeetingSheet::Outcome> MeetingSheet::startFromReply(QPointer<MeetingSheet> sheet,
                                                                QCoro::Task<QJsonObject> reply,
                                                                QString failurePrefix)
{
    // Kept apart from the sheet, which a successful reply closes and deletes.
    platform::ProviderContainer *container = &sheet->m_container;
    QPointer<global::AppFrame> frame = sheet->m_frame;
    sheet->setLoading(true);
    std::exception_ptr failure;
    try {
        // If the request throws, the close below is skipped and the sheet stays open for another
        // try. Once a reply is there the sheet closes first, so a failure in startMeetingFromReply
        // is shown with the sheet already dismissed.
        const QJsonObject answer = co_await std::move(reply);
        if (sheet)
            sheet->close();
        startMeetingFromReply(*container, answer);
    } catch (...) {
        failure = std::current_exception();
    }
    // An empty prefix shows no message; the caller still gets the failure in the Outcome, since it
    // is returned and not thrown.
    if (failure && frame && !failurePrefix.isEmpty())
        frame->showMessage(failurePrefix + sheetFailureText(failure));
    if (sheet)
        sheet->setLoading(false);
    co_return Outcome{failure};
}

InvalidMeetingAddress::InvalidMeetingAddress()
    : AppException(QStringLiteral("Invalid meeting address"))
{}

QString sheetFailureText(std::exception_ptr failure)
{
    // Rethrowing is how the type behind the pointer is found; failure must not be null.
    // currentShownFailureText takes no argument and so has to be called inside the handler, while
    // the exception is current.
    try {
        std::rethrow_exception(failure);
    } catch (const InvalidMeetingAddress &error) {
        return error.message();
    } catch (...) {
        return global::currentShownFailureText();
    }
}

void startMeetingFromReply(platform::ProviderContainer &container, const QJsonObject &reply)
{
    // Both fields and the address are checked before the notifier is touched, so a bad reply
    // leaves the active meeting as it was.
    const QString url = platform::JsonFields::requiredText(reply, QStringLiteral("url"));
    const QString title = platform::JsonFields::requiredText(reply, QStringLiteral("title"));
    if (!MeetingPageRules::isMeetingAddress(QUrl(url)))
        throw InvalidMeetingAddress();
    container.notifier(meetingProvider).start(url, title);
}

} // namespace pelorin::meetings
