// qvexport: the export presets of the home's settings database and export runs over photos,
// through the export manager as the program's menus reach it; every answer is one JSON object a
// line.
//
//   qvexport preset add --json FILE     (stores the preset; prints its uuid and name)
//   qvexport preset list                (a line per preset: uuid, name)
//   qvexport preset show UUID|NAME      (the preset's JSON)
//   qvexport run --preset UUID|NAME [--preset UUID|NAME]... PATH...
//                                       (the preflight, the run and its finish actions; a line per
//                                        step done, a line per photo and preset with the files
//                                        written, then the summary)
//   qvexport preflight --preset UUID|NAME PATH...
//                                       (benchmark tooling: the preflight alone, its answer, its
//                                        milliseconds and the estimated megabytes of each preset)
// Exit 0; 1 when the services do not start or the run failed; 2 for a usage error.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>
#include <memory>

#include "HMExportMgr.h"
#include "HMExportRunner.h"
#include "HMHostConfig.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVProcess.h"
#include "SupportedImageTypes.h"
#include "ZarvoMessageBox.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"
#include "ZelkRawEngineFiles.h"

namespace {

// The largest preset text read from a file.
constexpr qint64 kMaxPresetBytes = 1024 * 1024;

int Usage() {
  std::fprintf(
      stderr,
      "usage: qvexport preset add --json FILE | preset list | preset show UUID|NAME |\n"
      "       run --preset UUID|NAME [--preset UUID|NAME]... PATH... | preflight --preset UUID|NAME PATH...\n");
  return 2;
}

void Line(const QJsonObject& object) {
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
}

int Fail(const char* what, int code) {
  std::fprintf(stderr, "qvexport: %s (%d)\n", what, code);
  return 1;
}

// The stored preset named by uuid or by name (a new record), or null.
HMExportParams2* FindPreset(const QString& which) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  HMExportParams2* found = nullptr;
  if (manager->getPresetCopy(which.toStdString(), found) == 0 && found) return found;
  std::vector<HMExportParams2*> presets;
  manager->getPresets(presets);
  for (HMExportParams2* preset : presets) {
    if (!found && (preset->name() == which || QString::fromStdString(preset->presetUuid()) == which)) {
      found = preset;
      continue;
    }
    preset->Release();
  }
  return found;
}

int PresetCommand(QStringList args) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  const QString what = args.isEmpty() ? QString() : args.takeFirst();
  if (what == "add" && args.size() == 2 && args.first() == "--json") {
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) return Fail("the preset file cannot be read", 1003);
    if (file.size() > kMaxPresetBytes) return Fail("the preset file is too large", 1005);
    const QByteArray bytes = file.read(kMaxPresetBytes);
    QVRef<HMExportParams2> params(new HMExportParams2());
    if (int err = params->deserializeBytes(bytes)) return Fail("the preset is no JSON text", err);
    if (params->name().isEmpty()) return Fail("the preset has no name", 1005);
    std::string uuid;
    if (int err = manager->saveExportPreset(params.get(), uuid)) return Fail("the preset cannot be stored", err);
    Line(QJsonObject{{"uuid", QString::fromStdString(uuid)}, {"name", params->name()}});
    return 0;
  }
  if (what == "list" && args.isEmpty()) {
    std::vector<HMExportParams2*> presets;
    const int err = manager->getPresets(presets);
    for (HMExportParams2* preset : presets) {
      Line(QJsonObject{{"uuid", QString::fromStdString(preset->presetUuid())}, {"name", preset->name()}});
      preset->Release();
    }
    return err == 0 || err == 1001 ? 0 : Fail("the presets cannot be listed", err);
  }
  if (what == "show" && args.size() == 1) {
    QVRef<HMExportParams2> preset(FindPreset(args.first()));
    if (!preset) return Fail("no such preset", 1016);
    std::printf("%s", preset->serializedBytes().constData());
    return 0;
  }
  return Usage();
}

