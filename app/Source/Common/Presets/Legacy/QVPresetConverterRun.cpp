// The conversion runs: a folder of category folders, one file, the layer loop, and the
// preset record saved through the preset service.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

#include "HMConstants.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCScratchDoc.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPresetConverter.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "TWFilterDataPresetFactory.h"

namespace {

// Turns legacy effects preset files into presets kept by the preset service. A folder run walks
// the category folders and hands each matching file to convertFile, which looks up the category,
// reads the layer list, has convertLayers build a bundle per usable layer, packs the bundles into
// document bytes and saves those as a new preset. Failures come back as integer codes with a
// reason text, and the folder run adds them up in fReport. convertLayers names the file in its log
// lines from fCurrentFile, so convertFile has to set that first.
QMutex gPresetConverterRunLock;
QStringList gPresetConverterRunFolders;  // guarded by gPresetConverterRunLock

// The frame of the scratch document the presets' stack is made in; effects keep no geometry.
constexpr float kPresetConverterFrameWidth = 3000.0f;
constexpr float kPresetConverterFrameHeight = 2000.0f;

}  // namespace

QVPresetConverter::QVPresetConverter() = default;
QVPresetConverter::~QVPresetConverter() = default;

QStringList QVPresetConverter::convertedFoldersForTesting() {
  QMutexLocker hold(&gPresetConverterRunLock);
  return gPresetConverterRunFolders;
}

void QVPresetConverter::clearForTesting() {
  QMutexLocker hold(&gPresetConverterRunLock);
  gPresetConverterRunFolders.clear();
}

// Each line goes both into fReport and into the program's log. Only convert() starts a new report,
// so lines from single-file runs gather in fReport until the next folder run.
void QVPresetConverter::log(const QString& line) {
  fReport.messages << line;
  QVLogUTF8("QVPresetConverter: %s\n", line.toUtf8().constData());
}

// A layer that fails at any step leaves a reason in outSkipped and a log line, and the loop goes
// on, so one unusable layer does not lose the others. The bundles are appended in layer order, and
// the caller has to release each of them.
void QVPresetConverter::convertLayers(const QVariantList& layers, QList<QVCoreStackBundle*>& outBundles,
                                      QStringList& outSkipped) {
  const QString file = QDir::toNativeSeparators(fCurrentFile);
  for (const QVariant& element : layers) {
    // The conversion runs on the calling thread, so pending events are handled between layers to
    // keep the interface responding.
    QCoreApplication::processEvents();
    const QVariantMap layer = element.toMap();
    const QVariant type = layer.value(kFilterTypeKey);
    if (!type.isValid()) {
      outSkipped << QStringLiteral("a layer without a filter type");
      log(QStringLiteral("FilterTypeKey not found '%1' in file '%2'").arg(kFilterTypeKey, file));
      continue;
    }
    // A type entry that is not a string becomes the text 'NULL' and then goes through the same
    // lookup as a real name.
    const QString typeName = type.typeId() == QMetaType::QString ? type.toString() : QStringLiteral("NULL");
    const int id = filterTypeID(typeName);
    if (id < 0) {
      outSkipped << QStringLiteral("unsupported filter type '%1'").arg(typeName);
      log(QStringLiteral("Unsupported filter type '%1' in file '%2'").arg(typeName, file));
      continue;
    }
    const std::unique_ptr<TWFilterData> data = TWFilterDataPresetFactory(id).create();
    if (!data) {
      outSkipped << QStringLiteral("no filter data for '%1'").arg(typeName);
      log(QStringLiteral("Could not create filter data for filter type '%1' in file '%2'").arg(typeName, file));
      continue;
    }
    data->initWithPresetData(layer);
    const QString bundleID = bundleClassID(id);
    QVCoreStackBundle* bundle = QVCoreStackBundle::createWithClassID(bundleID);
    if (!bundle) {
      outSkipped << QStringLiteral("no bundle '%1'").arg(bundleID);
      log(QStringLiteral("Could not create bundle instance for bundle ID '%1' and filter type '%2' in file '%3'")
              .arg(bundleID, typeName, file));
      continue;
    }
    if (!convert(id, *data, bundle)) {
      outSkipped << QStringLiteral("'%1' not converted yet").arg(typeName);
      log(QStringLiteral("Could not convert bundle with bundle ID '%1' and filter type '%2' in file '%3'")
              .arg(bundleID, typeName, file));
      // The bundle exists already when its conversion fails, so its reference is given back here;
      // only converted bundles reach the caller.
      bundle->Release();
      continue;
    }
    outBundles << bundle;
  }
}

