#pragma once

#include "meetings/widgets/insight_row.h"

#include <QFrame>

class QListView;
class QPushButton;

namespace pelorin::meetings {

class InsightRowListModel;

/// An insights section: a card whose bold title opens and closes it (open at first), with its
/// rows under the title. A section without rows still shows its title.
class InsightsSection : public QFrame
{
    Q_OBJECT

public:
    InsightsSection(const QString &title, const QList<InsightRow> &rows, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    QPushButton *titleButton() const { return m_title; }
    QListView *list() const { return m_list; }
    InsightRowListModel *rows() const { return m_model; }

private:
    void fitHeight();

    bool m_expanded = true;
    QPushButton *m_title = nullptr;
    QListView *m_list = nullptr;
    InsightRowListModel *m_model = nullptr;
};

} // namespace pelorin::meetings
