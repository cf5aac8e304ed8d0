/*
 * Hosts a rich text editor with its toolbar on one page of a stack and a loading page on the
 * other, and runs .docx import and export as coroutines. Both share m_busy, which lets one of them
 * run at a time, and setLoading(), which swaps the pages. The document passes between editor and
 * file service as a Delta. As the screen can be deleted while a coroutine is suspended, the code
 * goes through a guarded pointer after each wait. Key events of the editor are filtered here
 * first, so that some act as toolbar clicks or list indentation.
 */
#include "doc/screens/doc_editor_screen.h"

#include "doc/screens/file_failure.h"
#include "doc/services/docx_file_service.h"
#include "doc/widgets/loading_page.h"
#include "global/utils/sleep_while_alive.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/rich_text_toolbar.h"
#include "global/widgets/theme.h"
#include "platform/delta/delta_document.h"

#include <QHBoxLayout>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::doc {

namespace {

// Serves as heading, accessible name and the title handed to the export.
const QString kTitle = QStringLiteral("Business Proposal");
// The deepest list level a .docx keeps.
constexpr int kMaxListLevel = 8;

// The file is read whole into memory: the cap keeps a mistaken pick of a huge file out.
const global::FilePickOptions kDocxPick{.title = QStringLiteral("Import DOCX"),
                                        .filter = QStringLiteral("Word documents (*.docx)"),
                                        .suffix = QStringLiteral("docx"),
                                        .maxBytes = qint64(64) * 1024 * 1024};

} // namespace

