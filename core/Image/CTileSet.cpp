// Tile items, tile sets and tile column sets: sorted arrays of core objects searched by
// binary search, so lookups and insertions keep the order.
#include <cstdio>

#include "QVBase.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVTileSet.h"

namespace {

constexpr int32_t kBlockSize = 512;

// Compares rather than subtracts, so values far apart cannot overflow. Equal is 0, so the compare
// functions below go on to their next field only while the earlier ones are equal.
template <class T>
CFComparisonResult Order(T a, T b) {
  return a < b ? kCFCompareLessThan : (a > b ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

// A capacity of 0 puts no limit on the array's growth.
CFMutableArrayRef NewCoreArray() { return CFArrayCreateMutable(kCFAllocatorDefault, 0, QVUtilsGetArrayCallbacks()); }

// Binary search of a sorted array: the index of value or where it would go.
CFIndex Search(CFArrayRef array, const void* value, CFComparatorFunction compare, bool* found) {
  // A null array counts as empty: index 0, not found.
  const CFIndex count = array ? CFArrayGetCount(array) : 0;
  CFIndex index = 0;
  if (count > 0) index = CFArrayBSearchValues(array, CFRangeMake(0, count), value, compare, nullptr);
  // The search also gives a place when nothing matches, so the element there is compared again.
  // Among rows 1, 3, 5 the value 4 gives index 2 and no hit; 6 gives 3, which equals count and is
  // ruled out first because there is no element to read.
  const bool hit = index < count && compare(CFArrayGetValueAtIndex(array, index), value, nullptr) == kCFCompareEqualTo;
  if (found) *found = hit;
  return index;
}

}  // namespace

// ---- BaseTileItem ----

BaseTileItem::BaseTileItem() = default;

BaseTileItem::BaseTileItem(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row, int32_t column)
    : fRow(row), fColumn(column), fIdentifier(identifier), fIdentifier2(identifier2), fKind(kind) {}

BaseTileItem::~BaseTileItem() {
  if (fImage) QVImageRelease(fImage);
}

// Rewrites the fields that compare sorts by, so it must not be used on an item that is in a
// BaseTileSet: the array would lose its order and searches would miss items.
int BaseTileItem::init(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row, int32_t column) {
  fIdentifier = identifier;
  fIdentifier2 = identifier2;
  fKind = kind;
  fRow = row;
  fColumn = column;
  fFlag = true;
  // The link is forgotten, as the caller asks for a fresh item; a held image is given back.
  setImage(nullptr);
  fState = 0;
  return 0;
}

// Retaining first lets the image already held be set again without losing it.
void BaseTileItem::setImage(struct __QVImage* image) {
  if (image) QVImageRetain(image);
  if (fImage) QVImageRelease(fImage);
  fImage = image;
}

// Sorts by row, then column, kind and the two identifiers: row 1, column 5 comes before row 2,
// column 0. Image, state and flag take no part, so items that differ only in these count as the
// same tile.
CFComparisonResult BaseTileItem::compare(const void* a, const void* b, void*) {
  const auto* x = static_cast<const BaseTileItem*>(a);
  const auto* y = static_cast<const BaseTileItem*>(b);
  if (CFComparisonResult r = Order(x->fRow, y->fRow)) return r;
  if (CFComparisonResult r = Order(x->fColumn, y->fColumn)) return r;
  if (CFComparisonResult r = Order(x->fKind, y->fKind)) return r;
  if (CFComparisonResult r = Order(x->fIdentifier, y->fIdentifier)) return r;
  return Order(x->fIdentifier2, y->fIdentifier2);
}

// ---- BaseTileSet ----

BaseTileSet::BaseTileSet() : fItems(NewCoreArray()) {}

// Makes no array, unlike the default constructor, which keeps a search key cheap; addTile makes
// one when it is needed.
BaseTileSet::BaseTileSet(int32_t row, int32_t column, bool key) : fKey(key), fRow(row), fColumn(column) {}

BaseTileSet::~BaseTileSet() {
  if (fItems) CFRelease(fItems);
}

// There is no range check, so index must be below the count. The item is lent; the array keeps its
// reference.
BaseTileItem* BaseTileSet::itemAt(CFIndex index) const {
  return static_cast<BaseTileItem*>(const_cast<void*>(CFArrayGetValueAtIndex(fItems, index)));
}

CFIndex BaseTileSet::indexOfTile(BaseTileItem* item, bool* found) const {
  return Search(fItems, item, &BaseTileItem::compare, found);
}

// The search compares whole items, so the values are put into a temporary one on the stack, which
// is never stored in the array.
CFIndex BaseTileSet::indexOfTile(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row,
                                 int32_t column, bool* found) const {
  BaseTileItem key(identifier, identifier2, kind, row, column);
  return indexOfTile(&key, found);
}

// Null means that the tile is already there or that no array could be made; use tile to get an
// existing one. The new item is lent, and goes with clear or the set unless the caller retains it.
BaseTileItem* BaseTileSet::addTile(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row,
                                   int32_t column) {
  if (!fItems) fItems = NewCoreArray();
  if (!fItems) return nullptr;
  bool found = false;
  const CFIndex index = indexOfTile(identifier, identifier2, kind, row, column, &found);
  if (found) return nullptr;
  auto* item = new BaseTileItem(identifier, identifier2, kind, row, column);
  // The failed search gave the place where the tile belongs, so inserting there keeps the array
  // sorted.
  CFArrayInsertValueAtIndex(fItems, index, item);
  item->Release();  // the array holds the only reference
  return item;
}

BaseTileItem* BaseTileSet::tile(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row,
                                int32_t column) const {
  bool found = false;
  const CFIndex index = indexOfTile(identifier, identifier2, kind, row, column, &found);
  return found ? itemAt(index) : nullptr;
}

// The array itself stays, so tiles can be added again.
void BaseTileSet::clear() {
  if (fItems) CFArrayRemoveAllValues(fItems);
}

void BaseTileSet::dump() const {
  std::printf("(%d %d) - ", fRow, fColumn);
  for (CFIndex i = 0; i < count(); ++i) {
    const BaseTileItem* item = itemAt(i);
    std::printf("%s(r:%d c:%d id:%d st:%d)", i ? ", " : "", item->fRow, item->fColumn, item->fIdentifier, item->fState);
  }
  std::printf("\n");
}

// Only the position counts, not the items, so a set with just a row and a column serves as a
// search key.
CFComparisonResult BaseTileSet::compare(const void* a, const void* b, void*) {
  const auto* x = static_cast<const BaseTileSet*>(a);
  const auto* y = static_cast<const BaseTileSet*>(b);
  if (CFComparisonResult r = Order(x->fRow, y->fRow)) return r;
  return Order(x->fColumn, y->fColumn);
}

// ---- BaseTileColumnSet ----

BaseTileColumnSet::BaseTileColumnSet() : fSets(NewCoreArray()) {}

BaseTileColumnSet::~BaseTileColumnSet() {
  if (fSets) CFRelease(fSets);
}

BaseTileSet* BaseTileColumnSet::setAt(CFIndex index) const {
  return static_cast<BaseTileSet*>(const_cast<void*>(CFArrayGetValueAtIndex(fSets, index)));
}

CFIndex BaseTileColumnSet::indexOfTileSet(BaseTileSet* set, bool* found) const {
  return Search(fSets, set, &BaseTileSet::compare, found);
}

CFIndex BaseTileColumnSet::indexOfTileSet(int32_t row, int32_t column, bool* found) const {
  BaseTileSet key(row, column, true);
  return indexOfTileSet(&key, found);
}

// Finds the set at setRow and setColumn, or makes it, and adds the tile there. row and column are
// the tile's own and are not checked against the set's. A tile already in that set gives null.
BaseTileItem* BaseTileColumnSet::addTile(int32_t setRow, int32_t setColumn, int32_t identifier, int32_t identifier2,
                                         BaseTileItemType kind, int32_t row, int32_t column) {
  if (!fSets) return nullptr;
  bool found = false;
  const CFIndex index = indexOfTileSet(setRow, setColumn, &found);
  BaseTileSet* set;
  if (found) {
    set = setAt(index);
  } else {
    set = new BaseTileSet();
    // The position must be the one searched for, and be set before the insertion, as index is
    // right only for it.
    set->fRow = setRow;
    set->fColumn = setColumn;
    set->fKey = true;
    CFArrayInsertValueAtIndex(fSets, index, set);
    // The array has its own reference, so the set stays alive for the call below.
    set->Release();
  }
  return set->addTile(identifier, identifier2, kind, row, column);
}

_QVRect BaseTileColumnSet::boundingRect() const {
  _QVRect bounds = {0, 0, 0, 0};
  for (CFIndex i = 0; i < count(); ++i) {
    const BaseTileSet* set = setAt(i);
    // A set at row 2, column 3 gives {1536, 1024, 512, 512}: the column makes the first value, the
    // row the second.
    const _QVRect block = {set->fColumn * kBlockSize, set->fRow * kBlockSize, kBlockSize, kBlockSize};
    bounds = QVRectSupersect(bounds, block);
  }
  return bounds;
}

// Both arrays are sorted by position, so comparing index by index is enough. Tiles and states are
// not looked at: sets at the same positions are equal even when their items differ.
bool BaseTileColumnSet::equal(const BaseTileColumnSet* other) const {
  if (!other || count() != other->count()) return false;
  for (CFIndex i = 0; i < count(); ++i)
    if (BaseTileSet::compare(setAt(i), other->setAt(i), nullptr) != kCFCompareEqualTo) return false;
  return true;
}

bool BaseTileColumnSet::hasIncompleteColumns() const {
  for (CFIndex i = 0; i < count(); ++i)
    if (setAt(i)->fState == BaseTileSet::kIncomplete) return true;
  return false;
}

void BaseTileColumnSet::dump() const {
  for (CFIndex i = 0; i < count(); ++i) setAt(i)->dump();
}
