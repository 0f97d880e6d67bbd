// The photo-size settings of a batch step as a preset record.
#include "HMResizePreset.h"

#include "QVBookmark.h"

namespace {

// Keeps the photo-size settings of a batch step as typed entries in the record's dictionary and
// works out a photo's target size from them. The named accessors hold no state of their own: they
// go through a few helpers that read and write fPresetData by key and type. Loading walks a table
// that names each key with its storage type, so the table, the setter and the getter must agree on
// both. The step's folder is held twice, as a counted bookmark object and as its dictionary entry.
// The size calculation reads the stored fit, lengths, units and resolution back through the
// getters and changes nothing.
enum class ResizeKind { Flag, Int, Double, Float, String };

struct ResizeKey {
  // Plain C text, turned into a CFString for one pass of the loading loop.
  const char* key;
  ResizeKind kind;
};

// Every key of the record and how it is stored.
const ResizeKey kResizeKeys[] = {{"PhotoSizeEnabled", ResizeKind::Flag},
                                 {"ResizeToFit", ResizeKind::Int},
                                 {"PhotoSizePresetName", ResizeKind::String},
                                 {"WidthPref", ResizeKind::Double},
                                 {"HeightPref", ResizeKind::Double},
                                 {"UnitsPref", ResizeKind::Int},
                                 {"ResolutionPref", ResizeKind::Double},
                                 {"DocResUnitsPref", ResizeKind::Int},
                                 {"ImageType", ResizeKind::Int},
                                 {"Algorithm", ResizeKind::Int},
                                 {"BiasYPref", ResizeKind::Int},
                                 {"ThresholdPref", ResizeKind::Int},
                                 {"Smoothness", ResizeKind::Int},
                                 {"SharpeningEnabledPref", ResizeKind::Flag},
                                 {"SharpeningAlgoType", ResizeKind::Int},
                                 {"SharpeningPrefHalo", ResizeKind::Float},
                                 {"SharpeningPrefAmount", ResizeKind::Float},
                                 {"SharpeningPrefDetail", ResizeKind::Float},
                                 {"SharpeningPrefThreshold", ResizeKind::Float},
                                 {"SharpeningPrefHiliteThreshold", ResizeKind::Float},
                                 {"SharpeningPrefShadowThresholx", ResizeKind::Float},
                                 {"SharpeningPrefSkinThreshold", ResizeKind::Float},
                                 {"SharpeningPrefMethod", ResizeKind::Int},
                                 {"TilingEnabled", ResizeKind::Flag},
                                 {"TilingUseCount", ResizeKind::Flag},
                                 {"TilingColumns", ResizeKind::Int},
                                 {"TilingRows", ResizeKind::Int},
                                 {"TilingWidth", ResizeKind::Double},
                                 {"TilingHeight", ResizeKind::Double},
                                 {"TilingSizeUnits", ResizeKind::Int},
                                 {"TilingOverlapUnits", ResizeKind::Int},
                                 {"TilingOverlap", ResizeKind::Double},
                                 {"TilingFileType", ResizeKind::Int},
                                 {"TilingFileName", ResizeKind::String},
                                 {"Dynamic", ResizeKind::Int},
                                 {"GalleryWrapEnabled", ResizeKind::Flag},
                                 {"GalleryWrapMethod", ResizeKind::Int},
                                 {"GalleryWrapThickness", ResizeKind::Double},
                                 {"GalleryWrapUnits", ResizeKind::Int},
                                 {"GalleryWrapOverlayColorR", ResizeKind::Double},
                                 {"GalleryWrapOverlayColorG", ResizeKind::Double},
                                 {"GalleryWrapOverlayColorB", ResizeKind::Double},
                                 {"GalleryWrapOverlayColorA", ResizeKind::Double}};

// Not in the table above, because its value is a dictionary and is stored only once a bookmark
// could be made from it.
const CFStringRef kFileBookmarkKey = CFSTR("file_bookmark");

}  // namespace

// Writes no settings; they come from initWithPresetData or from the setters. The bookmark starts
// as null through its initialiser in the class.
HMResizePreset::HMResizePreset() = default;

