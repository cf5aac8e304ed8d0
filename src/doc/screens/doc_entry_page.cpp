#include "doc/screens/doc_entry_page.h"

#include "doc/screens/spreadsheet_editor_screen.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin::doc {

DocEntryPage::DocEntryPage(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Doc"));
    m_stack = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    m_home = new QWidget(m_stack);
    auto *homeLayout = new QVBoxLayout(m_home);
    homeLayout->setContentsMargins(32, 32, 32, 32);
    homeLayout->setSpacing(16);
    homeLayout->addStretch(1);
    auto *heading = global::makeLabel(QStringLiteral("Documents"), m_home);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    homeLayout->addWidget(heading);
    m_openSpreadsheet = new QPushButton(QStringLiteral("Open spreadsheet"), m_home);
    m_openSpreadsheet->setIcon(
        global::IconFont::icon(QStringLiteral("table-large"), QColor(Qt::white), 20));
    global::Theme::setButtonVariant(m_openSpreadsheet, global::Theme::ButtonVariant::Filled);
    homeLayout->addWidget(m_openSpreadsheet, 0, Qt::AlignCenter);
    homeLayout->addStretch(1);
    m_stack->addWidget(m_home);
    connect(m_openSpreadsheet, &QPushButton::clicked, this, &DocEntryPage::openSpreadsheet);
}

void DocEntryPage::openSpreadsheet()
{
    closeSpreadsheet();
    m_editor = new SpreadsheetEditorScreen(m_stack);
    m_editor->setBackEnabled(true);
    connect(m_editor,
            &SpreadsheetEditorScreen::backRequested,
            this,
            &DocEntryPage::closeSpreadsheet,
            Qt::QueuedConnection);
    m_stack->addWidget(m_editor);
    m_stack->setCurrentWidget(m_editor);
}

void DocEntryPage::closeSpreadsheet()
{
    if (!m_editor)
        return;
    m_stack->setCurrentWidget(m_home);
    m_stack->removeWidget(m_editor);
    m_editor->deleteLater();
    m_editor = nullptr;
    m_openSpreadsheet->setFocus();
}

} // namespace pelorin::doc
