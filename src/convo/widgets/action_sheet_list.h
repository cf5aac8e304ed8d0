#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace pelorin::convo {

/// The content of an options bottom sheet: a column of entries, each an icon and a title; an
/// entry closes its sheet, then runs its action.
class ActionSheetList : public QWidget
{
    Q_OBJECT

public:
    explicit ActionSheetList(QWidget *parent = nullptr);

    /// Adds an entry; a valid colour tints its icon and title.
    QPushButton *addEntry(const QString &iconName,
                          const QString &title,
                          std::function<void()> action,
                          const QColor &color = {});

private:
    QVBoxLayout *m_layout;
};

} // namespace pelorin::convo