HMResizePreset::~HMResizePreset() {
  // Gives back the one reference held on the bookmark, whether it came from loading or from
  // setFileBookmark.
  if (fBookmark) fBookmark->release();
}

// The record must have been made with new, as the factory does, and must not be used after this
// call. The destructor runs as usual, so the bookmark is released too.
void HMResizePreset::deletePreset() { delete this; }

// Flags are stored as the integers 1 and 0, which is why the loading loop can treat them like Int
// entries.
void HMResizePreset::setFlag(CFStringRef key, bool value) { fPresetData->setIntValue(key, value ? 1 : 0); }
// Only a positive number counts as on: 1 and 2 give true, while 0, -1 and a missing entry give
// false.
bool HMResizePreset::getFlag(CFStringRef key) const { return fPresetData->getIntValue(key, 0) > 0; }
void HMResizePreset::setInt(CFStringRef key, int32_t value) { fPresetData->setIntValue(key, value); }
// A missing entry reads as 0. For the two unit settings that means pixels and a resolution per
// inch, and for the fit it means the stored width and height.
int32_t HMResizePreset::getInt(CFStringRef key) const { return fPresetData->getIntValue(key, 0); }
void HMResizePreset::setDouble(CFStringRef key, double value) { fPresetData->setDoubleValue(key, value); }
// A missing length reads as 0.0, which getFinalSize turns into the photo's own size when a side of
// the result becomes 0.
double HMResizePreset::getDouble(CFStringRef key) const { return fPresetData->getDoubleValue(key, 0.0); }
void HMResizePreset::setFloat(CFStringRef key, float value) { fPresetData->setFloatValue(key, value); }
// Used for the single-precision sharpening values; lengths, resolution and colours go through the
// double pair instead.
float HMResizePreset::getFloat(CFStringRef key) const { return fPresetData->getFloatValue(key, 0.0f); }
void HMResizePreset::setString(CFStringRef key, CFStringRef value) { fPresetData->setStringValue(key, value); }
// Gives null for a key that is not there. After a load the string keys of the table are present,
// so a string missing from the source then reads as "" instead.
CFStringRef HMResizePreset::getString(CFStringRef key) const { return fPresetData->getStringValue(key, nullptr); }

