// Reading and writing the resize settings archive: the size cap, the edit-stack model's form it is
// written in, the three places the bundle's keys stood in the earlier form, and the check of its
// target size.
#include "GDStackSettings.h"

#include <cmath>
#include <vector>

#include "GDBundleDocumentSize.h"
#include "GDModel.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackCtrlr.h"
#include "HMConstants.h"
#include "PCStackArchive.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"

namespace {
// A property list may hold a value of another type under a key, so the type is checked before the
// cast. Null in gives null out, which lets lookups be chained.
CFDictionaryRef AsDictionary(CFTypeRef value) {
  return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : nullptr;
}

CFArrayRef SettingsArray(CFTypeRef value) {
  return value && CFGetTypeID(value) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value) : nullptr;
}

// The dictionary of an array whose "classID" is the id (borrowed), null when none.
CFDictionaryRef SettingsItemWithClassID(CFArrayRef list, const QString& classID) {
  // A missing list counts as empty. Entries that are not dictionaries are skipped, and the first
  // match wins.
  const CFIndex count = list ? CFArrayGetCount(list) : 0;
  for (CFIndex i = 0; i < count; ++i)
    if (CFDictionaryRef item = AsDictionary(CFArrayGetValueAtIndex(list, i)))
      if (QVQtCF::toQString(CFDictionaryGetValue(item, CFSTR("classID"))) == classID) return item;
  return nullptr;
}

// The document-size bundle's own settings in a stack form of the edit-stack model (borrowed):
// null when it holds no resize group or no such bundle, or the bundle no settings of its own.
CFDictionaryRef ModelBundleSettings(CFDictionaryRef stack) {
  // Goes from the stack's groups to the resize group, its bundles and the bundle's own settings,
  // and any missing step ends in null. The result lives only as long as the stack form it was
  // found in.
  CFDictionaryRef group =
      SettingsItemWithClassID(SettingsArray(CFDictionaryGetValue(stack, CFSTR("groups"))), GDModel::kGroupResize);
  CFDictionaryRef bundle = group ? SettingsItemWithClassID(SettingsArray(CFDictionaryGetValue(group, CFSTR("bundles"))),
                                                           GDModel::kBundleDocumentSize)
                                 : nullptr;
  return bundle ? AsDictionary(CFDictionaryGetValue(bundle, CFSTR("own"))) : nullptr;
}
}  // namespace

// Parses the archive and returns the document-size settings with one reference, which the caller
// releases. The optional flag tells which of the two forms was read. On an error the result is
// null.
int GDStackSettings::readArchive(CFDataRef data, CFDictionaryRef* outInfo, bool* modelForm) {
  if (!outInfo) return 1005;
  *outInfo = nullptr;
  if (modelForm) *modelForm = false;
  // Null, empty and oversized data are turned away before any parsing.
  if (!data || CFDataGetLength(data) <= 0 || CFDataGetLength(data) > kMaxArchiveBytes) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  CFPropertyListRef list =
      CFPropertyListCreateWithData(kCFAllocatorDefault, data, kCFPropertyListImmutable, nullptr, nullptr);
  CFDictionaryRef top = AsDictionary(list);
  if (!top) {
    if (list) CFRelease(list);
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The edit-stack model's form: the document-size bundle's own settings in the resize group.
  if (CFDictionaryRef stack = PCStackArchive::stackForm(top)) {
    if (modelForm) *modelForm = true;
    // A stack form without such settings still succeeds, with an empty dictionary, so callers
    // always have one to release after a 0.
    CFDictionaryRef own = ModelBundleSettings(stack);
    *outInfo = own ? static_cast<CFDictionaryRef>(CFRetain(own))
                   : CFDictionaryCreate(kCFAllocatorDefault, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                        &kCFTypeDictionaryValueCallBacks);
    // The retain above keeps the nested dictionary alive once the list around it goes.
    CFRelease(list);
    return 0;
  }
  // The earlier form: the bundle's keys in a layer's dictionary.
  CFDictionaryRef layer = top;
  // The first entry of "Layers" is used when it is a dictionary; otherwise the top dictionary
  // itself stands for the layer. Below, the bundle's dictionary is preferred to the layer's own
  // keys.
  const void* layers = CFDictionaryGetValue(top, CFSTR("Layers"));
  if (layers && CFGetTypeID(layers) == CFArrayGetTypeID() && CFArrayGetCount(static_cast<CFArrayRef>(layers)) > 0)
    if (CFDictionaryRef first = AsDictionary(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(layers), 0))) layer = first;
  CFStringRef key = CFStringCreateWithCString(kCFAllocatorDefault, kDocumentSizeKey, kCFStringEncodingUTF8);
  CFDictionaryRef bundle = AsDictionary(CFDictionaryGetValue(layer, key));
  CFRelease(key);
  *outInfo = static_cast<CFDictionaryRef>(CFRetain(bundle ? bundle : layer));
  CFRelease(list);
  return 0;
}

