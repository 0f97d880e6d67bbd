// The sources tree models over the shared model and a real catalogue: the catalogued roots with
// their folders, a folder made on disk reaching the tree on the main thread, the rows' roles and
// flags, the style's folder icon shared by the trees, the first key only in a drag, natural order
// and renames, and the volume rule of the local drives with the eject badge.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>

#include "BRCatalogTreeViewModel.h"
#include "BRFavoritesTreeViewModel.h"
#include "BRLocalDrivesTreeViewModel.h"
#include "BRSourcesTreeViewNode.h"
#include "FakeVolumesSupport.h"
#include "QVExploreFolder.h"
#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"
#include "SourcesTestSupport.h"
#include "ZarvoKeyMimeType.h"

namespace {

using sourcestest::SourcesTest;
using sourcestest::WaitFor;

// A tree model wired to the shared model as a pane controller wires it.
template <class Model>
std::unique_ptr<Model> Wired(BRSourcesSharedModel* shared) {
  auto model = std::make_unique<Model>(shared);
  QObject::connect(shared, &BRSourcesSharedModel::resultReady, model.get(), &BRSourcesTreeViewModel::onResultReady,
                   Qt::QueuedConnection);
  QObject::connect(shared, &BRSourcesSharedModel::removal, model.get(), &BRSourcesTreeViewModel::onRemoval,
                   Qt::QueuedConnection);
  return model;
}

QStringList Names(const BRSourcesTreeViewModel& model, const QModelIndex& parent = {}) {
  QStringList names;
  for (int row = 0; row < model.rowCount(parent); ++row) names << model.index(row, 0, parent).data().toString();
  return names;
}

TEST_F(SourcesTest, TheCatalogTreeShowsTheRootsAndFollowsTheDisk) {
  catalogue("Shoots");
  catalogue("Other");
  auto tree = Wired<BRCatalogTreeViewModel>(model);
  tree->refreshRootNodes();
  EXPECT_TRUE(tree->modelInitialized());
  EXPECT_EQ(Names(*tree), (QStringList{"Other", "Shoots"})) << "roots in natural name order";
  const QModelIndex shoots = tree->indexForGuid(guidOf("Shoots"));
  ASSERT_TRUE(shoots.isValid());
  ASSERT_TRUE(WaitFor([&] {
    return Names(*tree, shoots) == QStringList{"2024", "2025"};
  })) << Names(*tree, shoots).join(',').toStdString();
  // Children of a row not expanded are not read.
  const QModelIndex y2024 = tree->indexForGuid(guidOf("Shoots/2024"));
  EXPECT_EQ(tree->rowCount(y2024), 0);
  tree->setExpanded(shoots, true);
  tree->setExpanded(y2024, true);
  ASSERT_TRUE(WaitFor([&] {
    return Names(*tree, tree->indexForGuid(guidOf("Shoots/2024"))) == QStringList{"July", "June"};
  }));
  // A folder made on disk while shown becomes a row.
  ASSERT_TRUE(QDir(path("Shoots")).mkdir("2023"));
  ASSERT_TRUE(WaitFor([&] {
    return Names(*tree, tree->indexForGuid(guidOf("Shoots"))) == QStringList{"2023", "2024", "2025"};
  })) << Names(*tree, tree->indexForGuid(guidOf("Shoots"))).join(',').toStdString()
      << " watched " << model->isWatched(guidOf("Shoots")) << " known " << !guidOf("Shoots/2023").isEmpty()
      << " in model " << model->exists(guidOf("Shoots/2023"));
  // One removed goes.
  ASSERT_TRUE(QDir(path("Shoots/2025")).removeRecursively());
  ASSERT_TRUE(WaitFor([&] {
    return Names(*tree, tree->indexForGuid(guidOf("Shoots"))) == QStringList{"2023", "2024"};
  }));
  // The expanded state keeps only what the catalogue still knows.
  EXPECT_TRUE(tree->expandedGuids().contains(guidOf("Shoots/2024")));
}

// The rows' roles and flags, as a table of the node states that matter.
TEST_F(SourcesTest, RolesAndFlagsOfTheRows) {
  catalogue("Shoots");
  auto tree = Wired<BRCatalogTreeViewModel>(model);
  tree->refreshRootNodes();
  const QModelIndex root = tree->indexForGuid(guidOf("Shoots"));
  ASSERT_TRUE(root.isValid());
  BRSourcesTreeViewNode* node = tree->nodeFromIndex(root);
  struct Row {
    const char* what;
    bool online, exists;
    bool dimmed, browses, selectable, draggable, droppable;
  } rows[] = {
      {"valid", true, true, false, true, true, true, true},
      {"offline", false, true, true, true, true, false, false},
      {"gone from disk", true, false, true, false, true, false, false},
  };
  for (const Row& row : rows) {
    node->online = row.online;
    node->existsOnDisk = row.exists;
    EXPECT_EQ(root.data(BRSourcesTreeViewModel::kRoleDimmed).toBool(), row.dimmed) << row.what;
    EXPECT_EQ(root.data(BRSourcesTreeViewModel::kRoleOnline).toBool(), row.online) << row.what;
    EXPECT_EQ(root.data(BRSourcesTreeViewModel::kRoleBrowses).toBool(), row.browses) << row.what;
    const Qt::ItemFlags flags = tree->flags(root);
    EXPECT_EQ(bool(flags & Qt::ItemIsSelectable), row.selectable) << row.what;
    EXPECT_EQ(bool(flags & Qt::ItemIsDragEnabled), row.draggable) << row.what;
    EXPECT_EQ(bool(flags & Qt::ItemIsDropEnabled), row.droppable) << row.what;
  }
  EXPECT_FALSE(tree->parent(root).isValid()) << "the invisible root has no index";
  EXPECT_EQ(tree->guidForIndex(root), guidOf("Shoots"));
  EXPECT_EQ(root.data(BRSourcesTreeViewModel::kRoleBadge).toInt(), BRSourcesTreeViewModel::kBadgeNone);
  // A drag of several rows carries the first one's key only.
  ASSERT_TRUE(WaitFor([&] { return tree->rowCount(root) == 2; }));
  std::unique_ptr<QMimeData> mime(tree->mimeData({tree->index(1, 0, root), tree->index(0, 0, root)}));
  QList<QVExploreKey> keys;
  ASSERT_TRUE(ZarvoKeyMimeType::parseMimePayload(mime.get(), keys));
  QVExploreKey expected;
  QVExploreService::sharedInstance()->keyForGuid(guidOf("Shoots/2025"), &expected);
  EXPECT_EQ(keys, QList<QVExploreKey>{expected});
  std::unique_ptr<QMimeData> empty(tree->mimeData({}));
  EXPECT_TRUE(empty->formats().isEmpty());
}

// The folder icon of every tree is the style's, loaded once for all of them (each tree loading
// its own kept one more copy of the style's pictures), and loaded again for a new style.
TEST_F(SourcesTest, TheTreesShareTheStylesFolderIcon) {
  catalogue("Shoots");
  auto first = Wired<BRCatalogTreeViewModel>(model);
  auto second = Wired<BRCatalogTreeViewModel>(model);
  first->refreshRootNodes();
  second->refreshRootNodes();
  const QIcon one = first->indexForGuid(guidOf("Shoots")).data(Qt::DecorationRole).value<QIcon>();
  const QIcon two = second->indexForGuid(guidOf("Shoots")).data(Qt::DecorationRole).value<QIcon>();
  ASSERT_FALSE(one.isNull());
  EXPECT_EQ(one.cacheKey(), two.cacheKey()) << "one load of the style's folder icon for both trees";
  const QString style = QApplication::style()->name();
  QApplication::setStyle(QStringLiteral("Windows"));
  auto third = Wired<BRCatalogTreeViewModel>(model);
  third->refreshRootNodes();
  const QIcon three = third->indexForGuid(guidOf("Shoots")).data(Qt::DecorationRole).value<QIcon>();
  EXPECT_FALSE(three.isNull());
  EXPECT_NE(three.cacheKey(), one.cacheKey()) << "a new style's own icon";
  QApplication::setStyle(style);
}

// A favourite inside another favourite is a root of its own and a row of the other's subtree.
TEST_F(SourcesTest, AFavouriteInsideAFavouriteIsTwoEntries) {
  catalogue("Shoots");
  QVExploreService* service = QVExploreService::sharedInstance();
  for (const char* relative : {"Shoots", "Shoots/2024"}) {
    QVExploreKey key;
    ASSERT_EQ(service->keyFromPath(QVQtPath(path(relative), true), &key), 0);
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(key, 0, &item), 0);
    ASSERT_NE(item, nullptr);
    static_cast<QVExploreFolder*>(item)->setFavorite(true);
    ASSERT_EQ(service->update(item, 0, QStringLiteral("test")), 0);
    item->Release();
  }
  auto tree = Wired<BRFavoritesTreeViewModel>(model);
  tree->refreshRootNodes();
  model->requestUpdate(guidOf("Shoots"));
  model->requestUpdate(guidOf("Shoots/2024"));
  ASSERT_TRUE(WaitFor([&] { return tree->nodesForGuid(guidOf("Shoots/2024")).size() == 2; }))
      << Names(*tree).join(',').toStdString();
  EXPECT_EQ(Names(*tree), (QStringList{"2024", "Shoots"}));
}

