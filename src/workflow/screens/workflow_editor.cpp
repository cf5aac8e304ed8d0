/*
 * Shows a form for a workflow's title and description and turns it into a Workflow when Save is
 * pressed. The constructor keeps the given workflow and template, fills the fields from one of
 * them and connects the buttons. On Save, buildWorkflow combines the fields' text with what the
 * kept workflow or template supplies, and the result leaves through the saved signal. The editor
 * neither stores the result nor closes itself; whoever listens to its two signals does that.
 */
#include "workflow_editor.h"

#include "global/widgets/breakpoints.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "global/widgets/window_size_watch.h"
#include "platform/date_format/clock.h"
#include "workflow/widgets/workflow_card_delegate.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace pelorin::workflow {

namespace {
// What the sheet around the content adds: its handle area and its bottom margin.
constexpr int sheetChrome = 48;

// The label has no parent until a layout takes it. The field must exist first, because it becomes
// the label's buddy, although it is laid out below the label.
QLabel *fieldLabel(const QString &text, QWidget *buddy)
{
    auto *label = global::makeLabel(text);
    global::setTextColor(label, QColor(global::Theme::Shade::grey700));
    label->setBuddy(buddy);
    return label;
}
} // namespace

WorkflowEditor::WorkflowEditor(std::optional<Workflow> workflow,
                               std::optional<WorkflowTemplate> workflowTemplate,
                               QWidget *parent)
    : QWidget(parent)
    , m_workflow(std::move(workflow))
    , m_template(std::move(workflowTemplate))
{
    const QString heading = m_workflow ? tr("Edit Workflow") : tr("New Workflow");
    setAccessibleName(heading);
    // The sheet's height follows the window's.
    new global::WindowSizeWatch(this, [this] { fitToWindow(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *row = new QHBoxLayout;
    global::IconButtonLook closeLook;
    closeLook.iconSize = 24;
    closeLook.color = QColor(global::Theme::Shade::grey800);
    m_close = global::makeIconButton(QStringLiteral("close"), tr("Close"), this, closeLook);
    row->addWidget(m_close);
    auto *title = global::makeLabel(heading, this);
    title->setFont(global::Theme::pixelFont(20, QFont::DemiBold));
    row->addWidget(title, 1);
    m_save = new QPushButton(
        global::IconFont::icon(QStringLiteral("content-save"), Qt::white, 18), tr("Save"), this);
    m_save->setAccessibleName(tr("Save"));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setObjectName(QStringLiteral("workflowSaveButton"));
    global::Theme::setButtonVariant(m_save, global::Theme::ButtonVariant::Pill);
    row->addWidget(m_save);
    layout->addLayout(row);
    layout->addSpacing(8);

    QString initialTitle;
    QString initialDescription;
    // A workflow wins over a template when both are given; with neither, both fields start empty.
    if (m_workflow) {
        initialTitle = m_workflow->title;
        initialDescription = m_workflow->description;
    } else if (m_template) {
        initialTitle = m_template->title;
        initialDescription = m_template->description;
    }
    m_title = new QLineEdit(initialTitle, this);
    m_title->setAccessibleName(tr("Workflow Title"));
    global::Theme::setFieldVariant(m_title, global::Theme::FieldVariant::Outlined);
    layout->addWidget(fieldLabel(tr("Workflow Title"), m_title));
    layout->addWidget(m_title);

    m_description = new QPlainTextEdit(initialDescription, this);
    m_description->setAccessibleName(tr("Description"));
    // Tab leaves the field rather than typing a tab character, so the keyboard can go on to the
    // other controls.
    m_description->setTabChangesFocus(true);
    const int lineHeight = m_description->fontMetrics().lineSpacing();
    m_description->setFixedHeight(3 * lineHeight + 24);
    m_description->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 8px; padding: 6px;"
                       " background: white; } QPlainTextEdit:focus { border: 2px solid %2; }")
            .arg(QColor(global::Theme::Shade::grey500).name(),
                 global::Theme::colors().primary.name()));
    layout->addWidget(fieldLabel(tr("Description"), m_description));
    layout->addWidget(m_description);
    layout->addStretch(1);

    connect(m_close, &QToolButton::clicked, this, &WorkflowEditor::closeRequested);
    connect(m_save, &QPushButton::clicked, this, [this]() { Q_EMIT saved(buildWorkflow()); });
}

// A window of exactly the medium width still counts as narrow. At a window height of 1000 the
// result is 500 when wide and 900 otherwise.
int WorkflowEditor::sheetHeightFor(QSize window)
{
    const bool wide = window.width() > global::Breakpoints::medium;
    return int(window.height() * (wide ? 0.5 : 0.9));
}

// An edit keeps the id, by which the list model finds the row to replace, as well as the built-in
// flag and the actions. The result is active, has the status Draft and carries the current time in
// either case.
Workflow WorkflowEditor::buildWorkflow() const
{
    // Read once, so that a new id and createdAt come from the same moment.
    const QDateTime now = platform::Clock::current().now();
    Workflow workflow;
    workflow.id = m_workflow ? m_workflow->id : Workflow::idFor(now);
    workflow.title = m_title->text();
    workflow.description = m_description->toPlainText();
    workflow.isActive = true;
    workflow.isDefault = m_workflow ? m_workflow->isDefault : false;
    workflow.createdAt = now;
    // Here the template comes first: its title becomes the only trigger. Without one, an edit
    // keeps its triggers and a blank form leaves them empty.
    if (m_template)
        workflow.triggers = {m_template->title};
    else if (m_workflow)
        workflow.triggers = m_workflow->triggers;
    workflow.actions = m_workflow ? m_workflow->actions : QStringList();
    workflow.status = QStringLiteral("Draft");
    return workflow;
}

// Fixes the height of the content only, leaving room for the sheet's own parts: a share of 500
// gives 452. In a tiny window the difference would be negative, so it stops at 0.
void WorkflowEditor::fitToWindow()
{
    setFixedHeight(std::max(0, sheetHeightFor(window()->size()) - sheetChrome));
}

} // namespace pelorin::workflow