// Code 1003 also covers the cases in which no call reported an error but the stack, the group or
// the bytes are missing, so 0 means that outData holds something. The bundles stay the caller's to
// release.
int QVPresetConverter::createPresetData(const QList<QVCoreStackBundle*>& bundles, QByteArray& outData) {
  outData.clear();
  QVRef<PCStackDocCtrlr> doc;
  if (const int err = PCMakeScratchDoc(_QVRectF{0, 0, kPresetConverterFrameWidth, kPresetConverterFrameHeight}, {}, doc))
    return err;
  PCStackCtrlr* stack = doc->localImageStackCtrlr(0);
  if (!stack) return 1003;
  QVCoreStackGroup* effects = nullptr;
  if (const int err = stack->makeEffectsGroup(effects)) return err;
  if (!effects) return 1003;
  // The index follows the list, so the first converted layer lands at 0 and the second at 1, and
  // the order of the old preset is kept.
  for (int i = 0; i < bundles.size(); ++i)
    if (const int err = stack->insertBundleAtIndex(effects, bundles.at(i), i)) return err;
  if (const int err = PCScratchDocBytes(doc.get(), outData)) return err;
  return outData.isEmpty() ? 1003 : 0;
}

// Answers 0 with a null outCategory when nothing matches and make is false, so callers must check
// the pointer as well as the code. A returned category carries a reference the caller owns. Names
// are compared exactly, letter case included.
int QVPresetConverter::findOrMakeCategory(const QString& name, bool make, QVNDPresetCategory*& outCategory) {
  outCategory = nullptr;
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1063;
  // The user's category of that name, level by level from the top, so a chosen category that
  // lies in another is found too (bounded by the store's depth).
  QStringList parents{QString()};
  // The depth limit also ends the search if the stored categories should refer to each other in a
  // circle.
  for (int depth = 0; depth <= QVNDService::kMaxCategoryDepth && !parents.isEmpty() && !outCategory; ++depth) {
    QStringList below;
    for (const QString& parent : parents) {
      QList<QVNDPresetCategory*> children;
      if (const int err = service->childCategoriesCopy(parent, QVNDPresetCategory::kUsagePreset, children)) return err;
      for (QVNDPresetCategory* category : children) {
        below << category->uuid();
        // The walk over this level goes on after a match, because every child in the list holds a
        // reference that must be released.
        if (!outCategory && category->name() == name)
          outCategory = category;
        else
          category->Release();
      }
    }
    parents = below;
  }
  if (outCategory || !make) return 0;
  QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
  made->setUsage(QVNDPresetCategory::kUsagePreset);
  made->setType(QVNDPresetCategory::kTypeUser);
  made->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
  made->setName(name);
  made->setVisibleToUser(true);
  // A preset is never stored into a category that was not kept.
  if (const int err = service->saveCategory(made.get(), QString())) return err;
  // made drops its reference when the function returns, so the caller's pointer needs one of its
  // own.
  outCategory = made.get();
  outCategory->AddRef();
  return 0;
}

