// qvbatch portrait --faces FILE.json [--format jpg|tif|png|psd] [--settings yes|no] PATH...:
// the portrait batch's gathering and creating over the folders (with their direct subfolders),
// each copy beside its photo. The faces of each photo come from FILE.json, a list of
// {"path": PATH, "faces": [[x, y, w, h], ...]} in pixels of the photo as stored; a photo not
// listed has none. Prints one JSON line per photo and the summary; exit 0, 2 for a usage error,
// 1 when the services do not start.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "BRPortraitBatchJob.h"
#include "BRPortraitBatchMgr.h"
#include "HMHostConfig.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVExploreService.h"
#include "QVImageFormatDesc.h"
#include "QVNDService.h"
#include "SupportedImageTypes.h"
#include "QVQtRegularFile.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"
#include "ZelkRawEngineFiles.h"
#include "ZelkToolDisplay.h"

namespace {

constexpr const char* kUsage =
    "usage: qvbatch portrait --faces FILE.json [--format jpg|tif|png|psd] [--settings yes|no] PATH...\n";

void Print(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int Usage(const QString& why) {
  std::fprintf(stderr, "qvbatch: %s\n%s", qPrintable(why), kUsage);
  return 2;
}

QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The faces file: photo path to its rectangles; false with why when it does not read.
bool ReadFaces(const QString& file, QHash<QString, QList<QRectF>>* faces, QString* why) {
  QByteArray bytes;
  if (QVQtRegularFile::read(file, 16 << 20, &bytes) != 0) {
    *why = QStringLiteral("cannot read ") + file;
    return false;
  }
  const QJsonDocument doc = QJsonDocument::fromJson(bytes);
  if (!doc.isArray()) {
    *why = file + QStringLiteral(" is no JSON array");
    return false;
  }
  for (const QJsonValue& entry : doc.array()) {
    const QJsonObject photo = entry.toObject();
    if (!photo.value(QLatin1String("path")).isString() || !photo.value(QLatin1String("faces")).isArray()) {
      *why = file + QStringLiteral(": each entry needs \"path\" and \"faces\"");
      return false;
    }
    QList<QRectF> rects;
    for (const QJsonValue& face : photo.value(QLatin1String("faces")).toArray()) {
      const QJsonArray r = face.toArray();
      if (r.size() != 4) {
        *why = file + QStringLiteral(": a face is [x, y, w, h]");
        return false;
      }
      rects.append(QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()));
    }
    faces->insert(Absolute(photo.value(QLatin1String("path")).toString()), rects);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty() || args.takeFirst() != QLatin1String("portrait")) return Usage(QStringLiteral("no command"));
  QString facesFile, format = QStringLiteral("psd"), settings = QStringLiteral("yes");
  QStringList paths;
  while (!args.isEmpty()) {
    const QString word = args.takeFirst();
    if (word == QLatin1String("--faces") || word == QLatin1String("--format") || word == QLatin1String("--settings")) {
      if (args.isEmpty()) return Usage(word + QStringLiteral(" needs a value"));
      (word == QLatin1String("--faces") ? facesFile : word == QLatin1String("--format") ? format : settings) =
          args.takeFirst();
    } else if (word.startsWith(QLatin1String("--"))) {
      return Usage(QStringLiteral("unknown option ") + word);
    } else {
      paths.append(Absolute(word));
    }
  }
  const QHash<QString, QVImageFormatType> types{
      {"psd", kQVImageFormatPSD}, {"jpg", kQVImageFormatJPEG}, {"tif", kQVImageFormatTIFF}, {"png", kQVImageFormatPNG}};
  if (facesFile.isEmpty() || paths.isEmpty()) return Usage(QStringLiteral("--faces and a path are needed"));
  if (!types.contains(format)) return Usage(QStringLiteral("--format takes jpg, tif, png or psd"));
  if (settings != QLatin1String("yes") && settings != QLatin1String("no"))
    return Usage(QStringLiteral("--settings takes yes or no"));
  QHash<QString, QList<QRectF>> faces;
  QString why;
  if (!ReadFaces(facesFile, &faces, &why)) return Usage(why);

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
  // The faces stand in for a detector: each photo's list (none when not listed).
  QVCoreStackGroupPortrait::setDetectedFacesForTest([faces](const QString& photo) {
    return std::optional<QList<QRectF>>(faces.value(Absolute(photo)));
  });
  QElapsedTimer clock;
  clock.start();
  {
    BRPortraitBatchMgr batch;
    QList<QVQtPath> roots;
    for (const QString& path : paths) roots.append(QVQtPath(path, true));
    batch.setRootFolders(roots);
    batch.setIncludeSubfolders(true);
    batch.setFileType(types.value(format));
    batch.setReplaceSettings(settings == QLatin1String("yes"));
    int err = batch.createPortraitBatchJobs();
    if (err == 0) err = batch.createAndSavePortraitPhotos();
    int noFaces = 0;
    for (BRPortraitBatchJob* job : batch.jobs()) {
      if (job->faceCount() == 0) ++noFaces;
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
    if (err != 0) std::fprintf(stderr, "qvbatch: the batch ended with %d\n", err);
  }
  QVCoreStackGroupPortrait::setDetectedFacesForTest({});
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  return 0;
}