void HMResizePreset::setPhotoSizeEnabled(bool value) { setFlag(CFSTR("PhotoSizeEnabled"), value); }
bool HMResizePreset::getPhotoSizeEnabled() const { return getFlag(CFSTR("PhotoSizeEnabled")); }
// 1, 2 and 3 select the cases of getFinalSize; another number is stored just the same and falls
// into its default case.
void HMResizePreset::setResizeToFit(int32_t value) { setInt(CFSTR("ResizeToFit"), value); }
int32_t HMResizePreset::getResizeToFix() const { return getInt(CFSTR("ResizeToFit")); }
void HMResizePreset::setPhotoSizePresetName(CFStringRef value) { setString(CFSTR("PhotoSizePresetName"), value); }
CFStringRef HMResizePreset::getPhotoSizePresetName() const { return getString(CFSTR("PhotoSizePresetName")); }
// Read by getFinalSize for the box (fit 1) and for the default case only; fits 2 and 3 take their
// edge from the height.
void HMResizePreset::setWidth(double value) { setDouble(CFSTR("WidthPref"), value); }
double HMResizePreset::getWidth() const { return getDouble(CFSTR("WidthPref")); }
// Besides being the height of the box, this is the edge length for fits 2 and 3, so it matters
// there even though the width does not.
void HMResizePreset::setHeight(double value) { setDouble(CFSTR("HeightPref"), value); }
double HMResizePreset::getHeight() const { return getDouble(CFSTR("HeightPref")); }
// One unit covers both width and height. The value is not checked here; convertUnitsToPixels
// treats an unknown unit like pixels.
void HMResizePreset::setResizeUnit(int32_t value) { setInt(CFSTR("UnitsPref"), value); }
int32_t HMResizePreset::getResizeUnit() const { return getInt(CFSTR("UnitsPref")); }
// Enters the target size only when the size unit is inches, centimetres or millimetres; lengths in
// pixels ignore it.
void HMResizePreset::setResolution(double value) { setDouble(CFSTR("ResolutionPref"), value); }
double HMResizePreset::getResolution() const { return getDouble(CFSTR("ResolutionPref")); }
// Only 0 and 1 lead to a conversion; with another number the lengths are passed on unconverted.
void HMResizePreset::setResUnit(int32_t value) { setInt(CFSTR("DocResUnitsPref"), value); }
int32_t HMResizePreset::getResUnit() const { return getInt(CFSTR("DocResUnitsPref")); }
void HMResizePreset::setImageType(int32_t value) { setInt(CFSTR("ImageType"), value); }
int32_t HMResizePreset::getImageType() const { return getInt(CFSTR("ImageType")); }
void HMResizePreset::setAlgorithm(int32_t value) { setInt(CFSTR("Algorithm"), value); }
int32_t HMResizePreset::getAlgorithm() const { return getInt(CFSTR("Algorithm")); }
void HMResizePreset::setBiasY(int32_t value) { setInt(CFSTR("BiasYPref"), value); }
int32_t HMResizePreset::getBiasY() const { return getInt(CFSTR("BiasYPref")); }
void HMResizePreset::setThreshold(int32_t value) { setInt(CFSTR("ThresholdPref"), value); }
int32_t HMResizePreset::getThreshold() const { return getInt(CFSTR("ThresholdPref")); }
void HMResizePreset::setSmoothness(int32_t value) { setInt(CFSTR("Smoothness"), value); }
int32_t HMResizePreset::getSmoothness() const { return getInt(CFSTR("Smoothness")); }
void HMResizePreset::setSharpeningEnabled(bool value) { setFlag(CFSTR("SharpeningEnabledPref"), value); }
bool HMResizePreset::getSharpeningEnabled() const { return getFlag(CFSTR("SharpeningEnabledPref")); }
void HMResizePreset::setSharpeningAlgoType(int32_t value) { setInt(CFSTR("SharpeningAlgoType"), value); }
int32_t HMResizePreset::getSharpeningAlgoType() const { return getInt(CFSTR("SharpeningAlgoType")); }
void HMResizePreset::setSharpeningHalo(float value) { setFloat(CFSTR("SharpeningPrefHalo"), value); }
float HMResizePreset::getSharpeningHalo() const { return getFloat(CFSTR("SharpeningPrefHalo")); }
void HMResizePreset::setSharpeningAmount(float value) { setFloat(CFSTR("SharpeningPrefAmount"), value); }
float HMResizePreset::getSharpeningAmount() const { return getFloat(CFSTR("SharpeningPrefAmount")); }
void HMResizePreset::setSharpeningDetail(float value) { setFloat(CFSTR("SharpeningPrefDetail"), value); }
float HMResizePreset::getSharpeningDetail() const { return getFloat(CFSTR("SharpeningPrefDetail")); }
void HMResizePreset::setSharpeningThreshold(float value) { setFloat(CFSTR("SharpeningPrefThreshold"), value); }
float HMResizePreset::getSharpeningThreshold() const { return getFloat(CFSTR("SharpeningPrefThreshold")); }
void HMResizePreset::setSharpeningHiliteThreshold(float value) {
  setFloat(CFSTR("SharpeningPrefHiliteThreshold"), value);
}
float HMResizePreset::getSharpeningHiliteThreshold() const { return getFloat(CFSTR("SharpeningPrefHiliteThreshold")); }
void HMResizePreset::setSharpeningShadowThreshold(float value) {
  // The key has the same spelling here, in the getter and in the table. All three have to stay
  // alike, or a loaded value would no longer reach the getter.
  setFloat(CFSTR("SharpeningPrefShadowThresholx"), value);
}
float HMResizePreset::getSharpeningShadowThreshold() const { return getFloat(CFSTR("SharpeningPrefShadowThresholx")); }
void HMResizePreset::setSharpeningSkinThreshold(float value) { setFloat(CFSTR("SharpeningPrefSkinThreshold"), value); }
float HMResizePreset::getSharpeningSkinThreshold() const { return getFloat(CFSTR("SharpeningPrefSkinThreshold")); }
void HMResizePreset::setSharpeningMethod(int32_t value) { setInt(CFSTR("SharpeningPrefMethod"), value); }
int32_t HMResizePreset::getSharpeningMethod() const { return getInt(CFSTR("SharpeningPrefMethod")); }
void HMResizePreset::setTilingEnabled(bool value) { setFlag(CFSTR("TilingEnabled"), value); }
bool HMResizePreset::getTilingEnabled() const { return getFlag(CFSTR("TilingEnabled")); }
void HMResizePreset::setTilingUseCount(bool value) { setFlag(CFSTR("TilingUseCount"), value); }
bool HMResizePreset::getTilingUseCount() const { return getFlag(CFSTR("TilingUseCount")); }
void HMResizePreset::setTilingCols(int32_t value) { setInt(CFSTR("TilingColumns"), value); }
int32_t HMResizePreset::getTilingCols() const { return getInt(CFSTR("TilingColumns")); }
void HMResizePreset::setTilingRows(int32_t value) { setInt(CFSTR("TilingRows"), value); }
int32_t HMResizePreset::getTilingRows() const { return getInt(CFSTR("TilingRows")); }
void HMResizePreset::setTilingWidth(double value) { setDouble(CFSTR("TilingWidth"), value); }
double HMResizePreset::getTilingWidth() const { return getDouble(CFSTR("TilingWidth")); }
void HMResizePreset::setTilingHeight(double value) { setDouble(CFSTR("TilingHeight"), value); }
double HMResizePreset::getTilingHeight() const { return getDouble(CFSTR("TilingHeight")); }
// The tile size and the overlap have separate unit keys, so one can be in pixels while the other
// is in inches.
void HMResizePreset::setTilingSizeUnit(int32_t value) { setInt(CFSTR("TilingSizeUnits"), value); }
int32_t HMResizePreset::getTilingSizeUnit() const { return getInt(CFSTR("TilingSizeUnits")); }
void HMResizePreset::setTilingOverlapUnit(int32_t value) { setInt(CFSTR("TilingOverlapUnits"), value); }
int32_t HMResizePreset::getTilingOverlapUnit() const { return getInt(CFSTR("TilingOverlapUnits")); }
void HMResizePreset::setTilingOverlap(double value) { setDouble(CFSTR("TilingOverlap"), value); }
double HMResizePreset::getTilingOverlap() const { return getDouble(CFSTR("TilingOverlap")); }
void HMResizePreset::setTilingFileType(int32_t value) { setInt(CFSTR("TilingFileType"), value); }
int32_t HMResizePreset::getTilingFileType() const { return getInt(CFSTR("TilingFileType")); }
void HMResizePreset::setTilingFileName(CFStringRef value) { setString(CFSTR("TilingFileName"), value); }
CFStringRef HMResizePreset::getTilingFileName() const { return getString(CFSTR("TilingFileName")); }
void HMResizePreset::setDynamic(int32_t value) { setInt(CFSTR("Dynamic"), value); }
int32_t HMResizePreset::getDynamic() const { return getInt(CFSTR("Dynamic")); }
void HMResizePreset::setGWEnable(bool value) { setFlag(CFSTR("GalleryWrapEnabled"), value); }
bool HMResizePreset::getGWEnable() const { return getFlag(CFSTR("GalleryWrapEnabled")); }
void HMResizePreset::setGWType(int32_t value) { setInt(CFSTR("GalleryWrapMethod"), value); }
int32_t HMResizePreset::getGWType() const { return getInt(CFSTR("GalleryWrapMethod")); }
void HMResizePreset::setGWThickness(double value) { setDouble(CFSTR("GalleryWrapThickness"), value); }
double HMResizePreset::getGWthickness() const { return getDouble(CFSTR("GalleryWrapThickness")); }
void HMResizePreset::setGWThicknessUnit(int32_t value) { setInt(CFSTR("GalleryWrapUnits"), value); }
int32_t HMResizePreset::getGWthicknessUnit() const { return getInt(CFSTR("GalleryWrapUnits")); }
// The four colour parts are independent entries, stored as given with no limit applied to their
// range.
void HMResizePreset::setGWOverlayColorR(double value) { setDouble(CFSTR("GalleryWrapOverlayColorR"), value); }
double HMResizePreset::getGWOverlayColorR() const { return getDouble(CFSTR("GalleryWrapOverlayColorR")); }
void HMResizePreset::setGWOverlayColorG(double value) { setDouble(CFSTR("GalleryWrapOverlayColorG"), value); }
double HMResizePreset::getGWOverlayColorG() const { return getDouble(CFSTR("GalleryWrapOverlayColorG")); }
void HMResizePreset::setGWOverlayColorB(double value) { setDouble(CFSTR("GalleryWrapOverlayColorB"), value); }
double HMResizePreset::getGWOverlayColorB() const { return getDouble(CFSTR("GalleryWrapOverlayColorB")); }
void HMResizePreset::setGWOverlayColorA(double value) { setDouble(CFSTR("GalleryWrapOverlayColorA"), value); }
double HMResizePreset::getGWOverlayColorA() const { return getDouble(CFSTR("GalleryWrapOverlayColorA")); }

