/*
 * Drives the whole drive screen inside a real application frame: sections, item menus, dialogs,
 * uploads, folder sync and the narrow layout. Tests act through buttons, mouse events or the
 * module's own handlers, then read the result from the item model, the open sheet or the frame's
 * current message. Files and folders come from a fake picker whose answers a test sets in a shared
 * plan before starting the action. The frame, module, plan and clock are built anew for every run,
 * so created or deleted items do not carry over.
 */
#include "drive/screens/drive_module.h"

#include "drive/screens/drive_name_dialog.h"
#include "drive/widgets/drive_item_delegate.h"
#include "drive/widgets/drive_item_list_model.h"
#include "global/widgets/app_frame.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/support/quiet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin::drive;
using pelorin::global::AppFrame;
using pelorin::global::FilePickOptions;
using LocalFile = pelorin::global::PickedFile;

namespace {

// The picker's answers, shared between a test and the picker it has already handed to the module.
// As created, it offers no files and no folder.
struct PickPlan
{
    QList<LocalFile> files;
    // No value stands for a pick the user cancelled.
    std::optional<QString> folder;
};

// Answers from the plan without opening a dialog. The plan is read at each call, so a test can
// change it between two picks.
class FakePicker : public pelorin::global::FilePicker
{
public:
    explicit FakePicker(std::shared_ptr<PickPlan> plan)
        : m_plan(std::move(plan))
    {}
    QCoro::Task<QList<LocalFile>> pick(QPointer<QWidget>, FilePickOptions) override
    {
        // Nothing is awaited, so the answer does not depend on the event loop. The caller may
        // still resume later, which is why tests wait for the outcome with QTRY macros.
        QList<LocalFile> files = m_plan->files;
        co_return files;
    }
    QCoro::Task<std::optional<QString>> pickFolder(QPointer<QWidget>) override
    {
        std::optional<QString> folder = m_plan->folder;
        co_return folder;
    }

private:
    std::shared_ptr<PickPlan> m_plan;
};

} // namespace

class DriveModuleTest : public QObject
{
    Q_OBJECT

private:
    // Registered as the current clock by raw pointer, so it has to outlive whatever may still ask
    // for the time.
    std::unique_ptr<pelorin::platform::FixedClock> m_clock;
    std::unique_ptr<AppFrame> m_frame;
    // Handed to the frame through setContent() and not deleted here. It is valid from init() until
    // the frame goes or gets other content.
    DriveModule *m_drive = nullptr;
    std::shared_ptr<PickPlan> m_plan;

