#pragma once

#include "board/widgets/board_filter_sheet.h"
#include "board/widgets/board_header.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class ShimmerAddButton;
}

namespace pelorin::board {

class BoardDropdown;

/// The board screen: loads the current Corvale's boards and keeps the selected board valid;
/// shows a progress indicator on the first load, "Error loading boards: " and the error on a
/// failure, an empty state with "Create Your First Board" without boards, and otherwise the
/// app bar (board picker and filter bar), the chosen view, the add button and the bottom bar of
/// the seven views. The filter bar is the facet row in a window at least 600 pixels wide and
/// the "Filter" button with its sheet in a narrower one.
class TaskBoardHome : public QWidget
{
    Q_OBJECT

public:
    enum class PageState { Loading, Error, Empty, Boards };

    /// The views in bottom-bar order.
    static const QStringList views;
    /// The due-date choices of the filter bar.
    static const QStringList dueDateChoices;

    explicit TaskBoardHome(platform::ProviderContainer &container, QWidget *parent = nullptr);

    PageState pageState() const { return m_state; }
    /// The text of the error page.
    QString errorText() const;
    /// The view shown now: the kanban, table, timeline or calendar view, or a stand-in named
    /// after its view class for the views of the grouped boards.
    QWidget *currentViewWidget() const { return m_view; }
    BoardHeader *header() const { return m_header; }
    BoardDropdown *picker() const { return m_picker; }
    QToolButton *viewButton(int index) const;
    global::ShimmerAddButton *addButton() const { return m_addButton; }
    QPushButton *createFirstBoardButton() const { return m_createFirst; }
    /// The filter sheet while it is open, else null.
    BoardFilterSheet *filterSheet() const { return m_sheet; }

    /// Opens the create menu in a bottom sheet of the nearest frame.
    void showCreateMenu();
    /// Opens the filter sheet with the facet options of now.
    void showBottomFilterSheet();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBoardsPage();
    QWidget *buildEmptyPage();
    void redraw();
    void showView(const QString &view);
    void refreshFacetOptions();
    void refreshFacetSelections();

    platform::ProviderContainer &m_container;
    PageState m_state = PageState::Loading;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_loadingPage = nullptr;
    QLabel *m_errorLabel = nullptr;
    QWidget *m_emptyPage = nullptr;
    QWidget *m_boardsPage = nullptr;
    QPushButton *m_createFirst = nullptr;
    BoardDropdown *m_picker = nullptr;
    BoardHeader *m_header = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QPointer<QWidget> m_view;
    QString m_shownView;
    QButtonGroup *m_viewButtons = nullptr;
    global::ShimmerAddButton *m_addButton = nullptr;
    BoardFilterSheet::Options m_options;
    QPointer<BoardFilterSheet> m_sheet;
    bool m_validated = false;
};

} // namespace pelorin::board
