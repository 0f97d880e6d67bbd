/*
 * Fills a combo box with curve presets read from files, each row holding four QVBezierCurve
 * pointers as its item data. resourceUrlPrefix() and curvesKeyToDisplayNameMap() choose the set of
 * presets, populateCurvesComboBox() reads and checks each file through readPreset(), and
 * indexOfCurvesData() finds the row whose curves equal given ones. The rows own one reference to
 * each curve, which a QVariant does not give back by itself. releaseCurvesComboBox() must
 * therefore run before a filled box is cleared or destroyed.
 */
#include "QVCoreStackPaneCurvesData.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>

#include <QCoreApplication>
#include <QLatin1String>
#include <QSignalBlocker>

#include "QVBezierCurve.h"
#include "QVCoreStackPanePresetFile.h"
#include "QVUtilsDictionary.h"
#include "QVWidgets.h"
#include "ZarvoComboBox.h"

#include <algorithm>

const char* const QVCoreStackPaneCurvesData::kCurvesResourceUrlPrefix = "CurvesStylePresets";
const char* const QVCoreStackPaneCurvesData::kCrossProcessResourceUrlPrefix = "CrossProcessStylePresets";

namespace {

// Each text is both the key that forms the preset's file paths and the source text for
// translation, so rewording one also changes the files looked for. The macro only marks the text;
// keyMap translates it.
const char* const kCurvesKeys[] = {
    QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Cool"),     QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Earth"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Iris"),     QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Lavender"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Oatmeal"),  QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Ocean"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Slurpee"),  QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Split Pea"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Teal"),     QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Warm"),
};
const char* const kCrossProcessKeys[] = {
    QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Blue"),   QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Blue Strong"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Green"),  QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Green Strong"),
    QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Yellow"), QT_TRANSLATE_NOOP("QVCoreStackPaneCurvesData", "Yellow Strong"),
};

// Pairs each key with its name in the language installed at the time of the call.
template <size_t N>
QVCoreStackPaneCurvesData::KeyToDisplayName keyMap(const char* const (&keys)[N]) {
  QVCoreStackPaneCurvesData::KeyToDisplayName out;
  for (const char* key : keys) {
    out.append({QString::fromLatin1(key), QCoreApplication::translate("QVCoreStackPaneCurvesData", key)});
  }
  // Case-sensitive key order, whatever the order written above.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// The file's key, the curve's identifier.
struct Channel {
  CFStringRef key;
  // The key again as plain text, for the messages about refused files.
  const char* name;
  int id;
};

// Reads one coordinate. False means that the value is not a number or does not convert to a
// double.
bool readReal(CFDictionaryRef slot, CFStringRef key, double* out) {
  CFTypeRef value = CFDictionaryGetValue(slot, key);
  if (!value) {
    *out = -1.0;  // a missing coordinate is an unused slot's
    return true;
  }
  if (CFGetTypeID(value) != CFNumberGetTypeID()) return false;
  return CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, out);
}

