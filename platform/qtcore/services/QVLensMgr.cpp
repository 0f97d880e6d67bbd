// The lens manager: display names, the photos' noted lenses, and the user's lens overrides kept
// in a small JSON file of the user's (0600, written whole) and handed to the raw engine's
// lens-override question.
#include "QVLensMgr.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>

#include <cmath>

#include "PCStackArchive.h"
#include "QVCoreStackCtrlr.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVStandInJournal.h"

// This order is a contract: kManualMin, kManualMax, QVLensStyleSettings::manual, the first four
// callback values and the "manual" array in the JSON file are all matched to these keys by index
// alone. The saved file holds no key names for the numbers, so reordering the keys would silently
// give stored corrections another meaning.
const char* const QVLensMgr::kManualKeys[4] = {"RAWDecodeDistortionKey", "RAWDecodeDefringeExStrengthKey",
                                               "RAWDecodeVignetteKey", "RAWDecodeVignetteMidPointKey"};

namespace {

constexpr const char* kOverridesFileName = "LensOverrides.json";
// The manual corrections' ranges, in kManualKeys' order.
constexpr float kManualMin[4] = {-1, 0, -1, -1};
constexpr float kManualMax[4] = {1, 1, 1, 1};

// For i = 1 the range is 0..1, so -0.5 becomes 0 and 1.7 becomes 1. fmax passes over a NaN and
// would return the lower limit, so callers test for a finite number first; otherwise a bad value
// would look like a real setting.
float LensMgrClamp(int i, double value) { return float(std::fmin(kManualMax[i], std::fmax(kManualMin[i], value))); }

// The raw engine asks for the user's override of a file's lens: the profile's names and the four
// manual corrections (values[4] is 1 to say they are to be written).
bool LensMgrOverrideCallback(CFStringRef lensMake, CFStringRef lensModel, CFStringRef* outLensMake,
                             CFStringRef* outLensModel, float outValues[6]) {
  // The settings are copied out under the manager's lock, so the strings and numbers below stay
  // consistent even if another thread changes the override meanwhile. Without an override the
  // outputs are left untouched.
  QVLensStyleSettings settings;
  if (!QVLensMgr::sharedInstance()->overrideSettingsWithLens(QVQtCF::toQString(lensMake), QVQtCF::toQString(lensModel),
                                                             settings))
    return false;
  // The created strings are handed out without a release here, so releasing them falls to the one
  // who asked.
  if (outLensMake) *outLensMake = QVQtCF::createString(settings.maker);
  if (outLensModel) *outLensModel = QVQtCF::createString(settings.model);
  for (int i = 0; i < 4; ++i) outValues[i] = settings.manual[size_t(i)];
  outValues[4] = 1;
  outValues[5] = 0;
  return true;
}

QString LensMgrStyleLookup(const QString& lensMake, const QString& lensModel) {
  return QVLensMgr::sharedInstance()->overrideStyleIDWithLens(lensMake, lensModel);
}

}  // namespace

QVLensMgr* QVLensMgr::sharedInstance() {
  // Built once, on the first call, even when threads race to it. The registered callbacks come
  // through here each time and hold no pointer of their own.
  static QVLensMgr instance;
  return &instance;
}

int QVLensMgr::initialize() {
  // A non-zero result ends the start before a file is chosen or a callback is registered.
  if (const int err = QVStandInJournal::started("QVLensMgr", "QVLensMgr::initialize")) return err;
  {
    // The lock is confined to this block because load() takes the same non-recursive mutex;
    // calling it with the lock held would deadlock.
    QMutexLocker hold(&fLock);
    // A path set earlier by setOverridesFileForTesting stays in force, even an empty one.
    // Otherwise the file goes beside the store: /a/b/store.db gives /a/b/LensOverrides.json. An
    // empty store path leaves fFile empty, which keeps overrides in memory only.
    if (!fFileChosen) {
      const QString store = QVNDService::sharedInstance()->settingsDatabasePath();
      if (!store.isEmpty())
        fFile = QFileInfo(store).absolutePath() + QLatin1Char('/') + QLatin1String(kOverridesFileName);
      fFileChosen = true;
    }
  }
  // Loading comes before the registrations so that the first question asked through either
  // callback already finds the stored overrides.
  load();
  QVImageFormatSetLensDataOverrideCB(LensMgrOverrideCallback);
  QVCoreStackCtrlr::setLensStyleLookup(LensMgrStyleLookup);
  return 0;
}