DocEditorScreen::DocEditorScreen(QWidget *parent, std::unique_ptr<global::FilePicker> picker)
    : QWidget(parent)
    , m_picker(picker ? std::move(picker) : std::make_unique<global::FilePicker>())
{
    setObjectName(QStringLiteral("docEditor"));
    setAccessibleName(kTitle);
    // A QWidget subclass paints its style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    // The editor's own texts (its context menu) are English, as the rest of the program.
    setLocale(QLocale(QLocale::English));
    const global::Theme::Colors &colors = global::Theme::colors();
    // The selectors match the object names set in this constructor; renaming an object drops its
    // styling.
    setStyleSheet(QStringLiteral("#docEditor { background: %1; }"
                                 "#docEditorText { background: %1; border: 1px solid %2; }")
                      .arg(colors.surfaceContainerLowest.name(), colors.outlineVariant.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(46, 3, 46, 3);
    layout->setSpacing(4);

    auto *titleBar = new QWidget(this);
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(0, 4, 0, 4);
    titleRow->setSpacing(4);
    m_backButton =
        global::makeIconToolButton(QStringLiteral("Back"), QStringLiteral("arrow-left"), titleBar);
    m_backButton->hide();
    connect(m_backButton, &QToolButton::clicked, this, &DocEditorScreen::backRequested);
    titleRow->addWidget(m_backButton);
    m_title = global::makeLabel(kTitle, titleBar);
    m_title->setFont(global::Theme::font(15, QFont::DemiBold));
    titleRow->addWidget(m_title, 1);
    m_importButton = global::makeIconToolButton(
        QStringLiteral("Import DOCX"), QStringLiteral("upload"), titleBar);
    m_exportButton = global::makeIconToolButton(
        QStringLiteral("Export DOCX"), QStringLiteral("content-save"), titleBar);
    titleRow->addWidget(m_importButton);
    titleRow->addWidget(m_exportButton);
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    connect(m_importButton, &QToolButton::clicked, this, [this] { _importDocx(); });
    connect(m_exportButton, &QToolButton::clicked, this, [this] { _exportDocx(); });
    layout->addWidget(titleBar);

    // Page 0 is the editor and page 1 the loading page. setLoading() selects them by index, so the
    // order of the addWidget() calls matters.
    m_body = new QStackedWidget(this);
    auto *editorPage = new QWidget(m_body);
    auto *editorLayout = new QVBoxLayout(editorPage);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(6);
    m_editor = new QTextEdit;
    m_editor->setObjectName(QStringLiteral("docEditorText"));
    m_editor->setAccessibleName(QStringLiteral("Document"));
    // Typed, pasted or dropped text is plain: nothing is read as HTML, no resource loaded.
    m_editor->setAcceptRichText(false);
    // Tab is typed (or indents a list item); Ctrl+Tab leaves the editor.
    m_editor->setTabChangesFocus(false);
    m_editor->installEventFilter(this);
    m_toolbar = new global::RichTextToolbar(m_editor, editorPage);
    editorLayout->addWidget(m_toolbar);
    // The toolbar needs the editor in its constructor, so the editor was made without a parent.
    // Adopting it only now puts it after the toolbar in the focus order, which Shift+Tab relies on
    // to go back to the toolbar.
    m_editor->setParent(editorPage);
    editorLayout->addWidget(m_editor, 1);
    m_body->addWidget(editorPage);

    m_body->addWidget(makeLoadingPage(m_body));
    layout->addWidget(m_body, 1);

    platform::DeltaDocument::load(QString(), m_editor->document());
    // Keeps the initial load out of the history, so undo cannot reach behind the starting
    // document.
    m_editor->document()->clearUndoRedoStacks();
    setFocusProxy(m_editor);
}

DocEditorScreen::~DocEditorScreen() = default;

bool DocEditorScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the
    // key arrive as an ordinary KeyPress, where the action is done; here the key is only asked
    // about, or it would act twice.
    if (watched == m_editor && event->type() == QEvent::ShortcutOverride
        && handleEditorKey(static_cast<QKeyEvent *>(event), false)) {
        // The editor's keys go before any shortcut of the window.
        event->accept();
        return true;
    }
    // Returning true keeps the key from the editor, which would otherwise handle it as well.
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && handleEditorKey(static_cast<QKeyEvent *>(event), true))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool DocEditorScreen::handleEditorKey(QKeyEvent *event, bool act)
{
    // Other flags, such as the keypad's, are masked out so that the exact comparison with Ctrl
    // below still holds.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Shift+Tab commonly arrives as Key_Backtab, but may also come as Key_Tab with Shift, so both
    // forms are tested throughout.
    const bool isTab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (isTab && modifiers.testFlag(Qt::ControlModifier)) {
        if (act)
            focusNextPrevChild(!modifiers.testFlag(Qt::ShiftModifier)
                               && event->key() != Qt::Key_Backtab);
        return true;
    }
    if (isTab && !modifiers.testFlag(Qt::AltModifier)) {
        // Plain Tab and Shift+Tab are not claimed ahead of window shortcuts; they are handled when
        // the key press itself comes.
        if (!act)
            return false;
        const QJsonObject line =
            platform::DeltaDocument::blockAttributes(m_editor->textCursor().block());
        const bool out = event->key() == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier);
        if (!line.contains(QLatin1String("list"))) {
            // Tab types itself; Shift+Tab goes back to the toolbar.
            if (out)
                focusNextPrevChild(false);
            // False for Tab lets the event go on to the editor, which inserts the tab; true for
            // Shift+Tab stops it after the focus has moved.
            return out;
        }
        // A list item moves a level in (Tab) or out (Shift+Tab).
        const int level = line.value(QLatin1String("indent")).toInt();
        // At level 0 Shift+Tab gives -1, clamped to 0, and at level 8 Tab gives 9, clamped to 8.
        // In both cases nothing is written. A line without an indent counts as level 0.
        const int next = std::clamp(level + (out ? -1 : 1), 0, kMaxListLevel);
        if (next != level)
            m_toolbar->setLineAttribute(QStringLiteral("indent"),
                                        next > 0 ? QJsonValue(next) : QJsonValue());
        // Claimed even when the level stayed the same, so that no tab character lands in the item.
        return true;
    }
    // Ctrl must be the only one of the three modifiers: Ctrl+Shift+B is left to others.
    if (modifiers != Qt::ControlModifier)
        return false;
    // The toolbar's own buttons, so that a shortcut does just what a click does.
    static const QHash<int, QString> shortcuts{{Qt::Key_B, QStringLiteral("Bold")},
                                               {Qt::Key_I, QStringLiteral("Italic")},
                                               {Qt::Key_U, QStringLiteral("Underline")}};
    // The values are the names under which the toolbar finds its buttons, so they must match those
    // names.
    const auto found = shortcuts.constFind(event->key());
    if (found == shortcuts.cend())
        return false;
    if (act)
        m_toolbar->button(*found)->click();
    return true;
}

void DocEditorScreen::setBackEnabled(bool enabled)
{
    m_backButton->setVisible(enabled);
}

