// The export watermark entry's JSON object (older records' keys read too), its equality and its
// logo's path.
#include "HMExportWatermarkEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "HMAssetMgr.h"
#include "HMExportJsonRead.h"
#include "HMWatermarkPreset2.h"

// Holds one watermark's settings as plain fields and carries them between copies, JSON and
// comparison, and turns the logo's name into a path. The type decides which fields matter: text
// fields are written, read and compared only for a text entry, while the logo's name and origin
// are written for every type but compared only for an image. Reading accepts two generations of
// keys, and writing produces only the newer one. The logo's path is worked out anew at each call
// from the name and the factory flag, and depends on which files exist at that moment.
HMExportWatermarkEntry* HMExportWatermarkEntry::copy() const {
  auto* made = new HMExportWatermarkEntry();
  // The fields are set directly, not through the setters, so the copy does not start out dirty. A
  // new field has to be added here by hand.
  made->fExpanded = fExpanded;
  made->fType = fType;
  made->fLogoName = fLogoName;
  made->fFileFactory = fFileFactory;
  made->fSize = fSize;
  made->fInset = fInset;
  made->fOpacity = fOpacity;
  made->fLocation = fLocation;
  made->fRepeat = fRepeat;
  made->fText = fText;
  made->fFontFamily = fFontFamily;
  made->fTextColor = fTextColor;
  made->fFillColor = fFillColor;
  made->fFillEnabled = fFillEnabled;
  made->fAlignment = fAlignment;
  made->fStyle = fStyle;
  return made;
}

namespace {
// "#rrggbb"; an unset colour is written black.
QString WatermarkEntryColor(const QColor& color) {
  // The form has no alpha, so a colour's transparency is not kept. An unset fill comes back as a
  // valid black, which is why the fill's on/off state has a key of its own.
  return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("#000000");
}
// Empty text gives an invalid colour, which the older fill form below takes as no fill.
QColor WatermarkEntryReadColor(const QString& text) {
  QColor color;
  if (!text.isEmpty()) color = QColor::fromString(text);
  return color;
}
}  // namespace

QJsonObject HMExportWatermarkEntry::toJson() const {
  QJsonObject object{{QStringLiteral("type"), fType},         {QStringLiteral("expanded"), fExpanded},
                     {QStringLiteral("size"), fSize},         {QStringLiteral("inset"), fInset},
                     {QStringLiteral("opacity"), fOpacity},   {QStringLiteral("repeat"), fRepeat},
                     {QStringLiteral("location"), fLocation}, {QStringLiteral("file"), fLogoName},
                     {QStringLiteral("fileFactory"), fFileFactory}};
  if (fType == kText) {
    object.insert(QStringLiteral("text"), fText);
    object.insert(QStringLiteral("textFont"), fFontFamily);
    object.insert(QStringLiteral("textFontColor"), WatermarkEntryColor(fTextColor));
    object.insert(QStringLiteral("textFontFillColor"), WatermarkEntryColor(fFillColor));
    object.insert(QStringLiteral("textFontFillEnabled"), fFillEnabled);
    object.insert(QStringLiteral("textAlign"), fAlignment);
    object.insert(QStringLiteral("textBold"), bold());
    object.insert(QStringLiteral("textItalic"), italic());
    object.insert(QStringLiteral("textUnderline"), underline());
  }
  return object;
}

