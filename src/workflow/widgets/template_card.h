#pragma once

#include "workflow/models/workflow_template.h"

#include <QWidget>

namespace pelorin::workflow {

/// A template card: the template's icon on a tinted badge, its title in bold, its description
/// in grey and "Use Template" with an arrow at the bottom. A click, Enter or Space taps it.
class TemplateCard : public QWidget
{
    Q_OBJECT

public:
    /// The least height at which the card's content fits.
    static constexpr int minimumContentHeight = 136;

    explicit TemplateCard(WorkflowTemplate workflowTemplate, QWidget *parent = nullptr);

    const WorkflowTemplate &workflowTemplate() const { return m_template; }

public Q_SLOTS:
    /// Taps the card, as a click does (a screen reader's press).
    void click();

Q_SIGNALS:
    void tapped(const pelorin::workflow::WorkflowTemplate &workflowTemplate);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    WorkflowTemplate m_template;
    bool m_isHovered = false;
};

} // namespace pelorin::workflow
