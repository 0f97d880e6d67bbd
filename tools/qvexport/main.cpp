// qvexport: the export presets of the home's settings database and export runs over photos,
// through the export manager as the program's menus reach it; every answer is one JSON object a
// line.
//
//   qvexport preset add --json FILE     (stores the preset; prints its uuid and name)
//   qvexport preset list                (a line per preset: uuid, name)
//   qvexport preset show UUID|NAME      (the preset's JSON)
//   qvexport watermark-style save --json FILE | list
//   qvexport sharpening-style save --json FILE | list
//                                       (a watermark or sharpening style: the settings' JSON object
//                                        with its "name"; prints its uuid and name; list a line per
//                                        style: uuid, name and the settings)
//   qvexport metadata-template add NAME --json FILE
//                                       (a metadata template, the catalogue's JSON of its fields,
//                                        stored as a metadata preset; prints its guid and name;
//                                        no "--name": Qt takes it for itself)
//   qvexport run --preset UUID|NAME [--preset UUID|NAME]... PATH...
//                                       (the preflight, the run and its finish actions; a line per
//                                        step done, a line per photo and preset with the files
//                                        written, then the summary)
//   qvexport preflight --preset UUID|NAME PATH...
//                                       (benchmark tooling: the preflight alone, its answer, its
//                                        milliseconds and the estimated megabytes of each preset)
//   qvexport stamp --legacy-preset PLIST IN OUT
//                                       (the older watermark module on one file, as a batch step
//                                        runs it: the preset's logo on a new layer of IN, the
//                                        layers' composite written to OUT in the format its
//                                        suffix names: jpg, tif or png)
// Exit 0; 1 when the services do not start or the run failed; 2 for a usage error.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "BREmbedMetadata.h"
#include "BRMetaDataPresets.h"
#include "HMDoc.h"
#include "HMExportLog.h"
#include "HMExportMgr.h"
#include "HMExportRunner.h"
#include "HMExportSharpeningParams.h"
#include "HMExportSharpeningParamsStyleFactory.h"
#include "HMExportWatermarkParams.h"
#include "HMHostConfig.h"
#include "HMWatermark.h"
#include "HMWatermarkStylesMgr.h"
#include "KTZPreset.h"
#include "QVDoc.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVNDService.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVQtRegularFile.h"
#include "SupportedImageTypes.h"
#include "ZarvoMessageBox.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"
#include "ZelkRawEngineFiles.h"
#include "ZelkToolDisplay.h"

namespace {

// The largest preset text read from a file.
constexpr qint64 kMaxPresetBytes = 1024 * 1024;

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fprintf(
      to,
      "usage: qvexport preset add --json FILE | preset list | preset show UUID|NAME |\n"
      "       watermark-style save --json FILE | watermark-style list |\n"
      "       sharpening-style save --json FILE | sharpening-style list |\n"
      "       metadata-template add NAME --json FILE |\n"
      "       run --preset UUID|NAME [--preset UUID|NAME]... PATH... | preflight --preset UUID|NAME PATH... |\n"
      "       stamp --legacy-preset PLIST IN OUT\n");
  return to == stderr ? 2 : 0;
}

// A file the user names, read whole as a regular file of at most maxBytes: a FIFO, a device or
// a folder is refused at once, never waited on. 0 or the system error number.
int ReadNamedFile(const QString& path, qint64 maxBytes, QByteArray* out) {
  const int err = QVQtRegularFile::read(path, maxBytes, out);
  if (err) std::fprintf(stderr, "qvexport: %s: %s\n", path.toLocal8Bit().constData(), std::strerror(err));
  return err;
}

// The tool's code for a read that failed: 1005 for a file too large, else 1003.
int ReadCode(int err) { return err == EFBIG ? 1005 : 1003; }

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

int TemplateCommand(const QStringList& args) {
  if (args.size() != 4 || args.at(0) != "add" || args.at(2) != "--json") return Usage();
  QByteArray bytes;
  if (int err = ReadNamedFile(args.at(3), kMaxPresetBytes, &bytes))
    return Fail(err == EFBIG ? "the template file is too large" : "the template file cannot be read", ReadCode(err));
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !json.isObject()) return Fail("the template is no JSON object", 1001);
  QVRef<QVExploreMetadataProperties> record(new QVExploreMetadataProperties());
  record->fromJson(json.object());
  std::string guid;
  if (int err = BRMetaDataPresets().savePreset(args.at(1), record.get(), guid))
    return Fail("the template cannot be stored", err);
  Line(QJsonObject{{"guid", QString::fromStdString(guid)}, {"name", args.at(1)}});
  return 0;
}

