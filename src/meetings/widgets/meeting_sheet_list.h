#pragma once

#include "global/models/record_list_model.h"
#include "global/utils/app_exception.h"
#include "platform/state/async_value.h"

#include <QList>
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
    /// Shows a loaded list: the progress indicator while it loads, "Error: " and the failure,
    /// emptyText when it holds no record, else its records as model's rows.
    template <typename Record>
    void showLoaded(global::RecordListModel<Record> *model,
                    const platform::AsyncValue<QList<Record>> &value,
                    const QString &emptyText)
    {
        const bool failed = !value.hasValue() && value.hasError();
        QString text;
        if (failed)
            text = QStringLiteral("Error: ") + global::shownFailureText(value.errorMessage());
        else if (value.hasValue() && value.value().isEmpty())
            text = emptyText;
        model->setRecords(value.hasValue() ? value.value() : QList<Record>{});
        showState(!value.hasValue() && !failed, text);
    }

private:
    QListView *m_list = nullptr;
    QLabel *m_message = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace pelorin::meetings
