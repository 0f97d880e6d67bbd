// The bundles that hold one filter per kind with a switch each (blur, sharpening): a kind's
// filter and switch key, and the switch read and written on the bundle's item.
#pragma once

#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"

namespace stackbundlekinds {

struct Kind {
  const char* filter;   // the filter's class
  const char* enabled;  // its boolean switch
};

inline QVCoreStackItem* ItemOf(const QVCoreStackBundle& bundle, const Kind& kind) {
  return bundle.stackItemWithClassID(QLatin1String(kind.filter));
}

inline bool Enabled(const QVCoreStackBundle& bundle, const Kind& kind) {
  const QVCoreStackItem* item = ItemOf(bundle, kind);
  if (!item) return false;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QLatin1String(kind.enabled)));
  return item->paramBool(key.get());
}

inline void SetEnabled(const QVCoreStackBundle& bundle, const Kind& kind, bool enabled) {
  QVCoreStackItem* item = ItemOf(bundle, kind);
  if (!item) return;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QLatin1String(kind.enabled)));
  item->setParamBool(key.get(), enabled);
}

}  // namespace stackbundlekinds
