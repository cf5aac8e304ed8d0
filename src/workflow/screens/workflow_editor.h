#pragma once

#include "workflow/models/workflow.h"
#include "workflow/models/workflow_template.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace pelorin::workflow {

/// The content of the bottom sheet that creates or edits a workflow's title and description.
/// It is half the window's height on windows wider than 600 and 0.9 of it otherwise.
class WorkflowEditor : public QWidget
{
    Q_OBJECT

public:
    WorkflowEditor(std::optional<Workflow> workflow,
                   std::optional<WorkflowTemplate> workflowTemplate,
                   QWidget *parent = nullptr);

    /// The sheet's height for a window of this size.
    static int sheetHeightFor(QSize window);
    /// The workflow that Save makes from the fields now (nothing is validated).
    Workflow buildWorkflow() const;

    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QPushButton *saveButton() const { return m_save; }
    QToolButton *closeButton() const { return m_close; }

Q_SIGNALS:
    /// Save was pressed with the workflow it made.
    void saved(const pelorin::workflow::Workflow &workflow);
    /// The close button was pressed.
    void closeRequested();

private:
    void fitToWindow();

    std::optional<Workflow> m_workflow;
    std::optional<WorkflowTemplate> m_template;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPushButton *m_save = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace pelorin::workflow
