// Edit options and their stored form.
#include "HMDocEditOptions.h"

#include "HMPhotoBuilder.h"
#include "KTZDocContextMap.h"
#include "KTZRefs.h"
#include "QVQtCF.h"
#include "QVUtilsPlist.h"

namespace {

// Upper limit of 65536 bytes that load() passes on when it parses stored options.
constexpr qsizetype kMaxBytes = 64 * 1024;

// The dictionary retains the number through its value callbacks, so the local reference can be
// dropped when the function ends.
void SetInt(CFMutableDictionaryRef dictionary, CFStringRef key, int value) {
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &value));
  CFDictionarySetValue(dictionary, key, number.get());
}

// A missing or non-numeric entry reads as 0.
int GetInt(CFDictionaryRef dictionary, CFStringRef key) {
  // The type is checked before the cast because stored data may hold any property list type under
  // the key. CFNumberGetValue also fails when the number does not fit an int exactly, so a stored
  // 2.5 reads as 0, not 2.
  CFTypeRef number = CFDictionaryGetValue(dictionary, key);
  int read = 0;
  if (number && CFGetTypeID(number) == CFNumberGetTypeID() &&
      CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberIntType, &read))
    return read;
  return 0;
}

}  // namespace

HMDocEditOptions::HMDocEditOptions(const HMDocEditOptions& other)
    : action(other.action),
      limitEditOriginal(other.limitEditOriginal),
      bitDepth(other.bitDepth),
      resolution(other.resolution),
      resolutionUnit(other.resolutionUnit),
      colorProfile(other.colorProfile),
      fileFormat(other.fileFormat),
      offerDontAsk(other.offerDontAsk),
      copyFolder(other.copyFolder),
      originalFolder(other.originalFolder),
      homePluginID(other.homePluginID),
      sourceKind(other.sourceKind),
      smart(other.smart),
      keepComposite(other.keepComposite),
      keepPSDLayers(other.keepPSDLayers) {
  // The contexts go through the setter rather than the initialiser list because they are held by
  // reference, not as a plain value.
  setDocContexts(other.fDocContexts);
}

HMDocEditOptions& HMDocEditOptions::operator=(const HMDocEditOptions& other) {
  if (this == &other) return *this;
  action = other.action;
  bitDepth = other.bitDepth;
  resolution = other.resolution;
  resolutionUnit = other.resolutionUnit;
  fileFormat = other.fileFormat;
  colorProfile = other.colorProfile;
  offerDontAsk = other.offerDontAsk;
  copyFolder = other.copyFolder;
  originalFolder = other.originalFolder;
  smart = other.smart;
  setDocContexts(other.fDocContexts);
  return *this;
}

// Replacing the contexts with null gives up the reference this object holds.
HMDocEditOptions::~HMDocEditOptions() { KTZReplaceRef<KTZDocContextMap>(fDocContexts, nullptr); }

void HMDocEditOptions::setDocContexts(KTZDocContextMap* contexts) { KTZReplaceRef(fDocContexts, contexts); }

// The smart flag counts only in two combinations: action 1 with source kind 2, or action 0 with
// file format 4. With action 1 the file format is ignored, so format 4 with source kind 1 still
// gives false.
bool HMDocEditOptions::hasValidSmart() const {
  if (!smart) return false;
  if (action == 1) return sourceKind == 2;
  if (action == 0) return fileFormat == 4;
  return false;
}

bool HMDocEditOptions::shouldPreservePSDLayers(const QVQtPath& path) const {
  // The suffix is compared without regard to case, so "photo.PSD" qualifies. The cheap checks come
  // first, and the builder is made only for a path that passes them.
  if (!keepPSDLayers || path.isEmpty() || path.suffix().compare(QStringLiteral("psd"), Qt::CaseInsensitive) != 0)
    return false;
  HMPhotoBuilder builder;
  // Layers are kept only when the builder finds no non-destructive settings for the path.
  return !builder.nonDestructiveSettingsExist(path);
}

void HMDocEditOptions::save(QByteArray& bytes) const {
  // The capacity matches the seven entries written below, six integers and the colour profile.
  // Folders, contexts, source kind and the other members are not stored. A new key has to be added
  // to load() as well.
  QVQtCF::Ref<CFMutableDictionaryRef> dictionary(
      CFDictionaryCreateMutable(nullptr, 7, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  SetInt(dictionary.get(), CFSTR("action"), action);
  SetInt(dictionary.get(), CFSTR("bit_depth"), bitDepth);
  SetInt(dictionary.get(), CFSTR("resolution"), resolution);
  SetInt(dictionary.get(), CFSTR("resolution_unit"), resolutionUnit);
  SetInt(dictionary.get(), CFSTR("file_format"), fileFormat);
  SetInt(dictionary.get(), CFSTR("smart"), smart ? 1 : 0);
  QVQtCF::Ref<CFStringRef> profile(QVQtCF::createString(colorProfile));
  CFDictionarySetValue(dictionary.get(), CFSTR("color_profile"), profile.get());
  QVQtCF::Ref<CFDataRef> data(QVUtilsCreateXMLData(nullptr, dictionary.get()));
  bytes = QVQtCF::toByteArray(data.get());
}

int HMDocEditOptions::load(const QByteArray& bytes) {
  CFPropertyListRef list = QVQtCF::createPropertyList(bytes, kMaxBytes);
  // The holder owns the parsed list from here on, so the early return releases it too.
  QVQtCF::Ref<CFPropertyListRef> holder(list);
  // This check comes before any assignment, so a result of -1 leaves the options unchanged.
  if (!list || CFGetTypeID(list) != CFDictionaryGetTypeID()) return -1;
  auto dictionary = static_cast<CFDictionaryRef>(list);
  // From here each stored member is overwritten: a missing key resets its member to 0 instead of
  // keeping the earlier value, while members that save() does not write keep theirs.
  action = GetInt(dictionary, CFSTR("action"));
  bitDepth = GetInt(dictionary, CFSTR("bit_depth"));
  resolution = GetInt(dictionary, CFSTR("resolution"));
  resolutionUnit = GetInt(dictionary, CFSTR("resolution_unit"));
  fileFormat = GetInt(dictionary, CFSTR("file_format"));
  // Any non-zero number reads as true, though save() writes only 0 or 1.
  smart = GetInt(dictionary, CFSTR("smart")) != 0;
  CFTypeRef profile = CFDictionaryGetValue(dictionary, CFSTR("color_profile"));
  // A missing entry or one that is not a string gives an empty profile name and does not make the
  // load fail.
  colorProfile = profile && CFGetTypeID(profile) == CFStringGetTypeID() ? QVQtCF::toQString(profile) : QString();
  return 0;
}
