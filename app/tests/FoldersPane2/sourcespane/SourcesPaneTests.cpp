// The sources panes: the catalogue pane's state object (what is saved, what a bad state does, the
// round trip through "CatalogPaneState"), a click reporting the folder, the drag rule of the
// local drives and what a drop from another application may carry.
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "BRCatalogPaneCtrlr.h"
#include "BRFoldersPaneCtrlr.h"
#include "BRSourcesPane.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewModel.h"
#include "HMSettings.h"
#include "SettingsTestSupport.h"
#include "SourcesTestSupport.h"

namespace {

using sourcestest::SourcesTest;
using sourcestest::WaitFor;

QJsonArray Expanded(const QJsonObject& state) { return state.value("expanded").toArray(); }

TEST_F(SourcesTest, TheCatalogPaneKeepsItsExpandedRows) {
  apptest::ConfigureEdition();  // the settings store of the edition
  catalogue("Shoots");
  catalogue("Other");
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  ASSERT_NE(pane.widget(), nullptr);
  pane.setVisible(true);
  pane.widget()->resize(300, 400);
  BRSourcesTreeViewModel* tree = pane.viewModel();
  QJsonObject state;
  pane.saveState(state);
  EXPECT_EQ(state, (QJsonObject{{"expanded", QJsonArray()}})) << "nothing expanded";

  const QString shoots = guidOf("Shoots"), y2024 = guidOf("Shoots/2024");
  if (!WaitFor([&] { return tree->indexForGuid(y2024).isValid(); })) {
    BRSourcesSharedModel::t_SourceData d, r;
    const bool known = model->getData(y2024, false, d);
    model->getData(shoots, false, r);
    QStringList top;
    for (int i = 0; i < tree->rowCount(); ++i)
      top << tree->index(i, 0).data().toString() + ":" + QString::number(tree->rowCount(tree->index(i, 0)));
    FAIL() << "known " << known << " name " << d.name.toStdString() << " cataloged " << d.cataloged << " parent "
           << (d.parentGuid == shoots) << " rootchildren " << r.children.size() << " top "
           << top.join(',').toStdString();
  }
  pane.treeView()->expand(tree->indexForGuid(shoots));
  pane.treeView()->expand(tree->indexForGuid(y2024));
  pane.saveState(state);
  const QJsonArray rows = Expanded(state);
  ASSERT_EQ(rows.size(), 2);
  for (const QJsonValue& row : rows)
    EXPECT_EQ(row.toObject().value("root").toString(), shoots) << "each row names its root";

  // A folder the catalogue no longer knows is left out of the saved state.
  ASSERT_TRUE(QDir(path("Shoots/2024")).removeRecursively());
  const bool gone = WaitFor([&] { return !tree->indexForGuid(y2024).isValid(); });
  if (!gone) {
    BRSourcesSharedModel::t_SourceData d;
    const bool known = model->getData(y2024, false, d);
    QVExploreBaseItem* item = nullptr;
    QVExploreService::sharedInstance()->readCopy(y2024, 64, &item);
    ADD_FAILURE() << "known " << known << " exists " << d.existsOnDisk << " item " << (item != nullptr) << " removed "
                  << (item && item->isRemoved());
  }
  ASSERT_TRUE(gone);
  pane.saveState(state);
  EXPECT_EQ(Expanded(state), (QJsonArray{QJsonObject{{"root", shoots}, {"guid", shoots}}}));

  // The round trip through the settings, into a new pane.
  HMSettings::sharedInstance()->setCatalogPaneState(state);
  QJsonObject stored;
  HMSettings::sharedInstance()->getCatalogPaneState(stored);
  BRCatalogPaneCtrlr again;
  ASSERT_EQ(again.initialize(nullptr, true), 0);
  again.setVisible(true);
  again.restoreState(stored, true);
  ASSERT_TRUE(WaitFor([&] {
    const QModelIndex index = again.viewModel()->indexForGuid(shoots);
    return index.isValid() && again.treeView()->isExpanded(index);
  })) << QJsonDocument(stored).toJson().toStdString();

  // States of the wrong shape are ignored and leave the defaults.
  for (const QJsonObject& bad : {QJsonObject{{"expanded", 3}}, QJsonObject{{"expanded", QJsonArray{7}}},
                                 QJsonObject{{"expanded", QJsonArray{QJsonObject{{"guid", 5}}}}}}) {
    BRCatalogPaneCtrlr fresh;
    ASSERT_EQ(fresh.initialize(nullptr, true), 0);
    fresh.restoreState(bad, true);
    fresh.saveState(state);
    EXPECT_TRUE(Expanded(state).isEmpty());
  }
}

// A click on a row reports its folder's GUID; the pane follows a location chosen elsewhere
// without reporting it back.
TEST_F(SourcesTest, AClickReportsTheFolder) {
  catalogue("Shoots");
  catalogue("Other");
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  pane.widget()->resize(300, 400);
  pane.setVisible(true);
  pane.widget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.widget()));
  QStringList reported;
  QObject::connect(&pane, &BRSourcesPaneCtrlr::locationChanged, [&](const QString& guid) { reported << guid; });
  BRSourcesTreeView* view = pane.treeView();
  const QModelIndex second = pane.viewModel()->index(1, 0);
  ASSERT_TRUE(second.isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
  EXPECT_EQ(reported, QStringList{guidOf("Shoots")});
  pane.selectGuid(guidOf("Other"));
  EXPECT_EQ(view->currentIndex(), pane.viewModel()->indexForGuid(guidOf("Other")));
  EXPECT_EQ(reported.size(), 1) << "following the location reports nothing";
}

