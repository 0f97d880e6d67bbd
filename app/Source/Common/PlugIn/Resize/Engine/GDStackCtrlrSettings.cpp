// The resize stack controller's settings: which parts differ from the defaults, the size of the
// picture they stand on in its archives, the resets of a part, snapshots of the resize group and
// the host application's dictionary.
#include <algorithm>
#include <cmath>

#include "GDModel.h"
#include "GDStackBundleChildAlgorithm.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleFilmGrain.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleSharpening.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackGroupResize.h"
#include "GDStackSettings.h"
#include "PCStackSnapShot.h"
#include "QVCoreMLConfigureParams.h"
#include "QVCoreStackItem.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"

// Compares the resize group's bundles with their defaults, writes and reads the picture size kept
// in the archive, puts parts back to their defaults, and takes and applies snapshots of the group.
// Reset and snapshot restore change the same bundles: both drop bundles that are not permanent,
// then link the algorithm bundle again and announce the change, in that order. The picture size
// comes from the layer's rectangle first and from the last loaded archive second. The host
// dictionary and the host's fixed values are handled bundle by bundle, and the first error ends
// the work.
int GDStackCtrlr::availableSettings(GDStackSettings& settings) const {
  int mask = 0;
  if (const GDStackBundleDocumentSize* size = documentSizeBundle()) {
    if (!size->documentSize().isDefault()) mask |= 0x01;
    if (!size->isDefaultCrop()) mask |= 0x04;
  }
  // An enabled bundle counts even with default settings, and an edited one counts even while
  // switched off. Sharpening that was changed and then turned off still sets 0x08.
  auto differs = [](const QVCoreStackBundle* bundle) { return bundle && (bundle->enabled() || !bundle->isDefault()); };
  if (differs(sharpeningBundle())) mask |= 0x08;
  if (differs(filmGrainBundle())) mask |= 0x10;
  if (differs(tilingBundle())) mask |= 0x20;
  if (differs(galleryWrapBundle())) mask |= 0x40;
  settings.setSettingsFlags(mask);
  // The cast is needed because filteredImageRectAt100 is declared without const, while this method
  // is const.
  settings.setRects(croppedImageRectAt100(), const_cast<GDStackCtrlr*>(this)->filteredImageRectAt100());
  return 0;
}

// The layer's own rectangle wins over the archive's size. With a rectangle of 0 x 0 the archive's
// value is returned, which is itself 0 x 0 when nothing was read.
_QVSizeF GDStackCtrlr::settingsDimension() const {
  if (fImageRect.width > 0 && fImageRect.height > 0) return {fImageRect.width, fImageRect.height};
  return fSettingsDimension;
}

