#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QStringList>
#include <QToolButton>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

/// The due-date selector of the filter bar: a 40-pixel outlined box showing the chosen preset,
/// the custom range ("Mar 3 - Mar 9") or the placeholder "Due Date", and a list of the choices.
/// It reads and writes the due-date holders itself; "Custom Range" opens the range picker and
/// "Clear" empties both holders.
class DueDateFilterDropdown : public QToolButton
{
    Q_OBJECT

public:
    DueDateFilterDropdown(platform::ProviderContainer &container,
                          QStringList choices,
                          QWidget *parent = nullptr);

    /// The date as "MMM d" (3 March gives "Mar 3").
    static QString formatDate(const QDate &date);
    /// The text shown now (the placeholder "Due Date" when nothing is chosen).
    QString shownText() const;
    /// Applies a choice as picking it from the list does.
    QCoro::Task<> choose(QString choice);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void redraw();
    void openList();

    platform::ProviderContainer &m_container;
    QStringList m_choices;
    QString m_text;
};

} // namespace pelorin::board
