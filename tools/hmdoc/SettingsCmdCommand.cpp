// hmdoc settings-cmd: one settings command over catalogued photos as the browse module runs it
// (paste or sync from a photo, a preset made of a photo's settings applied, a reset of one part,
// a quarter turn, a user snapshot made or applied), then the undo and redo steps asked, with each
// photo's stored settings, snapshots, orientation and size printed after every step.
#include <QElapsedTimer>
#include <QByteArray>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

#include "BRUndoCmdApplyPreset.h"
#include "Commands.h"
#include "HMConstants.h"
#include "HMEditBitsWriter.h"
#include "HMUndoCmdCreateVersion.h"
#include "HmdocSupport.h"
#include "InsertPresetSettingsCmd.h"
#include "KTZUndoStack.h"
#include "PCNDProgressProvider.h"
#include "PCScratchDoc.h"
#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "PCStackUserSnapshot.h"
#include "PCStackUserSnapshotMgr.h"
#include "PCUndoCmdDeleteBundle.h"
#include "PCUndoCmdPaste.h"
#include "PCUndoCmdResetPhotoSettings.h"
#include "PCUndoCmdRotate.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVQtRegularFile.h"
#include "QVQtPath.h"
#include "SnapshotSettingsCmd.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"
#include "ZelkRawEngineFiles.h"

namespace hmdoc {

namespace {

struct Photo {
  QString path;
  QVExploreKey key;
  QString guid;
};

// The names --parts takes, with the parts they stand for.
int32_t PartsMask(const QString& text, bool* ok) {
  const std::pair<const char*, int32_t> names[] = {{"all", kQVSettingsAll},           {"develop", kQVSettingsDevelop},
                                                   {"effects", kQVSettingsEffects},   {"crop", kQVSettingsCrop},
                                                   {"retouch", kQVSettingsRetouch},   {"local", kQVSettingsLocal},
                                                   {"portrait", kQVSettingsPortrait}, {"sky", kQVSettingsSky}};
  int32_t mask = 0;
  *ok = true;
  for (const QString& word : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool known = false;
    for (const auto& name : names)
      if (word == QLatin1String(name.first)) {
        mask |= name.second;
        known = true;
      }
    *ok = *ok && known;
  }
  return mask;
}

bool ResetKind(const QString& part, PCUndoCmdResetPhotoSettingsType* out) {
  const std::pair<const char*, PCUndoCmdResetPhotoSettingsType> kinds[] = {{"all", kPCResetAll},
                                                                           {"develop", kPCResetDevelop},
                                                                           {"effects", kPCResetEffects},
                                                                           {"retouch", kPCResetRetouch},
                                                                           {"local", kPCResetLocalAdjustments},
                                                                           {"portrait", kPCResetPortrait},
                                                                           {"crop", kPCResetCrop},
                                                                           {"text", kPCResetText},
                                                                           {"layer", kPCResetLayer},
                                                                           {"remove-all", kPCResetRemoveAll},
                                                                           {"sky", kPCResetSky},
                                                                           {"liquify", kPCResetLiquify}};
  for (const auto& kind : kinds)
    if (part == QLatin1String(kind.first)) {
      *out = kind.second;
      return true;
    }
  return false;
}

// The values of a record's stack that differ from a fresh stack's (null without a record).
QJsonValue StoredSettings(const QString& guid, const QJsonObject& defaults) {
  QVNDPresetWrapper* record = nullptr;
  QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, record);
  QVRef<QVNDPresetWrapper> held(record);
  if (!record) return QJsonValue();
  QVRef<PCStackDocCtrlr> scratch;
  if (PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, record->data(), scratch) != 0) return QStringLiteral("unreadable");
  const QJsonObject values = StackValues(scratch->localImageStackCtrlr(0));
  QJsonObject changed;
  for (auto it = values.begin(); it != values.end(); ++it)
    if (defaults.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
  return changed;
}

// The names of the user snapshots of the record's first layer (empty without a record).
QJsonArray StoredSnapshots(const QString& guid) {
  QJsonArray names;
  QVNDPresetWrapper* record = nullptr;
  QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, record);
  QVRef<QVNDPresetWrapper> held(record);
  QVRef<PCStackDocCtrlr> scratch;
  if (!record || PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, record->data(), scratch) != 0) return names;
  const PCStackUserSnapshotMgr& snapshots = scratch->layerAtIndex(0)->userSnapshotMgr();
  for (int i = 0; i < snapshots.count(); ++i) names.append(snapshots.snapshotAtIndex(i)->name());
  return names;
}