// Each value is read from the source and written to the record with the same type, so after a load
// the table's keys all have an entry. It can run again on a filled record: the old values are
// overwritten and the old bookmark is given back.
void HMResizePreset::initWithPresetData(CFMutableDictionaryRef dict) {
  // The common entries are handled by the base class first; the loop then adds the photo-size keys
  // to fPresetData.
  QVPreset::initWithPresetData(dict);
  QVDictionary source(static_cast<CFDictionaryRef>(dict));
  for (const ResizeKey& entry : kResizeKeys) {
    // Create returns a reference that this loop owns. The breaks below leave only the switch, so
    // the release at the end of the pass is reached for each kind.
    CFStringRef key = CFStringCreateWithCString(nullptr, entry.key, kCFStringEncodingUTF8);
    switch (entry.kind) {
      case ResizeKind::Flag:
      // The number is copied unchanged rather than reduced to 0 or 1: a stored 5 stays 5, and
      // getFlag reads it as true.
      case ResizeKind::Int:
        fPresetData->setIntValue(key, source.getIntValue(key, 0));
        break;
      case ResizeKind::Double:
        fPresetData->setDoubleValue(key, source.getDoubleValue(key, 0.0));
        break;
      case ResizeKind::Float:
        fPresetData->setFloatValue(key, source.getFloatValue(key, 0.0f));
        break;
      case ResizeKind::String:
        // The default is an empty string, not null, so the record gets a real string entry even
        // when the source has none.
        fPresetData->setStringValue(key, source.getStringValue(key, CFSTR("")));
        break;
    }
    CFRelease(key);
  }
  // The step's folder comes back with the record.
  if (fBookmark) fBookmark->release();
  // Cleared at once, so that a source without a usable bookmark leaves none, and the destructor
  // does not release the old one a second time.
  fBookmark = nullptr;
  if (CFDictionaryRef info = source.getDictionaryValue(kFileBookmarkKey)) {
    // The reference from new either passes to fBookmark or is released in the else branch.
    auto* bookmark = new QVBookmark();
    // load reports success with 0, but a bookmark may load and still be empty. The emptiness test
    // runs only after a successful load.
    if (bookmark->load(info) == 0 && !bookmark->isEmpty()) {
      fBookmark = bookmark;
      // Set directly instead of through setFileBookmark, which would take a second reference and
      // ask the bookmark for its information again although it is already at hand.
      fPresetData->setDictionaryValue(kFileBookmarkKey, info);
    } else {
      bookmark->release();
    }
  }
}