void QVLensMgr::setOverridesFileForTesting(const QString& path) {
  {
    QMutexLocker hold(&fLock);
    fFile = path;
    fFileChosen = true;
  }
  load();
  QVImageFormatSetLensDataOverrideCB(LensMgrOverrideCallback);
  QVCoreStackCtrlr::setLensStyleLookup(LensMgrStyleLookup);
}

QString QVLensMgr::createDisplayName(const QString& maker, const QString& model) {
  if (model.isEmpty()) return QString();
  // An empty maker also passes this test, as every string starts with the empty one, so no leading
  // blank appears. The comparison heeds case: "Maker" with "Maker 50mm" gives "Maker 50mm", but
  // "MAKER" gives "MAKER Maker 50mm".
  if (model.startsWith(maker)) return model;
  return maker + QLatin1Char(' ') + model;
}

QString QVLensMgr::lensKey(const QString& lensMake, const QString& lensModel) {
  // The line break keeps the two parts apart: without it, "ab" with "c" and "a" with "bc" would
  // share one key. " Maker " with "50MM" becomes "maker\n50mm".
  return lensMake.trimmed().toLower() + QLatin1Char('\n') + lensModel.trimmed().toLower();
}

void QVLensMgr::noteLensData(const QString& key, const QVLensData& lens) {
  if (key.isEmpty()) return;
  QMutexLocker hold(&fLock);
  fPhotos.insert(key, lens);
}

int QVLensMgr::getLensData(const QString& key, QVLensData& out) const {
  // Cleared before the look-up, so a caller that gets 1026 holds an empty lens and not one left
  // from an earlier photo.
  out = QVLensData();
  QMutexLocker hold(&fLock);
  const auto found = fPhotos.constFind(key);
  if (found == fPhotos.constEnd()) return 1026;
  out = *found;
  return 0;
}

QString QVLensMgr::overrideStyleIDWithLens(const QString& lensMake, const QString& lensModel) const {
  if (lensModel.trimmed().isEmpty()) return QString();
  QMutexLocker hold(&fLock);
  // A lens with no entry yields a default Override, whose styleID is empty, which is the "none"
  // answer.
  return fOverrides.value(lensKey(lensMake, lensModel)).styleID;
}

bool QVLensMgr::overrideSettingsWithLens(const QString& lensMake, const QString& lensModel,
                                         QVLensStyleSettings& out) const {
  out = QVLensStyleSettings();
  if (lensModel.trimmed().isEmpty()) return false;
  QMutexLocker hold(&fLock);
  const auto found = fOverrides.constFind(lensKey(lensMake, lensModel));
  if (found == fOverrides.constEnd()) return false;
  out = found->settings;
  return true;
}

int QVLensMgr::setUserLensOverride(const QString& key, const QString& styleID) {
  QVNDPresetWrapper* style = nullptr;
  // The tests run left to right: an empty id never reaches the service, and the pointer is checked
  // even after a result of 0.
  if (styleID.isEmpty() || QVNDService::sharedInstance()->getPresetCopy(styleID, style) != 0 || !style) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(style->data()));
  // The preset is let go as soon as its data is taken, so none of the returns below has to release
  // it.
  style->Release();
  CFDictionaryRef root = nullptr;
  const char* why = nullptr;
  QVLensStyleSettings settings;
  const bool read = PCStackArchive::readXMLDictionary(data.get(), kMaxFileBytes, root, &why) == 0;
  // Takes ownership of the parsed dictionary before the first return, so both the failing and the
  // successful path release it.
  QVQtCF::Ref<CFDictionaryRef> held(root);
  if (!read || !readStyleSettings(root, settings)) {
    QVLogUTF8("QVLensMgr: the style %s holds no lens settings (1016)", qPrintable(styleID));
    return 1016;
  }
  return setUserLensOverride(key, styleID, settings);
}

