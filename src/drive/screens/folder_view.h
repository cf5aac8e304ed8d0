#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace pelorin::drive {

/// The page of an opened folder: its name in the top bar with a back arrow, and a placeholder
/// text in the middle.
class FolderView : public QWidget
{
    Q_OBJECT

public:
    explicit FolderView(const QString &folderName, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *contentLabel() const { return m_content; }
    QToolButton *backButton() const { return m_back; }

Q_SIGNALS:
    void backRequested();

private:
    QLabel *m_title = nullptr;
    QLabel *m_content = nullptr;
    QToolButton *m_back = nullptr;
};

} // namespace pelorin::drive