// Names sort naturally ("2" before "10"), equal names keep their arrival; a rename moves the row;
// control characters are shown escaped.
TEST_F(SourcesTest, NodesKeepNaturalOrderAndNamesAreShownEscaped) {
  BRCatalogTreeViewModel tree(model);
  BRSourcesTreeViewNode* root = tree.rootNode();
  auto add = [&](const char* guid, const char* name) {
    auto* node = new BRSourcesTreeViewNode(&tree);
    node->setGUID(guid);
    node->fDisplayName = name;
    const bool added = root->addChild(node);
    node->Release();
    return added;
  };
  EXPECT_TRUE(add("a", "Shoot 10"));
  EXPECT_TRUE(add("b", "Shoot 2"));
  EXPECT_TRUE(add("c", "shoot 2"));
  EXPECT_FALSE(add("a", "Again")) << "a GUID it holds already";
  EXPECT_FALSE(root->addChild(root)) << "itself";
  EXPECT_EQ(Names(tree), (QStringList{"Shoot 2", "shoot 2", "Shoot 10"}));
  EXPECT_TRUE(root->moveChild(root->childByGuid("a"), "Shoot 1"));
  EXPECT_EQ(Names(tree), (QStringList{"Shoot 1", "Shoot 2", "shoot 2"}));
  EXPECT_TRUE(root->removeChild(root->childByGuid("b")));
  EXPECT_FALSE(root->containsChild("b"));
  EXPECT_EQ(BRSourcesTreeViewModel::shownName(QString::fromUtf8("a\x01"
                                                                "b\tc")),
            "a\\x01b\\x09c");
}

