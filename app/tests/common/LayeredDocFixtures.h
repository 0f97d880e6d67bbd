// Real layered documents for the tests of the window and the modules: a document over a small
// empty core document with a file path, and a catalogue key whose global id the catalogue knows.
#pragma once

#include <QString>

#include "HMDoc.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVExploreService.h"
#include "QVGeometry.h"
#include "QVQtPath.h"

namespace layereddocfixtures {

// The document's core document becomes a new empty 8 x 8 RGB one whose file is at path (none
// when empty).
inline void GiveCoreDoc(HMDoc& doc, const QString& path = QString()) {
  QVDocRef core = QVDocCreateWithParams(QVRectMake(0, 0, 8, 8), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  doc.setNativeDoc(core);
  QVDocRelease(core);
  if (!path.isEmpty()) doc.setDocPath(QVQtPath(path));
}

// The document gets a catalogue key of its own under which the catalogue answers the global id.
inline void GiveGlobalID(HMDoc& doc, const QString& guid) {
  static qint64 sNext = 700000;
  const QVExploreKey key(QVExploreKey::kOriginCatalogue, ++sNext);
  QVExploreService::sharedInstance()->setGuidForKeyForTesting(key, guid);
  doc.setExploreKey(key);
}

}  // namespace layereddocfixtures