void PrintPhotos(const QList<Photo>& photos, const QString& step, int result, const QJsonObject& defaults) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  for (const Photo& photo : photos) {
    QJsonObject line{{"path", photo.path},
                     {"step", step},
                     {"result", result},
                     {"settings", StoredSettings(photo.guid, defaults)},
                     {"snapshots", StoredSnapshots(photo.guid)}};
    QVExploreBaseItem* read = nullptr;
    catalogue->readCopy(photo.key, 0, &read);
    QVRef<QVExploreBaseItem> held(read);
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(read)) {
      QVExploreItemLocker lock(media);
      line.insert("orientation", media->orientation());
      line.insert("width", media->width());
      line.insert("height", media->height());
    }
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
  }
}

// The photo's key and identifier, catalogued first when the catalogue does not hold it (as
// opening it for editing does), so a command never runs on a photo it cannot store for.
int FindPhoto(const QString& file, Photo* out) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  out->path = QFileInfo(file).absoluteFilePath();
  const QVQtPath path(out->path);
  if (!path.exists()) return 1059;
  if (int err = zelktools::CataloguePhoto(path, &out->key)) return err;
  if (int err = catalogue->guidForKey(out->key, &out->guid)) return err;
  return out->guid.isEmpty() ? 1016 : 0;
}

// The preset the preset step applies.
const char* const kToolPresetID = "hmdoc-preset";

// Settings (a photo's record or a settings file) as the stack preset of the preset store (usage 3,
// for the edit settings): 0 or the code (1005: they do not read).
int StorePreset(const QByteArray& settings) {
  QVNDService* service = QVNDService::sharedInstance();
  QVRef<PCStackDocCtrlr> doc;
  if (int err = PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, settings, doc)) return err;
  CFDataRef archive = nullptr;
  if (int err = doc->createPresetArchive(0, archive)) return err;
  QVQtCF::Ref<CFDataRef> heldArchive(archive);
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(QVQtCF::toByteArray(archive), QStringLiteral("presets")));
  preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  preset->setUuid(QString::fromLatin1(kToolPresetID));
  preset->setName(QStringLiteral("hmdoc"));
  preset->setPluginIDs({HMConstants::currentNDESettingsKey()});
  return service->setSettingForPhoto(QStringLiteral("presets"), QString::fromLatin1(kToolPresetID), preset.get(), false,
                                     false, QString());
}

// The photo's current settings as that preset: 0 or the code (1016: the photo has none).
int StorePresetFrom(const QString& guid) {
  QVNDPresetWrapper* record = nullptr;
  QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, record);
  QVRef<QVNDPresetWrapper> held(record);
  return record ? StorePreset(record->data()) : 1016;
}

// A settings file (a saved snapshot's or a photo's settings archive) as that preset: 0; 1059 for
// no such file; 1005 for one too large or that does not read.
int StorePresetFromFile(const QString& path) {
  QByteArray settings;
  const int err = QVQtRegularFile::read(path, PCStackArchive::kMaxArchiveBytes, &settings);
  if (err == ENOENT) return 1059;
  if (err || settings.isEmpty()) return 1005;
  return StorePreset(settings);
}