// Why a curve's preset form cannot be taken, or empty. The curve itself would accept far more
// slots; a preset of ours has at most 11, each point inside the unit square or unused (-1, -1).
QString curveProblem(CFDictionaryRef curve) {
  const int32_t count = QVUtilsCFDictionaryGetValueInt(curve, CFSTR("controlPointCount"));
  // Checked first, since the number of stored points is measured against it below.
  if (count < 2 || count > QVCoreStackPaneCurvesData::kMaxPresetControlPoints) {
    return QStringLiteral("control point count %1 outside 2..%2").arg(count).arg(QVCoreStackPaneCurvesData::kMaxPresetControlPoints);
  }
  CFTypeRef points = CFDictionaryGetValue(curve, CFSTR("controlPoints"));
  if (!points || CFGetTypeID(points) != CFArrayGetTypeID()) return QStringLiteral("no control points");
  const CFIndex stored = CFArrayGetCount(static_cast<CFArrayRef>(points));
  // Fewer points than slots is fine: 3 points for 11 slots pass, 12 for 11 do not.
  if (stored > count) return QStringLiteral("%1 control points for %2 slots").arg(stored).arg(count);
  for (CFIndex i = 0; i < stored; ++i) {
    CFTypeRef slot = CFArrayGetValueAtIndex(static_cast<CFArrayRef>(points), i);
    if (!slot || CFGetTypeID(slot) != CFDictionaryGetTypeID()) return QStringLiteral("control point %1 is not a dictionary").arg(i);
    double x = 0.0;
    double y = 0.0;
    if (!readReal(static_cast<CFDictionaryRef>(slot), CFSTR("controlPointX"), &x) ||
        !readReal(static_cast<CFDictionaryRef>(slot), CFSTR("controlPointY"), &y)) {
      return QStringLiteral("control point %1 is not a number").arg(i);
    }
    // The y of an unused slot is not checked against the range.
    if (x == -1.0) continue;  // an unused slot (also when its x is missing)
    // The negated form also refuses NaN. A point with x 0.5 and no y is refused here too, as its y
    // was read as -1.
    if (!(x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0)) {
      return QStringLiteral("control point %1 (%2, %3) outside 0..1").arg(i).arg(x).arg(y);
    }
  }
  return {};
}

// Drops one reference per curve and skips null ones. Other copies of the same CurvesData hold the
// same pointers and must not be used for them afterwards unless they have references of their own.
void releaseCurves(const QVCoreStackPaneCurvesData::CurvesData& data) {
  for (QVBezierCurve* curve : {data.composite, data.red, data.green, data.blue}) {
    if (curve) curve->Release();
  }
}

}  // namespace

const QVCoreStackPaneCurvesData::KeyToDisplayName& QVCoreStackPaneCurvesData::kCurvesKeyToDisplayNameMap() {
  // Built on the first call and kept, so translators must be installed before then; a later change
  // of language does not alter the names.
  static const KeyToDisplayName map = keyMap(kCurvesKeys);
  return map;
}

const QVCoreStackPaneCurvesData::KeyToDisplayName& QVCoreStackPaneCurvesData::kCrossProcessKeyToDisplayNameMap() {
  static const KeyToDisplayName map = keyMap(kCrossProcessKeys);
  return map;
}

// Does not release the curves in the box; that takes a call to releaseComboBoxCurvesData() while
// the box still exists.
QVCoreStackPaneCurvesData::~QVCoreStackPaneCurvesData() = default;

QString QVCoreStackPaneCurvesData::resourceUrlPrefix() const { return QString::fromLatin1(kCurvesResourceUrlPrefix); }

const QVCoreStackPaneCurvesData::KeyToDisplayName& QVCoreStackPaneCurvesData::curvesKeyToDisplayNameMap() const {
  return kCurvesKeyToDisplayNameMap();
}

void QVCoreStackPaneCurvesData::populateComboBoxCurvesData() { populateCurvesComboBox(curvesComboBox()); }

void QVCoreStackPaneCurvesData::releaseComboBoxCurvesData() { releaseCurvesComboBox(curvesComboBox()); }

int QVCoreStackPaneCurvesData::indexOfCurvesData(const CurvesData& data) const {
  return indexOfCurvesData(curvesComboBox(), data);
}

void QVCoreStackPaneCurvesData::populateCurvesComboBox(ZarvoComboBox* box) const {
  if (!box) return;
  // Clearing, filling and selecting row 0 would otherwise each be able to signal a change of
  // index, as if the user had picked a preset.
  const QSignalBlocker quiet(box);
  // Must come before clear(), which would drop the pointers without releasing the curves.
  releaseCurvesComboBox(box);  // a box filled before gives its curves back first
  box->clear();
  const KeyToDisplayName& names = curvesKeyToDisplayNameMap();
  box->setMaxVisibleItems(static_cast<int>(names.size()));
  box->setIconSize(QSize(16, 16));
  const QString prefix = resourceUrlPrefix();
  for (const auto& [key, name] : names) {
    CurvesData data;
    // A preset that cannot be read gets no row, so a row number need not match the position in
    // names: if the first file fails, the second preset is row 0.
    if (!readPreset(QVCoreStackPanePresetFile::dataPath(prefix, key), &data)) continue;
    box->addItem(QVWidgetsLoadIcon(QVCoreStackPanePresetFile::swatchPath(prefix, key)), name, QVariant::fromValue(data));
  }
  box->adjustMinimumViewWidth();
  if (box->count() > 0) box->setCurrentIndex(0);
}

