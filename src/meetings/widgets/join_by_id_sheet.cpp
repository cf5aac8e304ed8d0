#include "join_by_id_sheet.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/theme.h"
#include "meetings/services/meeting_providers.h"
#include "platform/state/provider_container.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace pelorin::meetings {

namespace {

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
    // A pointer, not a reference: the coroutine frame keeps it by value.
    platform::ProviderContainer *container = &m_container;
    QPointer<global::AppFrame> frame = m_frame;
    setLoading(true);
    std::optional<QString> password;
    if (m_passwordShown)
        password = m_password->text().trimmed();
    const platform::Identity<JoinMeetingParams> request = params(JoinMeetingParams{
        m_meetingId->text().trimmed(), isVideoEnabled(), isAudioEnabled(), password});
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> joined = container->future(joinMeetingProvider(request));
        const QJsonObject reply = co_await std::move(joined);
        if (self)
            self->close();
        startMeetingFromReply(*container, reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString text = sheetFailureText(failure);
        if (self && !self->m_passwordShown && text.contains(passwordWanted)) {
            self->m_passwordShown = true;
            self->m_password->show();
            self->m_password->setFocus();
        } else if (frame) {
            frame->showMessage(QStringLiteral("Join failed: ") + text);
        }
    }
    if (self)
        self->setLoading(false);
}

} // namespace pelorin::meetings
