// One entry of a grid's scene: the key of a catalogue item and its kind (counted: a scene and
// whoever reads it share the entries).
#pragma once

#include "CBaseCore.h"
#include "QVExploreKey.h"

class ZarvoBrowserModelItem : public CBaseCore {
 public:
  enum Kind { kFile = 0, kFolder = 1, kAlbum = 2 };

  explicit ZarvoBrowserModelItem(Kind kind = kFile) : fKind(kind) {}
  ~ZarvoBrowserModelItem() override;

  const QVExploreKey& key() const { return fKey; }
  void setKey(const QVExploreKey& key) { fKey = key; }
  Kind kind() const { return fKind; }
  bool isContainer() const { return fKind != kFile; }

 private:
  QVExploreKey fKey;
  Kind fKind;
};
