/*
 * Builds a card with a checkable title button over a list of painted rows, and opens or closes
 * that list. The constructor fills the model and then calls setExpanded, which sets the title's
 * state and chevron and hands on to fitHeight. That gives the list the summed height of its rows,
 * so it needs no scroll bars of its own. The height is worked out on a setExpanded call alone, not
 * when the model changes.
 */
#include "insights_section.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/see_through_list.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/insight_row_delegate.h"
#include "meetings/widgets/insight_row_list_model.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

InsightsSection::InsightsSection(const QString &title,
                                 const QList<InsightRow> &rows,
                                 QWidget *parent)
    : QFrame(parent)
    , m_model(new InsightRowListModel(this))
{
    setObjectName(QStringLiteral("insightsSection"));
    Theme::makeCard(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    // A "&" in a button's text would mark a shortcut.
    m_title = new QPushButton(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")), this);
    m_title->setObjectName(QStringLiteral("insightsSectionTitle"));
    m_title->setAccessibleName(title);
    m_title->setCheckable(true);
    m_title->setChecked(true);
    Theme::setButtonVariant(m_title, Theme::ButtonVariant::Text);
    QFont bold = Theme::font(11.5, QFont::Bold);
    m_title->setFont(bold);
    column->addWidget(m_title, 0, Qt::AlignLeft);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("insightsRows"));
    m_list->setAccessibleName(title);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new InsightRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    global::setSeeThrough(m_list);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_list);
    m_model->setRecords(rows);
    // A checkable button has already flipped its own checked state when clicked arrives. The
    // handler goes by m_expanded instead, and setExpanded then sets the button to match;
    // setChecked does not emit clicked, so this cannot loop.
    connect(m_title, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    // Needed although m_expanded already starts as true: this gives the button its first chevron
    // and the list its first height.
    setExpanded(true);
}

void InsightsSection::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_title->setChecked(expanded);
    m_title->setIcon(global::IconFont::icon(expanded ? QStringLiteral("chevron-up")
                                                     : QStringLiteral("chevron-down"),
                                            Theme::colors().onSurfaceVariant));
    fitHeight();
}

void InsightsSection::fitHeight()
{
    int height = 0;
    // Rows may differ in height, so they are summed one by one: rows of 40 and 56 make a list 96
    // high.
    for (const InsightRow &row : m_model->records())
        height += InsightRowDelegate::heightFor(row);
    m_list->setFixedHeight(height);
    // Without rows the height is 0, and the list stays hidden even while the section is expanded.
    m_list->setVisible(m_expanded && height > 0);
    m_list->setFocusPolicy(height > 0 ? Qt::StrongFocus : Qt::NoFocus);
}

} // namespace pelorin::meetings
