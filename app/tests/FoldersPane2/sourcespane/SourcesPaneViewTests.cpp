// The sources pane as a widget: as tall as its shown rows, selecting a place by GUID (opening
// the folders above it, a row read later selected when it comes, reported only when asked and
// never twice from inside a report), and the catalogued folders' "+" button and its drops.
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "BRCatalogPaneCtrlr.h"
#include "BRSourcesPane.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewModel.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"
#include "SourcesTestSupport.h"

namespace {

using sourcestest::SourcesTest;
using sourcestest::WaitFor;

class PaneView : public SourcesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    SourcesTest::SetUp();
  }
  void TearDown() override {
    BRCatalogPaneCtrlr::setFolderChooserForTesting({});
    SourcesTest::TearDown();
  }
  sourcestest::ToldBoxes fBoxes;
  QStringList& fTold = fBoxes.told;
};

// The tree is as tall as its shown rows: none, the roots, then a root's children once expanded.
TEST_F(PaneView, ThePaneIsAsTallAsItsShownRows) {
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  BRSourcesPane* widget = pane.pane();
  widget->drawPane();
  EXPECT_EQ(widget->getRowCount(), 0u);
  EXPECT_EQ(widget->treeView()->height(), 0) << "the header alone";
  ASSERT_NE(widget->addButton(), nullptr) << "the catalogued folders' pane has the + button";
  catalogue("Shoots");
  catalogue("Other");
  pane.onSourcesChangedSlot();
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->rowCount() == 2; }));
  widget->drawPane();
  const int row = widget->treeView()->sizeHintForRow(0);
  ASSERT_GT(row, 0);
  EXPECT_EQ(widget->getRowCount(), 2u);
  EXPECT_EQ(widget->treeView()->height(), 2 * row + 2);
  EXPECT_EQ(widget->flatIndex(pane.viewModel()->index(0, 0)), 0);
  EXPECT_EQ(widget->flatIndex(pane.viewModel()->index(1, 0)), 1);
  const QModelIndex shoots = pane.viewModel()->indexForGuid(guidOf("Shoots"));
  widget->treeView()->expand(shoots);
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->rowCount(shoots) == 2; }));
  widget->drawPane();
  EXPECT_EQ(widget->getRowCount(), 4u);
  EXPECT_EQ(widget->treeView()->height(), 4 * row + 2);
  widget->treeView()->collapse(shoots);
  EXPECT_EQ(widget->getRowCount(), 2u) << "a collapsed folder's rows are not counted";
  EXPECT_FALSE(widget->isIndexPathVisible(pane.viewModel()->index(0, 0, shoots)));
}

// selectLocation: an empty GUID is refused; a folder deep below a root is selected once the
// folders above it are read; it is reported only when asked, and a report from inside a report
// is dropped.
TEST_F(PaneView, SelectingAPlaceOpensTheFoldersAboveIt) {
  catalogue("Shoots");
  catalogue("Other");
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->rowCount() == 2; }));
  QStringList reported;
  QObject::connect(&pane, &BRSourcesPaneCtrlr::locationChanged, [&](const QString& guid) {
    reported << guid;
    pane.emitSourceChangedSignal(guid);  // chooses again from inside the report
  });
  EXPECT_EQ(pane.selectLocation(QString(), true, true, true), 1005);
  const QString june = guidOf("Shoots/2024/June");
  ASSERT_FALSE(june.isEmpty());
  ASSERT_EQ(pane.selectLocation(june, true, false, true), 0);
  const bool selected = WaitFor([&] {
    return pane.pane()->selectedIndex() == pane.viewModel()->indexForGuid(june) &&
           pane.pane()->selectedIndex().isValid();
  });
  if (!selected) {
    const QModelIndex shoots = pane.viewModel()->indexForGuid(guidOf("Shoots"));
    const QModelIndex y2024 = pane.viewModel()->indexForGuid(guidOf("Shoots/2024"));
    FAIL() << "shoots expanded " << pane.treeView()->isExpanded(shoots) << " rows "
           << pane.viewModel()->rowCount(shoots) << " 2024 " << y2024.isValid() << " expanded "
           << pane.treeView()->isExpanded(y2024) << " rows " << pane.viewModel()->rowCount(y2024) << " june row "
           << pane.viewModel()->indexForGuid(june).isValid() << " pending "
           << pane.pane()->pendingSelection().toStdString();
  }
  EXPECT_TRUE(pane.pane()->pendingSelection().isEmpty());
  EXPECT_TRUE(reported.isEmpty()) << "not reported unless asked";
  ASSERT_EQ(pane.selectLocation(guidOf("Other"), false, true, false), 0);
  EXPECT_EQ(reported, QStringList{guidOf("Other")}) << "once, not again from inside the report";
  EXPECT_EQ(pane.pane()->selectedIndex(), pane.viewModel()->indexForGuid(guidOf("Other")));
  pane.pane()->clearSelection(false);
  EXPECT_FALSE(pane.pane()->selectedIndex().isValid());
}

