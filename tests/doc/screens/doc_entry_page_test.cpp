/*
 * Drives the entry page inside a real app frame: a creation call on the home brings up an editor,
 * and that editor's back button removes it and shows the home again. Both tests build their own
 * frame and page, so no state passes between them. The second test runs once for each row of its
 * data function.
 */
#include "doc/screens/doc_entry_page.h"

#include "doc/widgets/document_list_model.h"
#include "doc/widgets/workbook_tabs_model.h"
#include "global/widgets/app_frame.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using pelorin::doc::DocEditorScreen;
using pelorin::doc::DocEntryPage;
using pelorin::doc::DocumentType;
using pelorin::doc::SpreadsheetEditorScreen;

class DocEntryPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensAFreshSpreadsheetEditorEachTime()
    {
        pelorin::global::AppFrame frame;
        auto *page = new DocEntryPage;
        frame.setContent(page);
        frame.resize(1000, 700);
        frame.show();
        page->home()->_createNewSheet();
        auto *editor = qobject_cast<SpreadsheetEditorScreen *>(page->editor());
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QVERIFY(editor->backButton()->isVisible());
        // A second tab marks this editor as used. A fresh one has one tab, so the count of 1 at
        // the end proves that the old editor was not shown again.
        editor->_addNewTab();
        QCOMPARE(editor->tabs()->rowCount(), 2);

        // QPointer turns null when the widget is destroyed, which a raw pointer could not show.
        QPointer<QWidget> first = page->editor();
        editor->backButton()->click();
        QTRY_VERIFY(!first);
        QVERIFY(page->home()->isVisible());
        // The home is as it was left, the new entry first.
        QCOMPARE(page->home()->model()->recordAt(0).name, QStringLiteral("Untitled Spreadsheet"));

        page->openSpreadsheet();
        QCOMPARE(qobject_cast<SpreadsheetEditorScreen *>(page->editor())->tabs()->rowCount(), 1);
    }

    void documentsOpenTheDocumentEditor_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("document") << int(DocumentType::text);
        QTest::newRow("presentation") << int(DocumentType::presentation);
    }

    void documentsOpenTheDocumentEditor()
    {
        QFETCH(int, type);
        pelorin::global::AppFrame frame;
        auto *page = new DocEntryPage;
        frame.setContent(page);
        frame.resize(1000, 700);
        frame.show();
        page->home()->_createNewDocument(DocumentType(type));
        auto *editor = qobject_cast<DocEditorScreen *>(page->editor());
        QVERIFY(editor);
        QCOMPARE(editor->titleLabel()->text(), QStringLiteral("Business Proposal"));
        QVERIFY(editor->backButton()->isVisible());
        editor->backButton()->click();
        // Asks the page, because the local editor pointer may dangle once the click is handled.
        QTRY_VERIFY(!page->editor());
        QVERIFY(page->home()->isVisible());
    }
};

QTEST_MAIN(DocEntryPageTest)
#include "doc_entry_page_test.moc"
