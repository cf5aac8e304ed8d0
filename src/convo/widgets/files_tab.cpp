/*
 * Shows the files of one channel as a list that grows page by page. The page state lives in
 * attachmentsProvider: showEvent() starts watching it, each change calls render(), and render()
 * fills the model and chooses between button and progress bar. "Load More" only asks the notifier,
 * and its result comes back through the same watch. A click or activation on a row goes to open(),
 * which hands the resolved address to the desktop.
 */
#include "files_tab.h"

#include "convo/services/chat_providers.h"
#include "convo/widgets/attachment_list_model.h"
#include "convo/widgets/file_row_delegate.h"
#include "convo/widgets/list_states.h"
#include "convo/widgets/message_bubble.h"
#include "convo/widgets/message_image_store.h"
#include "global/utils/app_exception.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin::convo {

namespace {

QProgressBar *busyBar(QWidget *parent, const QString &name)
{
    auto *bar = new QProgressBar(parent);
    // An equal minimum and maximum make Qt show a busy indicator instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(160, 4);
    bar->setAccessibleName(name);
    return bar;
}

} // namespace

FilesTab::FilesTab(QString channelId, platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_channelId(std::move(channelId))
    , m_container(container)
    , m_desktop(std::make_shared<global::DesktopActions>())
{
    setObjectName(QStringLiteral("filesTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Made before the delegate, which is given this pointer below.
    m_images = new MessageImageStore(this);

    auto *listPage = new QWidget(this);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 8);
    m_list = new QListView(listPage);
    m_list->setObjectName(QStringLiteral("fileList"));
    m_list->setAccessibleName(QStringLiteral("Files"));
    m_model = new AttachmentListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(
        new FileRowDelegate(m_images, m_container.read(chatServiceProvider)->baseUrl(), m_list));
    ListStates::prepareList(m_list);
    listLayout->addWidget(m_list, 1);
    m_loadMore = new QPushButton(QStringLiteral("Load More"), listPage);
    global::Theme::setButtonVariant(m_loadMore, global::Theme::ButtonVariant::Tonal);
    listLayout->addWidget(m_loadMore, 0, Qt::AlignCenter);
    m_moreProgress = busyBar(listPage, QStringLiteral("Loading more files"));
    listLayout->addWidget(m_moreProgress, 0, Qt::AlignCenter);
    m_states = new ListStates(listPage, QStringLiteral("Loading files"), this);
    m_message = m_states->textLabel();
    column->addWidget(m_states);

    // The delegate draws an icon until a picture is ready, so the list is redrawn when one
    // settles. With the viewport as context, the connection ends when the viewport goes.
    connect(m_images, &MessageImageStore::imageSettled, m_list->viewport(), [this] {
        m_list->viewport()->update();
    });
    auto openRow = [this](const QModelIndex &index) {
        // The row is checked against the model's present count before its record is read.
        if (index.isValid() && index.row() < m_model->rowCount())
            open(m_model->recordAt(index.row()).file());
    };
    connect(m_list, &QListView::clicked, this, openRow);
    connect(m_list, &QListView::activated, this, openRow);
    connect(m_loadMore, &QPushButton::clicked, this, [this] {
        m_container.notifier(attachmentsProvider(m_channelId)).loadMore();
    });
}

// Replaces the object that open() calls through without a null check, so it must not be null.
void FilesTab::setDesktopActions(std::shared_ptr<global::DesktopActions> actions)
{
    m_desktop = std::move(actions);
}

int FilesTab::stateIndex() const
{
    return m_states->currentIndex();
}

void FilesTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A further show event without a hide in between keeps the running watch instead of starting a
    // second one.
    if (!m_watch.isActive()) {
        m_watch = m_container.watch(
            attachmentsProvider(m_channelId), this, [this](const auto &) { render(); });
    }
}

void FilesTab::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Let go of the list: shown again, the tab starts from the first page.
    m_watch.cancel();
}

// Reads the provider's present state afresh rather than using the value passed to the watch
// callback.
void FilesTab::render()
{
    m_states->show(m_container.read(attachmentsProvider(m_channelId)),
                   QStringLiteral("Error loading files: "),
                   [this](const AttachmentsPage &page) {
                       m_model->setRecords(page.attachments());
                       // With more pages to come, either the button or the bar shows: the button
                       // while idle, the bar during loading, so a second request cannot be clicked
                       // meanwhile. After the last page both are hidden.
                       m_loadMore->setVisible(page.hasMore() && !page.isLoadingMore());
                       m_moreProgress->setVisible(page.hasMore() && page.isLoadingMore());
                       // The text is for a channel without files; with files to list it is empty.
                       return page.attachments().isEmpty() ? QStringLiteral("No files yet.")
                                                           : QString();
                   });
}

// Takes the address by value, so the coroutine owns its copy whatever happens to the model's
// record.
QCoro::Task<> FilesTab::open(QString address)
{
    try {
        const QUrl url = MessageBubble::resolveAddress(
            address, m_container.read(chatServiceProvider)->baseUrl());
        // Anything but http or https with a host is ignored without a word.
        if (global::DesktopActions::isOpenable(url))
            m_desktop->openExternally(url);
    } catch (...) {
        // Nothing to tell: an address that cannot open is ignored.
    }
    // Makes this function a coroutine. Nothing is awaited, and QCoro tasks start at once, so the
    // work is done when the call returns.
    co_return;
}

} // namespace pelorin::convo
