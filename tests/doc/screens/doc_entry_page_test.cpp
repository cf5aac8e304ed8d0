#include "doc/screens/doc_entry_page.h"

#include "doc/widgets/workbook_tabs_model.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using pelorin::doc::DocEntryPage;

class DocEntryPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensAFreshEditorEachTime()
    {
        DocEntryPage page;
        page.resize(1000, 700);
        page.show();
        QCOMPARE(page.openSpreadsheetButton()->text(), QStringLiteral("Open spreadsheet"));
        QTest::mouseClick(page.openSpreadsheetButton(), Qt::LeftButton);
        QVERIFY(page.editor());
        QVERIFY(page.editor()->isVisible());
        QVERIFY(page.editor()->backButton()->isVisible());
        page.editor()->_addNewTab();
        QCOMPARE(page.editor()->tabs()->rowCount(), 2);

        QPointer<pelorin::doc::SpreadsheetEditorScreen> first = page.editor();
        page.editor()->backButton()->click();
        QTRY_VERIFY(!first);
        QVERIFY(page.openSpreadsheetButton()->isVisible());

        page.openSpreadsheet();
        QCOMPARE(page.editor()->tabs()->rowCount(), 1);
    }
};

QTEST_MAIN(DocEntryPageTest)
#include "doc_entry_page_test.moc"
