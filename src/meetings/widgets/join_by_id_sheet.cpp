/*
 * Asks for a meeting ID, and for a password once a try has failed for want of one, then joins.
 * Return in either field leads through join to runJoin, which sends the trimmed input and waits
 * for the outcome. The failure that asks for a password reveals the field, and the next try sends
 * its text; other failures go to the frame as a message. The wait can outlast both widgets, so
 * they are held in QPointers.
 */
#include "join_by_id_sheet.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/theme.h"
#include "meetings/services/meeting_providers.h"
#include "platform/state/provider_container.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace pelorin::meetings {

namespace {

// Looked for inside the failure text, so it has to match the backend's wording; otherwise the
// password field is not revealed.
const QString passwordWanted = QStringLiteral("Room password required or Invalid password");

} // namespace

JoinByIdSheet::JoinByIdSheet(platform::ProviderContainer &container,
                             global::AppFrame *frame,
                             QWidget *parent)
    : MeetingSheet(container, frame, QStringLiteral("Join Meeting"), parent)
{
    setObjectName(QStringLiteral("joinByIdSheet"));
    setAccessibleName(QStringLiteral("Join Meeting"));
    m_meetingId = new QLineEdit(this);
    m_meetingId->setObjectName(QStringLiteral("meetingIdField"));
    m_meetingId->setPlaceholderText(QStringLiteral("Meeting ID"));
    m_meetingId->setAccessibleName(QStringLiteral("Meeting ID"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setPlaceholderText(QStringLiteral("Password"));
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->hide();
    fieldsLayout()->addWidget(m_meetingId);
    fieldsLayout()->addWidget(m_password);
    // Return is ignored while a join is loading, so that pressing it twice does not send two
    // requests.
    connect(m_meetingId, &QLineEdit::returnPressed, this, [this] {
        if (!isLoading())
            join();
    });
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (!isLoading())
            join();
    });
}

void JoinByIdSheet::join()
{
    runJoin();
}

QCoro::Task<> JoinByIdSheet::runJoin()
{
    QPointer<JoinByIdSheet> self(this);
    QPointer<global::AppFrame> frame = m_frame;
    // Stays without a value until the field has been revealed. From then on an empty field sends
    // an empty string, which is not the same as no password.
    std::optional<QString> password;
    if (m_passwordShown)
        password = m_password->text().trimmed();
    const platform::Identity<JoinMeetingParams> request = params(JoinMeetingParams{
        m_meetingId->text().trimmed(), isVideoEnabled(), isAudioEnabled(), password});
    // The message depends on the failure, so it is shown here.
    QCoro::Task<Outcome> joined =
        startFromReply(this, m_container.future(joinMeetingProvider(request)), QString());
    const std::exception_ptr failure = (co_await std::move(joined)).failure;
    if (!failure)
        co_return;
    const QString text = sheetFailureText(failure);
    // self is tested first, as the sheet may have been deleted during the wait. If the same
    // failure comes back with the field already shown, it falls through to the message, so the
    // user learns that the password was not accepted.
    if (self && !self->m_passwordShown && text.contains(passwordWanted)) {
        self->m_passwordShown = true;
        self->m_password->show();
        self->m_password->setFocus();
    } else if (frame) {
        frame->showMessage(QStringLiteral("Join failed: ") + text);
    }
}

} // namespace pelorin::meetings