TEST(SourcesPaneRules, AFolderIsNeverDroppedIntoItselfOrBelowItself) {
  struct Row {
    const char* target;
    bool allowed;
  } rows[] = {{"/a/b", false}, {"/a/b/c", false}, {"/a/b/c/d", false}, {"/a/x", true}, {"/a/bc", true}, {"/a", true}};
  for (const Row& row : rows)
    EXPECT_EQ(BRFoldersPaneCtrlr::canDropOnto(row.target, {"/a/b"}), row.allowed) << row.target;
}

TEST(SourcesPaneRules, ADropFromAnotherApplicationCarriesOnlyLocalFiles) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile("/tmp/one.jpg"), QUrl("https://example.com/two.jpg"), QUrl("smb://nas/three.jpg"),
                QUrl::fromLocalFile("/tmp/four")});
  EXPECT_EQ(BRSourcesTreeView::localFilesOf(&mime), (QStringList{"/tmp/one.jpg", "/tmp/four"}));
  QMimeData none;
  none.setText("/tmp/one.jpg");
  EXPECT_TRUE(BRSourcesTreeView::localFilesOf(&none).isEmpty());
}

// A photo's settings and XMP sidecars travel with it, never dropped on their own; a path that is
// the target itself is kept whatever its name.
TEST(SourcesPaneRules, SidecarsAreNeverDroppedOnTheirOwn) {
  const QStringList dropped{"/tmp/a/p1.jpg",  "/tmp/a/p1.xmp", "/tmp/a/p1.jpg.zelk",
                            "/tmp/a/raw.dng", "/tmp/a/folder", "/tmp/b/notes.xmp"};
  EXPECT_EQ(BRSourcesTreeView::withoutSidecars(dropped, "/tmp/t"),
            (QStringList{"/tmp/a/p1.jpg", "/tmp/a/raw.dng", "/tmp/a/folder"}));
  EXPECT_EQ(BRSourcesTreeView::withoutSidecars({"/tmp/t.xmp", "/tmp/u.xmp"}, "/tmp/t.xmp"), QStringList{"/tmp/t.xmp"});
  EXPECT_TRUE(BRSourcesTreeView::withoutSidecars({}, "/tmp/t").isEmpty());
}

}  // namespace

namespace {

// The pane's rule for deleting: only with a selected row; a scan asked for from outside lists
// a folder made on disk since.
TEST_F(SourcesTest, ASelectedRowMayBeDeletedAndAScanRequestListsNewFolders) {
  catalogue("Shoots");
  BRCatalogPaneCtrlr pane;
  ASSERT_EQ(pane.initialize(nullptr, true), 0);
  pane.widget()->resize(300, 400);
  pane.setVisible(true);
  pane.widget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.widget()));
  const QString shoots = guidOf("Shoots");
  ASSERT_TRUE(WaitFor([&] { return pane.viewModel()->indexForGuid(shoots).isValid(); }));
  EXPECT_FALSE(pane.BRSourcesPaneCtrlr::canDeleteSelectedItem()) << "nothing selected";
  pane.selectGuid(shoots);
  EXPECT_TRUE(pane.BRSourcesPaneCtrlr::canDeleteSelectedItem());

  // A folder below, not shown and so not watched, learns of its new folder only by a scan.
  const QString year = guidOf("Shoots/2025");
  ASSERT_FALSE(year.isEmpty());
  ASSERT_TRUE(WaitFor([&] { return model->exists(year); }));
  QStringList before;
  ASSERT_EQ(model->getChildren(year, before), 0);
  ASSERT_TRUE(QDir().mkpath(path("Shoots/2025/New")));
  EXPECT_EQ(pane.scheduleSourceScan(year), 0);
  ASSERT_TRUE(WaitFor([&] {
    QStringList after;
    return model->getChildren(year, after) == 0 && after.size() == before.size() + 1;
  }));
}

}  // namespace
