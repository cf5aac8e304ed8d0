/*
 * Runs the document list screen in a real frame with a fixed clock, a file picker that returns a
 * list the test fills, and a desktop that records copied text. init() builds a new set before each
 * test, and cleanup() takes the frame down before it withdraws the clock. Tests act through
 * buttons, keys or direct handler calls, then read the model for the shown order, documents() for
 * the stored order, and the frame's message or the open sheet for feedback.
 */
#include "doc/screens/document_module.h"

#include "doc/screens/rename_document_dialog.h"
#include "doc/widgets/document_list_model.h"
#include "global/services/api_config.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/shimmer_add_button.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/support/quiet.h"
#include "tests/support/user_input.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace pelorin::doc;
using pelorin::global::AppFrame;
using pelorin::global::FilePickOptions;
using LocalFile = pelorin::global::PickedFile;

namespace {

// Shares its list with the fixture, so a test can fill it after the module has taken the picker.
// An empty list plays the part of a cancelled pick.
class FakeFilePicker : public pelorin::global::FilePicker
{
public:
    explicit FakeFilePicker(std::shared_ptr<QList<LocalFile>> next)
        : m_next(std::move(next))
    {}
    // Nothing is awaited, so the task ends in its first run. It returns a copy and leaves the
    // shared list as it was, so a second pick would give the same files again.
    QCoro::Task<QList<LocalFile>> pick(QPointer<QWidget>, FilePickOptions) override
    {
        QList<LocalFile> files = *m_next;
        co_return files;
    }

private:
    std::shared_ptr<QList<LocalFile>> m_next;
};

// Keeps the texts in call order. Tests compare the whole list, so an extra copy fails them as
// surely as a wrong one.
class RecordingDesktop : public pelorin::global::DesktopActions
{
public:
    void copyText(const QString &text) override { copied.append(text); }
    QStringList copied;
};

} // namespace

class DocumentModuleTest : public QObject
{
    Q_OBJECT

private:
    // The fixture holds the clock because setCurrent() is given a raw pointer, which must stay
    // valid while it is current.
    std::unique_ptr<pelorin::platform::FixedClock> m_clock;
    std::unique_ptr<AppFrame> m_frame;
    // Points into the current frame's content. init() sets it anew, and it must not be used after
    // cleanup() has reset the frame.
    DocumentModule *m_home = nullptr;
    std::shared_ptr<QList<LocalFile>> m_files;
    std::shared_ptr<RecordingDesktop> m_desktop;

