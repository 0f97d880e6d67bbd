// The compare view's items, item set and iterator: the index order, the most-selected key, the
// references a copy shares and what it leaves behind, the releaser, and the iterator's moves over
// a selection of the test's own.
#include <gtest/gtest.h>

#include <QList>

#include <vector>

#include "BRCompareViewItem.h"
#include "BRCompareViewItems.h"
#include "BRCompareViewIterator.h"
#include "HMImageDataProvider.h"
#include "IQVSelection.h"
#include "QVExploreMetadataProperties.h"

namespace {

// The first part of each key is fixed at 1, so two keys are equal exactly when their numbers are.
QVExploreKey Key(int n) { return QVExploreKey(1, n); }

// Returns a new object whose first reference belongs to the caller. The tests wrap it in a QVRef
// at once, which adopts that reference without adding one.
BRCompareViewItem* Item(int n, int index) {
  auto* item = new BRCompareViewItem(Key(n));
  item->index = index;
  return item;
}

TEST(CompareItems, SortedByIndexWhateverTheInsertionOrder) {
  for (bool reversed : {false, true}) {
    QVRef<BRCompareViewItems> items(new BRCompareViewItems());
    // The key numbers run against the indexes: key 9 has index 0 and key 5 has index 2. Sorting by
    // key would therefore fail in both passes, and the gap at index 1 shows that indexes need not
    // be contiguous.
    QVRef<BRCompareViewItem> a(Item(5, 2)), b(Item(9, 0));
    if (reversed) {
      items->add(b.get());
      items->add(a.get());
    } else {
      items->add(a.get());
      items->add(b.get());
    }
    std::vector<BRCompareViewItem*> sorted;
    items->itemsSortedByIndex(sorted);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0]->index, 0) << reversed;
    EXPECT_EQ(sorted[1]->index, 2) << reversed;
  }
}

TEST(CompareItems, MostSelectedOfAnAbsentKeyClearsIt) {
  QVRef<BRCompareViewItems> items(new BRCompareViewItems());
  QVRef<BRCompareViewItem> a(Item(1, 0));
  items->add(a.get());
  items->setMostSelected(Key(1));
  EXPECT_EQ(items->mostSelectedItem(), a.get());
  EXPECT_TRUE(a->mostSelected);
  // Key 2 was never added. The call must drop the earlier choice of key 1, not keep it, so both
  // the key and the item lookups come back empty.
  items->setMostSelected(Key(2));
  EXPECT_FALSE(items->mostSelectedKey().isValid());
  EXPECT_EQ(items->mostSelectedItem(), nullptr);
  items->remove(Key(7));  // not stored: nothing changes
  EXPECT_EQ(items->count(), 1);
}

TEST(CompareItems, CopySharesProviderAndMetadataButNotTheLoadState) {
  QVRef<HMImageDataProvider> provider(new HMImageDataProvider());
  QVRef<QVExploreMetadataProperties> meta(new QVExploreMetadataProperties());
  QVRef<BRCompareViewItem> item(Item(3, 1));
  item->setDocCtrlr(provider.get());
  item->setMetaData(meta.get());
  item->guid = QStringLiteral("G");
  item->docWidth = 6000;
  item->docHeight = 4000;
  item->loadedQuality = BRCompareViewItem::kQualityHalf;
  item->loadToken = 7;
  // Counted after the item has taken its own references, so the +1 expected below is the copy's
  // alone.
  const int providerRefs = provider->RefCount(), metaRefs = meta->RefCount();
  BRCompareViewItem* raw = nullptr;
  ASSERT_EQ(item->createCopy(raw), 0);
  // The copy arrives through the out parameter with a reference the caller owns; the QVRef takes
  // it over and releases it at the end.
  QVRef<BRCompareViewItem> copy(raw);
  EXPECT_EQ(provider->RefCount(), providerRefs + 1);
  EXPECT_EQ(meta->RefCount(), metaRefs + 1);
  EXPECT_EQ(copy->docCtrlr(), provider.get());
  EXPECT_EQ(copy->key, Key(3));
  EXPECT_EQ(copy->index, 1);
  EXPECT_EQ(copy->loadToken, 7);
  EXPECT_TRUE(copy->guid.isEmpty());
  EXPECT_TRUE(copy->docBoundsEmpty());
  EXPECT_EQ(copy->loadedQuality, 0);
  // No load is due even though the loaded quality was reset to 0, because the copy already holds
  // the shared provider.
  EXPECT_FALSE(copy->needsToLoad());
  // The set's deep copy keeps the most-selected key.
  QVRef<BRCompareViewItems> items(new BRCompareViewItems());
  items->add(item.get());
  items->setMostSelected(Key(3));
  BRCompareViewItems* setCopy = nullptr;
  ASSERT_EQ(items->createCopy(setCopy), 0);
  QVRef<BRCompareViewItems> held(setCopy);
  EXPECT_EQ(setCopy->mostSelectedKey(), Key(3));
  // The same key leads to a different object, so changing an item in one set leaves the other
  // set's item alone.
  EXPECT_NE(setCopy->find(Key(3)), item.get());
}

