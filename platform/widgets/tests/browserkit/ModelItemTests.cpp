// The scene's model items: each class gives its kind, a file item's cell settings, and a group's
// children with their parent.
#include <gtest/gtest.h>

#include <functional>

#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemAlbum.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoBrowserModelItemFolder.h"

namespace {

// Checks model items without a view: the kind and container flag of each class, the settings a
// file item accepts, and the ties between a group and its children. Items and scene are reference
// counted, so a test releases whatever it made. The last test follows those counts to show who
// keeps a child alive.
TEST(BrowserKitModelItems, EachClassGivesItsKind) {
  struct Case {
    const char* name;
    std::function<ZarvoBrowserModelItem*()> make;
    ZarvoBrowserModelItem::Kind kind;
    bool container;
  };
  const Case cases[] = {
      {"file", [] { return new ZarvoBrowserModelItemFile(); }, ZarvoBrowserModelItem::kFile, false},
      {"folder", [] { return new ZarvoBrowserModelItemFolder(); }, ZarvoBrowserModelItem::kFolder, true},
      {"album", [] { return new ZarvoBrowserModelItemAlbum(); }, ZarvoBrowserModelItem::kAlbum, true},
  };
  auto* scene = new ZarvoBrowserControllerScene();
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZarvoBrowserModelItem* item = c.make();
    item->setKey(QVExploreKey(QVExploreKey::kOriginCatalogue, ++id));
    EXPECT_EQ(item->kind(), c.kind);
    EXPECT_EQ(item->isContainer(), c.container);
    EXPECT_EQ(item->parent(), nullptr);
    scene->push_back(item);
    // The scene must hold a reference of its own from push_back on, since the items are read
    // through it after this release.
    item->Release();
  }
  ASSERT_EQ(scene->size(), 3u);
  EXPECT_EQ(scene->getFlatModel()[1]->kind(), ZarvoBrowserModelItem::kFolder);
  // Ids were given as 1, 2, 3 in table order, so the last key also shows that the scene keeps the
  // order of insertion.
  EXPECT_EQ(scene->keys().last(), QVExploreKey(QVExploreKey::kOriginCatalogue, 3));
  scene->Release();
}

TEST(BrowserKitModelItems, FileSettingsDefaultAndStaySane) {
  struct Case {
    ZarvoBrowserItemSettings given;
    int columns;
    double aspect;
  };
  // Usable values pass unchanged; zero and negative ones fall back to one column and an aspect of
  // 1.0.
  const Case cases[] = {
      {ZarvoBrowserModelItemFile::defaultSettings(), 1, 1.0},
      {{3, 1.5}, 3, 1.5},
      {{0, 0.0}, 1, 1.0},
      {{-2, -4.0}, 1, 1.0},
  };
  for (const Case& c : cases) {
    auto* item = new ZarvoBrowserModelItemFile(c.given);
    EXPECT_EQ(item->settings().columns, c.columns);
    EXPECT_DOUBLE_EQ(item->settings().aspectRatio, c.aspect);
    item->Release();
  }
}

TEST(BrowserKitModelItems, ChildrenKeepTheirParent) {
  auto* group = new ZarvoBrowserModelItemFolder();
  auto* other = new ZarvoBrowserModelItemAlbum();
  auto* photo = new ZarvoBrowserModelItemFile();
  group->addChild(photo);
  group->addChild(photo);  // already has a parent: ignored
  other->addChild(photo);  // likewise
  group->addChild(group);  // itself: ignored
  group->addChild(nullptr);
  // Of the five calls only the first took effect.
  ASSERT_EQ(group->children().size(), 1u);
  EXPECT_EQ(group->children()[0], photo);
  EXPECT_EQ(photo->parent(), group);
  EXPECT_TRUE(other->children().empty());
  // The group holds its own reference: the child outlives its creator's release, and loses
  // its parent when the group goes.
  photo->AddRef();
  // Three references go down to two, the group's and the one just added. Releasing the group takes
  // another, and the last keeps the photo valid for the parent check.
  photo->Release();
  group->Release();
  EXPECT_EQ(photo->parent(), nullptr);
  photo->Release();
  other->Release();
}

}  // namespace
