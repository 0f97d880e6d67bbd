// Which part of which document changed: the document (borrowed), the changed rectangle in
// document pixels and the changed tiles (one reference held). Carried by the signal hub.
#pragma once

#include <QMetaType>

#include "QVCoreTypes.h"

class BaseTileSet;
class HMDoc;

class HMUpdateMsg {
 public:
  HMUpdateMsg() = default;
  HMUpdateMsg(const HMUpdateMsg& other);
  HMUpdateMsg& operator=(const HMUpdateMsg& other);
  ~HMUpdateMsg();

  // Sets all three: the tile set is retained and the old one released.
  void initialize(HMDoc* document, BaseTileSet* tiles, const _QVRect& changed);
  void setDoc(HMDoc* document) { doc = document; }
  void setTileSet(BaseTileSet* tiles);

  HMDoc* doc = nullptr;
  _QVRect rect{};
  BaseTileSet* tileSet = nullptr;
};

Q_DECLARE_METATYPE(HMUpdateMsg)