// Negative, infinite and not-a-number sizes give 1029, as does a target without enough sides.
int GDStackSettings::check(CFDictionaryRef info) {
  if (!info) return 1005;
  const double width = QVUtilsCFDictionaryGetValueDouble(info, CFSTR("WidthPref"));
  const double height = QVUtilsCFDictionaryGetValueDouble(info, CFSTR("HeightPref"));
  if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0) return 1029;
  const int type = QVUtilsCFDictionaryGetValueInt(info, CFSTR("ResizeTypePref"));
  // Resizing by dimensions needs both sides, while the other types need just one: 0 x 1200 fails
  // for the first and passes for the rest.
  if (type == kGDResizeDimensions ? (width == 0 || height == 0) : (width == 0 && height == 0)) return 1029;
  return 0;
}

CFDataRef GDStackSettings::createArchive(const GDBundleDocumentSize& bundle) { return createArchive(bundle, nullptr); }

// Builds a temporary stack, puts the bundle into it and writes that stack as the archive. The
// caller owns the data; null means a step failed.
CFDataRef GDStackSettings::createArchive(const GDBundleDocumentSize& bundle,
                                         const std::function<void(GDStackCtrlr&)>& configure) {
  if (GDStackCtrlr::registerKinds() != 0) return nullptr;
  QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
  if (stack->configureModel() != 0 || !stack->documentSizeBundle()) return nullptr;
  stack->documentSizeBundle()->documentSize() = bundle;
  // Called after the bundle is in place, so the callback sees it and can change it or the other
  // bundles before writing.
  if (configure) configure(*stack.get());
  CFDataRef data = nullptr;
  return stack->createArchive(data) == 0 ? data : nullptr;
}

// 0x7D is 0x01 + 0x04 + 0x08 + 0x10 + 0x20 + 0x40, the bits read by setSettingsFlags; 0x02 is not
// among them.
void GDStackSettings::setAll() { setSettingsFlags(0x7D); }

// Each flag is assigned, not added: a mask of 0x24 sets crop and tiling and clears the other four.
void GDStackSettings::setSettingsFlags(int mask) {
  fDocumentSize = mask & 0x01;
  fCrop = mask & 0x04;
  fSharpening = mask & 0x08;
  fFilmGrain = mask & 0x10;
  fTiling = mask & 0x20;
  fGalleryWrap = mask & 0x40;
}

bool GDStackSettings::hasDefaultSettings() const {
  return !fDocumentSize && !fCrop && !fSharpening && !fFilmGrain && !fTiling && !fGalleryWrap;
}

QStringList GDStackSettings::pluginIDs() { return {HMConstants::kQVKTZPluginIDResize}; }

// The keys to look for are those a default bundle writes, so a key added to the bundle's
// dictionary is recognised here without a change. One match is enough, and an empty dictionary has
// none.
bool GDStackSettings::holdsResizeGroup(CFDictionaryRef info) {
  if (!info) return false;
  GDBundleDocumentSize defaults;
  CFMutableDictionaryRef keys = defaults.createInfo();
  bool holds = false;
  const CFIndex count = CFDictionaryGetCount(keys);
  std::vector<const void*> names(size_t(count), nullptr);
  CFDictionaryGetKeysAndValues(keys, names.data(), nullptr);
  for (const void* name : names)
    if (CFEqual(name, CFSTR("Version")) == false && CFDictionaryContainsKey(info, name)) holds = true;
  CFRelease(keys);
  return holds;
}
