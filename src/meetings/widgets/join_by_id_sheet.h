#pragma once

#include "meetings/widgets/meeting_sheet.h"

#include <QCoro/QCoroTask>

class QLineEdit;

namespace pelorin::meetings {

/// Joins a meeting by its join ID; reveals a "Password" field when the backend asks for one.
class JoinByIdSheet : public MeetingSheet
{
    Q_OBJECT

public:
    JoinByIdSheet(platform::ProviderContainer &container,
                  global::AppFrame *frame,
                  QWidget *parent = nullptr);

    QLineEdit *meetingIdField() const { return m_meetingId; }
    QLineEdit *passwordField() const { return m_password; }
    bool isPasswordShown() const { return m_passwordShown; }

protected:
    void join() override;

private:
    QCoro::Task<> runJoin();

    QLineEdit *m_meetingId = nullptr;
    QLineEdit *m_password = nullptr;
    bool m_passwordShown = false;
};

} // namespace pelorin::meetings
