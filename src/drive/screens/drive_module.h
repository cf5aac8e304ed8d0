#pragma once

#include "drive/models/drive_item.h"
#include "drive/screens/folder_view.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/drawer_panel.h"
#include "global/widgets/file_picker.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace pelorin::global {
class ShimmerAddButton;
}

namespace pelorin::drive {

class DriveItemDelegate;
class DriveItemListModel;

/// The drive: files and folders held in memory, in sections (a sidebar, or a drawer when the
/// page is narrow) and a bin, shown as a grid of tiles or a list; folders open a placeholder
/// page on the drive's own stack, items move to the bin, and simulated synchronisation runs of
/// a local folder are counted in the header.
class DriveModule : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 220;
    static constexpr int sidebarBreakpoint = 600;

    /// picker: how files and folders are picked; the desktop's dialogs when null.
    explicit DriveModule(QWidget *parent = nullptr,
                         std::unique_ptr<global::FilePicker> picker = nullptr);
    ~DriveModule() override;

    const QList<DriveItem> &items() const { return m_items; }
    const QList<DriveItem> &bin() const { return m_bin; }
    const QMap<QString, SyncSession> &syncRuns() const { return m_syncRuns; }
    QString currentSection() const { return m_section; }
    QString viewMode() const { return m_viewMode; }
    DriveItemListModel *model() const { return m_model; }
    QListView *view() const { return m_view; }
    DriveItemDelegate *delegate() const { return m_delegate; }
    QToolButton *menuButton() const { return m_menuButton; }
    QToolButton *viewToggle() const { return m_viewToggle; }
    QToolButton *syncIndicator() const { return m_syncIndicator; }
    QWidget *sidebar() const { return m_sidebar; }
    global::ShimmerAddButton *addButton() const { return m_addButton; }
    /// The sidebar's button of a section, or null.
    QPushButton *sectionButton(const QString &title) const;
    /// The open folder page, or null.
    FolderView *folderView() const { return m_folder; }
    global::BottomSheet *openSheet() const { return m_sheet; }
    /// Whether the sidebar stands beside the content (else it is a drawer).
    bool isSidebarDocked() const { return m_docked; }
    bool isDrawerOpen() const { return m_drawerOpen; }

    void selectSection(const QString &title);
    void toggleViewMode();
    void setDrawerOpen(bool open);
    void _handleItemAction(const DriveItem &item);
    void _showContextMenu(const DriveItem &item);
    void _deleteItem(const DriveItem &item);
    void _showShareModal(const DriveItem &item);
    void _showCreationMenu();
    void _createNewFolder();
    void _createNewFile();
    QCoro::Task<> _uploadFiles();
    QCoro::Task<> _syncLocalFolder();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    global::DrawerPanel *buildSidebar();
    QWidget *buildHeader();
    void showItems();
    void layoutView();
    void updateHeader();
    void applyWidth();
    void closeFolder();
    void appendItem(DriveItem item);
    QSet<QString> takenIds() const;
    global::BottomSheet *showSheet(QWidget *content);
    /// An entry of a sheet's list that closes the sheet, then runs action.
    void addSheetEntry(QVBoxLayout *column,
                       const QString &icon,
                       const QString &text,
                       std::function<void()> action);
    void showMessage(const QString &text);
    void openNameDialog(bool isFolder);

    std::unique_ptr<global::FilePicker> m_picker;
    QList<DriveItem> m_items;
    QList<DriveItem> m_bin;
    QMap<QString, SyncSession> m_syncRuns;
    QString m_viewMode = QStringLiteral("grid");
    QString m_section = QStringLiteral("Home");
    bool m_docked = true;
    bool m_drawerOpen = false;

    QStackedWidget *m_stack = nullptr;
    QWidget *m_home = nullptr;
    global::DrawerPanel *m_sidebar = nullptr;
    QWidget *m_scrim = nullptr;
    QWidget *m_content = nullptr;
    QList<QPushButton *> m_sectionButtons;
    QToolButton *m_menuButton = nullptr;
    QToolButton *m_viewToggle = nullptr;
    QToolButton *m_syncIndicator = nullptr;
    QLabel *m_syncBadge = nullptr;
    DriveItemListModel *m_model = nullptr;
    DriveItemDelegate *m_delegate = nullptr;
    QListView *m_view = nullptr;
    QVBoxLayout *m_viewMargins = nullptr;
    global::ShimmerAddButton *m_addButton = nullptr;
    QPointer<FolderView> m_folder;
    QPointer<global::BottomSheet> m_sheet;
};

} // namespace pelorin::drive
