/*
 * Lets the user write a message with mentions and attached files and sends it to one channel. A
 * send shows a local copy in the message list, empties the composer and then waits for the server;
 * the reply replaces the copy, while a failure removes it and gives the input back. Because the
 * server may have stored a message whose reply failed, the shared PendingSends object reports
 * echoes by temporary id, and a late one withdraws the returned input. Coroutines may outlive the
 * widget, so after each wait they check a QPointer before touching its members.
 */
#include "convo/screens/chat_composer.h"

#include "convo/services/chat_providers.h"
#include "convo/services/messages_notifier.h"
#include "convo/widgets/mention_field.h"
#include "core/models/user.h"
#include "global/services/setting_text.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/iso8601.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::convo {

namespace {

/// One candidate per user: the first load shows "name(e-mail)", a search the e-mail with the
/// name beside it.
QList<MentionCandidate> candidatesOf(const QJsonArray &users, bool fromSearch)
{
    QList<MentionCandidate> candidates;
    for (const QJsonValue &value : users) {
        const core::User user = core::User::fromJson(value);
        MentionCandidate candidate;
        // Both lists identify a user by e-mail, so a candidate has the same id whether it came
        // from the first load or from a search.
        candidate.insert(QStringLiteral("id"), user.email());
        if (fromSearch) {
            candidate.insert(QStringLiteral("display"), user.email());
            candidate.insert(QStringLiteral("name"),
                             user.name().isEmpty() ? user.email() : user.name());
        } else {
            // A user Ana is listed as her name followed directly by the e-mail in parentheses;
            // without a name the e-mail stands alone.
            candidate.insert(QStringLiteral("display"),
                             user.name().isEmpty() ? user.email()
                                                   : user.name() + QLatin1Char('(') + user.email()
                                                         + QLatin1Char(')'));
        }
        candidates.append(candidate);
    }
    return candidates;
}

} // namespace

