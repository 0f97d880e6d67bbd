// qvbatch portrait --faces FILE.json [--format jpg|tif|png|psd] [--settings yes|no] PATH...:
// the portrait batch's gathering and creating over the folders (with their direct subfolders),
// each copy beside its photo. The faces of each photo come from FILE.json, a list of
// {"path": PATH, "faces": [[x, y, w, h], ...]} in pixels of the photo as stored; a photo not
// listed has none. Prints one JSON line per photo and the summary; exit 0, 2 for a usage error,
// 1 when the services do not start.
//
// qvbatch folder SRC --dest DIR [--subfolders] [--mirror] [--step develop=UUID|NAME|@ARCHIVE] [--step watermark=@PLIST]
//   [--long-edge PX] [--name current|text:T|serial:DIGITS|date:OPTION]... [--format jpg|tif|png|psd]
//   [--quality Q] [--existing keep|skip|replace] [--threads N]: the folder batch without its
// window, as File > "Batch Process..." runs it (@ARCHIVE: a settings archive file as qvstack
// archive writes). One JSON line per file, then {"found","completed","failed",...}; exit 0, 1 when a
// file failed or the services do not start, 2 for a usage error.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "BRPortraitBatchJob.h"
#include "BRPortraitBatchMgr.h"
#include "HMBatchDialog.h"
#include "HMBatchJob.h"
#include "HMBatchMgr.h"
#include "HMBatchNameRule.h"
#include "HMBatchParams.h"
#include "HMBatchResult.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMWatermark.h"
#include "KTZPreset.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVExploreService.h"
#include "QVImageFormatDesc.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVQtRegularFile.h"
#include "SupportedImageTypes.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"
#include "ZelkRawEngineFiles.h"
#include "ZelkToolDisplay.h"

