// The document update message's reference on its tiles.
#include "HMUpdateMsg.h"

#include "KTZRefs.h"
#include "QVTileSet.h"

// Copying, refilling and destroying a message all change tileSet through setTileSet(), which keeps
// its one reference balanced; doc stays a bare pointer.
HMUpdateMsg::HMUpdateMsg(const HMUpdateMsg& other) : doc(other.doc), rect(other.rect) { setTileSet(other.tileSet); }

HMUpdateMsg& HMUpdateMsg::operator=(const HMUpdateMsg& other) {
  doc = other.doc;
  rect = other.rect;
  // Self-assignment needs no test: the same set is retained before it is released.
  setTileSet(other.tileSet);
  return *this;
}

HMUpdateMsg::~HMUpdateMsg() { setTileSet(nullptr); }

void HMUpdateMsg::initialize(HMDoc* document, BaseTileSet* tiles, const _QVRect& changed) {
  doc = document;
  rect = changed;
  setTileSet(tiles);
}

void HMUpdateMsg::setTileSet(BaseTileSet* tiles) { KTZReplaceRef(tileSet, tiles); }
