// qvimport: an import as the program makes it, from the command line; every answer is one JSON
// object a line. The source folder is taken as the hand-picked source (its whole tree), the job
// runs on a background task manager with the catalogue of ZELK_HOME.
//
//   qvimport run --source DIR --dest DIR [--copy] [--subfolders TEMPLATE] [--new-subfolder NAME]
//                [--backup DIR] [--eject] [--skip-duplicates]
//                                  (a line per item: source, destination, code, "untried" for an
//                                   item a stop left; then the errors; exit status 0 when every
//                                   item was imported, else 1)
//                [--preset NAME] [--rename TEMPLATE [--start N]] [--metadata-json FILE]
//                [--develop-preset ID]
//                                  (a named import preset's choices first, then the options given)
//   qvimport run --camera ID --dest DIR …  (the same from a camera or phone of `qvimport cameras`)
//   qvimport sources               (a line per import source: id, name, path, removable)
//   qvimport cameras               (a line per camera or phone: id, name, port)
//   qvimport capture-date PHOTO... --set DATE | --shift HOURS | --from-file
//                                  (the capture-date dialog's write: a line per photo written with
//                                   its path, old and new date; DATE as yyyy-MM-ddTHH:mm:ss)
//   qvimport preset add --json FILE   ({"name": …, "params": {the import's choices}}; a line with its id)
//   qvimport preset list              (a line per named import preset: id, name, params)
//   qvimport preset delete NAME
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "ICameraAccess.h"

#include "BRCaptureDateDlg.h"
#include "BRImportItem.h"
#include "BRImportJob.h"
#include "BRImportJobItem.h"
#include "BRImportParams.h"
#include "BRImportPreset.h"
#include "BRImportPresetMgr.h"
#include "BRImportSource.h"
#include "BRImportSourceManagerLinux.h"
#include "HMHostConfig.h"
#include "HMRenameRules.h"
#include "IBRImportSourceManager.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVProduct.h"
#include "QVQtPathUtils.h"
#include "ZelkHomeSettings.h"
#include "ZelkToolDisplay.h"

namespace {

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fprintf(to,
               "usage: qvimport run --source DIR --dest DIR [--copy] [--subfolders TEMPLATE] [--new-subfolder NAME] "
               "[--backup DIR] [--eject] [--skip-duplicates] [--preset NAME] [--rename TEMPLATE [--start N]] "
               "[--metadata-json FILE] [--develop-preset ID] | run --camera ID --dest DIR … | sources | cameras | capture-date PHOTO... --set DATE | --shift HOURS | --from-file | preset add --json FILE | preset list | "
               "preset delete NAME\n");
  return to == stderr ? 2 : 0;
}

void Line(const QJsonObject& object) {
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
}

QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The JSON object of a file of at most a megabyte: false (having said why) otherwise.
bool ReadObject(const QString& path, QJsonObject& out) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > BRImportPresetMgr::kMaxPresetBytes) {
    std::fprintf(stderr, "qvimport: %s cannot be read or is over %lld bytes\n", qPrintable(path),
                 static_cast<long long>(BRImportPresetMgr::kMaxPresetBytes));
    return false;
  }
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  if (!document.isObject()) {
    std::fprintf(stderr, "qvimport: %s holds no JSON object\n", qPrintable(path));
    return false;
  }
  out = document.object();
  return true;
}

int Presets(QStringList args) {
  const QString command = args.isEmpty() ? QString() : args.takeFirst();
  if (command == "list" && args.isEmpty()) {
    QList<BRImportPreset*> presets;
    const int rc = BRImportPresetMgr::getPresets(presets);
    for (BRImportPreset* preset : presets) {
      Line({{"id", preset->uuid()}, {"name", preset->name()}, {"params", preset->document().value("params")}});
      preset->Release();
    }
    return rc == 0 ? 0 : 1;
  }
  if (command == "add" && args.size() == 2 && args.first() == "--json") {
    QJsonObject object;
    if (!ReadObject(args.at(1), object)) return 1;
    const QString name = object.value("name").toString();
    if (const QString why = BRImportPresetMgr::refusal(name); !why.isEmpty()) {
      std::fprintf(stderr, "qvimport: %s\n", qPrintable(why));
      return 1;
    }
    // Read with the choices' own defaults, as the dialog reads it.
    QVRef<BRImportParams> params(new BRImportParams());
    params->fromJson(object.value("params").toObject());
    QVRef<BRImportPreset> preset(new BRImportPreset());
    preset->setParams(params.get());
    QString id;
    const int rc = BRImportPresetMgr::savePreset(name, preset.get(), id);
    if (rc != 0) {
      std::fprintf(stderr, "qvimport: the preset cannot be saved (%d)\n", rc);
      return 1;
    }
    Line({{"id", id}, {"name", name.trimmed()}});
    return 0;
  }
  if (command == "delete" && args.size() == 1) {
    const QString id = BRImportPresetMgr::findByName(args.first());
    if (id.isEmpty()) {
      std::fprintf(stderr, "qvimport: no import preset is named %s\n", qPrintable(args.first()));
      return 1;
    }
    return BRImportPresetMgr::deletePreset(id) == 0 ? 0 : 1;
  }
  return Usage();
}

