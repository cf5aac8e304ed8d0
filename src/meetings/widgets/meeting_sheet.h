#pragma once

#include "global/utils/app_exception.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace pelorin::global {
class AppFrame;
class BottomSheet;
class ToggleSwitch;
} // namespace pelorin::global

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

/// What the start and join sheets share: a heading, the switches "Enable Video" and "Enable
/// Audio", and at the bottom either "Cancel" and "Join" side by side or, while a request runs,
/// a progress indicator in their place.
class MeetingSheet : public QWidget
{
    Q_OBJECT

public:
    bool isVideoEnabled() const;
    bool isAudioEnabled() const;
    bool isLoading() const { return m_loading; }
    QPushButton *joinButton() const { return m_join; }
    QPushButton *cancelButton() const { return m_cancel; }
    global::ToggleSwitch *videoSwitch() const { return m_video; }
    global::ToggleSwitch *audioSwitch() const { return m_audio; }

    /// The window's root frame above context, where the sheets open and messages show.
    static global::AppFrame *rootFrame(QWidget *context);
    /// Shows what makeContent makes for the root frame above context in a bottom sheet there,
    /// and returns once the sheet closes; without such a frame nothing is made.
    static QCoro::Task<> showOver(QWidget *context,
                                  std::function<QWidget *(global::AppFrame *)> makeContent);

protected:
    MeetingSheet(platform::ProviderContainer &container,
                 global::AppFrame *frame,
                 const QString &heading,
                 QWidget *parent = nullptr);

    /// Runs the sheet's action; called by "Join".
    virtual void join() = 0;

    /// The column under the heading, for the sheet's own fields before the switches.
    QVBoxLayout *fieldsLayout() const { return m_fields; }
    void setLoading(bool loading);
    /// Closes the sheet (this widget is deleted afterwards).
    void close();
    /// Shows text in the window's message bar for 4 s.
    void showMessage(const QString &text) const;
    /// The steps every "Join" shares: loading on, wait for the reply, close the sheet, make the
    /// reply's meeting active; then, when that failed and failurePrefix is set, the message
    /// failurePrefix and the failure's text; loading off. Gives the failure, or none. The
    /// sheet may be gone when it completes.
    /// How a "Join" ended (a task cannot carry an exception_ptr itself).
    struct Outcome
    {
        std::exception_ptr failure;
    };
    static QCoro::Task<Outcome> startFromReply(QPointer<MeetingSheet> sheet,
                                               QCoro::Task<QJsonObject> reply,
                                               QString failurePrefix);

    platform::ProviderContainer &m_container;
    QPointer<global::AppFrame> m_frame;

    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_fields = nullptr;
    global::ToggleSwitch *m_video = nullptr;
    global::ToggleSwitch *m_audio = nullptr;
    QWidget *m_buttons = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_join = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_loading = false;
};

/// A reply whose "url" is no absolute http or https address; shown without "Exception: ".
class InvalidMeetingAddress : public global::AppException
{
public:
    InvalidMeetingAddress();
};

/// The text a sheet shows after its prefix for a failure: "Exception: " and the message, or
/// "Invalid meeting address" alone.
QString sheetFailureText(std::exception_ptr failure);

/// Makes the reply's "url" and "title" the active meeting. Throws platform::JsonError when
/// either is not a text, InvalidMeetingAddress when the address is
/// not an absolute http or https address.
void startMeetingFromReply(platform::ProviderContainer &container, const QJsonObject &reply);

} // namespace pelorin::meetings
