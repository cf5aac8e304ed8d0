/*
 * Drives an editor screen inside an application frame and checks export, import, their failures
 * and overlaps, keyboard formatting, and list nesting. Input arrives as key presses and clicks, or
 * as .docx bytes that docxOf() makes from delta JSON; results are read from the document's delta,
 * the frame's message and the files in a temporary folder. FakePicker replaces the file dialog and
 * follows the PickPlan it shares with the fixture, so a test fills in the plan before it clicks
 * import. Imports and exports end later in the event loop, which is why the tests wait before they
 * check results. init() builds a new frame, editor, plan and folder for each test.
 */
#include "doc/screens/doc_editor_screen.h"

#include "global/utils/signal_waiter.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/rich_text_toolbar.h"
#include "platform/delta/delta_document.h"
#include "platform/docx/docx_reader.h"
#include "platform/docx/docx_writer.h"
#include "tests/support/docx_packages.h"
#include "tests/support/quiet.h"
#include "tests/support/shown_dialog.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include <stdexcept>

using namespace pelorin::doc;
using pelorin::global::AppFrame;
using pelorin::platform::Delta;
using pelorin::platform::DeltaDocument;
using pelorin::platform::DocxReader;
using pelorin::platform::DocxWriter;

namespace {

// Opened by the test to let a waiting pick finish.
class Gate : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void opened();
};

// A .docx the user picks: its name and content.
struct PickedDocument
{
    QString name;
    QByteArray content;
};

// What the fake picker does on its next pick.
struct PickPlan
{
    // Left unset, the pick returns an empty list, which is how a user cancelling the dialog looks
    // to the editor.
    std::optional<PickedDocument> file;
    // If not empty, the pick throws this text, even when a file is set as well.
    QString failure;
    // Null means the pick does not wait. The gates live on the stack of a test, and QPointer turns
    // null when one is destroyed.
    QPointer<Gate> gate;
    // Counts picks that have started, including one still waiting at its gate.
    int calls = 0;
};

class FakePicker : public pelorin::global::FilePicker
{
public:
    explicit FakePicker(std::shared_ptr<PickPlan> plan)
        : m_plan(std::move(plan))
    {}

    // Plays the plan in a fixed order: count the call, wait at the gate, throw the failure, return
    // the file. The parent widget and the options are ignored.
    QCoro::Task<QList<pelorin::global::PickedFile>> pick(QPointer<QWidget>,
                                                         pelorin::global::FilePickOptions) override
    {
        // Nothing of this object is touched after the first suspension.
        std::shared_ptr<PickPlan> plan = m_plan;
        // Counted before the wait, so a test can see that a pick is under way while its gate is
        // still closed.
        ++plan->calls;
        if (plan->gate) {
            const bool opened =
                co_await pelorin::global::SignalWaiter(plan->gate.data(), &Gate::opened);
            // The pick goes on whatever the waiter answers; the result is named only to avoid a
            // warning about an unused value.
            Q_UNUSED(opened);
        }
        // Thrown inside a coroutine, the exception is kept in the task and reaches the editor
        // where it awaits the pick.
        if (!plan->failure.isEmpty())
            throw std::runtime_error(plan->failure.toStdString());
        QList<pelorin::global::PickedFile> files;
        if (plan->file)
            files.append(pelorin::global::PickedFile{
                plan->file->name, QString(), plan->file->content.size(), plan->file->content});
        co_return files;
    }

private:
    // Shared with the fixture, so a test can change the plan after the editor has taken the
    // picker, and a suspended pick can outlive the picker.
    std::shared_ptr<PickPlan> m_plan;
};

// Builds the bytes of a .docx from delta JSON. The JSON must be valid, because the parse result is
// dereferenced at once.
QByteArray docxOf(const QByteArray &deltaJson)
{
    return DocxWriter::encode(*Delta::fromJson(deltaJson));
}

} // namespace

class DocEditorScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppFrame> m_frame;
    // The frame owns the editor after setContent(). This pointer only watches it and turns null
    // once the frame has dropped it.
    QPointer<DocEditorScreen> m_editor;
    std::shared_ptr<PickPlan> m_plan;
    std::unique_ptr<QTemporaryDir> m_folder;

    QString message() const { return m_frame->currentMessage(); }
    QStringList exported() const
    {
        return QDir(m_folder->path()).entryList(QDir::Files, QDir::Name);
    }
    // Types at the current cursor with the current format, so a button or shortcut used before it
    // affects the new text.
    void type(const QString &text)
    {
        m_editor->editor()->setFocus();
        QTest::keyClicks(m_editor->editor(), text);
    }
    // Reads the delta straight from the document on screen, without a detour through a .docx file.
    QByteArray shownDelta() const
    {
        return DeltaDocument::read(m_editor->editor()->document()).toJson();
    }
    // Answers the question asked before typed text is replaced.
    void answerReplace(bool replace)
    {
        pelorin::global::ConfirmDialog *dialog = nullptr;
        // The dialog opens through the event loop, so its pointer is fetched again until it is
        // there. A failed check in this helper only returns from the helper: the calling test runs
        // on, already marked as failed.
        QTRY_VERIFY((dialog = pelorin::testing::shownDialog<pelorin::global::ConfirmDialog>())
                    != nullptr);
        bool asked = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            asked = asked || label->text() == QStringLiteral("Replace the current document?");
        QVERIFY(asked);
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Replace"));
        QTest::mouseClick(replace ? dialog->confirmButton() : dialog->cancelButton(),
                          Qt::LeftButton);
        // Waits until the dialog has gone, so that a second call in the same test cannot find the
        // old one.
        QTRY_VERIFY(!pelorin::testing::shownDialog<pelorin::global::ConfirmDialog>());
    }
    // Returns the marker as drawn, such as "2.", or an empty string for a paragraph outside a
    // list.
    QString listMarker(int blockNumber) const
    {
        const QTextBlock block = m_editor->editor()->document()->findBlockByNumber(blockNumber);
        return block.textList() ? block.textList()->itemText(block) : QString();
    }
    // Returns the list format's indent, which is 1 at the top level, or 0 outside a list. The
    // delta counts from 0, so its indent 1 shows up here as 2.
    int listIndent(int blockNumber) const
    {
        const QTextBlock block = m_editor->editor()->document()->findBlockByNumber(blockNumber);
        return block.textList() ? block.textList()->format().indent() : 0;
    }