void GDStackCtrlr::addModelInfo(CFMutableDictionaryRef info) const {
  QVQtCF::Ref<CFStringRef> key(CFStringCreateWithCString(nullptr, kDimensionsKey, kCFStringEncodingUTF8));
  const _QVSizeF size = settingsDimension();
  // The sides are rounded before they are tested, so 0.4 becomes 0 and counts as unknown, while
  // 2999.6 is written as 3000.
  const int64_t w = std::llround(double(size.width)), h = std::llround(double(size.height));
  // Unknown: no key (nor one an earlier load kept).
  if (!(w > 0 && h > 0)) {
    CFDictionaryRemoveValue(info, key.get());
    return;
  }
  QVQtCF::Ref<CFNumberRef> width(CFNumberCreate(nullptr, kCFNumberSInt64Type, &w));
  QVQtCF::Ref<CFNumberRef> height(CFNumberCreate(nullptr, kCFNumberSInt64Type, &h));
  const void* values[] = {width.get(), height.get()};
  // The array's callbacks retain both numbers, so they outlive the local references.
  QVQtCF::Ref<CFArrayRef> pair(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
  CFDictionarySetValue(info, key.get(), pair.get());
}

void GDStackCtrlr::loadModelInfo(CFDictionaryRef info) {
  // Cleared before anything is read, so an archive without the key, or with a bad value, cannot
  // leave the size of an earlier one behind.
  fSettingsDimension = {0.0f, 0.0f};
  QVQtCF::Ref<CFStringRef> key(CFStringCreateWithCString(nullptr, kDimensionsKey, kCFStringEncodingUTF8));
  CFTypeRef value = info ? CFDictionaryGetValue(info, key.get()) : nullptr;
  if (!value) return;
  // Two whole numbers from 1 to the longest side; anything else is an unknown size.
  int64_t sides[2] = {0, 0};
  // The type is checked before the cast and the count. A false result here also keeps the loop
  // below from touching the value.
  bool valid = CFGetTypeID(value) == CFArrayGetTypeID() && CFArrayGetCount(static_cast<CFArrayRef>(value)) == 2;
  for (CFIndex i = 0; valid && i < 2; ++i) {
    CFTypeRef side = CFArrayGetValueAtIndex(static_cast<CFArrayRef>(value), i);
    double d = 0;
    // Reading as a double accepts integer and floating-point numbers alike: 3000.0 passes, while
    // 3000.5 fails the floor test and 0 fails the lower bound.
    valid = side && CFGetTypeID(side) == CFNumberGetTypeID() &&
            CFNumberGetValue(static_cast<CFNumberRef>(side), kCFNumberDoubleType, &d) && std::isfinite(d) &&
            d == std::floor(d) && d >= 1 && d <= double(kMaxDimension);
    if (valid) sides[i] = int64_t(d);
  }
  if (!valid) {
    QVLogUTF8("Resize: the settings' picture size is not two whole numbers from 1 to %lld; read as unknown",
              static_cast<long long>(kMaxDimension));
    return;
  }
  // Both sides are at most 1048576 (2 to the 20th), which a float holds exactly, so the narrowing
  // loses nothing.
  fSettingsDimension = {float(sides[0]), float(sides[1])};
}

int GDStackCtrlr::createPresetArchive(const GDStackSettings& settings, CFDataRef& outData) const {
  outData = nullptr;
  // Success with no data counts as a failure too, and whatever code createArchive gives, the
  // caller sees 1002.
  if (createArchive(outData, &settings) == 0 && outData) return 0;
  if (outData) CFRelease(outData);
  outData = nullptr;
  return 1002;
}

CFDictionaryRef GDStackCtrlr::createPresetInfo(const GDStackSettings& settings) const { return createInfo(&settings); }

QStringList GDStackCtrlr::groupIDsForStackPart(GDStackPart) { return {GDModel::kGroupResize}; }

int GDStackCtrlr::reset(GDStackPart part, bool) {
  if (part == GDStackPartNone) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  GDStackGroupResize* group = resizeGroup();
  if (!group) return 0;
  // The index moves on only at the end of the body, because removing a bundle brings the next one
  // to the same index.
  for (int i = 0; i < group->numBundles();) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    // This test comes before the part is looked at, so bundles that are not permanent leave on a
    // reset of the size or the algorithm alone as well.
    if (!bundle->permanent()) {
      // Not one of the group's own: it leaves (the walk stays at the same index).
      if (int err = removeBundle(bundle)) return err;
      continue;
    }
    auto* size = dynamic_cast<GDStackBundleDocumentSize*>(bundle);
    // Size and algorithm are both named parts of the document-size bundle, so for these two parts
    // the other permanent bundles pass through unchanged.
    if (size && part == GDStackPartSize) {
      size->resetName(QString::fromLatin1(GDBundleDocumentSize::kPartSize));
    } else if (size && part == GDStackPartAlgorithm) {
      size->resetName(QString::fromLatin1(GDBundleDocumentSize::kPartAlgorithm));
    } else if (part == GDStackPartAll) {
      bundle->reset();
      // Only bundles that can be disabled are switched off; the others are reset and keep their
      // enabled state.
      if (bundle->canDisable()) bundle->setEnabled(false);
    }
    ++i;
  }
  linkAlgorithm();
  stackChanged(true);
  return 0;
}