int PresetCommand(QStringList args) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  const QString what = args.isEmpty() ? QString() : args.takeFirst();
  if (what == "add" && args.size() == 2 && args.first() == "--json") {
    QByteArray bytes;
    if (int err = ReadNamedFile(args.at(1), kMaxPresetBytes, &bytes))
      return Fail(err == EFBIG ? "the preset file is too large" : "the preset file cannot be read", ReadCode(err));
    QVRef<HMExportParams2> params(new HMExportParams2());
    if (int err = params->deserializeBytes(bytes)) return Fail("the preset is no JSON text", err);
    if (params->name().trimmed().isEmpty()) return Fail("the preset has no name", 1005);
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

// A style file's JSON object (at most kMaxPresetBytes): 0; 1003 unreadable; 1005 too large or
// no name; 1001 no JSON object.
int ReadStyleFile(const QString& path, QJsonObject& out) {
  QByteArray bytes;
  if (int err = ReadNamedFile(path, kMaxPresetBytes, &bytes)) return ReadCode(err);
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return 1001;
  out = document.object();
  return out.value("name").toString().trimmed().isEmpty() ? 1005 : 0;
}

// watermark-style and sharpening-style: save a style from a file, or list them.
template <typename Settings, typename Styles>
int StyleCommand(QStringList args, const Styles& styles) {
  const QString what = args.isEmpty() ? QString() : args.takeFirst();
  if (what == "save" && args.size() == 2 && args.first() == "--json") {
    QJsonObject object;
    if (int err = ReadStyleFile(args.at(1), object)) return Fail("the style file is no named JSON object", err);
    const QString name = object.value("name").toString().trimmed();
    if (styles.exists(name)) return Fail("a style of that name exists", 1005);
    QVRef<Settings> settings(new Settings());
    settings->fromJson(object);
    settings->setStyleName(name);
    if (int err = styles.save(settings.get())) return Fail("the style cannot be stored", err);
    Line(QJsonObject{{"uuid", QString::fromStdString(settings->styleGuid())}, {"name", name}});
    return 0;
  }
  if (what == "list" && args.isEmpty()) {
    std::vector<Settings*> listed;
    const int err = styles.list(listed);
    for (Settings* style : listed) {
      Line(QJsonObject{{"uuid", QString::fromStdString(style->styleGuid())},
                       {"name", style->styleName()},
                       {"settings", style->toJson()}});
      style->Release();
    }
    return err == 0 ? 0 : Fail("the styles cannot be listed", err);
  }
  return Usage();
}

struct WatermarkStyles {
  bool exists(const QString& name) const { return HMWatermarkStylesMgr::presetNameExists(name); }
  int save(HMExportWatermarkParams* settings) const { return HMWatermarkStylesMgr::saveStyle(settings); }
  int list(std::vector<HMExportWatermarkParams*>& out) const { return HMWatermarkStylesMgr::getStyles(out); }
};

struct SharpeningStyles {
  bool exists(const QString& name) const { return HMExportSharpeningParamsStyleFactory::presetNameExists(name); }
  int save(HMExportSharpeningParams* settings) const {
    return HMExportSharpeningParamsStyleFactory::saveStyle(settings, false);
  }
  int list(std::vector<HMExportSharpeningParams*>& out) const {
    return HMExportSharpeningParamsStyleFactory::getStyles(out);
  }
};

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
  std::unique_ptr<HMExportLog> log = HMExportLog::create(job.get());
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
  // A log of its own folder stays only for a run with something to show.
  const bool keepLog = counts.failed > 0 || (err != 0 && err != 1007);
  if (log) log->finish(keepLog);
  for (const HMExportResult& result : counts.results) {
    QJsonArray files;
    for (const QString& file : result.outputFiles) files.append(file);
    Line(QJsonObject{{"files", files}, {"error", result.errorCode}, {"skipped", result.skipped}});
  }
  // Every step told once: written, failed or cancelled; a stop of the whole run with its code and message.
  if (counts.stop != 0)
    std::fprintf(
        stderr, "qvexport: %s (%d)\n",
        (counts.stopMessage.isEmpty() ? QStringLiteral("the export stopped") : counts.stopMessage).toUtf8().constData(),
        counts.stop);
  Line(QJsonObject{{"written", counts.exported},
                   {"failed", counts.failed},
                   {"cancelled", counts.cancelled},
                   {"stopped", counts.stop},
                   {"message", counts.stopMessage},
                   {"ms", double(clock.elapsed())},
                   {"log", log && (keepLog || !log->inOwnFolder()) ? log->path() : QString()}});
  return err == 0 && counts.failed == 0 ? 0 : 1;
}