int Sources(IBRImportSourceManager* manager) {
  QList<BRImportSource*> sources;
  manager->getImportSources(sources);
  for (BRImportSource* source : sources) {
    Line({{"id", source->id}, {"name", source->displayName}, {"path", source->path.path()}, {"removable", source->removable}});
    source->Release();
  }
  return 0;
}

// The cameras once the first detection has ended (at most ten seconds).
QList<CameraDevice> CamerasFound() {
  const std::shared_ptr<ICameraAccess> access = ICameraAccess::shared();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!access->firstListingDone() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return access->cameras();
}

int Cameras() {
  for (const CameraDevice& device : CamerasFound())
    Line({{"id", device.id}, {"name", device.name}, {"port", device.port}});
  return 0;
}

int CaptureDate(QStringList args) {
  int type = 0, hours = 0;
  QDateTime specific;
  QList<QVExploreKey> photos;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == "--set" && !args.isEmpty()) {
      type = 1;
      specific = QDateTime::fromString(args.takeFirst(), Qt::ISODate);
      if (!specific.isValid() || specific < BRCaptureDateDlg::earliestDate() || specific > BRCaptureDateDlg::latestDate()) {
        std::fprintf(stderr, "qvimport: the date is refused (from 1900-01-01 to 9999-12-31)\n");
        return 2;
      }
    } else if (arg == "--shift" && !args.isEmpty()) {
      type = 2;
      bool number = false;
      hours = args.takeFirst().toInt(&number);
      if (!number || std::abs(hours) > BRCaptureDateBase::kMaxShiftHours) {
        std::fprintf(stderr, "qvimport: the shift is refused (whole hours, at most %d either way)\n",
                     BRCaptureDateBase::kMaxShiftHours);
        return 2;
      }
    } else if (arg == "--from-file") {
      type = 3;
    } else if (arg.startsWith("--")) {
      return Usage();
    } else {
      // A photo not catalogued yet is catalogued first, as the browse shows it.
      QVExploreService* catalogue = QVExploreService::sharedInstance();
      QVExploreBaseItem* found = nullptr;
      bool added = false;
      const int rc = catalogue->discoverPhoto(QVQtPath(Absolute(arg)), &found, &added);
      QVRef<QVExploreBaseItem> item(found);
      if (rc != 0 || !item) {
        std::fprintf(stderr, "qvimport: %s is no photo (%d)\n", qPrintable(arg), rc);
        return 1;
      }
      const QVExploreKey key = item->key();
      photos << key;
    }
  }
  if (type == 0 || photos.isEmpty()) return Usage();
  QStringList lines;
  BRCaptureDateDlg::applyToPhotos(photos, type, specific, hours, &lines);
  for (const QString& line : lines) {
    const QStringList parts = line.split(' ');
    Line({{"photo", parts.mid(0, parts.size() - 2).join(' ')}, {"old", parts.value(parts.size() - 2)},
          {"new", parts.value(parts.size() - 1)}});
  }
  return 0;
}