// A folder just made on disk is revealed before the catalogue lists it (its record is not
// catalogued yet, so nothing above it is known): the reveal waits, opens the folders above it as
// the catalogue lists them, and selects its row without reporting it.
TEST_F(PaneView, RevealingAFolderTheCatalogueHasNotListedYetSelectsItWhenItComes) {
  catalogue("Shoots");
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->rowCount() == 1; }));
  QStringList reported;
  QObject::connect(&pane, &BRSourcesPaneCtrlr::locationChanged, [&](const QString& guid) { reported << guid; });
  const QString year = guidOf("Shoots/2025");
  ASSERT_FALSE(year.isEmpty());
  ASSERT_TRUE(QDir().mkpath(path("Shoots/2025/New")));
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey key;
  QString made;
  ASSERT_EQ(service->keyFromPath(QVQtPath(path("Shoots/2025/New"), true), &key), 0);
  ASSERT_EQ(service->guidForKey(key, &made), 0);
  ASSERT_FALSE(made.isEmpty());
  ASSERT_EQ(pane.revealLocation(made, false), 0);
  EXPECT_FALSE(pane.viewModel()->indexForGuid(made).isValid()) << "no row yet";
  EXPECT_EQ(pane.pane()->pendingSelection(), made);
  EXPECT_EQ(pane.scheduleSourceScan(year), 0);
  ASSERT_TRUE(WaitFor([&] {
    const QModelIndex row = pane.viewModel()->indexForGuid(made);
    return row.isValid() && pane.pane()->selectedIndex() == row;
  })) << "pending "
      << pane.pane()->pendingSelection().toStdString();
  EXPECT_TRUE(pane.pane()->pendingSelection().isEmpty());
  EXPECT_TRUE(pane.pane()->isIndexPathVisible(pane.viewModel()->indexForGuid(made)));
  EXPECT_TRUE(reported.isEmpty()) << "a reveal opens nothing";
}

// The tree never scrolls, the side panel does: a selected row below the panel's shown part
// becomes its top row, once the panel has grown to hold it (a scroll it cannot make yet waits for
// that, unless the module goes first); a row already shown moves nothing; a selection without
// scroll forgets a waiting one.
TEST_F(PaneView, SelectingARowScrollsTheSidePanelToIt) {
  for (int i = 1; i <= 14; ++i) {
    const QString name = QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(QDir(fTree).mkpath(name));
    catalogue(name);
  }
  QScrollArea area;
  area.setWidgetResizable(true);
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  BRSourcesPane* widget = pane.pane();
  column->addWidget(widget);
  column->addStretch(1);
  area.setWidget(panel);
  pane.setVisible(true);
  area.resize(240, 90);
  area.show();
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->rowCount() == 14; }));
  EXPECT_EQ(widget->parentScrollArea(), &area);
  QScrollBar* bar = area.verticalScrollBar();
  const QString last = guidOf("R14");

  // The panel has not grown yet: the scroll waits, and the module going first drops it.
  ASSERT_EQ(pane.selectLocation(last, false, false, true), 0);
  EXPECT_EQ(widget->pendingScroll(), last);
  pane.deactivate();
  EXPECT_TRUE(widget->pendingScroll().isEmpty());
  QTest::qWait(100);
  EXPECT_EQ(bar->value(), 0);

  // Grown: the row comes into view (at once or when the panel has its height).
  ASSERT_EQ(pane.selectLocation(last, false, false, true), 0);
  const QModelIndex lastRow = pane.viewModel()->indexForGuid(last);
  ASSERT_TRUE(WaitFor([&] { return widget->pendingScroll().isEmpty() && widget->isIndexVisible(lastRow); }))
      << "pending " << widget->pendingScroll().isEmpty() << " value " << bar->value() << " max " << bar->maximum()
      << " tree " << widget->treeView()->height() << " rect " << widget->treeView()->visualRect(lastRow).y() << " flat "
      << widget->flatIndex(lastRow) << " viewport " << area.viewport()->height() << " panel " << panel->height()
      << " visible " << widget->isVisible();
  EXPECT_GT(bar->value(), 0);
  const int at = bar->value();
  EXPECT_TRUE(widget->scrollTo(last)) << "shown already";
  EXPECT_EQ(bar->value(), at) << "nothing moved";
  const QModelIndex firstRow = pane.viewModel()->indexForGuid(guidOf("R01"));
  EXPECT_FALSE(widget->isIndexVisible(firstRow));

  // Without scroll the panel stays; with it the first row comes back.
  ASSERT_EQ(pane.selectLocation(guidOf("R01"), false, false, false), 0);
  EXPECT_EQ(bar->value(), at);
  EXPECT_TRUE(widget->pendingScroll().isEmpty());
  ASSERT_EQ(pane.selectLocation(guidOf("R01"), false, false, true), 0);
  ASSERT_TRUE(WaitFor([&] { return widget->isIndexVisible(firstRow); }));
  EXPECT_LT(bar->value(), at);
}