// Assigns the fields directly and leaves the dirty flag to the caller. Missing keys do not keep a
// new entry's values: size goes from 10 to 0 and opacity from 100 to 0.
int HMExportWatermarkEntry::fromJson(const QJsonObject& object) {
  using namespace HMExportJsonRead;
  const auto has = [&object](const char* key) { return object.contains(QLatin1String(key)); };
  fExpanded = flag(object, "expanded", false);
  // Has to be read before the text block below, which depends on it.
  fType = integer(object, "type", kNone);
  fSize = integer(object, "size", 0);
  fInset = integer(object, "inset", 0);
  fOpacity = integer(object, "opacity", 0);
  fLocation = integer(object, "location", 6);
  fRepeat = flag(object, "repeat", false);
  // The key's presence decides, not its value: an empty "file" still wins over a filled
  // "logoName".
  fLogoName = has("file") ? HMExportJsonRead::text(object, "file") : HMExportJsonRead::text(object, "logoName");
  // The older key has the opposite sense, so it is negated. With neither key present the logo
  // counts as the user's.
  fFileFactory = has("fileFactory") ? flag(object, "fileFactory", false) : !flag(object, "logoUser", true);
  if (fType == kText) {
    fText = HMExportJsonRead::text(object, "text");
    fFontFamily = has("textFont") ? HMExportJsonRead::text(object, "textFont") : HMExportJsonRead::text(object, "fontFamily");
    fTextColor = WatermarkEntryReadColor(has("textFontColor") ? HMExportJsonRead::text(object, "textFontColor")
                                                              : HMExportJsonRead::text(object, "textColor"));
    // Either newer key selects the newer form, so a colour without "textFontFillEnabled" reads as
    // a disabled fill.
    if (has("textFontFillColor") || has("textFontFillEnabled")) {
      fFillColor = WatermarkEntryReadColor(HMExportJsonRead::text(object, "textFontFillColor"));
      fFillEnabled = flag(object, "textFontFillEnabled", false);
    } else {
      // An older record: a fill colour was the fill.
      fFillColor = WatermarkEntryReadColor(HMExportJsonRead::text(object, "fillColor"));
      fFillEnabled = fFillColor.isValid();
    }
    fAlignment = has("textAlign") ? integer(object, "textAlign", 0) : integer(object, "alignment", 0);
    // One newer key is enough to ignore "style". Bold and underline give 2 + 8 = 10; in the older
    // form the mask drops unknown bits, so 7 becomes 6, bold and italic.
    if (has("textBold") || has("textItalic") || has("textUnderline"))
      fStyle = (flag(object, "textBold", false) ? kBold : 0) | (flag(object, "textItalic", false) ? kItalic : 0) |
               (flag(object, "textUnderline", false) ? kUnderline : 0);
    else
      fStyle = integer(object, "style", 0) & (kBold | kItalic | kUnderline);
  }
  return 0;
}

// Repetition counts for images only. A fill colour is compared only when both entries have the
// fill enabled, so a leftover colour behind a disabled fill makes no difference.
bool HMExportWatermarkEntry::operator==(const HMExportWatermarkEntry& other) const {
  if (fType != other.fType || fSize != other.fSize || fInset != other.fInset || fOpacity != other.fOpacity ||
      fLocation != other.fLocation)
    return false;
  if (fType == kImage)
    return fRepeat == other.fRepeat && fLogoName == other.fLogoName && fFileFactory == other.fFileFactory;
  if (fType == kText)
    return fText == other.fText && fFontFamily == other.fFontFamily && fTextColor == other.fTextColor &&
           fAlignment == other.fAlignment && fFillEnabled == other.fFillEnabled &&
           (!fFillEnabled || fFillColor == other.fFillColor) && fStyle == other.fStyle;
  // Entries of any other type are equal once the shared fields above match.
  return true;
}

QVQtPath HMExportWatermarkEntry::logoFullPath() const {
  if (fLogoName.isEmpty()) return QVQtPath();
  // A full path, as older records and hand-written presets give it.
  if (QFileInfo(fLogoName).isAbsolute()) return QVQtPath(fLogoName);
  // A path inside the watermark extras (a category's folder, then the file): no step leaves them.
  const QStringList steps = fLogoName.split(QLatin1Char('/'));
  // A doubled, leading or trailing slash gives an empty step, so "logos/" is turned down as
  // "../a.png" is.
  for (const QString& step : steps)
    if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String("..")) return QVQtPath();
  HMAssetMgr* extras = HMAssetMgr::sharedInstance();
  const QString root = fFileFactory ? extras->factoryRoot(HMAssetMgr::kWatermarks) : extras->userRoot();
  const QString kind = QString::fromLatin1(HMAssetMgr::kindFolder(HMAssetMgr::kWatermarks));
  const QString inExtras = root.isEmpty() ? QString() : QDir(root).filePath(kind + QLatin1Char('/') + fLogoName);
  // A file in the extras wins over one of the same name in the preset's folder.
  if (!inExtras.isEmpty() && QFileInfo::exists(inExtras)) return QVQtPath(inExtras);
  // A bare file name of an earlier record: its logo may lie in the watermark preset's folder.
  if (steps.size() == 1) {
    QVQtPath earlier;
    // The folder is used only when the call returns 0; otherwise the search falls through to the
    // path in the extras.
    if (HMWatermarkPreset2::watermarkPath(!fFileFactory, false, earlier) == 0) {
      earlier.append(fLogoName, false);
      if (QFileInfo::exists(earlier.path())) return earlier;
    }
  }
  // Nothing was found, so this path names a file that did not exist when checked. Callers cannot
  // take a non-empty result as proof of a logo.
  return inExtras.isEmpty() ? QVQtPath() : QVQtPath(inExtras);
}