private Q_SLOTS:
    void init()
    {
        // Has to exist before the editor is built, since the picker takes its own share of it.
        m_plan = std::make_shared<PickPlan>();
        m_folder = std::make_unique<QTemporaryDir>();
        m_frame = std::make_unique<AppFrame>();
        m_editor = new DocEditorScreen(nullptr, std::make_unique<FakePicker>(m_plan));
        // Set before a test can export, so the files land in the temporary folder.
        m_editor->setExportFolder(m_folder->path());
        m_frame->setContent(m_editor);
        m_frame->resize(1280, 720);
        m_frame->show();
        // Clicks and focus checks need the window on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    void cleanup()
    {
        // Destroys the editor along with the frame, so it is gone before its export folder is
        // deleted from disk.
        m_frame.reset();
        m_folder.reset();
    }

    void freshEditor()
    {
        QCOMPARE(m_editor->titleLabel()->text(), QStringLiteral("Business Proposal"));
        QCOMPARE(m_editor->importButton()->toolTip(), QStringLiteral("Import DOCX"));
        QCOMPARE(m_editor->exportButton()->toolTip(), QStringLiteral("Export DOCX"));
        // An empty QTextDocument still counts one character, the end of its only paragraph.
        QCOMPARE(m_editor->editor()->document()->characterCount(), 1);
        QVERIFY(m_editor->toolbar()->isVisible());
        QVERIFY(!m_editor->isLoading());
    }

    void exportOfEmptyDocumentDoesNothing()
    {
        QSignalSpy loading(m_editor.data(), &DocEditorScreen::loadingChanged);
        m_editor->exportButton()->click();
        // No signal is expected, so there is none to wait for. Letting pending work run out first
        // keeps the checks below from passing too early.
        QVERIFY(pelorin::testing::waitUntilQuiet());
        QCOMPARE(loading.count(), 0);
        QVERIFY(message().isEmpty());
        QVERIFY(exported().isEmpty());
    }

    void exportWritesNewFilesAndSaysWhere()
    {
        type(QStringLiteral("Dear client"));
        m_editor->toolbar()->setLineAttribute(QStringLiteral("header"), 1);
        QSignalSpy loading(m_editor.data(), &DocEditorScreen::loadingChanged);
        m_editor->exportButton()->click();
        // Loading is switched on within the click itself, before the event loop runs again.
        QVERIFY(m_editor->isLoading());
        // A run emits the signal twice, once when loading starts and once when it ends.
        QTRY_COMPARE(loading.count(), 2);
        const QString first =
            QDir(m_folder->path()).filePath(QStringLiteral("Business Proposal.docx"));
        QCOMPARE(message(), QStringLiteral("Exported to ") + first);
        QFile file(first);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(
            DocxReader::decode(file.readAll()).toJson(),
            QByteArray(R"([{"insert":"Dear client"},{"insert":"\n","attributes":{"header":1}}])"));

        // A second export never replaces the first.
        m_editor->exportButton()->click();
        // The same spy keeps counting, so the second export brings the total to 4.
        QTRY_COMPARE(loading.count(), 4);
        // Sorted by name, the numbered copy comes first because a space sorts before a full stop.
        QCOMPARE(exported(),
                 QStringList({QStringLiteral("Business Proposal (1).docx"),
                              QStringLiteral("Business Proposal.docx")}));
        QCOMPARE(m_editor->editor()->toPlainText(), QStringLiteral("Dear client"));
    }

    void exportFailureKeepsText()
    {
        // A file where the folder should be: the folder cannot be made.
        const QString blocked = m_folder->filePath(QStringLiteral("blocked"));
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_editor->setExportFolder(blocked + QStringLiteral("/inside"));
        type(QStringLiteral("kept"));
        m_editor->exportButton()->click();
        // Loading is already on when click() returns, so this waits for the end of the export and
        // does not pass at once.
        QTRY_VERIFY(!m_editor->isLoading());
        // Only the start of the message is fixed here; the whole text is printed if the check
        // fails.
        QVERIFY2(message().startsWith(QStringLiteral("Error exporting: ")), qPrintable(message()));
        QCOMPARE(m_editor->editor()->toPlainText(), QStringLiteral("kept"));
    }

    void importReplacesTheDocument()
    {
        type(QStringLiteral("old text"));
        m_plan->file = PickedDocument{
            QStringLiteral("in.docx"),
            docxOf(R"([{"insert":"Heading"},{"insert":"\n","attributes":{"header":2}},)"
                   R"({"insert":"bold","attributes":{"bold":true}},{"insert":" point"},)"
                   R"({"insert":"\n","attributes":{"list":"bullet"}}])")};
        QSignalSpy loading(m_editor.data(), &DocEditorScreen::loadingChanged);
        m_editor->importButton()->click();
        // The typed text makes the editor ask before it opens the picker.
        answerReplace(true);
        QTRY_COMPARE(loading.count(), 2);
        // Takes the first argument of the first emission: loading must go on before it goes off.
        QCOMPARE(loading.at(0).at(0).toBool(), true);
        // The delta has to equal the one given to docxOf(), so headings, bold text and bullets
        // survive both the writing and the reading of the file.
        QCOMPARE(shownDelta(),
                 QByteArray(R"([{"insert":"Heading"},{"insert":"\n","attributes":{"header":2}},)"
                            R"({"insert":"bold","attributes":{"bold":true}},{"insert":" point"},)"
                            R"({"insert":"\n","attributes":{"list":"bullet"}}])"));
        QVERIFY(message().isEmpty());

        // The replacement is one step that Ctrl+Z takes back, and Ctrl+Y brings again.
        m_editor->editor()->setFocus();
        QTest::keyClick(m_editor->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_editor->editor()->toPlainText(), QStringLiteral("old text"));
        // Plain paragraphs carry no attributes, so the text and its line end merge into one
        // insert.
        QCOMPARE(shownDelta(), QByteArray(R"([{"insert":"old text\n"}])"));
        QTest::mouseClick(m_editor->toolbar()->button(QStringLiteral("Redo")), Qt::LeftButton);
        QCOMPARE(m_editor->editor()->toPlainText(), QStringLiteral("Heading\nbold point"));
    }

    void importCancelledAtTheQuestionKeepsText()
    {
        type(QStringLiteral("typed"));
        m_plan->file = PickedDocument{QStringLiteral("in.docx"), docxOf(R"([{"insert":"new\n"}])")};
        QSignalSpy loading(m_editor.data(), &DocEditorScreen::loadingChanged);
        m_editor->importButton()->click();
        answerReplace(false);
        QVERIFY(pelorin::testing::waitUntilQuiet());
        // The question comes before the picker, so answering no means that no file is ever asked
        // for.
        QCOMPARE(m_plan->calls, 0);
        QCOMPARE(loading.count(), 0);
        QVERIFY(message().isEmpty());
        QCOMPARE(m_editor->editor()->toPlainText(), QStringLiteral("typed"));
        // The next import asks again.
        m_editor->importButton()->click();
        answerReplace(true);
        QTRY_COMPARE(m_editor->editor()->toPlainText(), QStringLiteral("new"));
    }

    void importIntoAnEmptyDocumentAsksNothing()
    {
        m_plan->file = PickedDocument{QStringLiteral("in.docx"), docxOf(R"([{"insert":"new\n"}])")};
        m_editor->importButton()->click();
        QTRY_COMPARE(m_editor->editor()->toPlainText(), QStringLiteral("new"));
        QVERIFY(!pelorin::testing::shownDialog<pelorin::global::ConfirmDialog>());
    }

    // The plan has no file, so the pick returns an empty list. The user agrees to replace the text
    // but then cancels the file dialog.
    void importCancelledChangesNothing()
    {
        type(QStringLiteral("stays"));
        QSignalSpy loading(m_editor.data(), &DocEditorScreen::loadingChanged);
        m_editor->importButton()->click();
        answerReplace(true);
        QTRY_COMPARE(m_plan->calls, 1);
        QVERIFY(pelorin::testing::waitUntilQuiet());
        // Loading covers only the work on a picked file, so a cancelled pick never switches it on.
        QCOMPARE(loading.count(), 0);
        QVERIFY(message().isEmpty());
        QCOMPARE(m_editor->editor()->toPlainText(), QStringLiteral("stays"));
    }

    // A row gives either file bytes or a failure for the picker to throw, with the full message
    // that the user must see.
    void importFailureKeepsText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("pickFailure");
        QTest::addColumn<QString>("expected");

        QTest::newRow("notDocx") << QByteArray("just some text") << QString()
                                 << QStringLiteral(
                                        "Error importing file: The file is not a .docx document.");
        QTest::newRow("renamedWorkbook")
            << pelorin::testing::workbookPackage() << QString()
            << QStringLiteral("Error importing file: The file is not a .docx document.");
        QByteArray cutShort = pelorin::testing::docxPackage(
            QByteArray("<w:p><w:r><w:t>words</w:t></w:r></w:p>").repeated(200));
        // A zip keeps its directory at the end, so cutting off the last third loses it while the
        // start still looks like a package. That is reported as damage, not as a wrong file type.
        cutShort.truncate(cutShort.size() * 2 / 3);
        QTest::newRow("downloadCutShort")
            << cutShort << QString()
            << QStringLiteral("Error importing file: The document is damaged and cannot be read.");
        // This row and the next two build different packages, but all must end in the same message
        // about size.
        QTest::newRow("nestedMillionDeep")
            << pelorin::testing::nestedPackage(1'000'000) << QString()
            << QStringLiteral("Error importing file: The document is too large to import.");
        QTest::newRow("twentyMillionCharacterParagraph")
            << pelorin::testing::longParagraphPackage(20'000'000, false) << QString()
            << QStringLiteral("Error importing file: The document is too large to import.");
        QTest::newRow("megabyteWord")
            << pelorin::testing::longParagraphPackage(1'000'000, true) << QString()
            << QStringLiteral("Error importing file: The document is too large to import.");
        // The picker throws before it looks at the file, so the empty content plays no part. Its
        // text must appear unchanged after "Error importing file: ".
        QTest::newRow("pickerRefuses")
            << QByteArray() << QStringLiteral("The file is larger than 64 MB.")
            << QStringLiteral("Error importing file: The file is larger than 64 MB.");
    }

    void importFailureKeepsText()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, pickFailure);
        QFETCH(QString, expected);
        type(QStringLiteral("kept"));
        m_plan->file = PickedDocument{QStringLiteral("x.docx"), content};
        // Empty in all rows but the last, where it overrides the file set above.
        m_plan->failure = pickFailure;
        m_editor->importButton()->click();
        answerReplace(true);
        QTRY_COMPARE(message(), expected);
        QVERIFY(!m_editor->isLoading());
        QCOMPARE(m_editor->editor()->toPlainText(), QStringLiteral("kept"));
        // Nothing was replaced: there is nothing to undo but the typing.
        QCOMPARE(shownDelta(), QByteArray(R"([{"insert":"kept\n"}])"));
    }

    void secondRunIsIgnoredWhileOneRuns()
    {
        Gate gate;
        m_plan->gate = &gate;
        m_plan->file = PickedDocument{QStringLiteral("in.docx"), docxOf(R"([{"insert":"new\n"}])")};
        type(QStringLiteral("text"));
        m_editor->importButton()->click();
        answerReplace(true);
        // The count goes up before the pick waits, so from here on the first import is known to be
        // held at the gate.
        QTRY_COMPARE(m_plan->calls, 1);
        // Neither click may start a run or be saved for later. The call count stays at 1, and no
        // file has been exported once the first import is done.
        m_editor->importButton()->click();
        m_editor->exportButton()->click();
        QCOMPARE(m_plan->calls, 1);
        // Loading is still off while the picker is open, so that flag alone cannot tell that a run
        // is under way.
        QVERIFY(!m_editor->isLoading());
        Q_EMIT gate.opened();
        QTRY_COMPARE(m_editor->editor()->toPlainText(), QStringLiteral("new"));
        QTRY_VERIFY(!m_editor->isLoading());
        QVERIFY(exported().isEmpty());
        // Once done, the next run starts.
        m_plan->gate = nullptr;
        m_editor->importButton()->click();
        answerReplace(true);
        QTRY_COMPARE(m_plan->calls, 2);
    }

    void closedPageIsLeftAlone()
    {
        Gate gate;
        m_plan->gate = &gate;
        m_plan->file = PickedDocument{QStringLiteral("in.docx"), docxOf(R"([{"insert":"new\n"}])")};
        // The document is empty, so no question is asked and the import goes on to the gated
        // picker.
        m_editor->importButton()->click();
        m_frame->setContent(new QWidget);
        // The frame may delete the old page later in the event loop, so wait for that before the
        // gate opens.
        QTRY_VERIFY(m_editor.isNull());
        // Resumes a pick whose editor and picker no longer exist. The pick works from its own copy
        // of the plan, and the frame, which lives on, must show no message.
        Q_EMIT gate.opened();
        QVERIFY(pelorin::testing::waitUntilQuiet());
        QVERIFY(message().isEmpty());
    }

    void softBreakStaysInItsParagraph()
    {
        type(QStringLiteral("first"));
        QTest::keyPress(m_editor->editor(), Qt::Key_Shift);
        // Shift+Return puts a line separator, U+2028, into the text instead of starting a new
        // paragraph.
        QTest::keyClick(m_editor->editor(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyRelease(m_editor->editor(), Qt::Key_Shift);
        type(QStringLiteral("second"));
        // A heading applies to the whole paragraph, so both lines get it although the cursor is in
        // the second.
        QTest::mouseClick(m_editor->toolbar()->button(QStringLiteral("Heading 2")), Qt::LeftButton);
        m_editor->exportButton()->click();
        QTRY_COMPARE(exported().size(), 1);
        // The file is on disk a little before the export ends; an import started sooner is
        // ignored.
        QTRY_VERIFY(!m_editor->isLoading());
        QFile file(m_folder->filePath(exported().constFirst()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The three escaped bytes are U+2028 in UTF-8. The letter after them is not a hex digit,
        // so the last escape ends where it should.
        const QByteArray expected = "[{\"insert\":\"first\xE2\x80\xA8second\"},"
                                    "{\"insert\":\"\\n\",\"attributes\":{\"header\":2}}]";
        QCOMPARE(DocxReader::decode(bytes).toJson(), expected);

        // The file's break comes back as a break inside the one heading.
        m_plan->file = PickedDocument{QStringLiteral("in.docx"), bytes};
        m_editor->importButton()->click();
        answerReplace(true);
        QTRY_VERIFY(!m_editor->isLoading());
        // A single block shows that the break did not split the heading in two on the way back.
        QCOMPARE(m_editor->editor()->document()->blockCount(), 1);
        QCOMPARE(m_editor->editor()->document()->firstBlock().text(),
                 QStringLiteral("first\u2028second"));
        QCOMPARE(DeltaDocument::blockAttributes(m_editor->editor()->document()->firstBlock()),
                 QJsonObject({{QStringLiteral("header"), 2}}));
    }

    void shortcutsFormatAsTheToolbar_data()
    {
        // The key travels as an int in the test table and is cast back to Qt::Key where it is
        // pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("bold") << int(Qt::Key_B) << QStringLiteral("Bold") << QStringLiteral("bold");
        QTest::newRow("italic") << int(Qt::Key_I) << QStringLiteral("Italic")
                                << QStringLiteral("italic");
        QTest::newRow("underline")
            << int(Qt::Key_U) << QStringLiteral("Underline") << QStringLiteral("underline");
    }

    void shortcutsFormatAsTheToolbar()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(QString, attribute);
        QTextEdit *editor = m_editor->editor();
        type(QStringLiteral("a"));
        // With nothing selected, the shortcut switches the format for the text typed next. The
        // button must follow, and the second press switches it off again, so only "b" is
        // formatted.
        QTest::keyClick(editor, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(m_editor->toolbar()->button(button)->isChecked());
        type(QStringLiteral("b"));
        QTest::keyClick(editor, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(!m_editor->toolbar()->button(button)->isChecked());
        type(QStringLiteral("c"));
        const QByteArray name = attribute.toLatin1();
        const QByteArray some = "[{\"insert\":\"a\"},{\"insert\":\"b\",\"attributes\":{\"" + name
                                + "\":true}},{\"insert\":\"c\\n\"}]";
        QCOMPARE(shownDelta(), some);
        // On a selection, as the button does.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // The selection is mixed, with only "b" formatted. One press must format all of it and not
        // switch "b" off.
        QTest::keyClick(editor, Qt::Key(key), Qt::ControlModifier);
        // The line end carries no character format, so it stays an insert of its own after the
        // formatted text.
        const QByteArray all =
            "[{\"insert\":\"abc\",\"attributes\":{\"" + name + "\":true}},{\"insert\":\"\\n\"}]";
        QCOMPARE(shownDelta(), all);
    }

    void tabTypesATabAndCtrlTabLeaves()
    {
        QTextEdit *editor = m_editor->editor();
        type(QStringLiteral("a"));
        QTest::keyClick(editor, Qt::Key_Tab);
        type(QStringLiteral("b"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("a\tb"));
        QVERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        QTRY_VERIFY(!editor->hasFocus());
        // The text is the same as before, so Ctrl+Tab moved the focus and typed nothing.
        QCOMPARE(editor->toPlainText(), QStringLiteral("a\tb"));
    }

    void tabNestsListItems()
    {
        QTextEdit *editor = m_editor->editor();
        editor->setFocus();
        QTest::mouseClick(m_editor->toolbar()->button(QStringLiteral("Numbered list")),
                          Qt::LeftButton);
        type(QStringLiteral("one"));
        QTest::keyClick(editor, Qt::Key_Return);
        type(QStringLiteral("two"));
        QTest::keyClick(editor, Qt::Key_Return);
        type(QStringLiteral("three"));
        // Moves from "three" up into "two", the item to be nested.
        QTest::keyClick(editor, Qt::Key_Up);
        QTest::keyClick(editor, Qt::Key_Tab);
        // Inside a list, Tab changes the level and must not add a tab character to the text.
        QCOMPARE(editor->toPlainText(), QStringLiteral("one\ntwo\nthree"));
        QCOMPARE(listIndent(1), 2);
        // The nested item starts its own numbering at 1, and "three" moves up to 2 because "two"
        // no longer counts at the top level.
        QCOMPARE(listMarker(0), QStringLiteral("1."));
        QCOMPARE(listMarker(1), QStringLiteral("1."));
        QCOMPARE(listMarker(2), QStringLiteral("2."));
        // In the delta, the nested line has indent 1 where the list format has 2, and top-level
        // lines have no indent at all.
        QCOMPARE(shownDelta(),
                 QByteArray(R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},)"
                            R"({"insert":"two"},{"insert":"\n","attributes":{"indent":1,)"
                            R"("list":"ordered"}},{"insert":"three"},)"
                            R"({"insert":"\n","attributes":{"list":"ordered"}}])"));
        QTest::keyPress(editor, Qt::Key_Shift);
        // Qt reports Shift+Tab as Key_Backtab, so that is the key to send.
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyRelease(editor, Qt::Key_Shift);
        QCOMPARE(listIndent(1), 1);
        // Back at the top level, the item counts again: "two" is number 2 and "three" becomes 3.
        QCOMPARE(listMarker(1), QStringLiteral("2."));
        QCOMPARE(listMarker(2), QStringLiteral("3."));
        QVERIFY(editor->hasFocus());
    }

    void importedNestedListShowsItsLevels()
    {
        m_plan->file = PickedDocument{
            QStringLiteral("in.docx"),
            docxOf(
                R"([{"insert":"one"},{"insert":"\n","attributes":{"list":"ordered"}},)"
                R"({"insert":"sub"},{"insert":"\n","attributes":{"indent":1,"list":"bullet"}},)"
                R"({"insert":"two"},{"insert":"\n","attributes":{"list":"ordered"}},)"
                R"({"insert":"plain\nagain"},{"insert":"\n","attributes":{"list":"ordered"}}])")};
        m_editor->importButton()->click();
        // The five paragraphs are one, sub, two, plain and again; the newline inside
        // "plain\nagain" separates the last two. The document was empty, so no question has to be
        // answered.
        QTRY_COMPARE(m_editor->editor()->document()->blockCount(), 5);
        QCOMPARE(listMarker(0), QStringLiteral("1."));
        QCOMPARE(listIndent(1), 2);
        // The nested bullet in between does not break the numbering, so "two" goes on with 2.
        QCOMPARE(listMarker(2), QStringLiteral("2."));
        QCOMPARE(listMarker(3), QString());
        // The plain paragraph ends the first list, so the next ordered item starts again at 1.
        QCOMPARE(listMarker(4), QStringLiteral("1."));
    }

    void readCappedRefusesLargeAndEmptyFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // The cap is 2048 bytes and is itself allowed; 2049 is the first size to be refused.
        QTest::newRow("withinCap") << QByteArray(2048, 'x') << QString();
        // The message gives the cap in whole megabytes, so 2048 bytes read as 0.
        QTest::newRow("overCap") << QByteArray(2049, 'x')
                                 << QStringLiteral("The file is larger than 0 MB.");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("The file is empty.");
    }

    void readCappedRefusesLargeAndEmptyFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QString path = m_folder->filePath(QStringLiteral("picked.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out what is still buffered, so that readCapped(), which opens the file by
        // its path, finds all the bytes.
        file.close();
        // Stays empty when the file is accepted, which matches the empty text expected for that
        // row; otherwise it takes the exception's message.
        QString refusal;
        try {
            QCOMPARE(pelorin::global::FilePicker::readCapped(path, 2048), content);
        } catch (const std::exception &error) {
            refusal = QString::fromUtf8(error.what());
        }
        QCOMPARE(refusal, expected);
    }
};

// Widgets need a full application object, which this macro creates before it runs the tests.
QTEST_MAIN(DocEditorScreenTest)
#include "doc_editor_screen_test.moc"