int GDStackCtrlr::createSnapShot(const QStringList& groupIDs, PCStackSnapShot*& outSnapShot) {
  outSnapShot = nullptr;
  auto* snapShot = new PCStackSnapShot();
  for (const QString& id : groupIDs) {
    QVCoreStackGroup* group = groupWithClassID(id);
    if (!group)
      if (int err = makeGroup(id, group)) {
        snapShot->Release();
        return err;
      }
    snapShot->addGroup(new PCStackSnapShotGroup(group));
  }
  // The target bundle is recorded only when its group is among the requested ids, so the snapshot
  // never names a target from a group it does not hold.
  if (QVCoreStackGroup* target = QVCoreStackGroupFromBundle(targetBundle()))
    if (groupIDs.contains(target->classID())) snapShot->setTargetBundle(targetBundle());
  snapShot->setImageRect(fImageRect);
  snapShot->setOrientation(orientation());
  outSnapShot = snapShot;
  return 0;
}

int GDStackCtrlr::createSnapShotForPart(GDStackPart part, PCStackSnapShot*& outSnapShot) {
  return createSnapShot(groupIDsForStackPart(part), outSnapShot);
}

int GDStackCtrlr::applySnapShot(const PCStackSnapShot& snapShot) {
  // By class id and settings, so that a snapshot of another stack (a merged archive's) applies too:
  // the group's own bundles take the snapshot's settings, bundles it does not hold leave, the
  // others it holds come back (a copy of one that lives in another stack).
  for (int i = 0; i < snapShot.numGroups(); ++i) {
    const PCStackSnapShotGroup* held = snapShot.groupAtIndex(i);
    QVCoreStackGroup* group = groupWithClassID(held->classID());
    if (!group)
      if (int err = makeGroup(held->classID(), group)) return err;
    // Compares by pointer, not by class: a bundle of the same class and settings from another
    // stack is not a match.
    auto holds = [held](const QVCoreStackBundle* bundle) {
      for (int k = 0; k < held->numItems(); ++k)
        if (held->itemAtIndex(k).bundle() == bundle) return true;
      return false;
    };
    // Walks from the end so that a removal does not shift the indexes still to be visited.
    for (int b = group->numBundles() - 1; b >= 0; --b) {
      QVCoreStackBundle* bundle = group->bundleAtIndex(b);
      if (bundle->permanent() || holds(bundle)) continue;
      if (int err = removeBundle(bundle)) return err;
    }
    for (int k = 0; k < held->numItems(); ++k) {
      const PCStackSnapShotItem& item = held->itemAtIndex(k);
      QVCoreStackBundle* bundle = item.bundle();
      QVCoreStackBundle* mine = nullptr;
      // A permanent bundle is never replaced. The group's own one of that class stays in place and
      // only takes over the settings, so pointers to it remain valid.
      if (bundle && bundle->permanent()) {
        mine = group->bundleWithClassID(item.classID());
        if (!mine) {
          QV_LOG_EVENT(1016);
          return 1016;
        }
      } else if (bundle && group->indexOfBundle(bundle) >= 0) {
        mine = bundle;
      } else if (bundle) {
        // A bundle with a parent still belongs to another stack and is copied; one without a
        // parent, such as one removed earlier, goes back in itself. Either way the local reference
        // owns one count.
        QVRef<QVCoreStackBundle> copy(bundle->parent() ? bundle->createCopy()
                                                       : QVRef<QVCoreStackBundle>::Retain(bundle).Detach());
        // The old position is capped at the group's present size: index 7 in a group of 6 inserts
        // at 6, the end.
        if (int err = insertBundleAtIndex(group, copy.get(), std::min(item.index(), group->numBundles()))) return err;
        mine = copy.get();
      }
      // Runs for kept, matched and inserted bundles alike, since their settings may have changed
      // after the snapshot was taken. An item without a bundle is skipped.
      if (mine)
        if (int err = mine->reloadInfo(item.info())) return err;
    }
  }
  // Also a pointer test: a target that came in as a copy is not found, and the stack's present
  // target stays.
  if (QVCoreStackBundle* target = snapShot.targetBundle())
    if (containsBundle(target)) setTargetBundle(target);
  linkAlgorithm();
  stackChanged(true);
  return 0;
}

