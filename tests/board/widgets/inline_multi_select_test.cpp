/*
 * Checks the multi-select field and the option panel it opens, using three fixed options. A Host
 * puts the field in a shown window; the tests open the panel, tick rows through the list's model,
 * and read back the names shown, the box text and the selectionChanged signal. Choices also go the
 * other way, through setSelectedIds, as an owner of the field would set them.
 */
#include "board/widgets/inline_multi_select.h"

#include "board/widgets/facet_option_model.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using board::FacetOptions;
using board::InlineMultiSelect;

namespace {

// "Design" and "Code review desk" both contain "des" and "Backend" does not, which the search test
// depends on.
const FacetOptions options{{"1", "Design"}, {"2", "Backend"}, {"3", "Code review desk"}};

struct Host
{
    QWidget window;
    InlineMultiSelect *field = nullptr;

    Host()
    {
        window.resize(800, 600);
        field = new InlineMultiSelect("Label", "tag-outline", &window);
        // The panel test derives its expected position and width from these numbers.
        field->setGeometry(20, 20, 160, 40);
        field->setOptions(options);
        window.show();
    }

    // Reads the names from the model's filtered options in row order, so a search changes the
    // result.
    QStringList shownNames() const
    {
        QStringList names;
        auto *model = qobject_cast<board::FacetOptionModel *>(field->optionList()->model());
        for (const auto &option : model->shown())
            names.append(option.name);
        return names;
    }

    // Ticks a row as its check box would. Row numbers follow the model, so 0 is "Design" in the
    // unfiltered list.
    void tick(int row)
    {
        auto *model = field->optionList()->model();
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
};

} // namespace

class InlineMultiSelectTest : public QObject
{
    Q_OBJECT

private slots:
    void panelIsAChildOfTheWindowBelowTheField()
    {
        Host host;
        QTest::mouseClick(host.field, Qt::LeftButton);
        QVERIFY(host.field->isPanelOpen());
        // The panel is reached through the search field, whose direct parent it is.
        QWidget *panel = host.field->searchField()->parentWidget();
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), &host.window);
        QVERIFY(!panel->isWindow());
        // Field top 20, plus height 40, plus a gap of 8, puts the panel at 68 in window
        // coordinates.
        QCOMPARE(panel->geometry().top(), 20 + 40 + 8);
        QCOMPARE(panel->geometry().left(), 20);
        QCOMPARE(panel->width(), 160);
        QVERIFY(panel->height() <= 300);
        QCOMPARE(host.shownNames(), (QStringList{"Design", "Backend", "Code review desk"}));
    }

    void tickingReportsEachChoiceInTickOrder()
    {
        Host host;
        QSignalSpy changes(host.field, &InlineMultiSelect::selectionChanged);
        host.field->togglePanel();
        host.tick(2);
        host.tick(0);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(0).at(0).toStringList(), QStringList{"3"});
        // Each signal carries the whole choice, not just the last tick. The field remembers "3" by
        // itself, as nothing was handed back between the two ticks.
        QCOMPARE(changes.at(1).at(0).toStringList(), (QStringList{"3", "1"}));
        // The owner hands the choice back: the box lists the names in the options' order.
        host.field->setSelectedIds({"3", "1"});
        QCOMPARE(host.field->boxText(), QStringLiteral("Design, Code review desk"));
        QVERIFY(host.field->isPanelOpen());
    }

    void searchIgnoresCaseAnywhereInTheName()
    {
        Host host;
        host.field->togglePanel();
        host.field->searchField()->setText("DES");
        QCOMPARE(host.shownNames(), (QStringList{"Design", "Code review desk"}));
        // Reopened, the list starts unfiltered while the field keeps the text.
        host.field->togglePanel();
        host.field->togglePanel();
        QCOMPARE(host.field->searchField()->text(), QStringLiteral("DES"));
        QCOMPARE(host.shownNames().size(), 3);
    }

    void unmatchedIdsShowTheLabelAndClear()
    {
        Host host;
        QSignalSpy changes(host.field, &InlineMultiSelect::selectionChanged);
        // No option has this id, so there is no name to show. The choice is still not empty, and
        // the clear button must be there to remove it.
        host.field->setSelectedIds({"99"});
        QCOMPARE(host.field->boxText(), QStringLiteral("Label"));
        QVERIFY(host.field->clearButton()->isVisible());
        QTest::mouseClick(host.field->clearButton(), Qt::LeftButton);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().toStringList(), QStringList());
        // The click on the clear button must not also count as a press on the field, which would
        // open the panel.
        QVERIFY(!host.field->isPanelOpen());
    }

    void noOptionsShowsOnlyTheSearchField()
    {
        Host host;
        host.field->setOptions({});
        host.field->togglePanel();
        QVERIFY(host.field->searchField()->isVisible());
        // The panel is open, as the visible search field shows, so the list itself must be hidden.
        QVERIFY(!host.field->optionList()->isVisible());
    }

    void pressingAgainClosesAndKeepsTheChoice()
    {
        Host host;
        host.field->setSelectedIds({"2"});
        QTest::mouseClick(host.field, Qt::LeftButton);
        QVERIFY(host.field->isPanelOpen());
        QTest::mouseClick(host.field, Qt::LeftButton);
        QVERIFY(!host.field->isPanelOpen());
        // Closing the panel by a second press must leave the choice alone.
        QCOMPARE(host.field->selectedIds(), QStringList{"2"});
        QCOMPARE(host.field->boxText(), QStringLiteral("Backend"));
    }

    void keyboardOpensThePanel()
    {
        Host host;
        host.field->setFocus();
        QTest::keyClick(host.field, Qt::Key_Space);
        QVERIFY(host.field->isPanelOpen());
        QVERIFY(!host.field->accessibleName().isEmpty());
    }
};

QTEST_MAIN(InlineMultiSelectTest)
#include "inline_multi_select_test.moc"
