#pragma once

#include "board/widgets/facet_option.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QToolButton;

namespace pelorin::board {

class FacetOptionModel;

/// A facet field of the filter bar: a 40-pixel outlined box showing the chosen options' names
/// (or the facet's label in grey), a clear button while anything is chosen, and a panel of
/// check boxes with a search field below it. The panel is a child of the window laid over it,
/// not a popup, so it stays open while the user works elsewhere; it closes when the box is
/// pressed again or the field goes. Every change of the choice is reported at once.
class InlineMultiSelect : public QWidget
{
    Q_OBJECT

public:
    InlineMultiSelect(QString facetLabel, QString facetIcon, QWidget *parent = nullptr);
    ~InlineMultiSelect() override;

    /// The options, in the order shown; an open panel shows them at once.
    void setOptions(FacetOptions options);
    /// The choice as the owner holds it; the working copy becomes a copy of it.
    void setSelectedIds(QStringList ids);
    QStringList selectedIds() const { return m_selectedIds; }
    /// The text of the box: the chosen names joined by ", ", or the label when none match.
    QString boxText() const;
    bool isPanelOpen() const { return m_panel != nullptr && m_isOpen; }
    /// Opens the panel when closed, closes it when open.
    void togglePanel();
    /// Reads to a screen reader as a button whose press opens or closes the panel.
    Q_INVOKABLE void click() { togglePanel(); }
    /// The panel's search field and list, while it exists.
    QLineEdit *searchField() const { return m_search; }
    QListView *optionList() const { return m_list; }
    QToolButton *clearButton() const { return m_clear; }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The new choice, after a tick, an untick or the clear button.
    void selectionChanged(const QStringList &ids);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showPanel();
    void removePanel();
    void placePanel();
    void refreshBox();
    void watchAncestors(bool watch);

    QString m_facetLabel;
    FacetOptions m_options;
    QStringList m_selectedIds;
    QStringList m_working;
    QString m_searchText;
    bool m_isOpen = false;

    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    QToolButton *m_clear = nullptr;
    QLabel *m_arrow = nullptr;
    QPointer<QWidget> m_panel;
    QLineEdit *m_search = nullptr;
    QListView *m_list = nullptr;
    FacetOptionModel *m_model = nullptr;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace pelorin::board
