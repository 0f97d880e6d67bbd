// One entry of a grid's scene: the key of a catalogue item, its kind, and the group it belongs
// to (counted: a scene and whoever reads it share the entries). Scenes hold the kinds made by
// ZarvoBrowserModelItemFile, ZarvoBrowserModelItemFolder and ZarvoBrowserModelItemAlbum.
#pragma once

#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class ZarvoBrowserModelItem : public CBaseCore {
 public:
  enum Kind { kFile = 0, kFolder = 1, kAlbum = 2 };

  const QVExploreKey& key() const { return fKey; }
  void setKey(const QVExploreKey& key) { fKey = key; }
  Kind kind() const { return fKind; }
  bool isContainer() const { return fKind != kFile; }

  // The item this one was added to with addChild; null at the top of a scene.
  ZarvoBrowserModelItem* parent() const { return fParent; }
  // Appends child (taking a reference) and makes this item its parent. Null, this item itself,
  // or an item that already has a parent is ignored.
  void addChild(ZarvoBrowserModelItem* child);
  const std::vector<ZarvoBrowserModelItem*>& children() const { return fChildren; }

 protected:
  explicit ZarvoBrowserModelItem(Kind kind) : fKind(kind) {}
  ~ZarvoBrowserModelItem() override;

 private:
  QVExploreKey fKey;
  Kind fKind;
  ZarvoBrowserModelItem* fParent = nullptr;
  std::vector<ZarvoBrowserModelItem*> fChildren;
};
