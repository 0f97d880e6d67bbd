// Tile sets: sorted items and blocks, searches, bounding rectangle and comparison.
#include "CImageRec.h"
#include "ImageTestSupport.h"
#include "QVGeometry.h"
#include "QVTileSet.h"

namespace {

TEST(TileSet, AddingTheSameItemTwiceKeepsOne) {
  QVRef<BaseTileSet> set(new BaseTileSet());
  BaseTileItem* item = set->addTile(1, 2, 3, 4, 5);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(set->addTile(1, 2, 3, 4, 5), nullptr);
  EXPECT_EQ(set->count(), 1);
  EXPECT_EQ(set->tile(1, 2, 3, 4, 5), item);
  EXPECT_EQ(set->tile(1, 2, 3, 4, 6), nullptr);
  set->clear();
  EXPECT_EQ(set->count(), 0);
  bool found = true;
  EXPECT_EQ(set->indexOfTile(1, 2, 3, 4, 5, &found), 0);
  EXPECT_FALSE(found);
}

TEST(TileSet, ItemOrderIsRowColumnKindIdentifiers) {
  struct Case {
    BaseTileItem a, b;
    CFComparisonResult expected;
  };
  // (identifier, second identifier, kind, row, column)
  const Case cases[] = {
      {{1, 1, 0, 0, 0}, {1, 2, 0, 0, 0}, kCFCompareLessThan},
      {{9, 9, 9, 0, 9}, {0, 0, 0, 1, 0}, kCFCompareLessThan},
      {{0, 0, 0, 2, 0}, {9, 9, 9, 1, 9}, kCFCompareGreaterThan},
      {{0, 0, 1, 0, 0}, {5, 0, 0, 0, 0}, kCFCompareGreaterThan},
      {{3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}, kCFCompareEqualTo},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseTileItem::compare(&c.a, &c.b, nullptr), c.expected);
}

TEST(TileSet, ItemsAddedOutOfOrderAreFoundAgain) {
  QVRef<BaseTileSet> set(new BaseTileSet());
  const int rows[] = {5, 1, 9, 3, 7, 0, 8};
  for (int r : rows) ASSERT_NE(set->addTile(r, 0, 0, r, 10 - r), nullptr);
  for (CFIndex i = 1; i < set->count(); ++i) EXPECT_LT(set->itemAt(i - 1)->fRow, set->itemAt(i)->fRow);
  for (int r : rows) {
    BaseTileItem* item = set->tile(r, 0, 0, r, 10 - r);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->fColumn, 10 - r);
  }
}

TEST(TileColumnSet, BlocksStaySortedAndBound) {
  QVRef<BaseTileColumnSet> columns(new BaseTileColumnSet());
  EXPECT_NE(columns->addTile(1, 0, 1, 0, 0, 0, 0), nullptr);
  EXPECT_NE(columns->addTile(0, 3, 1, 0, 0, 0, 0), nullptr);
  EXPECT_NE(columns->addTile(0, 1, 1, 0, 0, 0, 0), nullptr);
  EXPECT_NE(columns->addTile(0, 1, 2, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(columns->addTile(0, 1, 2, 0, 0, 0, 0), nullptr);
  ASSERT_EQ(columns->count(), 3);
  const int expected[3][2] = {{0, 1}, {0, 3}, {1, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(columns->setAt(i)->fRow, expected[i][0]);
    EXPECT_EQ(columns->setAt(i)->fColumn, expected[i][1]);
  }
  EXPECT_EQ(columns->setAt(0)->count(), 2);
  bool found = false;
  EXPECT_EQ(columns->indexOfTileSet(0, 3, &found), 1);
  EXPECT_TRUE(found);
  EXPECT_EQ(columns->indexOfTileSet(0, 2, &found), 1);
  EXPECT_FALSE(found);

  QVRef<BaseTileColumnSet> two(new BaseTileColumnSet());
  EXPECT_TRUE(QVRectEqual(two->boundingRect(), {0, 0, 0, 0}));
  two->addTile(0, 0, 1, 0, 0, 0, 0);
  two->addTile(1, 2, 1, 0, 0, 0, 0);
  const _QVRect r = two->boundingRect();
  EXPECT_TRUE(r.x == 0 && r.y == 0 && r.width == 1536 && r.height == 1024);
  EXPECT_FALSE(two->hasIncompleteColumns());
  two->setAt(1)->fState = BaseTileSet::kIncomplete;
  EXPECT_TRUE(two->hasIncompleteColumns());
}

TEST(TileColumnSet, DumpWritesOneLinePerBlockInOrder) {
  QVRef<BaseTileColumnSet> columns(new BaseTileColumnSet());
  columns->addTile(1, 0, 7, 0, 0, 3, 4);
  columns->addTile(0, 2, 5, 0, 0, 1, 9)->fState = 2;
  columns->addTile(0, 2, 6, 0, 0, 1, 8);
  QVRef<BaseTileSet> empty(new BaseTileSet());
  testing::internal::CaptureStdout();
  columns->dump();
  empty->dump();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "(0 2) - (r:1 c:8 id:6 st:0), (r:1 c:9 id:5 st:2)\n"
            "(1 0) - (r:3 c:4 id:7 st:0)\n"
            "(-1 -1) - \n");
}

TEST(TileColumnSet, EqualComparesBlockKeysOnly) {
  auto make = [](std::initializer_list<std::pair<int, int>> blocks, int identifier) {
    QVRef<BaseTileColumnSet> c(new BaseTileColumnSet());
    for (auto [row, column] : blocks) c->addTile(row, column, identifier, 0, 0, 0, 0);
    return c;
  };
  auto a = make({{0, 0}, {0, 1}}, 1);
  auto b = make({{0, 0}, {1, 1}}, 1);
  auto c = make({{0, 0}, {0, 1}}, 7);
  EXPECT_FALSE(a->equal(b.get()));
  EXPECT_TRUE(a->equal(c.get()));
  EXPECT_FALSE(a->equal(make({{0, 0}}, 1).get()));
}

TEST(TileItem, HoldsItsImage) {
  Image image = MakeImage({0, 0, 2, 2}, 8, 1);
  QVRef<BaseTileItem> item(new BaseTileItem(1, 2, 3, 4, 5));
  item->setImage(image);
  EXPECT_EQ(ImageOf(image)->RefCount(), 2);
  item->init(1, 2, 3, 4, 5);
  EXPECT_EQ(item->image(), nullptr);
  EXPECT_EQ(ImageOf(image)->RefCount(), 1);
  item->setImage(image);
  item = QVRef<BaseTileItem>();
  EXPECT_EQ(ImageOf(image)->RefCount(), 1);
}

}  // namespace