// The command the words ask for (null with a failure line and the code in *err).
QUndoCommand* MakeCommand(const QString& name, const Arguments& args, QStringList files, const QList<Photo>& photos,
                          int* err) {
  // --progress: the passes run under the progress window, as the browse module runs them.
  auto provider = [&args]() -> IQVNDProgressProvider* {
    return args.flag(QStringLiteral("--progress")) ? new PCNDProgressProvider(nullptr) : nullptr;
  };
  QStringList guids;
  QList<QVExploreKey> keys;
  for (const Photo& photo : photos) {
    guids.append(photo.guid);
    keys.append(photo.key);
  }
  if (name == QLatin1String("paste")) {
    Photo from;
    if (!args.has(QStringLiteral("--from")) || (*err = FindPhoto(args.value(QStringLiteral("--from")), &from))) {
      if (!*err) *err = 1005;
      Fail(QStringLiteral("paste needs --from PHOTO"), *err);
      return nullptr;
    }
    bool ok = true;
    const int32_t mask = args.has(QStringLiteral("--parts")) ? PartsMask(args.value(QStringLiteral("--parts")), &ok)
                                                             : int32_t(kQVSettingsAll);
    if (!ok) {
      *err = 1005;
      Fail(QStringLiteral("--parts takes all, develop, effects, crop, retouch, local, portrait, sky"), *err);
      return nullptr;
    }
    QVNDPresetWrapper* record = nullptr;
    QVNDService::sharedInstance()->getSettingForPhotoCopy(from.guid, HMConstants::currentNDESettingsKey(), false,
                                                          record);
    QVRef<QVNDPresetWrapper> held(record);
    // No settings to copy: the paste is made with none (it changes nothing and says so).
    QVQtCF::Ref<CFDataRef> archive(record ? QVQtCF::createData(record->data()) : nullptr);
    return new PCUndoCmdPaste(archive.get(), !args.flag(QStringLiteral("--sync")), mask, nullptr, 0, guids, provider(),
                              {});
  }
  if (name == QLatin1String("preset")) {
    // The settings of --from, or of a settings file, kept as a preset of the preset store, then
    // applied to the photos (replacing what the preset holds) or, with --insert, its effects
    // inserted into theirs.
    if (!args.has(QStringLiteral("--from"))) {
      if ((*err = StorePresetFromFile(files.value(0)))) {
        Fail(QStringLiteral("preset needs --from PHOTO or a settings FILE"), *err);
        return nullptr;
      }
    } else {
      Photo from;
      if ((*err = FindPhoto(args.value(QStringLiteral("--from")), &from))) {
        Fail(QStringLiteral("preset needs --from PHOTO"), *err);
        return nullptr;
      }
      if ((*err = StorePresetFrom(from.guid))) {
        Fail(QStringLiteral("the photo's settings do not make a preset"), *err);
        return nullptr;
      }
    }
    if (args.flag(QStringLiteral("--insert")))
      return new InsertPresetSettingsCmd(QString::fromLatin1(kToolPresetID), guids);
    return new BRUndoCmdApplyPreset(kToolPresetID, guids, provider(), {});
  }
  if (name == QLatin1String("reset")) {
    PCUndoCmdResetPhotoSettingsType kind = kPCResetAll;
    if (!ResetKind(args.value(QStringLiteral("--part")), &kind)) {
      *err = 1005;
      Fail(QStringLiteral("reset --part takes all, develop, effects, retouch, local, portrait, crop, text, layer, "
                          "remove-all, sky or liquify"),
           *err);
      return nullptr;
    }
    return new PCUndoCmdResetPhotoSettings(kind, nullptr, guids, provider(), {});
  }
  if (name == QLatin1String("rotate")) {
    const QString way = files.value(0);
    if (way != QLatin1String("cw") && way != QLatin1String("ccw")) {
      *err = 1005;
      Fail(QStringLiteral("rotate takes cw or ccw"), *err);
      return nullptr;
    }
    auto command = std::make_unique<PCUndoCmdRotate>();
    if ((*err = command->initialize(nullptr, keys, way == QLatin1String("cw") ? 2 : 3))) {
      Fail(QStringLiteral("no photo to turn"), *err);
      return nullptr;
    }
    return command.release();
  }
  if (name == QLatin1String("version")) {
    auto command = std::make_unique<HMUndoCmdCreateVersion>(keys, QList<CFDataRef>(), QVExploreKey(), provider(),
                                                            std::function<void()>());
    if (!command->preflight(nullptr)) {
      *err = 1005;
      Fail(QStringLiteral("no photo to make a version of"), *err);
      return nullptr;
    }
    return command.release();
  }
  if (name == QLatin1String("delete-filter")) {
    // The filter's class (a bundle's class id) taken out of its group (the effects group unless
    // --group names another) of every photo that holds it.
    const QString bundle = files.value(0);
    if (bundle.isEmpty()) {
      *err = 1005;
      Fail(QStringLiteral("delete-filter takes a filter's class"), *err);
      return nullptr;
    }
    const QString group =
        args.has(QStringLiteral("--group")) ? args.value(QStringLiteral("--group")) : QStringLiteral("effects");
    return new PCUndoCmdDeleteBundle(group, bundle, bundle, nullptr, guids, provider(), {});
  }
  if (name == QLatin1String("snapshot")) {
    const QString way = files.value(0);
    if ((way != QLatin1String("create") && way != QLatin1String("apply")) || files.value(1).trimmed().isEmpty()) {
      *err = 1005;
      Fail(QStringLiteral("snapshot takes create or apply and a name"), *err);
      return nullptr;
    }
    return new SnapshotSettingsCmd(way == QLatin1String("apply"), files.value(1), guids);
  }
  *err = 1025;
  Fail(QStringLiteral(
           "settings-cmd takes paste, preset, reset, rotate, version, delete-filter or snapshot; '%1' is not built")
           .arg(name),
       *err);
  return nullptr;
}

int CommandResult(QUndoCommand* command) {
  if (auto* multi = dynamic_cast<PCUndoCmdMultiPhoto*>(command)) return multi->result();
  if (auto* rotate = dynamic_cast<PCUndoCmdRotate*>(command)) return rotate->result();
  return 0;
}

