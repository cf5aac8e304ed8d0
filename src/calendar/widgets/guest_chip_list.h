#pragma once

#include <QListView>

namespace pelorin::calendar {

class GuestChipDelegate;
class GuestListModel;

/// The editor's guests as a wrapping row of chips; the list is as tall as its chips need.
/// Delete or Backspace removes the current chip. An empty list takes no focus: Tab passes it.
class GuestChipList : public QListView
{
    Q_OBJECT

public:
    explicit GuestChipList(GuestListModel *model, QWidget *parent = nullptr);

    /// The chips' delegate.
    GuestChipDelegate *chipDelegate() const { return m_delegate; }
    /// Where the chip of row is drawn, in viewport coordinates.
    QRect chipRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The user asked to remove the guest at row.
    void removeRequested(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int neededHeight(int width) const;
    void fitHeight();
    void followRows();

    GuestListModel *m_model = nullptr;
    GuestChipDelegate *m_delegate = nullptr;
};

} // namespace pelorin::calendar