    // Names in the model's order, which follows the sort key. The order of documents() can differ,
    // as the name sort test shows.
    QStringList shownNames() const
    {
        QStringList names;
        for (const CloudDocument &document : m_home->model()->records())
            names.append(document.name);
        return names;
    }
    // Returns the first entry of that name, or null. Most callers dereference the result at once,
    // so the name must be present. The pointer leads into the module's list, so look an entry up
    // again after a change instead of keeping it.
    const CloudDocument *stored(const QString &name) const
    {
        for (const CloudDocument &document : m_home->documents()) {
            if (document.name == name)
                return &document;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<pelorin::platform::FixedClock>(
            QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        // Set before the module is built, so that times read through the current clock during
        // construction already come from the fixed one.
        pelorin::platform::Clock::setCurrent(m_clock.get());
        m_files = std::make_shared<QList<LocalFile>>();
        m_desktop = std::make_shared<RecordingDesktop>();
        m_frame = std::make_unique<AppFrame>();
        m_home = new DocumentModule(nullptr, std::make_unique<FakeFilePicker>(m_files), m_desktop);
        m_frame->setContent(m_home);
        m_frame->resize(1280, 720);
        m_frame->show();
        // Later checks read visibility and geometry, which need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    void cleanup()
    {
        // The frame goes first, so the fixed clock is still current while the widgets are
        // destroyed. The clock is then withdrawn, because the next init() replaces m_clock and
        // would leave the old pointer dangling.
        m_frame.reset();
        pelorin::platform::Clock::setCurrent(nullptr);
    }

    void startsWithTheDemonstrationEntriesByDate()
    {
        QCOMPARE(m_home->viewMode(), ViewMode::grid);
        QCOMPARE(m_home->sortKey(), QStringLiteral("date"));
        QCOMPARE(shownNames(),
                 QStringList({QStringLiteral("Project Proposal.docx"),
                              QStringLiteral("Financial Report.xlsx"),
                              QStringLiteral("Team Presentation.pptx")}));
        QVERIFY(m_home->addButton()->isVisible());
    }

    // Code unit order puts capitals before small letters: T is 0x54, Z is 0x5A and a is 0x61, so
    // Team, Zeta, alpha. A comparison that ignores case would put alpha first, which is why one
    // name gets a small initial.
    void sortsByNameInCodeUnits()
    {
        m_home->_updateDocumentName(*stored(QStringLiteral("Project Proposal.docx")),
                                    QStringLiteral("alpha.docx"));
        m_home->_updateDocumentName(*stored(QStringLiteral("Financial Report.xlsx")),
                                    QStringLiteral("Zeta.docx"));
        m_home->setSortKey(QStringLiteral("name"));
        QCOMPARE(shownNames(),
                 QStringList({QStringLiteral("Team Presentation.pptx"),
                              QStringLiteral("Zeta.docx"),
                              QStringLiteral("alpha.docx")}));
        // The stored list keeps its own order.
        QCOMPARE(m_home->documents().first().name, QStringLiteral("alpha.docx"));
    }

    void createsEntriesFirstAndOpensTheirEditor_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("opensSpreadsheet");
        // Choosing an existing file gives the same result here as choosing a new document: an
        // untitled text entry and the document editor.
        QTest::newRow("existingFile")
            << QStringLiteral("Open an Existing File") << QStringLiteral("Untitled Document")
            << int(DocumentType::text) << false;
        QTest::newRow("document") << QStringLiteral("Document")
                                  << QStringLiteral("Untitled Document") << int(DocumentType::text)
                                  << false;
        QTest::newRow("spreadsheet")
            << QStringLiteral("Spreadsheet") << QStringLiteral("Untitled Spreadsheet")
            << int(DocumentType::spreadsheet) << true;
        QTest::newRow("presentation")
            << QStringLiteral("Presentation") << QStringLiteral("Untitled Presentation")
            << int(DocumentType::presentation) << false;
    }

    void createsEntriesFirstAndOpensTheirEditor()
    {
        QFETCH(QString, option);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(bool, opensSpreadsheet);
        // Both spies are attached before the click, so the test also sees if the wrong editor is
        // requested along with the right one.
        QSignalSpy documentEditor(m_home, &DocumentModule::openDocumentEditorRequested);
        QSignalSpy sheetEditor(m_home, &DocumentModule::openSpreadsheetEditorRequested);
        m_home->addButton()->click();
        QVERIFY(m_home->openSheet());
        QAbstractButton *chosen = nullptr;
        // The options are found by accessible name, so this also checks what a screen reader is
        // given. With no match the pointer stays null and the test stops below.
        for (QAbstractButton *button : m_home->openSheet()->findChildren<QAbstractButton *>()) {
            if (button->accessibleName() == option)
                chosen = button;
        }
        QVERIFY(chosen);
        chosen->click();
        QCOMPARE(documentEditor.count(), opensSpreadsheet ? 0 : 1);
        QCOMPARE(sheetEditor.count(), opensSpreadsheet ? 1 : 0);
        // Under the date sort the entry just made takes row 0, ahead of the three demonstration
        // entries.
        const CloudDocument &created = m_home->model()->recordAt(0);
        QCOMPARE(created.name, name);
        QCOMPARE(int(created.type), type);
        QCOMPARE(created.folder, QStringLiteral("My Documents"));
        QCOMPARE(created.size, QStringLiteral("0 MB"));
        QVERIFY(created.isCloud);
        // The id is the clock's time in microseconds, made from milliseconds times 1000. The fixed
        // clock gives the same value here as it gave during the click, so the match can be exact.
        QCOMPARE(created.id, QString::number(m_clock->now().toMSecsSinceEpoch() * 1000));
        // A card click opens the document editor, whatever the type.
        m_home->view()->setFocus();
        // Return acts on the current row, so the new entry is made current first.
        m_home->view()->setCurrentIndex(m_home->model()->index(0));
        QTest::keyClick(m_home->view(), Qt::Key_Return);
        // The counts add up over both steps. A spreadsheet goes from 0 to 1, since its creation
        // asked for the other editor, and the other types go from 1 to 2.
        QCOMPARE(documentEditor.count(), opensSpreadsheet ? 1 : 2);
    }

    // Both entries are made at the same frozen instant. The first takes that time as its id, and
    // the second finds it taken and gets one more. New entries are stored in front, so index 0
    // holds the later one, with the higher id.
    void idsFromTheClockAreBumpedPastTakenOnes()
    {
        m_home->_createNewDocument(DocumentType::text);
        m_home->_createNewDocument(DocumentType::text);
        const qint64 micros = m_clock->now().toMSecsSinceEpoch() * 1000;
        QCOMPARE(m_home->documents().at(0).id, QString::number(micros + 1));
        QCOMPARE(m_home->documents().at(1).id, QString::number(micros));
    }

    void addsLocalFilesAtTheEnd()
    {
        *m_files = {{QStringLiteral("Budget.XLSX"), QStringLiteral("/home/u/Budget.XLSX"), 10},
                    {QStringLiteral("README"), QStringLiteral("/home/u/README"), 0}};
        // The three demonstration entries fill indexes 0 to 2, so the picked files land at 3 and 4
        // in the order picked.
        m_home->uploadButton()->click();
        // The pick is a coroutine, so the result is polled instead of being expected as soon as
        // the click returns.
        QTRY_COMPARE(m_home->documents().size(), 5);
        const CloudDocument &budget = m_home->documents().at(3);
        QCOMPARE(budget.name, QStringLiteral("Budget.XLSX"));
        QCOMPARE(budget.type, DocumentType::spreadsheet);
        QVERIFY(!budget.isCloud);
        QCOMPARE(budget.size, QStringLiteral("Unknown"));
        QCOMPARE(budget.folder, QStringLiteral("Local Files"));
        QCOMPARE(budget.localPath, std::optional<QString>(QStringLiteral("/home/u/Budget.XLSX")));
        // README has no extension, so it gets the catch-all type, while the capitals in XLSX did
        // not hinder the match above.
        QCOMPARE(m_home->documents().at(4).type, DocumentType::other);
        // Both files are added under the same frozen time, so their ids differ only if taken ones
        // are avoided here too.
        QVERIFY(budget.id != m_home->documents().at(4).id);
        // Adding files gives no message, so the one checked after the upload must come from the
        // upload.
        QVERIFY(m_frame->currentMessage().isEmpty());

        // The delegate works out its buttons from a record and a rectangle, so a made-up card of
        // 300 by 350 is enough and nothing needs to be painted.
        const QList<DocumentDelegate::Button> offered =
            m_home->delegate()->buttons(budget, QRect(0, 0, 300, 350));
        QCOMPARE(offered.first().name, QStringLiteral("Upload to cloud"));
        m_home->_handleSingleUpload(budget);
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Uploaded Budget.XLSX to cloud"));
        // The entry is looked up by name again, so the check reads what the list holds after the
        // upload.
        QVERIFY(stored(QStringLiteral("Budget.XLSX"))->isCloud);
        // Once the entry is in the cloud the upload button no longer leads, and the link button
        // takes the first place.
        QCOMPARE(m_home->delegate()
                     ->buttons(*stored(QStringLiteral("Budget.XLSX")), QRect(0, 0, 300, 350))
                     .first()
                     .name,
                 QStringLiteral("Copy Link"));
    }

    void cancelledPickAddsNothing()
    {
        m_home->uploadButton()->click();
        // There is no change to poll for when nothing should happen. Checking at once could pass
        // before a late addition arrives, so the event loop is left to settle first.
        QVERIFY(pelorin::testing::waitUntilQuiet());
        QCOMPARE(m_home->documents().size(), 3);
    }

    // Case is ignored and the last dot counts. A name without a dot is matched whole, so "docx" is
    // text. In "/a.docx/readme" the part after the last dot is "docx/readme", which matches no
    // extension, so a dot in a folder name does not set the type.
    void typeFromExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::newRow("doc") << QStringLiteral("a.DOC") << int(DocumentType::text);
        QTest::newRow("docx") << QStringLiteral("/x.y/a.docx") << int(DocumentType::text);
        QTest::newRow("xls") << QStringLiteral("a.xls") << int(DocumentType::spreadsheet);
        QTest::newRow("pptx") << QStringLiteral("a.PpTx") << int(DocumentType::presentation);
        QTest::newRow("noDot") << QStringLiteral("docx") << int(DocumentType::text);
        QTest::newRow("other") << QStringLiteral("a.pdf") << int(DocumentType::other);
        QTest::newRow("dotInFolder")
            << QStringLiteral("/a.docx/readme") << int(DocumentType::other);
    }

    void typeFromExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        QCOMPARE(int(CloudDocument::typeFromExtension(path)), type);
    }