void HMResizePreset::setFileBookmark(QVBookmark* bookmark) {
  // Retained before the old one is released: if the same bookmark is passed again and this record
  // holds its last reference, releasing first would destroy it.
  if (bookmark) bookmark->retain();
  if (fBookmark) fBookmark->release();
  fBookmark = bookmark;
  if (!bookmark) return;
  // The copy belongs to this method, hence the release after it is stored. When the bookmark gives
  // none, no entry is written.
  if (CFDictionaryRef info = bookmark->getInfoCopy()) {
    fPresetData->setDictionaryValue(kFileBookmarkKey, info);
    CFRelease(info);
  }
}

double HMResizePreset::convertUnitsToPixels(double value, int sizeUnit, double resolution, int resolutionUnit) {
  // The factors as single-precision values, as the settings that wrote the sizes used them.
  const double cmPerInch = double(2.54f), inchPerCm = double(1.0f / 2.54f), inchPerMm = double(1.0f / 25.4f);
  // Leaves only 0 and 1, so the single perInch flag below is enough to tell the two resolution
  // units apart.
  if (resolutionUnit != 0 && resolutionUnit != 1) return value;
  const bool perInch = resolutionUnit == 0;
  switch (sizeUnit) {
    case 1:
      // 10 inches at 300 per inch are 3000 pixels; at 100 per centimetre they are first about 25.4
      // centimetres, thus about 2540 pixels.
      return perInch ? value * resolution : value * cmPerInch * resolution;
    case 2:
      // 25.4 centimetres at 300 per inch are about 3000 pixels; 20 centimetres at 100 per
      // centimetre are 2000.
      return perInch ? value * resolution * inchPerCm : value * resolution;
    case 3:
      // 254 millimetres at 300 per inch are about 3000 pixels; 200 millimetres at 100 per
      // centimetre are 2000.
      return perInch ? value * resolution * inchPerMm : value * resolution / 10.0;
    // Pixels (0) and unknown units need no conversion.
    default:
      return value;
  }
}