TEST(CompareItems, AReleaserTakesTheDroppedProvider) {
  QVRef<HMImageDataProvider> provider(new HMImageDataProvider());
  QList<QVCoreViewDataProvider*> handed;
  {
    QVRef<BRCompareViewItem> item(Item(1, 0));
    EXPECT_TRUE(item->needsToLoad());
    // The lambda refers to the list outside this block, which has to outlive the item: the call
    // comes only when the item is destroyed at the closing brace.
    item->docCtrlrReleaser = [&](QVCoreViewDataProvider* p) { handed.append(p); };
    item->setDocCtrlr(provider.get());
    EXPECT_FALSE(item->needsToLoad());
  }
  ASSERT_EQ(handed.size(), 1);
  // The item's reference went to the releaser, not away.
  EXPECT_EQ(provider->RefCount(), 2);
  // Whoever receives the provider owes this release. It takes the count from 2 back to 1, the
  // starting point for the case below.
  handed.first()->Release();
  {
    // With no releaser set, the item drops its reference itself: 1, then 2 while it lives, then 1
    // again.
    QVRef<BRCompareViewItem> item(Item(2, 0));
    item->setDocCtrlr(provider.get());
  }
  EXPECT_EQ(provider->RefCount(), 1);
}

// A selection of the test's: keys in order, the most selected one, the changes applied.
class TestSelection : public IQVSelection {
 public:
  QList<QVExploreKey> keys;
  QVExploreKey most;
  int applied = 0;
  QList<QVExploreKey> selectedKeys() const override { return keys; }
  QVExploreKey currentKey() const override { return most; }
  // Changes apply in list order, and states other than these two are ignored. Removing a key does
  // not touch the most selected one, so a caller that deselects it must also name a successor.
  void applyChanges(const QList<QVSelectionKeyStatePair>& changes, const void*) override {
    ++applied;
    for (const auto& change : changes) {
      if (change.second == kQVSelectionStateNone) keys.removeAll(change.first);
      if (change.second == kQVSelectionStateMostSelected) most = change.first;
    }
  }
};

// The callbacks capture this rig's address, so a rig must stay where it was built and outlive the
// iterator using it.
struct IteratorRig {
  TestSelection selection;
  IBRCompareViewIteratorToControllerCallbacks callbacks;
  QList<QVExploreKey> unselectable;
  int changed = 0;
  IteratorRig() {
    for (int i = 1; i <= 6; ++i) selection.keys << Key(i);  // A ... F
    selection.most = Key(5);                                  // E
    callbacks.sortedSelection = [this](IQVSelection*) { return selection.keys; };
    // Three columns lay the six keys out as two rows, 1 2 3 above 4 5 6.
    callbacks.columnCount = [] { return 3; };
    callbacks.isSelectable = [this](const QVExploreKey& k) { return !unselectable.contains(k); };
    callbacks.selectionChanged = [this] { ++changed; };
    callbacks.sortedKeys = [this] { return selection.keys; };
  }
};

TEST(CompareIterator, RowsOfThreeColumns) {
  struct Case {
    const char* what;
    int current;
    // 0 stands for none, which works because the keys start at 1.
    int unselectable;
    bool up;
    int expected;  // 0: unchanged
  } cases[] = {
      {"up from E", 5, 0, true, 2},
      {"up from E over an unselectable B", 5, 2, true, 1},
      {"down from B", 2, 0, false, 5},
      {"up in the first row", 2, 0, true, 0},
      {"up from the first key", 1, 0, true, 0},
  };
  for (const Case& c : cases) {
    IteratorRig rig;
    rig.selection.most = Key(c.current);
    if (c.unselectable) rig.unselectable << Key(c.unselectable);
    BRCompareViewIterator iterator(&rig.selection, rig.callbacks);
    // Reset after construction so that only the move itself is counted.
    rig.changed = 0;
    // Up from key 5 is position 4 - 3 = 1, key 2; if that is unselectable, the move settles on key
    // 1. Up from key 2 would be position -2, so nothing changes. The result is false either way,
    // which is why the checks look at the selection and the callback count.
    const bool moved = c.up ? iterator.selectUpBrowseItem() : iterator.selectDownBrowseItem();
    EXPECT_FALSE(moved) << c.what << ": a row move reports false";
    EXPECT_EQ(rig.selection.most, Key(c.expected ? c.expected : c.current)) << c.what;
    EXPECT_EQ(rig.changed, c.expected ? 1 : 0) << c.what;
  }
}

TEST(CompareIterator, NextAtTheEndAndTheLastSelectedPhoto) {
  IteratorRig rig;
  rig.selection.most = Key(6);
  BRCompareViewIterator iterator(&rig.selection, rig.callbacks);
  rig.changed = 0;
  EXPECT_FALSE(iterator.selectNextBrowseItem());
  EXPECT_EQ(rig.changed, 0);
  // Unlike a row move, a step to a neighbour reports true when it succeeds.
  EXPECT_TRUE(iterator.selectPreviousBrowseItem());
  EXPECT_EQ(rig.selection.most, Key(5));
  // Deselecting the most selected photo hands its place on; the last one stays selected.
  iterator.deselectBrowseItem(Key(5), false);
  EXPECT_FALSE(rig.selection.keys.contains(Key(5)));
  // Keys 1, 2, 3, 4 and 6 remain, and the place goes to the following key 6, not back to 4.
  EXPECT_EQ(rig.selection.most, Key(6));
  // Set directly, bypassing applyChanges, so the count read next is unaffected. An unchanged count
  // afterwards proves the iterator sent no change at all, not one that happened to have no effect.
  rig.selection.keys = {Key(6)};
  const int applied = rig.selection.applied;
  iterator.deselectBrowseItem(Key(6), false);
  EXPECT_EQ(rig.selection.applied, applied);
  EXPECT_EQ(rig.selection.keys, QList<QVExploreKey>{Key(6)});
}

}  // namespace
