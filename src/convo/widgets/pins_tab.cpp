/*
 * Builds the list of pinned messages and keeps it in step with pinnedMessagesProvider for one
 * channel. A change of the provider reaches render(), which hands the loaded messages to the model
 * and lets ListStates choose between the list and a text. Input on a row goes through RowControls,
 * which shares the delegate's rectangles, so hits match what is painted. unpin() never edits the
 * model itself: it asks the service, then invalidates the provider, and the new state comes back
 * through render().
 */
#include "pins_tab.h"

#include "convo/services/chat_providers.h"
#include "convo/widgets/list_states.h"
#include "convo/widgets/message_image_store.h"
#include "convo/widgets/pin_card_delegate.h"
#include "convo/widgets/pinned_message_list_model.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/row_controls.h"
#include "platform/state/provider_container.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin::convo {

PinsTab::PinsTab(QString channelId, platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_channelId(std::move(channelId))
    , m_container(container)
{
    setObjectName(QStringLiteral("pinsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_images = new MessageImageStore(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("pinList"));
    m_list->setAccessibleName(QStringLiteral("Pinned messages"));
    m_list->setToolTip(QStringLiteral("Delete unpins the message"));
    m_model = new PinnedMessageListModel(m_list);
    m_list->setModel(m_model);
    m_delegate =
        new PinCardDelegate(m_list, m_images, m_container.read(chatServiceProvider)->baseUrl());
    m_list->setItemDelegate(m_delegate);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListStates::prepareList(m_list);
    // The three functions answer a click, a key and a lookup of the control under a point. Both
    // point functions test the unpin button before the picture, so a point in both counts as
    // unpin. The lookup numbers the button 0 and the picture 1, with -1 for neither.
    new global::RowControls(
        m_list,
        [this](int row, const QRect &rowRect, QPoint at) {
            const Message &message = m_model->recordAt(row);
            if (PinCardDelegate::unpinRect(rowRect).contains(at)) {
                unpin(message.id());
                return true;
            }
            if (m_delegate->imageRect(rowRect, m_model->index(row)).contains(at)) {
                // first() needs a non-empty list, so imageRect() must contain no point for a
                // message without attachments.
                Q_EMIT imageRequested(message.attachments().first().file());
                return true;
            }
            return false;
        },
        [this](int row, const QRect &, const QKeyEvent &key) {
            if (key.key() != Qt::Key_Delete)
                return false;
            // The returned task is dropped on purpose: QCoro starts a task at the call and lets it
            // run on without its handle.
            unpin(m_model->recordAt(row).id());
            return true;
        },
        [this](int row, const QRect &rowRect, QPoint at) {
            if (PinCardDelegate::unpinRect(rowRect).contains(at))
                return 0;
            return m_delegate->imageRect(rowRect, m_model->index(row)).contains(at) ? 1 : -1;
        });
    m_states = new ListStates(m_list, QStringLiteral("Loading pinned messages"), this);
    m_message = m_states->textLabel();
    column->addWidget(m_states);
    // The viewport is the connection's context, so the lambda is dropped with the widget it
    // repaints.
    connect(m_images, &MessageImageStore::imageSettled, m_list->viewport(), [this] {
        m_list->viewport()->update();
    });
    // Comes last because render() uses m_states and m_model, which have to exist by then.
    m_container.watch(
        pinnedMessagesProvider(m_channelId), this, [this](const auto &) { render(); });
}

int PinsTab::stateIndex() const
{
    return m_states->currentIndex();
}

void PinsTab::render()
{
    m_states->show(m_container.read(pinnedMessagesProvider(m_channelId)),
                   QStringLiteral("Error: "),
                   [this](const QList<Message> &pinned) {
                       m_model->setRecords(pinned);
                       return pinned.isEmpty() ? QStringLiteral("No pinned messages") : QString();
                   });
}

QCoro::Task<> PinsTab::unpin(QString messageId)
{
    // The tab may be destroyed while the coroutine waits, so whatever is needed after a co_await
    // is copied to locals here. The container is reached through its own pointer and must outlive
    // the call; messageId is taken by value for the same reason.
    QPointer<PinsTab> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString channelId = m_channelId;
    try {
        co_await container->read(chatServiceProvider)->togglePin(messageId);
        // Runs only after togglePin() has succeeded; an exception there skips both reloads and
        // leaves the list as it was.
        container->invalidate(pinnedMessagesProvider(channelId));
        co_await container->notifier(messagesProvider(channelId)).loadInitial();
    } catch (...) {
        // Read inside the catch block, while the exception is still the current one; self then
        // guards the use of the tab.
        const QString error = global::currentShownFailureText();
        if (self)
            global::AppFrame::showMessage(this, QStringLiteral("Unpin failed: ") + error);
    }
}

} // namespace pelorin::convo