std::pair<float, float> HMResizePreset::getFinalSize(float width, float height) const {
  const double w = getWidth(), h = getHeight(), resolution = getResolution();
  const int unit = getResizeUnit(), resolutionUnit = getResUnit(), fit = getResizeToFix();
  const double aspect = h > 0 ? double(width) / double(height) : 1.0;
  auto px = [&](double value) { return convertUnitsToPixels(value, unit, resolution, resolutionUnit); };
  // The starting values are the stored numbers without unit conversion; the default case returns
  // them like that.
  double outW = w, outH = h;
  switch (fit) {
    case 1: {
      const double boxW = px(w), boxH = px(h);
      // True when photo and box lie in different directions, a square photo counting as landscape.
      // A 3000 by 2000 photo with a box of 800 by 1200 pixels gets 1200 by 800. The result is the
      // box itself, so the photo's proportions are not applied here.
      const bool turned = (width >= height && boxH > boxW) || (width < height && boxH <= boxW);
      outW = turned ? boxH : boxW;
      outH = turned ? boxW : boxH;
      break;
    }
    case 2:
      // The height setting is the long edge. With 1200 pixels, a 3000 by 2000 photo (aspect 1.5)
      // gives 1200 by 800, and a 2000 by 3000 one gives 800 by 1200.
      outW = px(aspect >= 1 ? h : h * aspect);
      outH = px(aspect >= 1 ? h / aspect : h);
      break;
    case 3:
      // The height setting is the short edge. With 1200 pixels, a 3000 by 2000 photo gives 1800 by
      // 1200, and a 2000 by 3000 one gives 1200 by 1800.
      outW = px(aspect >= 1 ? h * aspect : h);
      outH = px(aspect >= 1 ? h : h / aspect);
      break;
    default:
      break;
  }
  // One side of 0 is enough to drop both results, as when no size has been stored yet.
  if (outW == 0 || outH == 0) return {width, height};
  // Not rounded to whole pixels: a long edge of 1000 at aspect 1.5 gives a short one of about
  // 666.67.
  return {float(outW), float(outH)};
}