// The versions a create-versions step made: name, original and stored settings of each.
QJsonArray MadeVersions(QUndoCommand* command, const QJsonObject& defaults) {
  QJsonArray made;
  auto* versions = dynamic_cast<HMUndoCmdCreateVersion*>(command);
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  for (const QVExploreKey& key : versions ? versions->createdKeys() : QList<QVExploreKey>()) {
    QString guid;
    catalogue->guidForKey(key, &guid);
    QVExploreBaseItem* read = nullptr;
    catalogue->readCopy(key, 0, &read);
    QVRef<QVExploreBaseItem> held(read);
    QJsonObject line{{"key", key.show()}, {"settings", StoredSettings(guid, defaults)}};
    if (auto* version = dynamic_cast<QVExploreVersion*>(read)) {
      QVExploreItemLocker lock(version);
      line.insert("name", version->name());
      line.insert("original", version->original());
    }
    made.append(line);
  }
  return made;
}

}  // namespace

int SettingsCmd(const QStringList& words) {
  // The undo and redo steps keep their order; the rest are the command's words.
  QStringList steps, rest;
  for (const QString& word : words) {
    if (word == QLatin1String("--then-undo") || word == QLatin1String("--then-redo"))
      steps.append(word.mid(7));
    else
      rest.append(word);
  }
  const Arguments args(
      rest, {QStringLiteral("--from"), QStringLiteral("--parts"), QStringLiteral("--part"), QStringLiteral("--group")});
  if (!args.problem().isEmpty()) return Fail(args.problem(), 1005);
  QStringList positional = args.positional();
  if (positional.isEmpty()) return Fail(QStringLiteral("settings-cmd COMMAND [options] PHOTO..."), 1006);
  const QString name = positional.takeFirst();
  QStringList files = positional;
  if ((name == QLatin1String("rotate") || name == QLatin1String("delete-filter") ||
       (name == QLatin1String("preset") && !args.has(QStringLiteral("--from")))) &&
      !files.isEmpty())
    files.removeFirst();
  if (name == QLatin1String("snapshot")) files = files.mid(2);
  if (files.isEmpty()) return Fail(QStringLiteral("settings-cmd needs photos"), 1006);

  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  if (!zelktools::OpenHomeCatalogue()) return Fail(QStringLiteral("the catalogue does not start"), 1063);
  if (int err = zelktools::OpenHomeSettingsService())
    return Fail(QStringLiteral("the settings service does not start"), err);
  // The photos' edit bits follow their settings, as in the application.
  HMEditBitsWriter::install();
  int status = 0;
  {
    QList<Photo> photos;
    for (const QString& file : files) {
      Photo photo;
      if (int err = FindPhoto(file, &photo)) {
        status = Fail(QStringLiteral("cannot find ") + file, err);
        break;
      }
      photos.append(photo);
    }
    QVRef<PCStackCtrlr> fresh(new PCStackCtrlr());
    fresh->configureModel();
    const QJsonObject defaults = StackValues(fresh.get());
    int err = 0;
    QUndoCommand* command = status == 0 ? MakeCommand(name, args, positional, photos, &err) : nullptr;
    if (status == 0 && !command) status = 1;
    if (command) {
      KTZUndoStack history;
      // Each step timed, and the longest the user-interface thread went without handling a
      // 2 ms timer meanwhile (the modal progress run keeps it turning).
      QElapsedTimer clock, tick;
      qint64 longestGap = 0;
      QTimer beat;
      beat.setInterval(2);
      QObject::connect(&beat, &QTimer::timeout, [&] { longestGap = std::max(longestGap, tick.restart()); });
      auto timed = [&](const QString& step, const std::function<void()>& run) {
        longestGap = 0;
        clock.start();
        tick.start();
        beat.start();
        run();
        beat.stop();
        longestGap = std::max(longestGap, tick.elapsed());
        const qint64 ms = clock.elapsed();
        const int result = CommandResult(command);
        PrintPhotos(photos, step, result, defaults);
        QJsonObject summary{{"step", step},
                            {"ms", double(ms)},
                            {"mainGapMs", double(longestGap)},
                            {"photos", int(photos.size())},
                            {"result", result}};
        if (dynamic_cast<HMUndoCmdCreateVersion*>(command)) summary.insert("versions", MadeVersions(command, defaults));
        std::printf("%s\n", QJsonDocument(summary).toJson(QJsonDocument::Compact).constData());
        return result;
      };
      int result = timed(QStringLiteral("do"), [&] { history.pushCommand(command); });
      for (const QString& step : steps)
        result = timed(step, [&] { step == QLatin1String("undo") ? history.undo() : history.redo(); });
      if (result != 0) status = Fail(QStringLiteral("the command failed"), result);
    }
  }
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  return status;
}

}  // namespace hmdoc