int RunCommand(QStringList args, bool preflightOnly) {
  // One or more presets, each run on every photo in turn.
  std::vector<QVRef<HMExportParams2>> sets;
  while (args.size() >= 2 && args.first() == "--preset") {
    QVRef<HMExportParams2> preset(FindPreset(args.at(1)));
    if (!preset) return Fail("no such preset", 1016);
    // Reading the preset again answers what the menus' run answers for text that does not parse.
    HMExportParams2* loaded = nullptr;
    if (int err = HMExportMgr::sharedInstance()->getPresetCopy(preset->presetUuid(), loaded))
      return Fail("the preset does not read", err);
    sets.emplace_back(loaded);
    args = args.mid(2);
  }
  const QStringList paths = args;
  if (sets.empty() || paths.isEmpty()) return Usage();
  QVRef<HMExportPhotoList> photos(new HMExportPhotoList());
  for (const QString& path : paths) {
    QVExploreKey key;
    if (int err = zelktools::CataloguePhoto(QVQtPath(QFileInfo(path).absoluteFilePath()), &key)) {
      Line(QJsonObject{{"source", path}, {"error", err}});
      continue;
    }
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(key);
    photos->addPhoto(photo.get());
  }
  if (photos->count() == 0) return Fail("no photo to export", 1005);
  QVRef<HMExportJobData> job(new HMExportJobData());
  job->setPhotoList(photos.get());
  std::vector<HMExportParams2*> handed;
  for (const QVRef<HMExportParams2>& set : sets) handed.push_back(set.get());
  job->setExportParams(handed);
  // The preflight's warnings go to standard error, answered as a person would close them.
  // A script of a preset this user did not save here is refused: the tool asks nobody.
  ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord& box) {
    std::fprintf(stderr, "qvexport: %s: %s\n", box.title.toUtf8().constData(), box.text.toUtf8().constData());
    if (box.buttons.contains(QStringLiteral("No"))) return QStringLiteral("No");
    return box.buttons.isEmpty() ? QString() : box.buttons.first();
  });
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  if (int refused = manager->confirmScripts(job.get())) return Fail("the preset's script was not allowed", refused);
  if (preflightOnly) {
    QElapsedTimer clock;
    clock.start();
    const int answer = manager->preflight(job.get());
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    // The estimate the export dialog shows: megabytes over every photo, per preset.
    QJsonObject estimates;
    for (const QVRef<HMExportParams2>& set : sets) {
      double megabytes = 0;
      const HMExportSizeSample::Measure measured = HMExportMgr::sampleMeasure(set.get(), photos->photoAt(0));
      for (size_t i = 0; i < photos->count(); ++i)
        megabytes += HMExportMgr::estimateFileSizeAt(set.get(), photos->photoAt(i), measured);
      estimates.insert(set->name(), megabytes);
    }
    Line(QJsonObject{{"preflight", answer}, {"photos", int(photos->count())}, {"ms", ms}, {"estimateMB", estimates}});
    return answer == 0 ? 0 : 1;
  }
  int err = manager->promptForExportLocation(job.get());
  if (err == 0) err = manager->preflight(job.get());
  if (err != 0) {
    Line(QJsonObject{{"preflight", err == HMExportMgr::kPreflightFailed ? manager->lastPreflightReason() : err}});
    return 1;
  }
  QFile* made = nullptr;
  manager->createExportLog(made, job.get());
  std::unique_ptr<QFile> log(made);
  HMExportRunner::RunCounts counts;
  QElapsedTimer clock;
  clock.start();
  // With a progress object of its own the render runs on this thread, without a window.
  QVProgressRef progress = QVProgressCreate();
  // A line per step done, as the progress window would show it.
  const auto step = [](const HMExportRunner::Step& at) {
    if (!at.done) return;
    Line(QJsonObject{{"photo", at.name},
                     {"step", int(at.photo * at.presets + at.preset + 1)},
                     {"steps", int(at.photos * at.presets)},
                     {"ms", double(at.ms)},
                     {"error", at.code}});
  };
  err = HMExportRunner::runJob(job.get(), QVProcessGetNumProcessors(), progress, log.get(), counts, step);
  QVProgressRelease(progress);
  if (log) log->close();
  for (const HMExportResult& result : counts.results) {
    QJsonArray files;
    for (const QString& file : result.outputFiles) files.append(file);
    Line(QJsonObject{{"files", files}, {"error", result.errorCode}, {"skipped", result.skipped}});
  }
  Line(QJsonObject{{"written", counts.exported},
                   {"failed", counts.failed},
                   {"ms", double(clock.elapsed())},
                   {"log", log ? log->fileName() : QString()}});
  return err == 0 && counts.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  if (const int configured = HMHostConfig::sharedInstance()->initialize())
    return Fail("the edition descriptor is refused", configured);
  const QString command = args.takeFirst();
  const bool run = command == "run" || command == "preflight";
  if (run) {
    SupportedImageTypes::instance();
    zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
    if (!zelktools::OpenHomeCatalogue()) return Fail("the catalogue does not start", 1026);
  }
  if (int err = zelktools::OpenHomeSettingsService()) return Fail("the settings service does not start", err);
  int result = 0;
  if (command == "preset")
    result = PresetCommand(args);
  else if (run)
    result = RunCommand(args, command == "preflight");
  else
    result = Usage();
  QVNDService::shutdown();
  if (run) {
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    catalogue->shutdownDataSources();
    catalogue->shutdownCataloger();
    catalogue->flushMessagesAndShutdownBus();
  }
  return result;
}