// Children added together come in the order one at a time gives them (natural, equal names in
// their arrival); into a node without children as one insertion of rows, a repeated GUID once;
// into a node that has children each at its own row.
TEST_F(SourcesTest, ChildrenAddedTogetherComeInOneInsertionInTheirOrder) {
  BRCatalogTreeViewModel tree(model);
  BRSourcesTreeViewNode* root = tree.rootNode();
  auto nodes = [&](const std::vector<std::pair<const char*, const char*>>& rows) {
    std::vector<BRSourcesTreeViewNode*> made;
    for (const auto& [guid, name] : rows) {
      auto* node = new BRSourcesTreeViewNode(&tree);
      node->setGUID(guid);
      node->fDisplayName = name;
      made.push_back(node);
    }
    return made;
  };
  auto release = [](const std::vector<BRSourcesTreeViewNode*>& made) {
    for (BRSourcesTreeViewNode* node : made) node->Release();
  };
  QSignalSpy inserted(&tree, &QAbstractItemModel::rowsInserted);
  const auto first = nodes({{"a", "Shoot 10"}, {"b", "Shoot 2"}, {"c", "shoot 2"}, {"d", "Alpha"}, {"a", "Again"}});
  EXPECT_EQ(root->addChildren(first), 4);
  release(first);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
  EXPECT_EQ(inserted.at(0).at(2).toInt(), 3);
  EXPECT_EQ(Names(tree), (QStringList{"Alpha", "Shoot 2", "shoot 2", "Shoot 10"}));
  EXPECT_TRUE(root->containsChild("d"));
  const auto more = nodes({{"e", "Shoot 3"}, {"b", "Twice"}});
  EXPECT_EQ(root->addChildren(more), 1);
  release(more);
  EXPECT_EQ(inserted.count(), 2);
  EXPECT_EQ(Names(tree), (QStringList{"Alpha", "Shoot 2", "shoot 2", "Shoot 3", "Shoot 10"}));
  EXPECT_TRUE(root->removeChild(root->childByGuid("d")));
  EXPECT_EQ(tree.index(0, 0).data().toString(), "Shoot 2");
}