ChatComposer::ChatComposer(platform::ProviderContainer &container,
                           QString channelId,
                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_channelId(std::move(channelId))
    , m_picker(std::make_shared<global::FilePicker>())
{
    const auto &colors = global::Theme::colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_filesRow = new PendingFilesRow(this);
    m_filesRow->hide();
    layout->addWidget(m_filesRow);

    auto *composer = new QWidget(this);
    composer->setObjectName(QStringLiteral("composer"));
    auto *composerLayout = new QHBoxLayout(composer);
    composerLayout->setContentsMargins(8, 6, 8, 8);
    composerLayout->setSpacing(6);
    global::IconButtonLook look;
    // The same look object is reused for the send button, so click focus applies to both buttons;
    // the icon size and colour set further down affect only the second.
    look.clickFocus = true;
    m_attach = global::makeIconButton(
        QStringLiteral("paperclip"), QStringLiteral("Attach files"), composer, look);
    m_attach->setObjectName(QStringLiteral("attachButton"));
    m_field = new MentionField(composer);
    look.iconSize = 20;
    look.color = colors.onPrimary;
    m_send = global::makeIconButton(QStringLiteral("send"), QStringLiteral("Send"), composer, look);
    m_send->setObjectName(QStringLiteral("sendButton"));
    global::Theme::makeRoundFilled(m_send);
    // Bottom alignment keeps the buttons level with the last line of the field, however tall it
    // is.
    composerLayout->addWidget(m_attach, 0, Qt::AlignBottom);
    composerLayout->addWidget(m_field, 1, Qt::AlignBottom);
    composerLayout->addWidget(m_send, 0, Qt::AlignBottom);
    layout->addWidget(composer);

    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without being held.
    connect(m_send, &QToolButton::clicked, this, [this] { sendMessage(); });
    connect(m_attach, &QToolButton::clicked, this, [this] { uploadFile(); });
    connect(m_field, &MentionField::markupChanged, this, [this](const QString &markup) {
        m_mirroredText = markup;
    });
    connect(m_field,
            &MentionField::searchChanged,
            this,
            [this](const QString &trigger, const QString &word) {
                // Words typed after any other trigger do not start a member search.
                if (trigger == MentionField::trigger)
                    searchMembers(word);
            });
    connect(m_filesRow, &PendingFilesRow::removeRequested, this, &ChatComposer::removePendingFile);
    setTabOrder(m_attach, m_field);
    setTabOrder(m_field, m_send);
}

void ChatComposer::setFilePicker(std::shared_ptr<global::FilePicker> picker)
{
    m_picker = std::move(picker);
}

QCoro::Task<> ChatComposer::loadAllMembers()
{
    QPointer<ChatComposer> self(this);
    try {
        auto service = m_container.read(chatServiceProvider);
        const QJsonArray users = co_await service->getCorvaleMembersUsers(QString());
        // The composer may have been destroyed during the wait, and from here on members are used.
        if (!self)
            co_return;
        // The new list is complete before it is assigned, so a user record that fails to read
        // leaves the old candidates in place.
        m_candidates = candidatesOf(users, false);
        m_field->setCandidates(m_candidates);
    } catch (...) {
        // The candidates stay as they were.
    }
}

// The word is taken by value because the coroutine goes on after the caller's string may be gone.
QCoro::Task<> ChatComposer::searchMembers(QString word)
{
    QPointer<ChatComposer> self(this);
    try {
        auto service = m_container.read(chatServiceProvider);
        const QJsonArray users = co_await service->getCorvaleMembersUsers(word);
        if (!self)
            co_return;
        m_candidates = candidatesOf(users, true);
        m_field->setCandidates(m_candidates);
    } catch (...) {
        // A failed search changes nothing.
    }
}

// Has to follow every change to the pending files, since the row shows its own list and is visible
// only while there is something in it.
void ChatComposer::showPendingFiles()
{
    m_filesRow->setFiles(m_pendingFiles);
    m_filesRow->setVisible(!m_pendingFiles.isEmpty());
}

void ChatComposer::addPendingFiles(const QList<PendingFile> &files)
{
    for (PendingFile file : files) {
        // Each added file gets a fresh number as its key, even if the same file is picked twice.
        // takeBackFailedSend relies on this to remove the files of one send and no others.
        file.key = QString::number(++m_nextFileKey);
        m_pendingFiles.append(std::move(file));
    }
    showPendingFiles();
}

void ChatComposer::removePendingFile(int index)
{
    // The index comes from the row's signal; one that no longer fits the list is ignored.
    if (index < 0 || index >= m_pendingFiles.size())
        return;
    m_pendingFiles.removeAt(index);
    showPendingFiles();
}

QCoro::Task<> ChatComposer::uploadFile()
{
    QPointer<ChatComposer> self(this);
    // Holding the picker here keeps it alive until the dialog ends, even if setFilePicker replaces
    // it meanwhile.
    std::shared_ptr<global::FilePicker> picker = m_picker;
    try {
        const global::FilePickOptions options = PendingFile::pickOptions();
        const QList<global::PickedFile> picked = co_await picker->pick(this, options);
        // An empty pick ends quietly, with no message and no change to the files.
        if (!self || picked.isEmpty())
            co_return;
        addPendingFiles(PendingFile::fromPicked(picked));
    } catch (...) {
        if (self)
            global::AppFrame::showMessage(this, global::currentShownFailureText());
    }
}

// Only the latest failed send is watched. Dropping the former one first also removes its
// connection, so the slot is never connected twice.
void ChatComposer::watchForLateEcho(FailedSend failed)
{
    forgetFailedSend();
    m_failedSend = std::move(failed);
    m_lateEcho = connect(m_container.read(pendingSendsProvider).get(),
                         &PendingSends::confirmed,
                         this,
                         &ChatComposer::takeBackFailedSend);
}

void ChatComposer::takeBackFailedSend(const QString &channelId, const QString &tempId)
{
    // The signal reports confirmed sends of any channel, so both ids have to match the failed one.
    if (!m_failedSend || m_failedSend->channelId != channelId || m_failedSend->tempId != tempId)
        return;
    // Copied before forgetFailedSend, which resets the optional and would destroy the data still
    // needed below.
    const FailedSend failed = *m_failedSend;
    forgetFailedSend();
    // Only what was put back goes, and the text only while the user has not changed it.
    if (!failed.text.isEmpty() && m_field->toPlainText() == failed.text) {
        m_field->clearText();
        m_mirroredText.clear();
    }
    // Files the user has removed since are simply not found, and files added since have other
    // keys. With keys 1 and 2 returned and 3 picked later, only 3 remains.
    const qsizetype before = m_pendingFiles.size();
    m_pendingFiles.removeIf(
        [&failed](const PendingFile &file) { return failed.fileKeys.contains(file.key); });
    if (m_pendingFiles.size() != before)
        showPendingFiles();
    // Its own message only: another one, even of the same text, stays.
    global::AppFrame::dismissMessage(failed.shownError);
}

// May be called when nothing is being watched: disconnecting an empty connection does nothing.
void ChatComposer::forgetFailedSend()
{
    disconnect(m_lateEcho);
    m_lateEcho = {};
    m_failedSend.reset();
}

QCoro::Task<> ChatComposer::sendMessage()
{
    // Everything needed after the wait is copied into locals, so that the message list is brought
    // up to date even if the composer is gone by then. The container itself has to outlive the
    // send.
    QPointer<ChatComposer> self(this);
    const QString text = m_field->toPlainText().trimmed();
    const QList<PendingFile> files = m_pendingFiles;
    // Text of spaces alone counts as empty, but files may go without text. Returning here leaves
    // the watch on an earlier failed send in place and emits no sendEnded.
    if (text.isEmpty() && files.isEmpty())
        co_return;
    forgetFailedSend();
    platform::ProviderContainer *container = &m_container;
    const QString channelId = m_channelId;
    // Outlives the channel's messages holder, which a change of chat may build anew meanwhile.
    const std::shared_ptr<PendingSends> sends = container->read(pendingSendsProvider);
    // These two tell the handler how far the send got: localId is set once the local copy is in
    // the list, cleared once the composer has been emptied.
    std::optional<QString> localId;
    bool cleared = false;
    try {
        const std::optional<QString> userName =
            global::settingText(*container, global::SettingsKeys::userName);
        const QString tempId = MessagesNotifier::temporaryId();
        const std::optional<QString> userId =
            global::settingText(*container, global::SettingsKeys::userId);
        // Thrown before anything is shown or cleared, so the handler only reports the error and
        // the input stays where it is. A missing name, by contrast, just falls back to "You".
        if (!userId)
            throw global::AppException(QStringLiteral("No signed-in user"));
        Message::Fields fields;
        // The temporary id doubles as the message id, which is how removeMessage finds the local
        // copy after a failure.
        fields.id = tempId;
        fields.content = text;
        fields.createdAt = platform::Iso8601::write(platform::Clock::current().now().toLocalTime());
        fields.sender = core::User(*userId, userName.value_or(QStringLiteral("You")), QString());
        fields.messageType = QStringLiteral("optimistic");
        fields.channel = channelId;
        MessagesNotifier &shown = container->notifier(messagesProvider(channelId));
        shown.addOptimisticMessage(Message(std::move(fields)));
        // Registered before the request goes out, because the feed's echo can arrive ahead of the
        // reply.
        sends->expect(channelId, tempId);
        localId = tempId;

        // The composer is emptied before the wait, so the user can write the next message while
        // this one is under way. The files being sent live on in the local copy of the list.
        m_pendingFiles.clear();
        showPendingFiles();
        m_mirroredText.clear();
        m_field->clearText();
        cleared = true;
        emit messageQueued();

        // Stays none, not an empty list, when there are no files.
        std::optional<QList<ChatFile>> chatFiles;
        if (!files.isEmpty()) {
            chatFiles.emplace();
            for (const PendingFile &file : files)
                chatFiles->append(ChatFile{file.name, file.bytes});
        }
        auto service = container->read(chatServiceProvider);
        // After this wait the notifier is looked up again instead of using shown, whose holder may
        // have been replaced in the meantime.
        const Message reply = co_await service->sendMessage(channelId, text, chatFiles, tempId);
        // The reply takes the local copy's place at once; the feed's echo then changes nothing.
        container->notifier(messagesProvider(channelId)).handleWebSocketMessage(reply, tempId);
        sends->takeConfirmed(channelId, tempId);
    } catch (...) {
        // Recovery from here on runs without waiting, as C++ allows no co_await inside a handler.
        const QString error = global::currentShownFailureText();
        // The feed's echo came first: the server holds the message, which took the local
        // copy's place. Whatever then broke the reply, the send succeeded, and the text stays
        // out of the composer, so that a second Send makes no second copy.
        const bool confirmed = localId && sends->takeConfirmed(channelId, *localId);
        // Done even when the composer no longer exists, since the local copy sits in the channel's
        // list and would otherwise remain there as still being sent.
        if (localId && !confirmed)
            container->notifier(messagesProvider(channelId)).removeMessage(*localId);
        if (self && !confirmed) {
            FailedSend failed;
            failed.channelId = channelId;
            failed.tempId = localId.value_or(QString());
            if (cleared) {
                // Nothing typed or picked is lost: the text returns to an empty composer and
                // the files rejoin the pending ones.
                if (m_field->toPlainText().isEmpty()) {
                    // Text is put back only into an empty field, so that newer typing is not
                    // overwritten. In that case failed.text stays empty, which tells
                    // takeBackFailedSend to leave the field alone.
                    m_field->setPlainText(text);
                    failed.text = text;
                }
                // The returned files go ahead of those picked meanwhile and keep their keys: 1 and
                // 2 sent, 3 picked since, gives 1, 2, 3. Passing them through addPendingFiles
                // would renumber them and break the match with fileKeys.
                QList<PendingFile> back = files;
                for (const PendingFile &file : files)
                    failed.fileKeys.append(file.key);
                back.append(m_pendingFiles);
                m_pendingFiles = back;
                showPendingFiles();
            }
            // The returned value is kept so that a late echo can dismiss exactly this message.
            failed.shownError =
                global::AppFrame::showMessage(this, QStringLiteral("Failed to send: ") + error);
            // The server may still have stored it (a reply cut after the store, a deadline
            // reached on a slow server): its echo then takes back what a second Send would
            // store twice.
            if (localId)
                watchForLateEcho(std::move(failed));
        }
    }
    // Emitted after success and failure alike, so a listener must not take it as proof that the
    // message was sent.
    if (self)
        emit sendEnded();
}

} // namespace pelorin::convo