// The older watermark module on one file: 0 and a line with the output and the layer count.
int StampCommand(const QStringList& args) {
  if (args.size() != 4 || args.first() != "--legacy-preset") return Usage();
  QByteArray plist;
  if (int err = ReadNamedFile(args.at(1), HMWatermark::kMaxPresetBytes, &plist))
    return Fail(err == EFBIG ? "the preset file is too large" : "the preset file cannot be read", ReadCode(err));
  QVRef<KTZPreset> preset(new KTZPreset());
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(plist));
  preset->setInfo(data.get());
  const QString in = args.at(2), out = args.at(3);
  const QString suffix = QFileInfo(out).suffix().toLower();
  QVImageFormatType type = kQVImageFormatUnknown;
  if (suffix == "png") type = kQVImageFormatPNG;
  if (suffix == "tif" || suffix == "tiff") type = kQVImageFormatTIFF;
  if (suffix == "jpg" || suffix == "jpeg") type = kQVImageFormatJPEG;
  if (type == kQVImageFormatUnknown) return Fail("the output's suffix names no format (jpg, tif, png)", 1005);
  QVQtCF::Ref<CFURLRef> inUrl(QVQtPathUtils::createURL(QVQtPath(QFileInfo(in).absoluteFilePath())));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVDocRef file = nullptr;
  int err = inUrl.get() ? QVImageFormatCreateDocFromFile(inUrl.get(), nullptr, options, &file) : 1005;
  QVImageFormatOptionsRelease(options);
  if (err) return Fail("the photo cannot be read", err);
  QVRef<HMDoc> doc(new HMDoc());
  err = doc->loadNativeDoc(file, kHMDocLoadNew, -1, kKTZPreviewerNone, false);
  QVDocRelease(file);
  if (err) return Fail("the photo cannot be opened as a document", err);
  if ((err = HMWatermark::create(doc.get(), preset.get(), nullptr))) return Fail("the watermark was not stamped", err);
  QVImageRef composite = nullptr;
  if ((err = doc->CreateCompositeImage(nullptr, composite))) return Fail("the layers cannot be composited", err);
  CFDataRef bytes = nullptr;
  err = QVImageFormatSaveImageToData2(composite, doc->colorProfile(), type, &bytes);
  QVImageRelease(composite);
  QVQtCF::Ref<CFURLRef> outUrl(QVQtPathUtils::createURL(QVQtPath(QFileInfo(out).absoluteFilePath())));
  if (err == 0) err = outUrl.get() ? QVImageFormatSaveData(outUrl.get(), bytes) : 1005;
  if (bytes) CFRelease(bytes);
  if (err) return Fail("the output cannot be written", err);
  Line(QJsonObject{{"stamped", out}, {"layers", doc->layerCount()}});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  zelktools::UseOffscreenWithoutDisplay();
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
  // A preset's metadata template is one of the home's metadata presets, as in the program.
  HMExportMgr::sharedInstance()->setMetadataTemplateLoader(
      [](const std::string& guid, QVExploreMetadataProperties*& out) {
        return BRMetaDataPresets().getPreset(guid, out);
      });
  HMExportMgr::sharedInstance()->setMetadataEmbedder(&BREmbedMetadata::embedBlocks);
  int result = 0;
  if (command == "preset")
    result = PresetCommand(args);
  else if (command == "watermark-style")
    result = StyleCommand<HMExportWatermarkParams>(args, WatermarkStyles());
  else if (command == "sharpening-style")
    result = StyleCommand<HMExportSharpeningParams>(args, SharpeningStyles());
  else if (command == "metadata-template")
    result = TemplateCommand(args);
  else if (command == "stamp")
    result = StampCommand(args);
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
