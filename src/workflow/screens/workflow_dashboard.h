#pragma once

#include "workflow/models/workflow.h"
#include "workflow/models/workflow_template.h"

#include <QCoro/QCoroTask>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace pelorin::global {
class ShimmerAddButton;
}

namespace pelorin::workflow {

class TemplateCard;
class WorkflowBuilderScreen;
class WorkflowEditor;
class WorkflowListModel;

/// The page of "/workflow": the smart templates, the workflows held in the page's memory (two
/// built-in ones at the start) as cards, the editor sheet, and the builder laid over the whole
/// page after a card tap or a save. Leaving the page discards every change.
class WorkflowDashboard : public QWidget
{
    Q_OBJECT

public:
    explicit WorkflowDashboard(QWidget *parent = nullptr);
    ~WorkflowDashboard() override;

    WorkflowListModel *workflows() const { return m_workflows; }
    int visibleTemplateCount() const { return m_visibleTemplateCount; }
    /// The template cards shown, in order.
    QList<TemplateCard *> templateCards() const { return m_templateCards; }
    /// Columns of the template grid now (2 from a window width of 600, else 1).
    int templateColumns() const;
    QPushButton *moreTemplatesButton() const { return m_moreTemplates; }
    QListView *workflowList() const { return m_list; }
    /// The text of the workflow section's header.
    QString workflowsHeaderText() const;
    global::ShimmerAddButton *addButton() const { return m_addButton; }
    /// The builder while it covers the page, else null.
    WorkflowBuilderScreen *builder() const { return m_builder; }
    /// The open card menu, else null.
    QMenu *cardMenu() const { return m_cardMenu; }
    /// The open editor sheet's content, else null.
    WorkflowEditor *editor() const { return m_editor; }

    /// Opens the editor sheet for workflow, or from workflowTemplate, or blank.
    void showWorkflowEditor(std::optional<Workflow> workflow = std::nullopt,
                            std::optional<WorkflowTemplate> workflowTemplate = std::nullopt);
    /// Flips the active flag of the first workflow with this id.
    void toggleWorkflow(const QString &id);
    /// Refuses a built-in workflow with a message; otherwise asks, then deletes.
    QCoro::Task<> deleteWorkflow(QString id);
    /// Shows text in the frame's message bar.
    void showNotification(const QString &text);
    /// Lays the builder (new and empty) over the page, or removes it.
    void setBuilderOpen(bool open);
    /// Opens the menu of the card in row at globalPos.
    void openCardMenu(int row, QPoint globalPos);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Lays out section as a column under a header of title and the refresh button; label takes
    /// the title's label when given.
    QVBoxLayout *buildSection(QWidget *section, const QString &title, QLabel **label, int spacing);
    QWidget *buildTemplateGrid();
    QWidget *buildWorkflowList();
    void showMoreTemplates();
    void layoutTemplates();
    void fitListHeight();
    void updateWorkflowsHeader();
    void saveWorkflow(const Workflow &workflow, bool isEdit);

    QList<WorkflowTemplate> m_templates;
    int m_visibleTemplateCount = 2;
    WorkflowListModel *m_workflows = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_templateGrid = nullptr;
    QGridLayout *m_templateLayout = nullptr;
    QVariantAnimation *m_gridAnimation = nullptr;
    QList<TemplateCard *> m_templateCards;
    QPushButton *m_moreTemplates = nullptr;
    QLabel *m_workflowsHeader = nullptr;
    QListView *m_list = nullptr;
    global::ShimmerAddButton *m_addButton = nullptr;
    QPointer<WorkflowBuilderScreen> m_builder;
    QPointer<QMenu> m_cardMenu;
    QPointer<WorkflowEditor> m_editor;
    int m_layoutColumns = 0;
};

} // namespace pelorin::workflow
