// Helpers of the layered document's tests: core documents with named layers built in code, and a
// document loaded from one.
#pragma once

#include <gtest/gtest.h>

#include <CoreFoundation/CFString.h>
#include <QString>
#include <QStringList>

#include <vector>

#include "CBaseCore.h"
#include "HMDoc.h"
#include "HMLayer.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace layereddoc {

// The first display facet.
constexpr QVPreviewDisplayModeFacet kFacet1 = static_cast<QVPreviewDisplayModeFacet>(1);
// Every facet at once.
constexpr QVPreviewDisplayModeFacet kAllFacets = static_cast<QVPreviewDisplayModeFacet>(-1);

struct CoreLayerSpec {
  const char* name;
  _QVRect rect;
};

// A core document of the bounds with one layer (and its image) per entry, first entry on top.
inline QVDocRef MakeCoreDoc(_QVRect bounds, const std::vector<CoreLayerSpec>& layers, int32_t depth = 8) {
  QVDocRef doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, depth, 4, 0, 72.0, 72.0);
  for (const CoreLayerSpec& spec : layers) {
    CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, spec.name, kCFStringEncodingUTF8);
    QVLayerRef layer = QVLayerCreateWithParams(name, kQVColorSpaceRGB, depth, spec.rect, 1, 0);
    CFRelease(name);
    EXPECT_EQ(0, QVLayerCreateImage(layer));
    QVDocAddLayer(doc, layer, -1, 0);
    QVLayerRelease(layer);
  }
  return doc;
}

// Layers of the names, each of the whole bounds.
inline QVDocRef MakeCoreDoc(const QStringList& names, _QVRect bounds = {0, 0, 64, 48}) {
  std::vector<QByteArray> keep;
  std::vector<CoreLayerSpec> specs;
  for (const QString& name : names) keep.push_back(name.toUtf8());
  for (const QByteArray& name : keep) specs.push_back({name.constData(), bounds});
  return MakeCoreDoc(bounds, specs);
}

// A new document loaded (status 0, no preview) from a core document of those layers.
inline QVRef<HMDoc> MakeDoc(const QStringList& names, _QVRect bounds = {0, 0, 64, 48}) {
  QVRef<HMDoc> doc(new HMDoc());
  QVDocRef core = MakeCoreDoc(names, bounds);
  EXPECT_EQ(0, doc->loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false));
  QVDocRelease(core);
  return doc;
}

// The layer names of the document in order.
inline QStringList Names(const HMDoc& doc) {
  QStringList names;
  for (int i = 0; i < doc.layerCount(); ++i) names << doc.GetLayer(i)->displayName();
  return names;
}

}  // namespace layereddoc