int GDStackCtrlr::configureForPhotoshop() {
  // Logs 1026 for a missing bundle as well as a missing item, so the callers only have to return
  // the code.
  auto item = [](QVCoreStackBundle* bundle, const char* classID) -> QVCoreStackItem* {
    QVCoreStackItem* found = bundle ? bundle->stackItemWithClassID(QString::fromLatin1(classID)) : nullptr;
    if (!found) QV_LOG_EVENT(1026);
    return found;
  };
  QVCoreStackBundle* sharpening = sharpeningBundle();
  QVCoreStackItem* highPass = item(sharpening, "QVCoreFilterSharpenHighPass");
  if (!highPass) return 1026;
  highPass->setParamInt(CFSTR("SharpenHighPassRadius"), 2);
  QVCoreStackItem* progressive = item(sharpening, "QVCoreFilterSharpenProgressive");
  if (!progressive) return 1026;
  progressive->setParamFloat(CFSTR("SharpenProgressiveDetail"), 1.0f);
  progressive->setParamFloat(CFSTR("SharpenProgressiveSmoothing"), 0.0f);
  QVCoreStackItem* unsharp = item(sharpening, "QVCoreFilterUnsharpMask");
  // The color protection item only has to exist; no value is set on it. The check comes before the
  // unsharp mask is written, so without that item those two values stay as they were.
  if (!unsharp || !item(sharpening, "QVCoreFilterProtectColors")) return 1026;
  unsharp->setParamFloat(CFSTR("UnsharpMaskThreshold"), 4.0f);
  unsharp->setParamFloat(CFSTR("UnsharpMaskRadius"), 1.0f);
  QVCoreStackBundle* grain = filmGrainBundle();
  QVCoreStackItem* first = grain && grain->numStackItems() > 0 ? grain->stackItemAtIndex(0) : nullptr;
  if (!first) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  first->setParamFloat(CFSTR("FilmGrainSize"), 1.0f);
  // The name holds a two-byte UTF-8 character, so it must be decoded as UTF-8; Latin-1 would turn
  // it into two characters and give a different name.
  const QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromUtf8("Kodak\xC2\xAE T-Max 400.tif")));
  first->setParamCFString(CFSTR("FilmGrainName"), name.get());
  return 0;
}

int GDStackCtrlr::createPhotoshopInfo(CFMutableDictionaryRef& outInfo) const {
  outInfo = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                      &kCFTypeDictionaryValueCallBacks);
  if (!outInfo) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  const QVCoreGraphicsDeviceID accelerator = QVCoreMLConfigureParams::defaultAccelerator();
  QVUtilsCFDictionarySetValueLongLong(outInfo, CFSTR("AcceleratorVendorID"), int64_t(accelerator.vendorID));
  QVUtilsCFDictionarySetValueLongLong(outInfo, CFSTR("AcceleratorDeviceID"), int64_t(accelerator.deviceID));
  QVUtilsCFDictionarySetValueLongLong(outInfo, CFSTR("AcceleratorNumber"), int64_t(accelerator.number));
  QVUtilsCFDictionarySetValueLongLong(outInfo, CFSTR("AcceleratorRegistryID"), int64_t(accelerator.reserved));
  int err = 0;
  // A bundle the stack lacks adds no entries and is no error. Once one bundle fails, the later
  // ones are not asked.
  if (const GDStackBundleDocumentSize* size = documentSizeBundle()) err = size->savePhotoShopInfo(outInfo);
  if (err == 0)
    if (const GDStackBundleSharpening* sharpening = sharpeningBundle()) err = sharpening->savePhotoShopInfo(outInfo);
  if (err == 0)
    if (const GDStackBundleFilmGrain* grain = filmGrainBundle()) err = grain->savePhotoShopInfo(outInfo);
  if (err == 0)
    if (const GDStackBundleGalleryWrap* wrap = galleryWrapBundle()) err = wrap->savePhotoShopInfo(outInfo);
  // The half-filled dictionary is released and the pointer cleared, so the caller owns something
  // only when the result is 0.
  if (err != 0) {
    CFRelease(outInfo);
    outInfo = nullptr;
  }
  return err;
}