int Run(IBRImportSourceManager* manager, QStringList args) {
  QString camera, source, dest, subfolders, newSubfolder, backup, presetName, rename, metadataFile, developPreset;
  bool eject = false, skipDuplicates = false, renameGiven = false;
  int start = 1;
  while (!args.isEmpty()) {
    const QString option = args.takeFirst();
    const bool valued = option == "--source" || option == "--camera" || option == "--dest" || option == "--subfolders" ||
                        option == "--new-subfolder" || option == "--backup" || option == "--preset" ||
                        option == "--rename" || option == "--start" || option == "--metadata-json" ||
                        option == "--develop-preset";
    if (valued && args.isEmpty()) return Usage();
    if (option == "--preset") presetName = args.takeFirst();
    else if (option == "--rename") { rename = args.takeFirst(); renameGiven = true; }
    else if (option == "--start") {
      bool number = false;
      start = args.takeFirst().toInt(&number);
      if (!number || start < 0) return Usage();
    }
    else if (option == "--metadata-json") metadataFile = args.takeFirst();
    else if (option == "--develop-preset") developPreset = args.takeFirst();
    else if (option == "--source") source = Absolute(args.takeFirst());
    else if (option == "--camera") camera = args.takeFirst();
    else if (option == "--dest") dest = Absolute(args.takeFirst());
    else if (option == "--subfolders") subfolders = args.takeFirst();
    else if (option == "--new-subfolder") newSubfolder = args.takeFirst();
    else if (option == "--backup") backup = Absolute(args.takeFirst());
    else if (option == "--eject") eject = true;
    else if (option == "--skip-duplicates") skipDuplicates = true;
    else if (option != "--copy") return Usage();  // files from a source are always copied
  }
  if (source.isEmpty() == camera.isEmpty() || dest.isEmpty()) return Usage();
  QString id, deviceName;
  if (!camera.isEmpty()) {
    for (const CameraDevice& device : CamerasFound())
      if (device.id == camera) deviceName = device.name;
    manager->refreshSources();
    if (deviceName.isEmpty()) {
      std::fprintf(stderr, "qvimport: no camera %s is connected\n", qPrintable(camera));
      return 1;
    }
    id = BRImportSourceManagerLinux::cameraSourceId(camera);
  } else {
    const int added = manager->addManuallySelectedSource(QVQtPath(source, true));
    if (added != 0) {
      std::fprintf(stderr, "qvimport: %s cannot be a source (%d)\n", qPrintable(source), added);
      return 1;
    }
    id = QStringLiteral("folder:") + QFileInfo(source).canonicalFilePath();
    deviceName = QFileInfo(source).fileName();
  }
  int rc = manager->loadSourceContent(id, true, skipDuplicates);
  if (const QString note = manager->takeCameraNote(); !note.isEmpty()) std::fprintf(stderr, "qvimport: %s\n", qPrintable(note));
  // A damaged record of earlier imports is said once: its photos are offered again.
  if (const QString note = manager->takeRecordDamageNote(); !note.isEmpty())
    std::fprintf(stderr, "qvimport: %s\n", qPrintable(note));
  if (rc != 0) {
    std::fprintf(stderr, "qvimport: the source %s cannot be read (%d)\n", qPrintable(camera.isEmpty() ? source : camera), rc);
    return 1;
  }
  QVRef<BRImportParams> params(new BRImportParams());
  if (!presetName.isEmpty()) {
    BRImportPreset* found = nullptr;
    BRImportPresetMgr::getPreset(BRImportPresetMgr::findByName(presetName), found);
    QVRef<BRImportPreset> preset(found);
    QVRef<BRImportParams> stored(preset ? preset->paramsCopy() : nullptr);
    if (!stored) {
      std::fprintf(stderr, "qvimport: no import preset is named %s\n", qPrintable(presetName));
      return 1;
    }
    params = stored;
  }
  if (renameGiven) {
    params->renameRules()->setRename(rename);
    params->renameRules()->setSequenceStart(start);
    params->setRenameEnabled(true);
  }
  if (!metadataFile.isEmpty()) {
    QJsonObject object;
    if (!ReadObject(metadataFile, object)) return 1;
    QVRef<QVExploreMetadataProperties> metadata(new QVExploreMetadataProperties());
    metadata->fromJson(object);
    params->setMetadata(metadata.get());
    params->metadataSettingsEnabled = true;
  }
  if (!developPreset.isEmpty()) {
    params->presetId = developPreset.toStdString();
    params->photoSettingsEnabled = true;
  }
  params->deviceId = id;
  params->deviceName = deviceName;
  params->destinationPath = QVQtPath(dest, true);
  params->destinationNewSubfolder = newSubfolder;
  params->copyFiles = true;
  params->ejectWhenDone = eject;
  params->doNotImportDuplicates = skipDuplicates;
  if (!backup.isEmpty()) {
    params->backupEnable = true;
    params->backupPath = QVQtPath(backup, true);
  }
  if (!subfolders.isEmpty()) {
    QVRef<HMRenameRules> rules(new HMRenameRules());
    rules->setEnabled(true);
    rules->setRename(subfolders);
    params->setGenerateSubfolders(rules.get());
  }
  QList<BRImportItem*> items;
  manager->getSourceItems(id, items);
  for (BRImportItem* item : items) {
    if (item->importChecked.load()) params->keysToImport << item->key;
    item->Release();
  }
  QVRef<BRImportJob> job(new BRImportJob());
  job->setSourcesManager(manager);
  job->setParams(params.get());
  QString message;
  if (!job->preflight(nullptr, message)) {
    Line({{"error", message}, {"code", 1005}});
    std::fprintf(stderr, "qvimport: %s\n", qPrintable(message));
    return 1;
  }
  QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
  QVRef<QVBackgroundTaskMgrJobParams> jobParams(new QVBackgroundTaskMgrJobParams());
  jobParams->type = QStringLiteral("SmartImport");
  jobParams->name = QStringLiteral("Import %1").arg(params->deviceName);
  std::promise<void> ended;
  jobParams->completion = [&ended](IQVBackgroundTaskMgrImplementation*) { ended.set_value(); };
  int jobId = -1;
  rc = tasks->addJob(job.get(), jobParams.get(), &jobId);
  if (rc != 0) {
    std::fprintf(stderr, "qvimport: the import could not be started (%d)\n", rc);
    return 1;
  }
  ended.get_future().wait();
  tasks->shutdown();
  QList<BRImportJobItem*> done;
  job->getImportItemList(done);
  int failed = 0;
  for (BRImportJobItem* item : done) {
    QJsonObject line{{"source", item->sourcePath.path()}, {"destination", item->destination.path()}};
    if (item->result < 0) {
      // Never reached: the stop's code (or the cancel's) is its answer.
      line.insert("code", job->stopCode() != 0 ? job->stopCode() : 1007);
      line.insert("untried", true);
    } else {
      line.insert("code", item->result);
    }
    failed += item->result != 0;
    Line(line);
  }
  for (const QVBackgroundTaskProgressError& error : job->errors()) {
    Line({{"error", error.message}, {"code", error.code}, {"severity", error.severity}});
    std::fprintf(stderr, "qvimport: %s (%d)\n", qPrintable(error.message), error.code);
  }
  return job->stopCode() != 0 || failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  const QString command = args.takeFirst();
  if (command != "run" && command != "sources" && command != "cameras" && command != "capture-date" &&
      command != "preset") return Usage();
  if (const int configured = HMHostConfig::sharedInstance()->initialize()) {
    std::fprintf(stderr, "qvimport: the edition descriptor is refused (%d)\n", configured);
    return 1;
  }
  if (const int opened = zelktools::OpenHomeSettingsService()) {
    std::fprintf(stderr, "qvimport: the settings service does not start (%d)\n", opened);
    return 1;
  }
  if (command == "preset") {
    const int result = Presets(args);
    QVNDService::shutdown();
    return result;
  }
  const QVQtPath data = QVQtPathUtils::getUserAppDataPathForProduct(QVProductGetProductByID(1, nullptr));
  if (data.isEmpty()) return 1005;
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(data.path() + "/ExploreService", true)));
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  bool needsUpgrade = false;
  int rc = service->initialize(nullptr, &params, false, needsUpgrade);
  // A catalogue of an earlier format is brought up to date by the program (or qvcatalog
  // upgrade), never written by this tool as it is.
  if (rc == 0 && needsUpgrade) rc = 1069;
  if (rc != 0) {
    std::fprintf(stderr, "qvimport: the catalogue cannot be opened (%d)\n", rc);
    QVExploreService::shutdown();
    service->Release();
    return 1;
  }
  QVExploreService::sRunning = true;
  IBRImportSourceManager* manager = IBRImportSourceManager::importSourceManagerAddRef();
  manager->initImportDuplicateDetector(QVQtPathUtils::getUserAppDataPath().path() + "/AlreadyImportedDB");
  rc = command == "run"            ? Run(manager, args)
       : command == "cameras"      ? Cameras()
       : command == "capture-date" ? CaptureDate(args)
                                   : Sources(manager);
  manager->Release();
  service->shutdownDataSources();
  service->shutdownCataloger();
  service->flushMessagesAndShutdownBus();
  QVExploreService::sRunning = false;
  QVExploreService::shutdown();
  service->Release();
  QVNDService::shutdown();
  return rc;
}