// The local drives: home first, then the mounted volumes the rule keeps, in the mount list's
// order, and the whole file system; the removable card carries the eject badge.
TEST_F(SourcesTest, TheLocalDrivesFollowTheVolumeRule) {
  const QString media = fDir->path() + "/media/u";
  const QString block = fDir->path() + "/sys-block";
  ASSERT_TRUE(QDir(block).mkpath("sdb"));
  QFile flag(block + "/sdb/removable");
  ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
  flag.write("1\n");
  flag.close();
  QVQtPathUtils::setBlockFolderForTesting(block);
  ASSERT_EQ(fakevolumes::Install(fDir->path()), media + "/CARD");
  const QString home = QVQtPathUtils::homeFolder();
  QStringList listed;
  for (const QVQtPath& volume : QVQtPathUtils::getVolumes()) listed << volume.path();
  EXPECT_EQ(listed, (QStringList{home, media + "/CARD", fDir->path() + "/mnt/nas"}));
  EXPECT_TRUE(QVQtPathUtils::isRemovable(QVQtPath(media + "/CARD", true)));
  EXPECT_FALSE(QVQtPathUtils::isRemovable(QVQtPath(home, true)));
  EXPECT_FALSE(QVQtPathUtils::isRemovable(QVQtPath("/", true)));
  EXPECT_EQ(QVQtPathUtils::getPrettyVolumeName(QVQtPath(home, true), false), "Home");
  EXPECT_EQ(QVQtPathUtils::getPrettyVolumeName(QVQtPath(media + "/CARD", true), false), "CARD");

  auto tree = Wired<BRLocalDrivesTreeViewModel>(model);
  tree->refreshRootNodes();
  EXPECT_EQ(Names(*tree), (QStringList{"CARD", "File System", "Home", "nas"}));
  QString card;
  model->getGuid(QVQtPath(media + "/CARD", true), card);
  const QModelIndex cardRow = tree->indexForGuid(card);
  ASSERT_TRUE(cardRow.isValid());
  EXPECT_EQ(cardRow.data(BRSourcesTreeViewModel::kRoleBadge).toInt(), BRSourcesTreeViewModel::kBadgeEject);
  EXPECT_EQ(tree->index(1, 0).data(BRSourcesTreeViewModel::kRoleBadge).toInt(), BRSourcesTreeViewModel::kBadgeNone);
  fakevolumes::Remove();
}

}  // namespace
