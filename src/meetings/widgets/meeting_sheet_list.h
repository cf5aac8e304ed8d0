#pragma once

#include <QWidget>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QLabel;
class QListView;
class QProgressBar;

namespace pelorin::meetings {

/// The body of a sheet that lists the records of one meeting: a title over the rows, a
/// progress indicator while they load, and a centred text in their place (a failure, or the
/// text for no rows).
class MeetingSheetList : public QWidget
{
    Q_OBJECT

public:
    QListView *list() const { return m_list; }
    QLabel *messageLabel() const { return m_message; }
    QProgressBar *progress() const { return m_progress; }

protected:
    /// The rows of model, drawn by delegate (which the list takes), each rowHeight tall at
    /// least; what is listed is named by title ("Participants").
    MeetingSheetList(const QString &title,
                     QAbstractItemModel *model,
                     QAbstractItemDelegate *delegate,
                     int rowHeight,
                     QWidget *parent);

    /// Shows the progress indicator while loading, else text in place of the rows when it is
    /// not empty, else the rows.
    void showState(bool loading, const QString &text);

private:
    QListView *m_list = nullptr;
    QLabel *m_message = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace pelorin::meetings