int QVLensMgr::setUserLensOverride(const QString& key, const QString& styleID, const QVLensStyleSettings& settings) {
  QVLensData lens;
  // Must come before the lock below, since getLensData locks fLock itself.
  if (getLensData(key, lens) != 0 || lens.lensModel.trimmed().isEmpty()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QMutexLocker hold(&fLock);
  const QString at = lensKey(lens.lensMake, lens.lensModel);
  // At the limit a lens that already has an override can still be given another style; only a new
  // lens is refused. load() rejects a whole list longer than this, so the limit also keeps the
  // saved list acceptable to it.
  if (!fOverrides.contains(at) && fOverrides.size() >= kMaxOverrides) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  fOverrides.insert(at, Override{styleID, settings});
  // The key is trimmed and lower-cased, so the names as written are kept apart for the file. They
  // are cut to the length that load() accepts, as one longer name would make it refuse every
  // entry.
  fLensNames.insert(at, lens.lensMake.left(kMaxNameLength) + QLatin1Char('\n') + lens.lensModel.left(kMaxNameLength));
  return save();
}

int QVLensMgr::forgetOverridesWhere(const std::function<bool(const QString& styleID)>& gone) {
  QMutexLocker hold(&fLock);
  int forgotten = 0;
  // The predicate runs with fLock held, so it must not call back into a method of this manager
  // that locks.
  for (auto it = fOverrides.begin(); it != fOverrides.end();) {
    if (!gone(it->styleID)) {
      ++it;
      continue;
    }
    // Removed first, because it.key() can no longer be read once the entry is erased. erase then
    // returns the next position, which is why only the kept branch advances the iterator.
    fLensNames.remove(it.key());
    it = fOverrides.erase(it);
    ++forgotten;
  }
  if (forgotten) save();
  return forgotten;
}

// Only memory is emptied, the noted photo lenses included. The file stays as it is, so a later
// load() brings its overrides back.
void QVLensMgr::clearOverrides() {
  QMutexLocker hold(&fLock);
  fOverrides.clear();
  fLensNames.clear();
  fPhotos.clear();
}

int QVLensMgr::save() const {
  if (fFile.isEmpty()) return 0;
  QJsonArray list;
  for (auto it = fOverrides.constBegin(); it != fOverrides.constEnd(); ++it) {
    // Undoes the joining done on insertion: "Maker\n50mm" gives "Maker" and "50mm". value() below
    // returns an empty string where a part is absent.
    const QStringList names = fLensNames.value(it.key()).split(QLatin1Char('\n'));
    QJsonArray manual;
    for (float value : it->settings.manual) manual.append(double(value));
    list.append(QJsonObject{{"lensMake", names.value(0)},
                            {"lensModel", names.value(1)},
                            {"styleID", it->styleID},
                            {"maker", it->settings.maker},
                            {"model", it->settings.model},
                            {"manual", manual}});
  }
  const QByteArray text = QJsonDocument(QJsonObject{{"version", 1}, {"overrides", list}}).toJson();
  QSaveFile file(fFile);
  // The chain stops at the first failure, and without a commit QSaveFile leaves the previous file
  // in place. Permissions are narrowed before any text is written.
  if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(text) != text.size() || !file.commit()) {
    QVLogUTF8("QVLensMgr: the lens overrides could not be written to %s (1003)", qPrintable(fFile));
    return 1003;
  }
  return 0;
}