    void copiesTheLinkOfAnEntry()
    {
        m_home->_copyDocumentLink(*stored(QStringLiteral("Project Proposal.docx")));
        // The link is the configured share address, then "/doc/" and the entry's id, which is 1
        // for this entry. Taking the address from the configuration keeps the test independent of
        // its value.
        const QString link =
            pelorin::global::ApiConfig::documentsShareUrl() + QStringLiteral("/doc/1");
        QCOMPARE(m_desktop->copied, QStringList{link});
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Link copied: ") + link);
    }

    void paintedButtonsShowTheirNamesAsTips_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("grid") << int(ViewMode::grid);
        QTest::newRow("table") << int(ViewMode::table);
        QTest::newRow("details") << int(ViewMode::details);
    }

    // The buttons are painted by the delegate and are not widgets, so they have no tooltips of
    // their own. The test sends a tooltip event to the list's viewport at each button's centre and
    // collects the text that appears, in the order of the expected names.
    void paintedButtonsShowTheirNamesAsTips()
    {
        QFETCH(int, mode);
        m_home->setViewMode(ViewMode(mode));
        QListView *view = m_home->view();
        QStringList expected;
        QStringList tips;
        for (int row = 0; row < m_home->model()->rowCount(); ++row) {
            // visualRect() is in viewport coordinates, so the button rectangles made from it can
            // serve as event positions without mapping.
            const QRect rect = view->visualRect(m_home->model()->index(row));
            const CloudDocument &document = m_home->model()->recordAt(row);
            for (const DocumentDelegate::Button &button :
                 m_home->delegate()->buttons(document, rect)) {
                // Buttons that are cut off or scrolled out are skipped, since the mouse could not
                // reach their whole area. They are left out of both lists, which keeps the two in
                // step.
                if (!view->viewport()->rect().contains(button.rect))
                    continue;
                expected.append(button.name);
                // The last tip must be gone first. Otherwise the visibility check below would pass
                // on the old tip and its text would be recorded twice.
                QToolTip::hideText();
                QTRY_VERIFY(!QToolTip::isVisible());
                const QPoint at = button.rect.center();
                QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
                QCoreApplication::sendEvent(view->viewport(), &help);
                QTRY_VERIFY(QToolTip::isVisible());
                tips.append(QToolTip::text());
            }
        }
        QToolTip::hideText();
        QCOMPARE(tips, expected);
        // Two empty lists would compare equal, so these checks make sure that some buttons were
        // really visited.
        QVERIFY(expected.contains(QStringLiteral("Copy Link")));
        QVERIFY(expected.contains(QStringLiteral("Share")));
        // Grid cards must also offer the options menu and the upload. The other two modes are not
        // held to that here.
        if (ViewMode(mode) == ViewMode::grid) {
            QVERIFY(expected.contains(QStringLiteral("More actions")));
            QVERIFY(expected.contains(QStringLiteral("Upload to cloud")));
        }
    }

    void entryButtonsWorkFromTheKeyboard()
    {
        m_home->view()->setFocus();
        // The shortcuts act on the current entry. Row 1 is Financial Report.xlsx, whose id is 2,
        // hence "/doc/2" in the copied link.
        m_home->view()->setCurrentIndex(m_home->model()->index(1));
        QTest::keyClick(m_home->view(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(m_desktop->copied,
                 QStringList{pelorin::global::ApiConfig::documentsShareUrl()
                             + QStringLiteral("/doc/2")});
        QTest::keyClick(m_home->view(), Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(m_frame->currentMessage(),
                 QStringLiteral("Uploaded Financial Report.xlsx to cloud"));
        // The menu key opens a sheet for the entry, as the keyboard's way to what a pointer
        // reaches through a button.
        QTest::keyClick(m_home->view(), Qt::Key_Menu);
        QVERIFY(m_home->openSheet());
    }

    // At 800x600 the page scrolls around the list: End moves to the last entry and the page
    // brings it wholly into view, clear of the add button's band; Home brings the first back.
    void keyMovesShowTheEntryWholeInThePage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("grid") << int(ViewMode::grid);
        QTest::newRow("table") << int(ViewMode::table);
        QTest::newRow("details") << int(ViewMode::details);
    }

    void keyMovesShowTheEntryWholeInThePage()
    {
        QFETCH(int, mode);
        m_frame->resize(800, 600);
        // Nine picked files and the three demonstration entries make twelve, enough to push the
        // last one out of view at this size.
        for (int i = 0; i < 9; ++i) {
            const QString name = QStringLiteral("Notes %1.docx").arg(i);
            m_files->append({name, QStringLiteral("/home/u/") + name, 10});
        }
        m_home->uploadButton()->click();
        QTRY_COMPARE(m_home->documents().size(), 12);
        m_home->setViewMode(ViewMode(mode));
        // tapKey() is given no widget, so the keys depend on keyboard focus, and focus needs an
        // active window.
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        // The added rows and the mode change must be laid out before positions are measured.
        QVERIFY(pelorin::testing::waitUntilQuiet());
        QListView *view = m_home->view();
        QScrollArea *page = nullptr;
        // Climbs to the nearest enclosing scroll area. The search starts at the parent because the
        // page is wanted, not the list's own scrolling.
        for (QWidget *up = view->parentWidget(); up && !page; up = up->parentWidget())
            page = qobject_cast<QScrollArea *>(up);
        QVERIFY(page);
        // From the page's top to the add button's band.
        const int clear = page->viewport()->height() - pelorin::global::BottomRoom::of(page);
        // Moves a row's rectangle from the list's viewport to the page's viewport. A negative top
        // means the row is scrolled above the page's visible part.
        const auto inPage = [&](int row) {
            const QRect place = view->visualRect(m_home->model()->index(row));
            return QRect(view->viewport()->mapTo(page->viewport(), place.topLeft()), place.size());
        };
        // QRect::bottom() is the last pixel row inside the rectangle, so the comparison is strict:
        // with 500 clear pixels, a bottom of 499 still fits and 500 does not.
        const auto shown = [&](int row) {
            return inPage(row).top() >= 0 && inPage(row).bottom() < clear;
        };
        const auto says = [&](int row) {
            return QStringLiteral("shown at %1..%2, clear to %3")
                .arg(inPage(row).top())
                .arg(inPage(row).bottom())
                .arg(clear - 1);
        };
        const int last = m_home->model()->rowCount() - 1;
        // If the last entry were visible already, End would prove nothing about scrolling.
        QVERIFY2(!shown(last), "the last entry shows from the start");
        view->setFocus(Qt::TabFocusReason);
        // Starting from the first row makes End a real move.
        view->setCurrentIndex(m_home->model()->index(0));
        pelorin::testing::tapKey(Qt::Key_End);
        QCOMPARE(view->currentIndex().row(), last);
        // The current row changes with the key, but the scrolling may take longer, so the position
        // is polled.
        QTRY_VERIFY2(shown(last), qPrintable(says(last)));
        pelorin::testing::tapKey(Qt::Key_Home);
        QCOMPARE(view->currentIndex().row(), 0);
        QTRY_VERIFY2(shown(0), qPrintable(says(0)));
    }

    // A typed name is taken without trimming, so three spaces become the name. A fully empty field
    // keeps the old one.
    void renamesAsTypedAndKeepsOnEmpty_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new") << QStringLiteral("Plan.docx") << QStringLiteral("Plan.docx");
        QTest::newRow("spaces") << QStringLiteral("   ") << QStringLiteral("   ");
        QTest::newRow("empty") << QString() << QStringLiteral("Project Proposal.docx");
    }

    void renamesAsTypedAndKeepsOnEmpty()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // The time is copied before the rename, to show afterwards that renaming does not count as
        // a modification.
        const QDateTime before = stored(QStringLiteral("Project Proposal.docx"))->lastModified;
        m_home->_renameDocument(*stored(QStringLiteral("Project Proposal.docx")));
        // Searching from the window finds the dialog wherever it is attached below it.
        RenameDocumentDialog *dialog = m_home->window()->findChild<RenameDocumentDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->field()->text(), QStringLiteral("Project Proposal.docx"));
        dialog->field()->setText(typed);
        dialog->button(QStringLiteral("Save"))->click();
        // The renamed entry is first in the stored list, so it is read by position; a lookup by
        // its old name would fail after a real rename.
        QCOMPARE(m_home->documents().first().name, expected);
        QCOMPARE(m_home->documents().first().lastModified, before);
    }

    void deletesEveryEntryOfTheId()
    {
        // The handler removes the entry before it returns, without asking first and without a
        // message.
        m_home->_deleteDocument(*stored(QStringLiteral("Financial Report.xlsx")));
        QCOMPARE(shownNames(),
                 QStringList({QStringLiteral("Project Proposal.docx"),
                              QStringLiteral("Team Presentation.pptx")}));
        QVERIFY(m_frame->currentMessage().isEmpty());
    }

    void shareButtonConfirms()
    {
        m_home->_showShareModal(*stored(QStringLiteral("Project Proposal.docx")));
        QVERIFY(m_home->openSheet());
        QPushButton *third = nullptr;
        for (QPushButton *button : m_home->openSheet()->findChildren<QPushButton *>()) {
            if (button->accessibleName() == QStringLiteral("Share with User 3"))
                third = button;
        }
        QVERIFY(third);
        third->click();
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Shared with User 3"));
        // The sheet stays open after a share, so the entry can be shared with further users.
        QVERIFY(m_home->openSheet());
    }

    void onlyTheShareSheetIsDraggable_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("draggable");
        QTest::newRow("share") << QStringLiteral("share") << true;
        QTest::newRow("options") << QStringLiteral("options") << false;
        QTest::newRow("sort") << QStringLiteral("sort") << false;
        QTest::newRow("new") << QStringLiteral("new") << false;
    }

    // One entry is shared by the four rows, and the row's name picks the handler that opens the
    // sheet. The draggable column is then the expected answer for three separate checks: the
    // property, the handle's visibility and the reaction to a key.
    void onlyTheShareSheetIsDraggable()
    {
        QFETCH(QString, sheet);
        QFETCH(bool, draggable);
        const CloudDocument entry = *stored(QStringLiteral("Project Proposal.docx"));
        if (sheet == u"share")
            m_home->_showShareModal(entry);
        else if (sheet == u"options")
            m_home->_showDocumentOptions(entry);
        else if (sheet == u"sort")
            m_home->_showSortOptions();
        else
            m_home->_showNewDocumentModal();
        pelorin::global::BottomSheet *open = m_home->openSheet();
        QVERIFY(open);
        // The panel is measured only when the opening has run to its end, or a height caught
        // halfway would spoil the comparison.
        QTRY_COMPARE(open->progress(), 1.0);
        QCOMPARE(open->isDraggable(), draggable);
        QCOMPARE(open->handle()->isVisible(), draggable);
        const int before = open->panelHeight();
        // The key goes straight to the handle, even where it is hidden, so a fixed sheet is shown
        // to ignore it. A draggable one must grow.
        QTest::keyClick(open->handle(), Qt::Key_Up);
        QCOMPARE(open->panelHeight() > before, draggable);
    }

    void sortSheetIsTwoHundredHighAndFits_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("800x600") << QSize(800, 600);
    }

    void sortSheetIsTwoHundredHighAndFits()
    {
        QFETCH(QSize, window);
        m_frame->resize(window);
        // A window system may apply a resize later, so the new size is awaited before the sheet
        // opens and is laid out against it.
        QTRY_COMPARE(m_frame->size(), window);
        m_home->_showSortOptions();
        pelorin::global::BottomSheet *open = m_home->openSheet();
        QVERIFY(open);
        QTRY_COMPARE(open->progress(), 1.0);
        auto *panel = open->findChild<QWidget *>(QStringLiteral("bottomSheetPanel"));
        QCOMPARE(panel->height(), 200);
        // Both entries show whole, without scrolling.
        for (QAbstractButton *option : open->content()->findChildren<QAbstractButton *>()) {
            // The option's rectangle is mapped into the panel's coordinates, so that one
            // containment test finds clipping on any side.
            const QRect shown(option->mapTo(panel, QPoint(0, 0)), option->size());
            QVERIFY2(panel->rect().contains(shown), qPrintable(option->text()));
        }
        auto *scroll = panel->findChild<QScrollArea *>();
        // A scroll bar maximum of 0 means the content is no taller than its viewport.
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    }

    // The two widths sit on either side of the step: up to 599 a column may be 280 wide, and from
    // 600 on it may be 350.
    void gridColumnsFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maxColumn");
        QTest::newRow("599") << 599 << 280;
        QTest::newRow("600") << 600 << 350;
    }

    void gridColumnsFollowTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, maxColumn);
        // The frame's own minimum size could otherwise stop it from becoming as narrow as 599.
        m_frame->setMinimumSize(0, 0);
        m_frame->resize(width, 700);
        QTRY_COMPARE(m_frame->width(), width);
        QCOMPARE(m_home->gridMaxColumnWidth(), maxColumn);
        // A grid cell includes the gap between cards, so the gap is taken off before the card's
        // width is held against the limit.
        QVERIFY(m_home->view()->gridSize().width() - DocumentDelegate::gridGap <= maxColumn);
    }

    void viewModesShowTheSameList()
    {
        // The module starts in grid mode, so grid comes last here to make it a real change back.
        // The height check catches a list that keeps its rows but collapses to nothing.
        for (ViewMode mode : {ViewMode::table, ViewMode::details, ViewMode::grid}) {
            m_home->setViewMode(mode);
            QCOMPARE(m_home->model()->rowCount(), 3);
            QVERIFY(m_home->view()->height() > 0);
        }
    }
};

QTEST_MAIN(DocumentModuleTest)
#include "document_module_test.moc"
