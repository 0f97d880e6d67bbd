// qvtimelapse: a time-lapse movie of photos through the builder the program runs, without a
// window (test and benchmark tooling).
//
//   qvtimelapse [--params JSON] PHOTO...
//       JSON: the record's JSON object as the dialog stores it (missing keys read as the dialog's
//       record reads them); the movie goes beside the first photo under its free name. Prints
//       one JSON line: the movie's path, frames encoded and left out, the most frames held at
//       once, milliseconds and the build's code.
// Exit 0; 1 when the services do not start or the build failed; 2 for a usage error.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "HMHostConfig.h"
#include "HMTimelapse.h"
#include "HMTimelapseParams.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVPreviewSvc.h"
#include "QVQtPath.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkToolDisplay.h"

namespace {
int QvTimelapseUsage(FILE* to) {
  std::fputs("usage: qvtimelapse [--params JSON] PHOTO...\n", to);
  return to == stdout ? 0 : 2;
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) return QvTimelapseUsage(stdout);
  zelktools::UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QByteArray json = "{}";
  bool given = false;
  if (args.size() >= 2 && args.first() == QStringLiteral("--params")) {
    json = args.at(1).toUtf8();
    given = true;
    args = args.mid(2);
  }
  if (args.size() < 2) return QvTimelapseUsage(stderr);
  if (HMHostConfig::sharedInstance()->initialize() != 0 || !zelktools::OpenHomeCatalogue()) {
    std::fputs("qvtimelapse: the catalogue does not start\n", stderr);
    return 1;
  }
  QVExploreService::sRunning = true;
  QVRef<QVNDServiceParams> nd(new QVNDServiceParams());
  nd->fDatastoreLocation = QVQtPath(qEnvironmentVariable("ZELK_HOME") + "/qvtimelapse-NDService");
  QVNDService::sharedInstance()->initialize(nd.get());
  if (QVPreviewSvc::initialize("Zelk Lumora", "sRGB") != 0) {
    std::fputs("qvtimelapse: the preview service does not start\n", stderr);
    return 1;
  }
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  previews->fMaxPreviewSize = QSize(8192, 8192);
  previews->fMemoryCacheSize = 256 * 1024;  // 256 MB, in units of 1024 bytes
  QVPreviewSvcClientConfig config;
  config.fThreads.insert(3, std::max(1, QThread::idealThreadCount()));
  previews->setFSMConfig(config);

  QVRef<HMTimelapseParams> params(new HMTimelapseParams);
  if (given) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return QvTimelapseUsage(stderr);
    // The keys given change the defaults; the others stay.
    QJsonObject merged = params->toJson();
    const QJsonObject asked = document.object();
    for (auto it = asked.begin(); it != asked.end(); ++it) merged.insert(it.key(), it.value());
    params->fromJson(merged);
  }
  // Catalogued from a few threads at once: one photo's metadata is read while another's row is
  // written, and the catalogue's writer takes rows queued together in one transaction.
  std::vector<QVExploreKey> found(static_cast<size_t>(args.size()));
  std::vector<int> codes(found.size(), 0);
  std::atomic<size_t> next{0};
  std::vector<std::thread> cataloguers;
  const int cataloguerCount = std::clamp(QThread::idealThreadCount(), 1, 8);
  for (int t = 0; t < cataloguerCount; ++t)
    cataloguers.emplace_back([&] {
      for (size_t i = next++; i < found.size(); i = next++)
        codes[i] = zelktools::CataloguePhoto(QVQtPath(QFileInfo(args.at(static_cast<qsizetype>(i))).absoluteFilePath()),
                                             &found[i]);
    });
  for (std::thread& cataloguer : cataloguers) cataloguer.join();
  QList<QVExploreKey> keys;
  for (size_t i = 0; i < found.size(); ++i) {
    if (codes[i] != 0) {
      std::fprintf(stderr, "qvtimelapse: %s is not a photo\n", qPrintable(args.at(static_cast<qsizetype>(i))));
      return 1;
    }
    keys << found[i];
  }
  params->outputFile =
      HMTimelapse::createOutputPath(QVQtPath(QFileInfo(args.first()).absoluteFilePath()), *params.get());
  QElapsedTimer clock;
  clock.start();
  HMTimelapse builder;
  const int rc = builder.build(keys.first(), keys, QThread::idealThreadCount(), params.get(), nullptr);
  QJsonObject out;
  out.insert("movie", rc == 0 ? params->outputFile.path() : QString());
  out.insert("frames", builder.framesEncoded());
  out.insert("skipped", builder.framesSkipped());
  out.insert("peakFramesHeld", builder.peakFramesHeld());
  out.insert("ms", static_cast<double>(clock.elapsed()));
  out.insert("result", rc);
  if (!builder.failureText().isEmpty()) out.insert("failure", builder.failureText());
  std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
  QVPreviewSvc::shutdown();
  QVNDService::shutdown();
  QVExploreService::shutdown();
  return rc == 0 ? 0 : 1;
}