// Makes the four curves of one preset file. On success the caller owns a reference to each; on
// failure out holds four null pointers. All four curves are checked before the first is made, so a
// refused file leaves no curves to release.
bool QVCoreStackPaneCurvesData::readPreset(const QString& path, CurvesData* out) {
  *out = CurvesData{};
  CFDictionaryRef dict = QVCoreStackPanePresetFile::createDictionary(path);
  if (!dict) return false;
  const Channel channels[4] = {{CFSTR("curveComposite"), "curveComposite", 0},
                               {CFSTR("curveRed"), "curveRed", 1},
                               {CFSTR("curveGreen"), "curveGreen", 2},
                               {CFSTR("curveBlue"), "curveBlue", 3}};
  QString problem;
  // Borrowed from dict, which must therefore stay alive until the curves are made.
  CFDictionaryRef curves[4] = {};
  for (int c = 0; c < 4 && problem.isEmpty(); ++c) {
    CFTypeRef value = CFDictionaryGetValue(dict, channels[c].key);
    if (!value || CFGetTypeID(value) != CFDictionaryGetTypeID()) {
      problem = QStringLiteral("no curve %1").arg(QLatin1String(channels[c].name));
    } else {
      curves[c] = static_cast<CFDictionaryRef>(value);
      const QString why = curveProblem(curves[c]);
      if (!why.isEmpty()) problem = QStringLiteral("%1: %2").arg(QLatin1String(channels[c].name), why);
    }
  }
  if (!problem.isEmpty()) {
    QVCoreStackPanePresetFile::logRefused(path, problem);
    CFRelease(dict);
    return false;
  }
  QVBezierCurve* made[4] = {};
  for (int c = 0; c < 4; ++c) {
    made[c] = new QVBezierCurve(channels[c].id, 210, kMaxPresetControlPoints);
    // The copy is shallow, so the control points inside it are still those of the file's
    // dictionary.
    CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, curves[c]);
    made[c]->initWithPresetData(copy);
    CFRelease(copy);
  }
  CFRelease(dict);
  *out = CurvesData{made[0], made[1], made[2], made[3]};
  return true;
}

// Gives back the curves of each row but leaves the rows in place. Calling it twice is harmless, as
// emptied rows no longer convert to CurvesData.
void QVCoreStackPaneCurvesData::releaseCurvesComboBox(ZarvoComboBox* box) {
  if (!box) return;
  for (int i = 0; i < box->count(); ++i) {
    const QVariant value = box->itemData(i);
    if (!value.canConvert<CurvesData>()) continue;
    // Emptied before the release, so that the row never holds pointers to freed curves.
    box->setItemData(i, QVariant());
    releaseCurves(value.value<CurvesData>());
  }
}

// Compares the curves themselves, not their pointers, so curves made elsewhere can match a preset.
// All four must be equal and the first such row wins; -1 means no match or an incomplete set,
// which is also the combo box's index for no selection.
int QVCoreStackPaneCurvesData::indexOfCurvesData(const ZarvoComboBox* box, const CurvesData& data) {
  if (!box || !data.composite || !data.red || !data.green || !data.blue) return -1;
  for (int i = 0; i < box->count(); ++i) {
    const QVariant value = box->itemData(i);
    if (!value.canConvert<CurvesData>()) continue;
    const CurvesData entry = value.value<CurvesData>();
    if (!entry.composite || !entry.red || !entry.green || !entry.blue) continue;
    if (*entry.composite == *data.composite && *entry.red == *data.red && *entry.green == *data.green &&
        *entry.blue == *data.blue) {
      return i;
    }
  }
  return -1;
}
