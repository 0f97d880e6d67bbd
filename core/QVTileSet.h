// Tile sets: which tiles of a document view are wanted or ready, as items sorted within
// 512 x 512 blocks of the canvas and blocks sorted within a column set.
#pragma once

#include <CoreFoundation/CFArray.h>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

// Kinds of tile items; the values belong to the users.
typedef int32_t BaseTileItemType;

// One tile: position, kind and identifiers, optionally with its image (one reference held).
class BaseTileItem : public CBaseCore {
 public:
  BaseTileItem();
  BaseTileItem(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row, int32_t column);
  ~BaseTileItem() override;

  int init(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row, int32_t column);
  void setImage(struct __QVImage* image);
  struct __QVImage* image() const {
    return fImage;
  }

  // By row, column, kind, identifier, second identifier; -1, 0 or 1.
  static CFComparisonResult compare(const void* a, const void* b, void* context);

  struct __QVImage* fImage = nullptr;
  int32_t fRow = -1;
  int32_t fColumn = -1;
  bool fFlag = true;
  int32_t fIdentifier = -1;
  int32_t fIdentifier2 = -1;
  BaseTileItemType fKind = 0;
  int32_t fState = 0;
  // Further fields of the callers, zero at construction.
  void* fUserData = nullptr;
  int32_t fUserValue = 0;
};

// The items of one 512 x 512 block, kept sorted by BaseTileItem::compare.
class BaseTileSet : public CBaseCore {
 public:
  static constexpr int32_t kIncomplete = 2;

  BaseTileSet();
  // A lookup key only: no item array.
  BaseTileSet(int32_t row, int32_t column, bool key);
  ~BaseTileSet() override;

  // Where the item is or would be inserted; *found when it is there.
  CFIndex indexOfTile(BaseTileItem* item, bool* found) const;
  CFIndex indexOfTile(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row, int32_t column,
                      bool* found) const;
  // The new item (the set holds it), or null when an equal one is there.
  BaseTileItem* addTile(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row, int32_t column);
  BaseTileItem* tile(int32_t identifier, int32_t identifier2, BaseTileItemType kind, int32_t row, int32_t column) const;
  void clear();
  // "(row column) - (r:.. c:.. id:.. st:..), ..." on standard output.
  void dump() const;
  CFIndex count() const { return fItems ? CFArrayGetCount(fItems) : 0; }
  BaseTileItem* itemAt(CFIndex index) const;

  // By row, then column; the items are not compared.
  static CFComparisonResult compare(const void* a, const void* b, void* context);

  bool fKey = false;
  int32_t fRow = -1;
  int32_t fColumn = -1;
  CFMutableArrayRef fItems = nullptr;
  int32_t fState = 0;
};

// The blocks of a view, kept sorted by BaseTileSet::compare.
class BaseTileColumnSet : public CBaseCore {
 public:
  BaseTileColumnSet();
  ~BaseTileColumnSet() override;

  CFIndex indexOfTileSet(BaseTileSet* set, bool* found) const;
  CFIndex indexOfTileSet(int32_t row, int32_t column, bool* found) const;
  // Adds the item to the block (setRow, setColumn), made when missing; the set's answer.
  BaseTileItem* addTile(int32_t setRow, int32_t setColumn, int32_t identifier, int32_t identifier2,
                        BaseTileItemType kind, int32_t row, int32_t column);
  // The union of the blocks' pixel squares; (0, 0, 0, 0) without blocks.
  _QVRect boundingRect() const;
  // Same number of blocks with the same row and column at each index.
  bool equal(const BaseTileColumnSet* other) const;
  bool hasIncompleteColumns() const;
  void dump() const;
  CFIndex count() const { return fSets ? CFArrayGetCount(fSets) : 0; }
  BaseTileSet* setAt(CFIndex index) const;

  CFMutableArrayRef fSets = nullptr;
};
