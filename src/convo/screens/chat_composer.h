#pragma once

#include "convo/widgets/mention_candidate_model.h"
#include "convo/widgets/pending_files_row.h"
#include "global/widgets/app_frame.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QToolButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class FilePicker;
}

namespace pelorin::convo {

class MentionField;

/// The bottom of a conversation: the chips of the files waiting to go, the attach button, the
/// text box with @-mentions of the Corvale's members and the send button. A message is shown
/// at once as the sender's own and replaced by the server's copy; a failure gives back what was
/// typed and picked.
class ChatComposer : public QWidget
{
    Q_OBJECT

public:
    ChatComposer(platform::ProviderContainer &container, QString channelId, QWidget *parent);

    /// The channel the next message goes to.
    void setChannel(const QString &channelId) { m_channelId = channelId; }
    /// Replaces the file picker (tests).
    void setFilePicker(std::shared_ptr<global::FilePicker> picker);

    const QList<PendingFile> &pendingFiles() const { return m_pendingFiles; }
    const QList<MentionCandidate> &mentionCandidates() const { return m_candidates; }
    /// The text with its mentions in markup.
    QString mirroredText() const { return m_mirroredText; }
    MentionField *field() const { return m_field; }
    QToolButton *attachButton() const { return m_attach; }
    QToolButton *sendButton() const { return m_send; }

    QCoro::Task<> loadAllMembers();
    QCoro::Task<> sendMessage();
    QCoro::Task<> uploadFile();
    /// Adds picked files after the pending ones.
    void addPendingFiles(const QList<PendingFile> &files);
    /// Removes the pending file at index.
    void removePendingFile(int index);

Q_SIGNALS:
    /// The message stands in the list as the sender's own and the composer is empty.
    void messageQueued();
    /// The send is over, sent or not.
    void sendEnded();

private:
    /// A send that failed after its text and files were put back.
    struct FailedSend
    {
        QString channelId;
        QString tempId;
        /// The text put back, or empty when the composer held other text by then.
        QString text;
        QStringList fileKeys;
        /// The failure's message, taken back only while it is the one on screen.
        global::AppFrame::ShownMessage shownError;
    };

    void showPendingFiles();
    /// Watches for the stored copy of a failed send: its echo on the feed, or a page of the
    /// channel that holds it, whichever holder of the channel's messages is there by then.
    void watchForLateEcho(FailedSend failed);
    /// The failed send came after all: what was put back for a second Send goes again.
    void takeBackFailedSend(const QString &channelId, const QString &tempId);
    void forgetFailedSend();
    QCoro::Task<> searchMembers(QString word);

    platform::ProviderContainer &m_container;
    QString m_channelId;
    std::shared_ptr<global::FilePicker> m_picker;
    QList<PendingFile> m_pendingFiles;
    int m_nextFileKey = 0;
    QList<MentionCandidate> m_candidates;
    QString m_mirroredText;
    std::optional<FailedSend> m_failedSend;
    QMetaObject::Connection m_lateEcho;

    PendingFilesRow *m_filesRow = nullptr;
    MentionField *m_field = nullptr;
    QToolButton *m_attach = nullptr;
    QToolButton *m_send = nullptr;
};

} // namespace pelorin::convo