// Maps lower-case names to uuids, so a lookup must use the lower-case name too. Names that differ
// only in letter case share one entry, and the last one's uuid stays. A null category, one not
// made yet, gives an empty map and 0.
int QVPresetConverter::presetNamesIn(QVNDPresetCategory* category, QMap<QString, QString>& outNames) {
  outNames.clear();
  if (!category) return 0;
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1063;
  QList<QVNDPresetWrapper*> presets;
  if (const int err = service->presetsByCategoryCopy(category, false, presets)) return err;
  for (QVNDPresetWrapper* preset : presets) {
    outNames.insert(preset->name().toLower(), preset->uuid());
    preset->Release();
  }
  return 0;
}

// Result 0 has two meanings: a preset was stored and out.preset names it, or the name existed
// already and out.preset is empty. The category is made only after the settings are complete, so a
// file that cannot be converted leaves no empty category behind.
int QVPresetConverter::convertFile(const QString& category, const QString& name, const QString& path, FileResult& out) {
  out = FileResult();
  out.file = path;
  fCurrentFile = path;
  if (category.isEmpty() || name.isEmpty() || path.isEmpty()) {
    out.reason = QStringLiteral("no category, name or file");
    return out.result = 1005;
  }
  QVNDPresetCategory* found = nullptr;
  if (const int err = findOrMakeCategory(category, false, found)) {
    out.reason = QStringLiteral("the category cannot be read (%1)").arg(err);
    return out.result = err;
  }
  // Takes over the reference from the lookup; it is null while the category does not exist.
  QVRef<QVNDPresetCategory> held(found);
  QMap<QString, QString> names;
  if (const int err = presetNamesIn(held.get(), names)) {
    out.reason = QStringLiteral("the category's presets cannot be listed (%1)").arg(err);
    return out.result = err;
  }
  // With fSkipExisting off, a taken name is no obstacle: the preset gets a number further down.
  if (fSkipExisting && names.contains(name.toLower())) {
    log(QStringLiteral("Not converting preset '%1' because it already exists in category '%2'").arg(name, category));
    out.reason = QStringLiteral("already in the category");
    return out.result = 0;
  }
  QVariantList layers;
  if (!createLayerList(path, layers, out.reason)) return out.result = 1016;
  QList<QVCoreStackBundle*> bundles;
  convertLayers(layers, bundles, out.skipped);
  // The class IDs are noted while the bundles are still held; convert() takes an empty list to
  // mean that no layer was converted.
  for (QVCoreStackBundle* bundle : bundles) out.bundles << bundle->classID();
  QByteArray data;
  int err = bundles.isEmpty() ? 1003 : createPresetData(bundles, data);
  // The bytes are finished or have failed by now, so the bundles are released on both paths before
  // err is looked at.
  for (QVCoreStackBundle* bundle : bundles) bundle->Release();
  if (err != 0) {
    // Only the emptiness of the list is asked here; its pointers have been released and must not
    // be used.
    out.reason = bundles.isEmpty() ? (out.skipped.isEmpty() ? QStringLiteral("no layers") : out.skipped.join(QStringLiteral(", ")))
                                   : QStringLiteral("the settings cannot be made (%1)").arg(err);
    return out.result = 1003;
  }
  if (!held) {
    if ((err = findOrMakeCategory(category, true, found)) != 0 || !found) {
      out.reason = QStringLiteral("the category cannot be made (%1)").arg(err);
      return out.result = err ? err : 1003;
    }
    held = QVRef<QVNDPresetCategory>(found);
  }
  // A preset of the user's is never replaced: the converted one takes the next free name.
  QString saveAs = name;
  // With "Warm" and "warm 2" taken, "Warm" is refused, "Warm 2" matches in lower case, and "Warm
  // 3" is used.
  for (int n = 2; names.contains(saveAs.toLower()); ++n) saveAs = QStringLiteral("%1 %2").arg(name).arg(n);
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(data, QString()));
  preset->setUsage(QVNDPresetCategory::kUsagePreset);
  preset->setFactory(false);
  preset->setName(saveAs);
  preset->setVisibleToUser(true);
  preset->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
  preset->setCategories({held->uuid()});
  // The edit module's plug-in, and the settings key its preset browser lists presets by.
  QStringList plugins{QVQtCF::toQString(kQVKTZPluginIDProcess)};
  const QString settingsKey = HMConstants::currentNDESettingsKey();
  if (!settingsKey.isEmpty() && !plugins.contains(settingsKey)) plugins << settingsKey;
  preset->setPluginIDs(plugins);
  QVNDService* service = QVNDService::sharedInstance();
  if ((err = service ? service->savePreset(preset.get(), true, QString()) : 1063) != 0) {
    out.reason = QStringLiteral("not stored (%1)").arg(err);
    return out.result = err;
  }
  out.preset = saveAs;
  // A reason can therefore accompany success, so callers judge by the result code and not by this
  // text.
  if (saveAs != name) out.reason = QStringLiteral("saved as '%1': '%2' is taken").arg(saveAs, name);
  return out.result = 0;
}

