#pragma once

#include "slot/widgets/overlay_dialog.h"

#include <QTime>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pelorin::slot {

class LitSaveBtn;

/// "Settings" of an event type: name, description and duration fields and a start and an end
/// time picked with the time picker. "Cancel" closes it, "Update" does nothing; nothing is
/// read or kept after closing.
class DialogSet : public OverlayDialog
{
    Q_OBJECT

public:
    /// The text a time column shows while no time is chosen.
    static const QString noTimeText;

    explicit DialogSet(QWidget *origin);

    std::optional<QTime> startTime() const { return m_start; }
    std::optional<QTime> endTime() const { return m_end; }
    QLineEdit *nameField() const { return m_name; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLineEdit *durationField() const { return m_duration; }
    QPushButton *startColumn() const { return m_startColumn; }
    QPushButton *endColumn() const { return m_endColumn; }
    /// The time text shown in a column.
    QLabel *startTimeLabel() const { return m_startText; }
    QLabel *endTimeLabel() const { return m_endText; }
    LitSaveBtn *cancelButton() const { return m_cancel; }
    LitSaveBtn *updateButton() const { return m_update; }

private:
    QPushButton *buildTimeColumn(const QString &caption, QLabel *&timeText);
    void redrawTimes();

    std::optional<QTime> m_start;
    std::optional<QTime> m_end;
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_duration = nullptr;
    QPushButton *m_startColumn = nullptr;
    QPushButton *m_endColumn = nullptr;
    QLabel *m_startText = nullptr;
    QLabel *m_endText = nullptr;
    LitSaveBtn *m_cancel = nullptr;
    LitSaveBtn *m_update = nullptr;
};

} // namespace pelorin::slot