// A folder chosen that does not open (a missing folder's dialog cancelled) gives the selection
// back: the row current before it is selected again, nothing reported; with none before, nothing
// stays selected.
TEST_F(PaneView, RevertingASelectionPutsBackThePreviousRowUnreported) {
  catalogue("Shoots");
  catalogue("Other");
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->rowCount() == 2; }));
  QStringList reported;
  QObject::connect(&pane, &BRSourcesPaneCtrlr::locationChanged, [&](const QString& guid) { reported << guid; });
  BRSourcesPane* widget = pane.pane();
  const QModelIndex shoots = pane.viewModel()->indexForGuid(guidOf("Shoots"));
  const QModelIndex other = pane.viewModel()->indexForGuid(guidOf("Other"));

  widget->revertSelection(false);
  EXPECT_FALSE(widget->selectedIndex().isValid()) << "nothing before";
  pane.selectGuid(guidOf("Shoots"));  // the place shown
  ASSERT_EQ(widget->selectedIndex(), shoots);
  widget->treeView()->setCurrentIndex(other);  // the user's choice
  ASSERT_EQ(widget->selectedIndex(), other);
  widget->revertSelection(true);
  EXPECT_EQ(widget->selectedIndex(), shoots);
  EXPECT_EQ(widget->treeView()->currentIndex(), shoots);
  widget->revertSelection(false);
  EXPECT_EQ(widget->selectedIndex(), shoots) << "reverting twice does not go back to the refused row";
  EXPECT_TRUE(reported.isEmpty());
}

// The "+" button makes the chosen folder a catalogued folder (a cancel adds nothing); folders
// dropped on it too, a file among them refused and said.
TEST_F(PaneView, ThePlusButtonAndItsDropsAddCatalogedFolders) {
  catalogue("Shoots");
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->rowCount() == 1; }));
  QList<QVExploreKey> roots;
  BRCatalogPaneCtrlr::setFolderChooserForTesting([] { return QString(); });
  pane.pane()->addButton()->click();
  ASSERT_EQ(QVExploreService::sharedInstance()->getRootCatalogedFolders(&roots), 0);
  EXPECT_EQ(roots.size(), 1) << "cancelled";
  const QString other = path("Other");
  BRCatalogPaneCtrlr::setFolderChooserForTesting([other] { return other; });
  pane.pane()->addButton()->click();
  ASSERT_EQ(QVExploreService::sharedInstance()->getRootCatalogedFolders(&roots), 0);
  EXPECT_EQ(roots.size(), 2);
  EXPECT_TRUE(WaitFor([&] { return pane.viewModel()->indexForGuid(guidOf("Other")).isValid(); }));
  QFile file(path("note.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(pane.addCatalogedFolders({path("note.txt"), path("Shoots/2025")}), 1);
  ASSERT_EQ(fTold.size(), 1);
  EXPECT_TRUE(fTold[0].contains("note.txt")) << fTold[0].toStdString();
  ASSERT_EQ(QVExploreService::sharedInstance()->getRootCatalogedFolders(&roots), 0);
  EXPECT_EQ(roots.size(), 3);
}

}  // namespace