// The details of the last single-file run stay in fLast. Code 1007, a cancel, is handed on without
// being logged as an event.
int QVPresetConverter::convertAPreset(const QString& category, const QString& name, const QString& path) {
  const int err = convertFile(category, name, path, fLast);
  if (err != 0 && err != 1007) QVLogEvent(err, __FILE__, __LINE__);
  return err;
}

// Returns 0 whatever happened to single files; the outcome is in fReport. A file skipped because
// its name exists counts as found only: 5 found, 3 converted and 1 error mean that 1 was skipped.
int QVPresetConverter::convert(const QString& folder) {
  {
    // The inner block ends the lock before the run starts. QMutex is not recursive by default, so
    // holding it while processEvents runs handlers could deadlock one that reads this list.
    QMutexLocker hold(&gPresetConverterRunLock);
    gPresetConverterRunFolders.append(folder);
  }
  fReport = Report();
  const QDir top(folder);
  // QDir takes an empty path as the current directory, so an empty folder name must give an empty
  // list here.
  const QFileInfoList categories =
      folder.isEmpty() ? QFileInfoList() : top.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : categories) {
    if (entry.fileName().toLower() == QLatin1String("favorites")) continue;
    const QString category =
        entry.fileName() == QLatin1String("Black and White") ? QStringLiteral("Black & White") : entry.fileName();
    const QDir dir(entry.filePath());
    QFileInfoList chosen;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name))
      if (file.suffix().compare(QLatin1String("QVEffects"), Qt::CaseInsensitive) == 0) chosen << file;
    for (const QFileInfo& file : chosen) {
      ++fReport.found;
      // The name ends at the first dot: "Warm.v2.QVEffects" becomes "Warm". A file name that
      // starts with a dot gives an empty name, which convertFile answers with 1005.
      const QString name = file.fileName().section(QLatin1Char('.'), 0, 0);
      FileResult result;
      const int err = convertFile(category, name, file.filePath(), result);
      if (err == 0 && !result.preset.isEmpty()) {
        ++fReport.converted;
      } else if (err != 0) {
        ++fReport.errors;
        if (err == 1016)
          log(QStringLiteral("Could not find layers list in preset '%1' for category '%2', file '%3'")
                  .arg(name, category, QDir::toNativeSeparators(file.filePath())));
        else if (err == 1003 && result.bundles.isEmpty())
          log(QStringLiteral("Could not convert preset file '%1'").arg(QDir::toNativeSeparators(file.filePath())));
        else
          log(QStringLiteral("Could not save preset '%1' for category '%2', file '%3'")
                  .arg(name, category, QDir::toNativeSeparators(file.filePath())));
      }
      fReport.files << result;
      QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
  }
  log(QStringLiteral("Legacy Effects Conversion Report.  Old Presets Found: %1. Converted: %2.  Errors: %3.")
          .arg(fReport.found)
          .arg(fReport.converted)
          .arg(fReport.errors));
  return 0;
}