    // Names in model order with repeats kept, so comparing lists also checks order and count.
    QStringList shown() const
    {
        QStringList names;
        for (const DriveItem &item : m_drive->model()->records())
            names.append(item.name);
        return names;
    }
    // Returns the first record of that name, which matters where names repeat. On a miss it
    // returns a default item, so a test fails on a comparison instead of crashing.
    const DriveItem &shownItem(const QString &name) const
    {
        for (const DriveItem &item : m_drive->model()->records()) {
            if (item.name == name)
                return item;
        }
        static const DriveItem none;
        return none;
    }
    // Finds a button by its exact text in the open sheet. It returns null both when no sheet is
    // open and when the button is missing, so a test for absence must first prove that the sheet
    // is there.
    QAbstractButton *sheetButton(const QString &text) const
    {
        if (!m_drive->openSheet())
            return nullptr;
        for (QAbstractButton *button : m_drive->openSheet()->findChildren<QAbstractButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

private Q_SLOTS:
    // Runs before each test and each data row. The clock is set before the module is built, so
    // that time read during construction comes from it too.
    void init()
    {
        m_clock = std::make_unique<pelorin::platform::FixedClock>(
            QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        pelorin::platform::Clock::setCurrent(m_clock.get());
        m_plan = std::make_shared<PickPlan>();
        m_frame = std::make_unique<AppFrame>();
        m_drive = new DriveModule(nullptr, std::make_unique<FakePicker>(m_plan));
        m_frame->setContent(m_drive);
        // Wide enough for the docked sidebar, which needs 600, so the section buttons can be used
        // directly.
        m_frame->resize(1280, 720);
        m_frame->show();
        // The visibility checks and mouse positions in the tests need a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    void cleanup()
    {
        // The frame goes first, while the clock is still set, as widgets may ask for the time
        // until they are gone. The clock is then unregistered before the next init() destroys it.
        m_frame.reset();
        pelorin::platform::Clock::setCurrent(nullptr);
    }

    void sectionsListTheirItems_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("home") << QStringLiteral("Home")
                              << QStringList{QStringLiteral("Work Projects"),
                                             QStringLiteral("Meeting Notes.docx")};
        // Three items share one name: names are not unique, and deletingMovesOneItemToTheBinOnce
        // relies on that.
        QTest::newRow("starred") << QStringLiteral("Starred")
                                 << QStringList{QStringLiteral("Starred Presentation.pptx"),
                                                QStringLiteral("Starred Folder"),
                                                QStringLiteral("Starred Folder"),
                                                QStringLiteral("Starred Folder")};
        QTest::newRow("myCloud") << QStringLiteral("My Cloud")
                                 << QStringList{QStringLiteral("My Cloud Doc.docx"),
                                                QStringLiteral("My Cloud Folder")};
        QTest::newRow("synced") << QStringLiteral("Synced")
                                << QStringList{QStringLiteral("Synced Document.pdf")};
        QTest::newRow("shared") << QStringLiteral("Shared With Me")
                                << QStringList{QStringLiteral("Shared Plan.xlsx")};
        QTest::newRow("bin") << QStringLiteral("Bin") << QStringList{};
    }

    void sectionsListTheirItems()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, names);
        m_drive->sectionButton(section)->click();
        QCOMPARE(m_drive->currentSection(), section);
        QCOMPARE(shown(), names);
        // Home is the one section without the grid and list toggle.
        QCOMPARE(m_drive->viewToggle()->isVisible(), section != u"Home");
    }

    void sharedItemIsOnlineOnlyInOrange()
    {
        m_drive->selectSection(QStringLiteral("Shared With Me"));
        const DriveItem &plan = shownItem(QStringLiteral("Shared Plan.xlsx"));
        QCOMPARE(plan.syncStatus, SyncStatus::onlineOnly);
        QCOMPARE(DriveItem::statusText(plan.syncStatus), QStringLiteral("Online Only"));
        QCOMPARE(DriveItem::statusColor(plan.syncStatus), QColor(0xFF, 0x98, 0x00));
    }

    void deletingMovesOneItemToTheBinOnce()
    {
        // A copy, not a reference: deleting changes the list that shownItem() refers into.
        const DriveItem notes = shownItem(QStringLiteral("Meeting Notes.docx"));
        m_drive->_deleteItem(notes);
        QCOMPARE(shown(), QStringList{QStringLiteral("Work Projects")});
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Moved to Bin: Meeting Notes.docx"));
        m_drive->selectSection(QStringLiteral("Bin"));
        QCOMPARE(shown(), QStringList{QStringLiteral("Meeting Notes.docx")});
        // Deleting an item that is already in the bin must not add it a second time, so the size
        // stays 1.
        m_drive->_deleteItem(m_drive->model()->recordAt(0));
        QCOMPARE(m_drive->bin().size(), 1);
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Moved to Bin: Meeting Notes.docx"));

        // Of three equal folders only the one chosen moves.
        m_drive->selectSection(QStringLiteral("Starred"));
        // Row 0 is the presentation and rows 1 to 3 are the equal folders, so this is the middle
        // one. Matching by name would take all three, or the wrong one.
        m_drive->_deleteItem(m_drive->model()->recordAt(2));
        QCOMPARE(shown().count(QStringLiteral("Starred Folder")), 2);
        QCOMPARE(m_drive->bin().size(), 2);
    }

    void openWithOnlyForFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offered");
        QTest::newRow("file") << QStringLiteral("Meeting Notes.docx") << true;
        QTest::newRow("folder") << QStringLiteral("Work Projects") << false;
    }