void DocEditorScreen::setLoading(bool loading)
{
    // Repeated calls with the same value emit nothing, so the coroutines can reset the flag on
    // every path, even when loading never began.
    if (m_loading == loading)
        return;
    m_loading = loading;
    m_body->setCurrentIndex(loading ? 1 : 0);
    Q_EMIT loadingChanged(loading);
}

QCoro::Task<> DocEditorScreen::_importDocx()
{
    if (m_busy)
        co_return;
    // Set before the first wait, so a second click during the question or the file picker is
    // ignored.
    m_busy = true;
    QPointer<DocEditorScreen> self(this);
    try {
        // Typed text is replaced only when the user says so; the replacement is one undo step.
        bool goOn = true;
        // An empty QTextDocument counts 1 character, its final paragraph separator; anything above
        // that is content worth asking about.
        if (m_editor->document()->characterCount() > 1)
            goOn =
                co_await global::ConfirmDialog::ask(this,
                                                    QStringLiteral("Import DOCX"),
                                                    QStringLiteral("Replace the current document?"),
                                                    QStringLiteral("Replace"),
                                                    QStringLiteral("Cancel"));
        std::optional<global::PickedFile> picked;
        // The screen may be gone once the question is answered, hence the test of self before any
        // member is used. When the user declines, picked stays empty and the code falls through to
        // the reset at the end.
        if (self && goOn)
            picked = co_await self->m_picker->pickContent(self.data(), kDocxPick);
        if (self && picked) {
            self->setLoading(true);
            const platform::Delta delta =
                co_await DocxFileService::importDocument(picked->requireContent());
            // Stays false when the screen goes away midway; the cursor is then left alone.
            bool inserted = false;
            if (self) {
                // A long document goes in a run of lines at a time behind the loading indicator,
                // so no frame waits for the whole of it.
                platform::DeltaDocument::Replacement replacement(delta, self->m_editor->document());
                while (!inserted) {
                    inserted = replacement.turn();
                    if (inserted)
                        break;
                    // A wait of zero milliseconds returns to the event loop between two turns, so
                    // the indicator can repaint and input is processed. The screen can be closed
                    // in that time, which ends the loop.
                    const bool alive =
                        co_await global::sleepWhileAlive(self.data(), std::chrono::milliseconds(0));
                    if (!alive)
                        break;
                }
            }
            if (self && inserted) {
                // Shows the imported document from its beginning.
                QTextCursor cursor = self->m_editor->textCursor();
                cursor.movePosition(QTextCursor::Start);
                self->m_editor->setTextCursor(cursor);
            }
        }
    } catch (...) {
        if (self)
            global::AppFrame::showMessage(self,
                                          fileFailureText(QStringLiteral("Error importing file: ")),
                                          global::MessageKind::Error);
    }
    // Reached after success, cancel and failure alike. Leaving m_busy set would block every later
    // import and export.
    if (self) {
        self->setLoading(false);
        self->m_busy = false;
    }
}

QCoro::Task<> DocEditorScreen::_exportDocx()
{
    // Only the final line break: nothing to write and nothing to say.
    if (m_busy || m_editor->document()->characterCount() <= 1)
        co_return;
    m_busy = true;
    QPointer<DocEditorScreen> self(this);
    // Called directly, as nothing has been awaited yet and the screen still exists.
    setLoading(true);
    try {
        // A soft line break stays a break inside its paragraph.
        platform::Delta delta = platform::DeltaDocument::read(
            m_editor->document(), platform::DeltaDocument::SoftBreaks::Kept);
        // The text was read in full before this first wait, so the export works on a snapshot.
        // Moving it avoids a copy of a long document.
        const QString path =
            co_await DocxFileService::exportDocument(std::move(delta), kTitle, m_exportFolder);
        // The screen may have closed during the export; the message is then left out.
        if (self)
            global::AppFrame::showMessage(self, QStringLiteral("Exported to ") + path);
    } catch (...) {
        if (self)
            global::AppFrame::showMessage(self,
                                          fileFailureText(QStringLiteral("Error exporting: ")),
                                          global::MessageKind::Error);
    }
    // The same reset as after an import, on success and failure.
    if (self) {
        self->setLoading(false);
        self->m_busy = false;
    }
}

} // namespace pelorin::doc
