// The resize document's archives: its layer's settings read, written, snapshot and merged, and
// the host application's information dictionary of the output.
#include <QFileInfo>

#include "GDStackCtrlr.h"
#include "GDStackDocCtrlr.h"
#include "GDStackSettings.h"
#include "QVCoreStackLayer.h"
#include "QVLog.h"
#include "QVUtilsDictionary.h"

namespace {
// Every key of from set into into (the keys of from replace those of into).
void SetEach(CFDictionaryRef from, CFMutableDictionaryRef into) {
  CFDictionaryApplyFunction(
      from,
      [](const void* key, const void* value, void* context) {
        CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(context), key, value);
      },
      into);
}
}  // namespace

int GDStackDocCtrlr::loadArchive(CFDataRef data) { return loadArchiveParts(data, GDStackArchivePartAll); }

int GDStackDocCtrlr::loadArchiveParts(CFDataRef data, GDStackArchivePart) {
  if (!data) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  CFDictionaryRef info = nullptr;
  bool model = false;
  if (int err = GDStackSettings::readArchive(data, &info, &model)) return err;
  // A document without layers takes the archive as the settings of a new one.
  const bool fresh = !targetCtrlr();
  if (fresh) {
    QVRef<GDStackCtrlr> fresh(new GDStackCtrlr());
    int err = fresh->configureModel();
    if (err == 0) err = addLayer(QFileInfo(path()).fileName(), fresh.get());
    if (err) {
      CFRelease(info);
      return err;
    }
  }
  GDStackCtrlr* stack = targetCtrlr();
  // The model's form carries every bundle of the group; the earlier one the document size only.
  const int err = model ? stack->configureInfo(data) : documentSize().loadInfo(info);
  CFRelease(info);
  // A new layer stands, without pixels, on the picture the settings were made on: the document's
  // canvas at the origin, and the rectangles (crop, output) the settings give it.
  if (err == 0 && fresh && !stack->baseImage()) {
    const _QVSizeF size = stack->settingsDimension();
    if (size.width > 0 && size.height > 0) {
      const _QVRectF rect{0.0f, 0.0f, size.width, size.height};
      stack->setBaseImageRectAt100(rect);
      setCanvasRect100(rect);
    }
  }
  // A first layer without a name is named after the document's file.
  if (err == 0)
    if (QVCoreStackLayer* first = layerAtIndex(0); first && first->name().isEmpty() && !path().isEmpty())
      first->setName(QFileInfo(path()).fileName());
  return err;
}

int GDStackDocCtrlr::loadArchiveWithUsage(CFDataRef data, int usage) {
  if (!data) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // A style's archive holds no resize settings of a photo.
  if (usage == 3) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  return loadArchive(data);
}

int GDStackDocCtrlr::createPresetArchive(int layerIndex, GDStackSettings& settings, CFDataRef& outData) const {
  outData = nullptr;
  if (layerIndex < 0 || layerIndex >= numLayers()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  GDStackCtrlr* stack = localImageStackCtrlr(layerIndex);
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (int err = stack->createPresetArchive(settings, outData)) {
    QV_LOG_EVENT(err);
    return err;
  }
  return 0;
}

int GDStackDocCtrlr::createCompletePresetArchive(CFDataRef& outData) const {
  outData = nullptr;
  GDStackSettings settings;
  if (int err = availableSettings(targetLayerIndex(), settings)) return err;
  return createPresetArchive(0, settings, outData);
}

int GDStackDocCtrlr::createPhotoshopArchive(CFDataRef& outData) const {
  outData = nullptr;
  GDStackCtrlr* stack = targetLayer() ? targetCtrlr() : nullptr;
  if (!stack) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  CFMutableDictionaryRef info = nullptr;
  if (int err = stack->createPhotoshopInfo(info)) return err;
  outData = CFPropertyListCreateData(kCFAllocatorDefault, info, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
  CFRelease(info);
  if (!outData) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  return 0;
}

int GDStackDocCtrlr::availableSettings(int, GDStackSettings& settings) const {
  if (!targetLayer()) return 0;
  GDStackCtrlr* stack = targetCtrlr();
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  return stack->availableSettings(settings);
}

int GDStackDocCtrlr::createPresetArchive(CFDataRef& outData) const {
  GDStackCtrlr* stack = targetCtrlr();
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  outData = nullptr;
  return stack->createArchive(outData) == 0 && outData ? 0 : 1002;
}

int GDStackDocCtrlr::mergeArchive(CFDataRef data) {
  GDStackCtrlr* stack = targetCtrlr();
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  CFDictionaryRef preset = nullptr;
  bool model = false;
  if (int err = GDStackSettings::readArchive(data, &preset, &model)) return err;
  int err = 0;
  if (model) {
    // The bundles it holds replace the layer's; the others stay.
    err = stack->applyArchive(data);
    if (err == 0) err = stack->configureInfo(nullptr);
  } else {
    CFMutableDictionaryRef merged = documentSize().createInfo();
    SetEach(preset, merged);
    err = documentSize().loadInfo(merged);
    CFRelease(merged);
  }
  CFRelease(preset);
  return err;
}

int GDStackDocCtrlr::mergeArchiveFiltered(int settingsFlags, CFDataRef data) {
  CFDictionaryRef info = nullptr;
  if (int err = GDStackSettings::readArchive(data, &info)) return err;
  const bool group = GDStackSettings::holdsResizeGroup(info);
  CFRelease(info);
  if (!group) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  // The flags name the settings the archive was chosen for; a preset archive holds every setting
  // of the bundles it has, so all it holds is merged whatever they are.
  (void)settingsFlags;
  return mergeArchive(data);
}

int GDStackDocCtrlr::syncArchive(CFDataRef data) {
  GDStackCtrlr* stack = targetCtrlr();
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  CFDictionaryRef info = nullptr;
  bool model = false;
  if (int err = GDStackSettings::readArchive(data, &info, &model)) return err;
  if (!GDStackSettings::holdsResizeGroup(info)) {
    CFRelease(info);
    QV_LOG_EVENT(1016);
    return 1016;
  }
  if (model) {
    // A stack of the archive's group completed with the defaults of what it lacks, applied whole.
    CFRelease(info);
    QVRef<GDStackCtrlr> complete(new GDStackCtrlr());
    CFDataRef whole = nullptr;
    int err = complete->configureModel();
    if (err == 0) err = complete->configureInfo(data);
    if (err == 0) err = complete->makeResizeGroup();
    if (err == 0) err = complete->createArchive(whole);
    if (err == 0) err = stack->applyArchive(whole);
    if (whole) CFRelease(whole);
    if (err == 0) err = stack->configureInfo(nullptr);
    return err;
  }
  // The group completed: a bundle at its defaults takes the archive's keys, then all of it is
  // merged.
  GDBundleDocumentSize complete;
  CFMutableDictionaryRef merged = complete.createInfo();
  SetEach(info, merged);
  CFRelease(info);
  const int err = documentSize().loadInfo(merged);
  CFRelease(merged);
  return err;
}

int GDStackDocCtrlr::createPhotoshopInfo(CFMutableDictionaryRef& outInfo) const {
  GDStackCtrlr* stack = targetCtrlr();
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  return stack->createPhotoshopInfo(outInfo);
}