    void openWithOnlyForFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, offered);
        m_drive->_showContextMenu(shownItem(name));
        // Proves that the sheet is open. Without it, a null "Open With" for the folder could just
        // mean that there is no sheet.
        QVERIFY(sheetButton(QStringLiteral("Rename")));
        QCOMPARE(sheetButton(QStringLiteral("Open With")) != nullptr, offered);
        sheetButton(QStringLiteral("Rename"))->click();
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Rename ") + name);
    }

    // Crosses both view modes with a hold and a plain click, since the same press must lead to
    // different results by its length.
    void longPressOpensTheItemMenu_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("held");
        QTest::newRow("gridHeld") << false << true;
        QTest::newRow("listHeld") << true << true;
        QTest::newRow("gridClick") << false << false;
        QTest::newRow("listClick") << true << false;
    }

    void longPressOpensTheItemMenu()
    {
        QFETCH(bool, list);
        QFETCH(bool, held);
        if (list)
            m_drive->toggleViewMode();
        QCOMPARE(m_drive->delegate()->isGrid(), !list);
        const QString name = QStringLiteral("Meeting Notes.docx");
        // The position is looked up after the mode switch, because grid and list lay the same row
        // out in different places.
        const int row = int(shown().indexOf(name));
        // Item views receive their mouse events on the viewport, and visualRect() gives viewport
        // coordinates.
        QWidget *viewport = m_drive->view()->viewport();
        const QPoint at = m_drive->view()->visualRect(m_drive->model()->index(row)).center();
        if (held) {
            // Pressed and not released: the sheet has to open while the button is still down,
            // after a delay that QTRY_VERIFY waits out.
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
            QTRY_VERIFY(m_drive->openSheet());
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
            QCOMPARE(m_drive->openSheet()->content()->accessibleName(), name);
            QVERIFY(sheetButton(QStringLiteral("Open With")));
            // The release after a long press must not count as a click, or the file would open
            // behind its menu.
            QVERIFY(m_frame->currentMessage().isEmpty());
        } else {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QCOMPARE(m_frame->currentMessage(), QStringLiteral("Opening file: ") + name);
            QVERIFY(!m_drive->openSheet());
        }
    }

    void openingAFolderPushesItsPage()
    {
        m_drive->_handleItemAction(shownItem(QStringLiteral("Work Projects")));
        QVERIFY(m_drive->folderView());
        QCOMPARE(m_drive->folderView()->contentLabel()->text(),
                 QStringLiteral("Folder Content for \"Work Projects\""));
        m_drive->folderView()->backButton()->click();
        // The page need not be gone as soon as the button is clicked, so the test waits for it.
        QTRY_VERIFY(!m_drive->folderView());
        // A file pushes no page and is only reported in a message.
        m_drive->_handleItemAction(shownItem(QStringLiteral("Meeting Notes.docx")));
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Opening file: Meeting Notes.docx"));
    }

    void createdItemsGoToMyCloud_data()
    {
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<QString>("size");
        QTest::newRow("folder") << true << QStringLiteral("0 MB");
        QTest::newRow("file") << false << QStringLiteral("0 KB");
    }

    void emptyCreateKeepsTheFocusInTheField()
    {
        m_drive->_createNewFolder();
        // A QPointer, because the dialog may be deleted once it closes. The last wait on it
        // accepts either a deleted or a hidden dialog.
        QPointer<DriveNameDialog> dialog = m_drive->window()->findChild<DriveNameDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), dialog->field());
        // A simulated mouse click, unlike click(), passes through the event handling that can give
        // the button the focus. The dialog must refuse the empty name and have the focus back in
        // the field.
        QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), dialog->field());
        QCOMPARE(dialog->field()->placeholderText(), QStringLiteral("Folder Name"));
        // The name typed next goes into the field.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Plans"));
        // Keys go to whichever widget has the focus, not to the field by name, so "Plans" arrives
        // only if the focus really came back. Return then submits like the button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
        m_drive->selectSection(QStringLiteral("My Cloud"));
        QCOMPARE(shownItem(QStringLiteral("Plans")).isFolder, true);
    }

    void createdItemsGoToMyCloud()
    {
        QFETCH(bool, isFolder);
        QFETCH(QString, size);
        if (isFolder)
            m_drive->_createNewFolder();
        else
            m_drive->_createNewFile();
        DriveNameDialog *dialog = m_drive->window()->findChild<DriveNameDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        // The field is still empty, so the dialog must stay open and create nothing.
        dialog->createButton()->click();
        QVERIFY(dialog->isVisible());
        dialog->field()->setText(QStringLiteral("Plans"));
        dialog->createButton()->click();
        // Home is still showing and keeps its two items: the new one belongs to My Cloud.
        QCOMPARE(shown().size(), 2);
        m_drive->selectSection(QStringLiteral("My Cloud"));
        const DriveItem &made = shownItem(QStringLiteral("Plans"));
        QCOMPARE(made.isFolder, isFolder);
        QCOMPARE(made.size, size);
        QCOMPARE(made.syncStatus, SyncStatus::synced);
    }

    void addedFilesShowTheirSize()
    {
        // 1572864 bytes are 1.5 × 1024 × 1024, shown as "1.50 MB". An empty file still gets two
        // decimals and the same unit.
        m_plan->files = {{QStringLiteral("big.bin"), QStringLiteral("/tmp/big.bin"), 1572864},
                         {QStringLiteral("empty.txt"), QStringLiteral("/tmp/empty.txt"), 0}};
        m_drive->_uploadFiles();
        m_drive->selectSection(QStringLiteral("My Cloud"));
        // The two items My Cloud starts with plus the two picked. The upload awaits the picker, so
        // the count is waited for.
        QTRY_COMPARE(shown().size(), 4);
        QCOMPARE(shownItem(QStringLiteral("big.bin")).size, QStringLiteral("1.50 MB"));
        QCOMPARE(shownItem(QStringLiteral("empty.txt")).size, QStringLiteral("0.00 MB"));
        // Both files come from one pick, so ids must differ even between items added together.
        QVERIFY(shownItem(QStringLiteral("big.bin")).id
                != shownItem(QStringLiteral("empty.txt")).id);
    }

    void shareByEmailKeepsTheTextAsTyped()
    {
        m_drive->_showShareModal(shownItem(QStringLiteral("Work Projects")));
        sheetButton(QStringLiteral("Share via Email"))->click();
        // Nothing was typed, so the message ends after "with " and its space: an empty recipient
        // is neither refused nor trimmed away.
        QCOMPARE(m_frame->currentMessage(), QStringLiteral("Shared Work Projects with "));
    }

    void homeHasNoToggleButFollowsTheViewMode()
    {
        m_drive->selectSection(QStringLiteral("Starred"));
        m_drive->viewToggle()->click();
        QCOMPARE(m_drive->viewMode(), QStringLiteral("list"));
        m_drive->selectSection(QStringLiteral("Home"));
        QVERIFY(!m_drive->viewToggle()->isVisible());
        // Hiding the toggle does not reset the mode: Home shows its items as the list chosen in
        // Starred.
        QVERIFY(!m_drive->delegate()->isGrid());
        QCOMPARE(shown().size(), 2);
    }

    void syncRunsAreCountedAndKept()
    {
        m_plan->folder = QStringLiteral("/home/u/photos");
        QCOMPARE(m_drive->syncIndicator()->accessibleName(), QStringLiteral("No sync runs"));
        m_drive->_syncLocalFolder();
        QTRY_COMPARE(m_drive->syncRuns().size(), 1);
        QCOMPARE(m_drive->syncIndicator()->accessibleName(), QStringLiteral("Sync runs: 1"));
        QCOMPARE(m_drive->syncRuns().first().status, SyncStatus::syncing);
        // A run takes time to finish, so it gets ten seconds instead of the macro's default five.
        QTRY_COMPARE_WITH_TIMEOUT(m_drive->syncRuns().first().status, SyncStatus::synced, 10000);
        QCOMPARE(m_drive->syncRuns().first().progress, 1.0);
        // A finished run stays in the list, so the indicator counts runs started, not runs in
        // progress.
        QCOMPARE(m_drive->syncIndicator()->accessibleName(), QStringLiteral("Sync runs: 1"));
        m_drive->_syncLocalFolder();
        QTRY_COMPARE(m_drive->syncIndicator()->accessibleName(), QStringLiteral("Sync runs: 2"));
        // A cancelled pick starts nothing.
        m_plan->folder.reset();
        m_drive->_syncLocalFolder();
        // There is no change to wait for when nothing should happen, so the test lets pending work
        // settle and then checks that the count is still 2.
        QVERIFY(pelorin::testing::waitUntilQuiet());
        QCOMPARE(m_drive->syncRuns().size(), 2);
    }

    void runOnAClosedPageStops()
    {
        m_plan->folder = QStringLiteral("/home/u/photos");
        m_drive->_syncLocalFolder();
        QTRY_COMPARE(m_drive->syncRuns().size(), 1);
        // Replaces the page while its run is going. From here on m_drive must not be touched, and
        // the test passes if activity dies down without the page.
        m_frame->setContent(new QWidget);
        QVERIFY(pelorin::testing::waitUntilQuiet());
    }

    // The two widths on either side of the limit: 600 itself is still docked.
    void sidebarBecomesADrawerBelow600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("docked");
        QTest::newRow("599") << 599 << false;
        QTest::newRow("600") << 600 << true;
    }

    void sidebarBecomesADrawerBelow600()
    {
        QFETCH(int, width);
        QFETCH(bool, docked);
        // Lifts the frame's minimum size, which could otherwise keep it from shrinking to 599.
        m_frame->setMinimumSize(0, 0);
        m_frame->resize(width, 600);
        // The layout decision follows the module's own width, so the test waits until the resize
        // has reached it.
        QTRY_COMPARE(m_drive->width(), width);
        QCOMPARE(m_drive->isSidebarDocked(), docked);
        // The menu button and the docked sidebar exclude each other: the button is there to open
        // the sidebar as a drawer.
        QCOMPARE(m_drive->menuButton()->isVisible(), !docked);
        QCOMPARE(m_drive->sidebar()->isVisible(), docked);
        if (docked)
            return;
        m_drive->menuButton()->click();
        QVERIFY(m_drive->isDrawerOpen());
        QVERIFY(m_drive->sidebar()->isVisible());
        // The window is narrower than 600 too: a choice closes the drawer.
        m_drive->sectionButton(QStringLiteral("Synced"))->click();
        QVERIFY(!m_drive->isDrawerOpen());
        QVERIFY(!m_drive->sidebar()->isVisible());
        QCOMPARE(m_drive->currentSection(), QStringLiteral("Synced"));
    }
};

// Widgets need a full QApplication, unlike the tests that run on models alone.
QTEST_MAIN(DriveModuleTest)
#include "drive_module_test.moc"