namespace {

// Runs one of two batches from the command line: main parses the portrait command itself and hands
// "folder" to FolderCommand. Both check their options before StartServices, so most usage errors
// return 2 with nothing running yet. Then they fill a batch object, run it to the end, print one
// JSON line per file and a summary, and shut the services down. ReadFaces fills the table that the
// portrait batch's face function looks photos up in, under the same absolute paths. Standard
// output carries the JSON (and the usage when asked for); complaints go to standard error.
constexpr const char* kUsage =
    "usage: qvbatch portrait --faces FILE.json [--format jpg|tif|png|psd] [--settings yes|no] PATH...\n"
    "       qvbatch folder SRC --dest DIR [--subfolders] [--mirror] [--step develop=UUID|NAME|@ARCHIVE] [--step "
    "watermark=@PLIST]\n"
    "               [--long-edge PX] [--name current|text:T|serial:DIGITS|date:OPTION]... [--format jpg|tif|png|psd]\n"
    "               [--quality Q] [--existing keep|skip|replace] [--threads N]\n";

// Compact JSON holds no line break of its own, so each object stays on one line. The flush lets a
// program reading through a pipe see each line at once instead of when the buffer fills.
void Print(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Returns 2, so a caller can write "return Usage(...)" and have the exit status of a usage error.
int Usage(const QString& why) {
  std::fprintf(stderr, "qvbatch: %s\n%s", qPrintable(why), kUsage);
  return 2;
}

// Gives a path the one spelling used for table keys and lookups: with /home/u as working
// directory, "a/../b.jpg" becomes "/home/u/b.jpg". Symbolic links are not resolved, so two links
// to one photo stay two keys.
QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The faces file: photo path to its rectangles; false with why when it does not read.
bool ReadFaces(const QString& file, QHash<QString, QList<QRectF>>* faces, QString* why) {
  QByteArray bytes;
  // 16 << 20 is 16 MiB, the size limit handed to the read; a return other than 0 counts as
  // failure.
  if (QVQtRegularFile::read(file, 16 << 20, &bytes) != 0) {
    *why = QStringLiteral("cannot read ") + file;
    return false;
  }
  const QJsonDocument doc = QJsonDocument::fromJson(bytes);
  // Text that does not parse gives a null document, which is no array either, so broken JSON ends
  // here too. An empty array passes and means no photo has faces.
  if (!doc.isArray()) {
    *why = file + QStringLiteral(" is no JSON array");
    return false;
  }
  for (const QJsonValue& entry : doc.array()) {
    const QJsonObject photo = entry.toObject();
    // A missing member reads as undefined and fails these tests, so both must be present; "faces"
    // may be an empty array.
    if (!photo.value(QLatin1String("path")).isString() || !photo.value(QLatin1String("faces")).isArray()) {
      *why = file + QStringLiteral(": each entry needs \"path\" and \"faces\"");
      return false;
    }
    QList<QRectF> rects;
    for (const QJsonValue& face : photo.value(QLatin1String("faces")).toArray()) {
      const QJsonArray r = face.toArray();
      // A face that is no array turns into an empty one and is refused here, so r[0] to r[3] exist
      // below.
      if (r.size() != 4) {
        *why = file + QStringLiteral(": a face is [x, y, w, h]");
        return false;
      }
      // The last two numbers are width and height, not a second corner: [10, 20, 30, 40] spans x
      // from 10 to 40 and y from 20 to 60.
      rects.append(QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()));
    }
    // Relative paths resolve against the working directory, not the folder of the JSON file. A
    // path listed twice keeps its last list of faces.
    faces->insert(Absolute(photo.value(QLatin1String("path")).toString()), rects);
  }
  return true;
}

// The services a batch needs: the edition, the image types, the catalogue and the settings.
int StartServices() {
  // The calls that return a number give 0 for success. The first step that fails prints its reason
  // and returns 1, and the later ones are not tried.
  if (int err = HMHostConfig::sharedInstance()->initialize()) {
    std::fprintf(stderr, "qvbatch: cannot set up the edition (%d)\n", err);
    return 1;
  }
  SupportedImageTypes::instance();
  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  if (!zelktools::OpenHomeCatalogue()) {
    std::fputs("qvbatch: the catalogue does not start\n", stderr);
    return 1;
  }
  if (int err = zelktools::OpenHomeSettingsService()) {
    std::fprintf(stderr, "qvbatch: the settings service does not start (%d)\n", err);
    return 1;
  }
  return 0;
}

// The settings service goes first and the message bus last, so that messages posted by the steps
// in between can still be delivered.
void StopServices() {
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
}

// The develop preset's data: a stored preset by uuid or name, or @FILE's bytes; empty with why.
QByteArray DevelopPresetData(const QString& which, QString* name, QString* why) {
  // "@soft.v2.plist" reads the file soft.v2.plist and names the preset "soft.v2", since only the
  // last suffix is cut off.
  if (which.startsWith(QLatin1Char('@'))) {
    QByteArray bytes;
    if (QVQtRegularFile::read(which.mid(1), 16 << 20, &bytes) != 0 || bytes.isEmpty())
      *why = QStringLiteral("cannot read ") + which.mid(1);
    *name = QFileInfo(which.mid(1)).completeBaseName();
    return bytes;
  }
  QByteArray found;
  QVNDService* service = QVNDService::sharedInstance();
  // By its identifier, or by the name the Batch dialog shows ("Category / Name") or its last part.
  QString id = which;
  // The preset offered as "Portrait / Soft" answers to that whole text and to "Soft". Without a
  // match, id keeps the given text and is tried as an identifier. The loop runs to its end, so of
  // several matches the last one counts.
  for (const auto& offered : HMBatchDialog::developPresets())
    if (offered.first == which || offered.first.section(QStringLiteral(" / "), -1) == which) id = offered.second;
  QVNDPresetWrapper* byID = nullptr;
  if (service && service->getPresetCopy(id, byID) == 0 && byID && !byID->data().isEmpty()) {
    found = byID->data();
    *name = byID->name();
  }
  // The wrapper came back with a reference for this caller. Its data and name are copied out
  // above, so it can be released whether or not it held any data.
  if (byID) byID->Release();
  if (found.isEmpty()) *why = QStringLiteral("no develop preset ") + which;
  return found;
}

// Reads the options into params, starts the services, runs the job and reports. The develop preset
// is only noted while parsing, because looking it up needs the running services.
int FolderCommand(QStringList args) {
  // The source folder must come before the options; a leading "--" means it was left out.
  if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) return Usage(QStringLiteral("no source folder"));
  QVRef<HMBatchParams> params(new HMBatchParams());
  params->setSourcePath(QVQtPath(Absolute(args.takeFirst()), true));
  // 2 is jpg in the --format table below, so without options the copies are jpg with quality 90.
  params->setFileType(2);
  params->setQuality(90);
  QString develop;
  QList<QVRef<HMBatchNameRule>> rules;
  while (!args.isEmpty()) {
    const QString word = args.takeFirst();
    const bool flag = word == QLatin1String("--subfolders") || word == QLatin1String("--mirror");
    // Checked once here for all options but the two flags, so each takeFirst below has a value to
    // take; taking from an empty list is not allowed.
    if (!flag && args.isEmpty()) return Usage(word + QStringLiteral(" needs a value"));
    if (word == QLatin1String("--subfolders")) {
      params->setIncludeSubfolders(true);
    } else if (word == QLatin1String("--mirror")) {
      params->setMatchSourceFolders(true);
    } else if (word == QLatin1String("--dest")) {
      params->setDestPath(QVQtPath(Absolute(args.takeFirst()), true));
    } else if (word == QLatin1String("--step")) {
      const QString step = args.takeFirst();
      if (step.startsWith(QLatin1String("develop="))) {
        // Drops the 8 characters of "develop=". A second develop step replaces the first, whereas
        // each watermark adds a step of its own.
        develop = step.mid(8);
      } else if (step.startsWith(QLatin1String("watermark=@"))) {
        // The older watermark module's preset: its property list's bytes.
        QByteArray plist;
        if (QVQtRegularFile::read(step.mid(11), HMWatermark::kMaxPresetBytes, &plist) != 0 || plist.isEmpty())
          return Usage(QStringLiteral("cannot read ") + step.mid(11));
        QVRef<KTZPreset> stamp(new KTZPreset());
        // The property list travels as a CFData made from the file's bytes; the Ref holds it while
        // setInfo runs.
        QVQtCF::Ref<CFDataRef> bytes(QVQtCF::createData(plist));
        stamp->setInfo(bytes.get());
        QVRef<HMBatchStep> watermark(new HMBatchStep());
        watermark->setPluginID(HMConstants::kQVKTZPluginIDDovraWatermark);
        watermark->setPreset(stamp.get());
        params->addStep(watermark.get());
      } else {
        return Usage(QStringLiteral("--step takes develop=PRESET or watermark=@PLIST"));
      }
    } else if (word == QLatin1String("--long-edge") || word == QLatin1String("--quality") ||
               word == QLatin1String("--threads")) {
      bool ok = false;
      const int value = args.takeFirst().toInt(&ok);
      const int most = word == QLatin1String("--quality") ? 100 : word == QLatin1String("--threads") ? 256 : 65535;
      // Text that is no whole number clears ok. Quality runs from 0 to 100, threads from 1 to 256
      // and the long edge from 1 to 65535, so "--quality 0" passes while "--threads 0" is refused.
      if (!ok || value < (word == QLatin1String("--quality") ? 0 : 1) || value > most)
        return Usage(word + QStringLiteral(" takes a number up to ") + QString::number(most));
      if (word == QLatin1String("--long-edge"))
        params->setLongEdge(value);
      else if (word == QLatin1String("--quality"))
        params->setQuality(value);
      else
        params->setThreads(value);
    } else if (word == QLatin1String("--name")) {
      const QString rule = args.takeFirst();
      QVRef<HMBatchNameRule> made(new HMBatchNameRule());
      if (rule == QLatin1String("current")) {
        made->setType(HMBatchNameRule::kCurrentName);
      } else if (rule.startsWith(QLatin1String("text:"))) {
        made->setType(HMBatchNameRule::kText);
        // Everything after the first colon is the text, so "text:a:b" gives "a:b".
        made->setText(rule.mid(5));
      } else if (rule.startsWith(QLatin1String("serial:"))) {
        bool ok = false;
        const int first = rule.mid(7).toInt(&ok);
        if (!ok || first < 0) return Usage(QStringLiteral("serial: takes digits"));
        made->setType(HMBatchNameRule::kSerialNumber);
        // Both forms are kept: "serial:007" stores the text "007", which still shows the three
        // digits, and the number 7.
        made->setText(rule.mid(7));
        made->setSerialNumber(first);
      } else if (rule.startsWith(QLatin1String("date:")) && HMBatchNameRule::dateOptions().contains(rule.mid(5))) {
        made->setType(HMBatchNameRule::kDate);
        made->setText(rule.mid(5));
      } else {
        return Usage(QStringLiteral("--name takes current, text:T, serial:DIGITS or date:") +
                     HMBatchNameRule::dateOptions().join(QLatin1Char('|')));
      }
      // Rules are appended in command line order, and --name may be repeated to build a name from
      // several parts.
      rules.append(std::move(made));
    } else if (word == QLatin1String("--format")) {
      const QHash<QString, int> types{{"jpg", 2}, {"tif", 3}, {"psd", 4}, {"png", 8}};
      const QString format = args.takeFirst();
      if (!types.contains(format)) return Usage(QStringLiteral("--format takes jpg, tif, png or psd"));
      params->setFileType(types.value(format));
    } else if (word == QLatin1String("--existing")) {
      const QHash<QString, int> choices{
          {"keep", HMBatchParams::kKeepBoth}, {"skip", HMBatchParams::kSkip}, {"replace", HMBatchParams::kReplace}};
      const QString choice = args.takeFirst();
      if (!choices.contains(choice)) return Usage(QStringLiteral("--existing takes keep, skip or replace"));
      params->setExistingFiles(choices.value(choice));
    } else {
      return Usage(QStringLiteral("unknown option ") + word);
    }
  }
  if (params->destPath().isEmpty()) return Usage(QStringLiteral("--dest is needed"));
  QList<HMBatchNameRule*> list;
  // The list carries plain pointers; rules keeps its references until the function returns, so
  // they stay valid through the run.
  for (const QVRef<HMBatchNameRule>& rule : rules) list.append(rule.get());
  params->setNameRules(list);
  // Without a --name the rules are switched off rather than left on with an empty list.
  params->setNameRulesEnabled(!list.isEmpty());
  if (int err = StartServices()) return err;
  int exitCode = 0;
  {
    if (!develop.isEmpty()) {
      QString name, why;
      const QByteArray data = DevelopPresetData(develop, &name, &why);
      // The services already run at this point, so this usage error has to stop them before it
      // returns 2.
      if (data.isEmpty()) {
        StopServices();
        return Usage(why);
      }
      QVRef<KTZPreset> preset(new KTZPreset());
      QVQtCF::Ref<CFDataRef> bytes(QVQtCF::createData(data));
      preset->setInfo(bytes.get());
      preset->setName(name);
      QVRef<HMBatchStep> step(new HMBatchStep());
      step->setPluginID(HMConstants::kQVKTZPluginIDProcess);
      step->setPreset(preset.get());
      params->addStep(step.get());
    }
    QVRef<HMBatchResult> result(new HMBatchResult());
    // Must be attached before the run: everything printed below is read from this object, not from
    // the job.
    params->setBatchResult(result.get());
    auto* job = new HMBatchJob();
    job->setBatchParams(params.get());
    QElapsedTimer clock;
    clock.start();
    // The result is read straight after this call, so the code relies on runJob coming back only
    // once the batch has ended.
    const int err = HMBatchMgr::sharedInstance()->runJob(job);
    for (const QVQtPath& written : result->outputFiles) Print(QJsonObject{{"written", written.path()}});
    for (const auto& failure : result->failures)
      Print(QJsonObject{{"failed", failure.first}, {"code", failure.second}});
    Print(QJsonObject{{"found", result->found},
                      {"completed", result->completed},
                      {"failed", result->failedCount},
                      {"skipped", result->skipped},
                      {"not_processed", result->notProcessed},
                      {"result", err},
                      {"ms", double(clock.elapsed())}});
    // 1007 is left out of the message, but as a value other than 0 it still makes the exit status
    // 1 below.
    if (err != 0 && err != 1007) std::fprintf(stderr, "qvbatch: the batch ended with %d\n", err);
    exitCode = result->failedCount > 0 || (err != 0) ? 1 : 0;
  }
  StopServices();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the application object exists, so help needs no display.
  if (zelktools::AsksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Qt picks its platform plugin when QApplication is constructed, so this must come first. A
  // value already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  if (!args.isEmpty() && args.first() == QLatin1String("folder")) return FolderCommand(args.mid(1));
  // The empty test comes first because takeFirst needs an element; it also removes the command,
  // leaving only options and paths.
  if (args.isEmpty() || args.takeFirst() != QLatin1String("portrait")) return Usage(QStringLiteral("no command"));
  QString facesFile, format = QStringLiteral("psd"), settings = QStringLiteral("yes");
  QStringList paths;
  while (!args.isEmpty()) {
    const QString word = args.takeFirst();
    // The nested choice below yields a reference to one of the three strings, and the value is
    // assigned through it. A repeated option overwrites the earlier value.
    if (word == QLatin1String("--faces") || word == QLatin1String("--format") || word == QLatin1String("--settings")) {
      if (args.isEmpty()) return Usage(word + QStringLiteral(" needs a value"));
      (word == QLatin1String("--faces")    ? facesFile
       : word == QLatin1String("--format") ? format
                                           : settings) = args.takeFirst();
    } else if (word.startsWith(QLatin1String("--"))) {
      return Usage(QStringLiteral("unknown option ") + word);
    } else {
      paths.append(Absolute(word));
    }
  }
  const QHash<QString, QVImageFormatType> types{
      {"psd", kQVImageFormatPSD}, {"jpg", kQVImageFormatJPEG}, {"tif", kQVImageFormatTIFF}, {"png", kQVImageFormatPNG}};
  // These checks and the reading of the faces file come before StartServices, so a mistake returns
  // 2 with nothing to shut down.
  if (facesFile.isEmpty() || paths.isEmpty()) return Usage(QStringLiteral("--faces and a path are needed"));
  if (!types.contains(format)) return Usage(QStringLiteral("--format takes jpg, tif, png or psd"));
  if (settings != QLatin1String("yes") && settings != QLatin1String("no"))
    return Usage(QStringLiteral("--settings takes yes or no"));
  QHash<QString, QList<QRectF>> faces;
  QString why;
  if (!ReadFaces(facesFile, &faces, &why)) return Usage(why);

  if (const int err = StartServices()) return err;
  // The faces stand in for a detector: each photo's list (none when not listed).
  QVCoreStackGroupPortrait::setDetectedFacesForTest(
      [faces](const QString& photo) { return std::optional<QList<QRectF>>(faces.value(Absolute(photo))); });
  QElapsedTimer clock;
  clock.start();
  {
    // The block destroys the batch, and its jobs' results with it, before the services are shut
    // down below.
    BRPortraitBatchMgr batch;
    QList<QVQtPath> roots;
    for (const QString& path : paths) roots.append(QVQtPath(path, true));
    batch.setRootFolders(roots);
    batch.setIncludeSubfolders(true);
    batch.setFileType(types.value(format));
    batch.setReplaceSettings(settings == QLatin1String("yes"));
    int err = batch.createPortraitBatchJobs();
    // Creating the copies is tried only when gathering returned 0. The loop below runs either way
    // and reports whatever jobs there are.
    if (err == 0) err = batch.createAndSavePortraitPhotos();
    int noFaces = 0;
    for (BRPortraitBatchJob* job : batch.jobs()) {
      if (job->faceCount() == 0) ++noFaces;
      // "output" is JSON null when no copy's path was recorded, so a reader can tell that from a
      // real path.
      Print(QJsonObject{{"source", job->source().path()},
                        {"output", job->outputPath().isEmpty() ? QJsonValue() : QJsonValue(job->outputPath())},
                        {"faces", job->faceCount()},
                        {"result", job->result()}});
    }
    BRBatchStatus& status = batch.status();
    Print(QJsonObject{{"photos", status.jobsFound},
                      {"written", status.jobsCompleted},
                      {"failed", status.jobsFailed},
                      {"no_faces", noFaces},
                      {"ms", double(clock.elapsed())}});
    // An error of the batch is told here only; the exit status stays 0, so a script has to read
    // "result" and "failed" in the JSON.
    if (err != 0) std::fprintf(stderr, "qvbatch: the batch ended with %d\n", err);
  }
  // Takes the face function away again, once the batch that used it is gone.
  QVCoreStackGroupPortrait::setDetectedFacesForTest({});
  // The same order as in StopServices; a change to one belongs in the other as well.
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  return 0;
}
