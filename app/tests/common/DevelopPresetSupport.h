// A develop preset made in the test: the exposure raised by a number of stops, as the settings
// archive a stored preset holds.
#pragma once

#include <QByteArray>

#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"

namespace apptest {

// A develop preset that raises the exposure by ev.
inline QByteArray ExposurePreset(double ev) {
  QVRef<PCStackDocCtrlr> doc;
  if (PCMakeScratchDoc(_QVRectF{0, 0, 400, 300}, QByteArray(), doc) != 0) return {};
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundleColorTone* tone = stack ? stack->colorToneBundle() : nullptr;
  if (!tone) return {};
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString("ToneEnhancerExposure"));
  QVCoreStackItem* item = nullptr;
  for (int i = 0; i < tone->numStackItems() && !item; ++i)
    if (tone->stackItemAtIndex(i)->hasParam(key.get())) item = tone->stackItemAtIndex(i);
  for (int g = 0; g < stack->numGroups() && !item; ++g)
    for (int b = 0; b < stack->groupAtIndex(g)->numBundles() && !item; ++b)
      for (int i = 0; i < stack->groupAtIndex(g)->bundleAtIndex(b)->numStackItems() && !item; ++i)
        if (stack->groupAtIndex(g)->bundleAtIndex(b)->stackItemAtIndex(i)->hasParam(key.get()))
          item = stack->groupAtIndex(g)->bundleAtIndex(b)->stackItemAtIndex(i);
  if (!item) return {};
  QVQtCF::Ref<CFNumberRef> value(CFNumberCreate(nullptr, kCFNumberDoubleType, &ev));
  if (item->setParamValue(key.get(), value.get(), nullptr) != 0) return {};
  stack->stackChanged(true);
  QByteArray bytes;
  if (PCScratchDocBytes(doc.get(), bytes) != 0) return {};
  return bytes;
}

}  // namespace apptest
