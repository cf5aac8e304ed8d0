/*
 * Shows one comment thread and lets the user add to it, edit and delete. The thread's state lives
 * in entityCommentsProvider under a key built from the project and task ids; the constructor
 * watches it, and showThread turns that state into one of three stacked pages. Changes travel the
 * other way: a coroutine calls the board service and then invalidates the provider, so new rows
 * arrive through showThread and are not patched into the model. The widget can be destroyed while
 * a coroutine waits, so QPointer guards are checked after a wait before anything that could have
 * gone with it is touched.
 */
#include "entity_comments.h"

#include "board/services/board_providers.h"
#include "board/widgets/board_dialog.h"
#include "board/widgets/comment_delegate.h"
#include "board/widgets/comment_list_model.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/utils/signal_waiter.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/busy_bar.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/long_text_dialog.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/rich_text_box.h"
#include "global/widgets/see_through_list.h"
#include "global/widgets/theme.h"
#include "platform/boxes/box.h"
#include "platform/delta/delta.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>

namespace pelorin::board {

namespace {

constexpr int sendSize = 36;

// Reads the id from the settings box on each call, so a change of the stored user takes effect
// without rebuilding the widget. An undefined or null value gives nullopt, kept apart from any
// text that textOfValue would make of it.
std::optional<QString> storedUserId(platform::ProviderContainer &container)
{
    const QJsonValue stored = global::settingsBox(container).value(global::SettingsKeys::userId);
    if (stored.isUndefined() || stored.isNull())
        return std::nullopt;
    return platform::textOfValue(stored);
}

} // namespace

// The ids are moved out of the parameters, so the key is built from the members. This relies on
// m_projectId and m_taskId being declared before m_key, since members are initialised in
// declaration order.
EntityComments::EntityComments(platform::ProviderContainer &container,
                               std::optional<QString> projectId,
                               std::optional<QString> taskId,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_projectId(std::move(projectId))
    , m_taskId(std::move(taskId))
    , m_key(threadKey(m_projectId, m_taskId))
{
    setAccessibleName(QStringLiteral("Comments"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *heading = global::makeLabel(QStringLiteral("Comments"), this);
    heading->setFont(global::Theme::font(13.5, QFont::Bold));
    column->addWidget(heading);

    m_pages = new QStackedWidget(this);
    // The busy bar has to be the first page added: showThread selects it by index 0, while the
    // other two pages are selected by pointer.
    auto *loading = global::makeBusyBar(QStringLiteral("Loading comments"), m_pages);
    loading->setFixedHeight(4);
    m_pages->addWidget(loading);
    m_state = global::makeLabel(QString(), m_pages, true);
    m_state->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(m_state);
    m_list = new QListView(m_pages);
    m_list->setAccessibleName(QStringLiteral("Comment list"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMouseTracking(true);
    global::setSeeThrough(m_list);
    m_model = new CommentListModel(m_list);
    m_list->setModel(m_model);
    // The delegate's callbacks capture the container and not this widget, so the container must
    // outlive the delegate.
    platform::ProviderContainer *scope = &container;
    m_delegate = new CommentDelegate(
        m_list,
        [scope] { return storedUserId(*scope); },
        [scope](const QString &address) {
            // An address with a scheme is used as it stands; one without is resolved against the
            // service's base URL, which is read at the time of the call.
            const QUrl url(address);
            if (!url.isRelative())
                return url;
            return QUrl(scope->read(boardServiceProvider)->baseUrl()).resolved(url);
        });
    m_list->setItemDelegate(m_delegate);
    // The delegate reports a row number, and the record is looked up when the signal arrives. The
    // tasks returned by editComment and deleteComment are dropped: a QCoro task starts at once and
    // runs on without its handle.
    connect(m_delegate, &CommentDelegate::editRequested, this, [this](int row) {
        editComment(m_model->recordAt(row));
    });
    connect(m_delegate, &CommentDelegate::deleteRequested, this, [this](int row) {
        deleteComment(platform::textOfValue(m_model->recordAt(row).value(QLatin1String("id"))));
    });
    connect(m_delegate, &CommentDelegate::showMoreRequested, this, [this](int row) {
        showWholeComment(m_model->recordAt(row));
    });
    m_pages->addWidget(m_list);
    column->addWidget(m_pages);

    m_input = new global::RichTextBox(
        QStringLiteral("Write a comment"), QStringLiteral("comment-outline"), 120, this);
    m_input->setStyleSheet(
        QStringLiteral("QFrame#richTextBox { background: %1; border: 1px solid %2; "
                       "border-radius: 12px; }")
            .arg(QColor(global::Theme::Shade::grey100).name(),
                 global::Theme::colors().outlineVariant.name()));
    // The button is a child of the editor area but in no layout, so it floats over the text;
    // placeSendButton positions it whenever the area is resized. The radius of 18 in its style is
    // half of sendSize, which makes it a circle.
    m_send = new QToolButton(m_input->editorArea());
    m_send->setAccessibleName(QStringLiteral("Send comment"));
    m_send->setToolTip(QStringLiteral("Send comment"));
    m_send->setFixedSize(sendSize, sendSize);
    m_send->setIconSize(QSize(18, 18));
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: none; border-radius: 18px; } "
                       "QToolButton:focus { border: 2px solid %2; }")
            .arg(global::Theme::colors().primary.name(), global::Theme::colors().onSurface.name()));
    connect(m_send, &QToolButton::clicked, this, [this] { addComment(); });
    m_input->editorArea()->installEventFilter(this);
    m_list->installEventFilter(this);
    setPosting(false);
    column->addWidget(m_input);

    // The watch is set up last because showThread uses the pages, the model and the delegate
    // created above.
    container.watch(entityCommentsProvider(m_key), this, [this](const auto &) { showThread(); });
}

// Project "p1" without a task gives "p1::", and task "t1" without a project gives "::t1", so the
// separator keeps the two kinds of thread apart.
QString EntityComments::threadKey(const std::optional<QString> &projectId,
                                  const std::optional<QString> &taskId)
{
    return projectId.value_or(QString()) + QStringLiteral("::") + taskId.value_or(QString());
}

QString EntityComments::stateText() const
{
    return m_pages->currentWidget() == m_state ? m_state->text() : QString();
}

// An error takes precedence over a value, and it leaves the model's rows in place. While neither
// is there, the busy bar shows only if the model is empty; during a reload the page already on
// view stays. The fit comes last because the height depends on which page is current.
void EntityComments::showThread()
{
    const auto comments = m_container.read(entityCommentsProvider(m_key));
    if (comments.hasError()) {
        m_state->setText(QStringLiteral("Error loading comments"));
        m_pages->setCurrentWidget(m_state);
    } else if (comments.hasValue()) {
        m_model->setRecords(comments.value());
        if (comments.value().isEmpty()) {
            m_state->setText(QStringLiteral("No comments yet."));
            m_pages->setCurrentWidget(m_state);
        } else {
            m_pages->setCurrentWidget(m_list);
        }
    } else if (m_model->rowCount() == 0) {
        m_pages->setCurrentIndex(0);
    }
    m_state->setAccessibleName(m_state->text());
    fitList();
}

void EntityComments::fitList()
{
    // The list grows with its comments: the dialog around it scrolls.
    int height = 0;
    const int width = m_list->viewport()->width();
    for (int row = 0; row < m_model->rowCount(); ++row)
        height += m_delegate->rowHeight(m_model->index(row, 0), width);
    // Changing the list's height sends a resize event, which queues another fit through
    // eventFilter. With the width unchanged that second pass finds the heights equal and settles.
    // Rows of 80 and 120 pixels give a list of 202.
    if (m_list->height() != height + 2) {
        m_list->setFixedHeight(height + 2);
        // A stacked widget takes its size hint from its largest page, so a short state text would
        // sit in the space of a long list. Fixing the height to the current page prevents that.
        m_pages->setFixedHeight(m_pages->currentWidget() == m_list
                                    ? height + 2
                                    : m_pages->currentWidget()->sizeHint().height());
    } else if (m_pages->currentWidget() != m_list) {
        m_pages->setFixedHeight(m_pages->currentWidget()->sizeHint().height());
    }
    m_list->doItemsLayout();
}

// The flag and the button change together: the disabled button stops clicks, while the flag also
// stops addComment when it is called directly.
void EntityComments::setPosting(bool posting)
{
    m_posting = posting;
    m_send->setEnabled(!posting);
    m_send->setIcon(global::IconFont::icon(
        posting ? QStringLiteral("timer-sand") : QStringLiteral("send"), Qt::white, 18));
    m_send->setAccessibleDescription(posting ? QStringLiteral("Posting") : QString());
}

void EntityComments::placeSendButton()
{
    QWidget *area = m_input->editorArea();
    // Keeps 8 pixels to the right and bottom edges: in an area of 400 by 120 the button lands at
    // 356, 76. Raising it keeps it above its sibling widgets.
    m_send->move(area->width() - 8 - sendSize, area->height() - 8 - sendSize);
    m_send->raise();
}

// Resize events are observed but not consumed, so both widgets still handle them. Key presses that
// trigger an action return true and do not reach the list; all others fall through to the base
// class.
bool EntityComments::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input->editorArea() && event->type() == QEvent::Resize)
        placeSendButton();
    // The fit sets the list's own height, so it is queued to run after the current resize has been
    // delivered. With this as the context object, the call is dropped if the widget is destroyed
    // first.
    if (watched == m_list && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this, [this] { fitList(); }, Qt::QueuedConnection);
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // The own comment under the keyboard: F2 edits, Delete deletes. Enter opens the whole
        // of any comment shown cut.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && m_delegate->isCut(current)) {
            showWholeComment(m_model->recordAt(current.row()));
            return true;
        }
        // Ownership is checked against the stored user id at every press, so F2 and Delete do
        // nothing special on another user's comment.
        if (current.isValid()
            && CommentListModel::isOwn(m_model->recordAt(current.row()),
                                       storedUserId(m_container))) {
            if (key->key() == Qt::Key_F2) {
                editComment(m_model->recordAt(current.row()));
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                deleteComment(platform::textOfValue(
                    m_model->recordAt(current.row()).value(QLatin1String("id"))));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> EntityComments::addComment()
{
    const QByteArray message = m_input->deltaJson();
    // An empty editor still yields a delta document, so the input is compared with the JSON of the
    // empty document and not with empty bytes.
    if (message == platform::Delta::emptyDocumentJson() || m_posting)
        co_return;
    // What is needed after the wait is held in locals, because m_container and m_key are gone once
    // the widget is destroyed.
    QPointer<EntityComments> self(this);
    platform::ProviderContainer *scope = &m_container;
    const QString key = m_key;
    setPosting(true);
    try {
        co_await scope->read(boardServiceProvider)
            ->addComment(QString::fromUtf8(message), m_projectId, m_taskId);
        if (!self)
            co_return;
        scope->invalidate(entityCommentsProvider(key));
        // The input is cleared only after the service call has succeeded; on failure the text
        // stays for another try.
        m_input->clear();
    } catch (...) {
        if (self)
            global::AppFrame::showMessage(
                self, QStringLiteral("Failed to add comment"), global::MessageKind::Error);
    }
    if (self)
        setPosting(false);
}

void EntityComments::showWholeComment(const QJsonObject &comment)
{
    global::LongTextDialog::openOver(this,
                                     CommentListModel::authorName(comment),
                                     QStringLiteral("Comment text"),
                                     CommentListModel::plainMessage(comment));
}

// The record is taken by value: a reference could dangle once the coroutine has suspended and its
// caller has returned.
QCoro::Task<> EntityComments::editComment(QJsonObject comment)
{
    QPointer<EntityComments> self(this);
    platform::ProviderContainer *scope = &m_container;
    const QString key = m_key;
    const QString id = platform::textOfValue(comment.value(QLatin1String("id")));
    auto *dialog =
        new BoardDialog(this, QStringLiteral("Edit Comment"), BoardDialog::Sizing{560, 0.9});
    auto *editor = new global::RichTextBox(
        QStringLiteral("Comment"), QStringLiteral("comment-outline"), 200, dialog);
    editor->load(comment.value(QLatin1String("message")).toString());
    dialog->bodyLayout()->addWidget(editor);
    dialog->addCancelButton();
    QPushButton *save = dialog->addPrimaryButton(QStringLiteral("Save"));
    QPointer<BoardDialog> open(dialog);
    dialog->open();
    editor->editor()->setFocus();
    // Each pass waits for one click on Save. A failure shows its message in the dialog and loops,
    // with the text still in the editor; a success dismisses the dialog, and the loop condition
    // then ends the edit.
    while (open && !open->isClosing()) {
        const bool saved = co_await global::SignalWaiter(save, &QPushButton::clicked);
        // The dialog may have been closed or destroyed during the wait, and save and editor belong
        // to it, so this test must come before either is used.
        if (!saved || !open || open->isClosing())
            co_return;
        try {
            co_await scope->read(boardServiceProvider)
                ->editComment(id, QString::fromUtf8(editor->deltaJson()));
            if (!open || open->isClosing())
                co_return;
            scope->invalidate(entityCommentsProvider(key));
            open->dismiss();
        } catch (...) {
            const QString text = global::currentShownFailureText();
            if (open && !open->isClosing())
                open->showMessage(text, global::MessageKind::Error);
        }
    }
    Q_UNUSED(self);
}

QCoro::Task<> EntityComments::deleteComment(QString commentId)
{
    QPointer<EntityComments> self(this);
    platform::ProviderContainer *scope = &m_container;
    const QString key = m_key;
    try {
        const bool yes = co_await global::ConfirmDialog::ask(
            this,
            QStringLiteral("Delete Comment"),
            QStringLiteral("Are you sure you want to delete this comment?"));
        // Declining sends nothing. After a confirmed delete the row stays on view until the
        // invalidated thread has been loaded again.
        if (!yes || !self)
            co_return;
        co_await scope->read(boardServiceProvider)->deleteComment(commentId);
        if (!self)
            co_return;
        scope->invalidate(entityCommentsProvider(key));
    } catch (...) {
        const QString text = global::currentShownFailureText();
        if (self)
            global::AppFrame::showMessage(self, text, global::MessageKind::Error);
    }
}

} // namespace pelorin::board
