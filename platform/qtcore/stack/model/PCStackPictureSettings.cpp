// The record of what a picture of a whole edit shows.
#include "PCStackPictureSettings.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QImage>

#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVStackDictionary.h"

namespace {
// A bundle's keys that no render reads: the name the user gave it and the style last applied.
bool IsPictureNeutralBundleKey(CFTypeRef key) { return CFEqual(key, CFSTR("name")) || CFEqual(key, CFSTR("styleID")); }

// A group's settings form with its bundles as a render takes them (a new reference).
CFDictionaryRef CreatePictureGroupForm(CFDictionaryRef group) {
  CFMutableDictionaryRef copy = QVStackDictionary::createMutableCopy(group);
  bool wrong = false;
  CFArrayRef bundles = QVStackDictionary::array(group, CFSTR("bundles"), &wrong);
  if (!bundles) return copy;
  CFMutableArrayRef kept = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (CFIndex i = 0; i < CFArrayGetCount(bundles); ++i) {
    CFTypeRef bundle = CFArrayGetValueAtIndex(bundles, i);
    if (!bundle || CFGetTypeID(bundle) != CFDictionaryGetTypeID()) {
      CFArrayAppendValue(kept, bundle);
      continue;
    }
    const auto form = static_cast<CFDictionaryRef>(bundle);
    // The overlay is drawn over on-screen previews only.
    if (QVStackDictionary::string(form, CFSTR("classID")) == PCModel::kBundleQuickMaskOverlay) continue;
    QVQtCF::Ref<CFMutableDictionaryRef> shown(QVStackDictionary::createWithout(form, IsPictureNeutralBundleKey));
    if (shown.get()) CFArrayAppendValue(kept, shown.get());
  }
  CFDictionarySetValue(copy, CFSTR("bundles"), kept);
  CFRelease(kept);
  return copy;
}

// A stack's settings form as a render takes it (a new reference).
CFDictionaryRef CreatePictureStackForm(CFDictionaryRef stack) {
  CFMutableDictionaryRef copy = QVStackDictionary::createMutableCopy(stack);
  bool wrong = false;
  CFArrayRef groups = QVStackDictionary::array(stack, CFSTR("groups"), &wrong);
  if (!groups) return copy;
  CFMutableArrayRef kept = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (CFIndex i = 0; i < CFArrayGetCount(groups); ++i) {
    CFTypeRef group = CFArrayGetValueAtIndex(groups, i);
    if (!group || CFGetTypeID(group) != CFDictionaryGetTypeID()) {
      CFArrayAppendValue(kept, group);
      continue;
    }
    QVQtCF::Ref<CFDictionaryRef> shown(CreatePictureGroupForm(static_cast<CFDictionaryRef>(group)));
    CFArrayAppendValue(kept, shown.get());
  }
  CFDictionarySetValue(copy, CFSTR("groups"), kept);
  CFRelease(kept);
  return copy;
}
}  // namespace

int PCStackPictureSettings::create(const QVCoreStackDocCtrlr* doc, QByteArray& outRecord) {
  outRecord.clear();
  if (!doc) return 1026;
  QByteArray record;
  QDataStream out(&record, QIODevice::WriteOnly);
  const _QVRectF canvas = doc->canvasRect100();
  out << canvas.x << canvas.y << canvas.width << canvas.height << qint32(doc->numLayers());
  CFMutableArrayRef stacks = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  QVQtCF::Ref<CFMutableArrayRef> stacksHeld(stacks);
  for (int i = 0; i < doc->numLayers(); ++i) {
    const QVCoreStackLayer* layer = doc->layerAtIndex(i);
    if (!layer || !layer->stackCtrlr()) return 1026;
    const QVOrientation place = layer->transform();
    const QColor fill = layer->fillColor();
    // The mask's pixels are shared by copies and detached by every change: its key stands for them.
    out << layer->visible() << layer->opacity() << qint32(layer->blendMode()) << layer->origin().x << layer->origin().y
        << place.translationX << place.translationY << place.scaleX << place.scaleY << place.centerX << place.centerY
        << place.angle << layer->mask().cacheKey() << fill.isValid() << (fill.isValid() ? quint32(fill.rgba()) : 0u);
    QVQtCF::Ref<CFDictionaryRef> form(layer->stackCtrlr()->createInfo());
    QVQtCF::Ref<CFDictionaryRef> shown(CreatePictureStackForm(form.get()));
    CFArrayAppendValue(stacks, shown.get());
  }
  // The stacks in the archives' one canonical form (sorted keys), so equal settings are equal bytes.
  QVQtCF::Ref<CFMutableDictionaryRef> root(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  CFDictionarySetValue(root.get(), PCStackArchive::kLayersKey, stacks);
  CFDataRef written = nullptr;
  if (const int err = PCStackArchive::write(root.get(), written)) return err;
  QVQtCF::Ref<CFDataRef> writtenHeld(written);
  out << QVQtCF::toByteArray(written);
  outRecord = record;
  return 0;
}

bool PCStackPictureSettings::filterRequiresUpdate(const QVCoreStackDocCtrlr* doc, const QByteArray& previous) {
  if (previous.isEmpty()) return true;
  QByteArray now;
  if (const int err = create(doc, now)) {
    QV_LOG_EVENT(err);
    return true;
  }
  return now != previous;
}