void QVLensMgr::load() {
  QMutexLocker hold(&fLock);
  fOverrides.clear();
  fLensNames.clear();
  if (fFile.isEmpty()) return;
  QFile file(fFile);
  if (!file.exists()) return;
  // Reading is all or nothing: if the third entry is damaged, the two already inserted are dropped
  // as well. The lambda relies on the lock taken above.
  const auto refuse = [this](const char* why) {
    QVLogUTF8("QVLensMgr: the lens overrides in %s are not read: %s", qPrintable(fFile), why);
    fOverrides.clear();
    fLensNames.clear();
  };
  if (file.size() > kMaxFileBytes) return refuse("the file is too large");
  if (!file.open(QIODevice::ReadOnly)) return refuse("the file does not open");
  // The read is bounded again, since the file may have grown after its size was checked.
  const QJsonDocument doc = QJsonDocument::fromJson(file.read(kMaxFileBytes));
  if (!doc.isObject() || doc.object().value("version").toInt() != 1 || !doc.object().value("overrides").isArray())
    return refuse("not a list of overrides of version 1");
  const QJsonArray list = doc.object().value("overrides").toArray();
  if (list.size() > kMaxOverrides) return refuse("too many overrides");
  for (const QJsonValue& value : list) {
    // A list item that is not an object becomes an empty one, and then fails the test for four
    // manual values.
    const QJsonObject entry = value.toObject();
    const QJsonArray manual = entry.value("manual").toArray();
    Override made;
    made.styleID = entry.value("styleID").toString();
    made.settings.maker = entry.value("maker").toString();
    made.settings.model = entry.value("model").toString();
    const QString lensMake = entry.value("lensMake").toString(), lensModel = entry.value("lensModel").toString();
    bool good = manual.size() == 4 && !made.styleID.isEmpty() && !lensModel.trimmed().isEmpty();
    const QString* names[] = {&made.styleID, &made.settings.maker, &made.settings.model, &lensMake, &lensModel};
    for (const QString* name : names) good = good && name->size() <= kMaxNameLength;
    for (int i = 0; good && i < 4; ++i) {
      // A missing or non-numeric value, such as the text "0.5", turns into NaN and condemns the
      // entry, while a finite number out of range, such as 3, is merely clamped.
      const double number = manual[i].toDouble(NAN);
      good = std::isfinite(number);
      made.settings.manual[size_t(i)] = good ? LensMgrClamp(i, number) : 0;
    }
    if (!good) return refuse("an entry is damaged");
    // The key is computed again from the stored names; if two entries describe the same lens, the
    // later one wins.
    const QString at = lensKey(lensMake, lensModel);
    fOverrides.insert(at, made);
    fLensNames.insert(at, lensMake + QLatin1Char('\n') + lensModel);
  }
}

CFDictionaryRef QVLensMgr::createStyleSettings(const QVLensStyleSettings& settings) {
  CFMutableDictionaryRef out =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  // The dictionary's callbacks retain what is put in, so these references can release their own
  // hold when they go out of scope.
  QVQtCF::Ref<CFStringRef> maker(QVQtCF::createString(settings.maker)), model(QVQtCF::createString(settings.model));
  CFDictionarySetValue(out, CFSTR("LensMaker"), maker.get());
  CFDictionarySetValue(out, CFSTR("LensModel"), model.get());
  for (int i = 0; i < 4; ++i) {
    const double value = settings.manual[size_t(i)];
    QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kManualKeys[i])));
    CFDictionarySetValue(out, key.get(), number.get());
  }
  return out;
}

bool QVLensMgr::readStyleSettings(CFDictionaryRef dictionary, QVLensStyleSettings& out) {
  out = QVLensStyleSettings();
  if (!dictionary || CFGetTypeID(dictionary) != CFDictionaryGetTypeID()) return false;
  bool any = false;
  for (CFStringRef key : {CFSTR("LensMaker"), CFSTR("LensModel")}) {
    CFTypeRef value = CFDictionaryGetValue(dictionary, key);
    // An absent key is no error and leaves the default, so a style may hold just some of the
    // settings.
    if (!value) continue;
    // A return of false from here on may leave out partly filled; its contents count only when the
    // result is true.
    if (CFGetTypeID(value) != CFStringGetTypeID()) return false;
    const QString text = QVQtCF::toQString(value);
    if (text.size() > kMaxNameLength) return false;
    (CFEqual(key, CFSTR("LensMaker")) ? out.maker : out.model) = text;
    any = true;
  }
  for (int i = 0; i < 4; ++i) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(kManualKeys[i])));
    CFTypeRef value = CFDictionaryGetValue(dictionary, key.get());
    if (!value) continue;
    double number = NAN;
    if (CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number) || !std::isfinite(number))
      return false;
    out.manual[size_t(i)] = LensMgrClamp(i, number);
    any = true;
  }
  return any;
}
