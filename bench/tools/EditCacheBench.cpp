// The edit cache as users meet it: a photo opened for editing, its exposure raised, Done (the
// settings saved and the edit's picture kept, as the edit module's Done does), then exported with
// a long-edge JPEG preset no larger than the picture; each round times that export served from the
// cache, and the same export rendered (the cache's picture let go first, so the photo is loaded and
// its edit developed again), alternating. One JSON line: the milliseconds of each run, both ways.
// Usage: bench_editcache PHOTO OUT EDGE ROUNDS (a fresh ZELK_HOME).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "HMExportJobData.h"
#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportPhotoList.h"
#include "HMHostConfig.h"
#include "HMStackDocBuilder.h"
#include "KTZHostTestBase.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackDocSave.h"
#include "QVExploreService.h"
#include "QVExportCacheMgr.h"
#include "QVNDService.h"
#include "SupportedImageTypes.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"

namespace {

int Fail(const char* what, int code) {
  std::fprintf(stderr, "bench_editcache: %s (%d)\n", what, code);
  return 1;
}

// The edit module's Done over the photo: opened, its exposure moved (+0.5 and +0.6 in turn: a
// slider that does not move is no edit), settings and the edit's picture saved.
int EditAndDone(const QVExploreKey& key, int round) {
  HMStackDocBuilder builder;
  if (int err = builder.loadDocLrMigration(key, nullptr, false)) return err;
  PCStackDocCtrlr* made = nullptr;
  if (int err = builder.createDocCtrlr(made)) return err;
  QVRef<PCStackDocCtrlr> edit(made);
  QVCoreStackBundleColorTone* tone = edit->targetStackCtrlr() ? edit->targetStackCtrlr()->colorToneBundle() : nullptr;
  if (!tone || !tone->setExposure(round % 2 ? 0.6f : 0.5f)) return 1002;
  tone->setEnabled(true);
  KTZHostTestBase host;
  QVCoreStackDocSave saver;
  return saver.saveNDE(&host, edit.get(), false);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5) {
    std::fprintf(stderr, "usage: bench_editcache PHOTO OUT EDGE ROUNDS\n");
    return 2;
  }
  const QString photoPath = QDir(args.at(1)).absolutePath(), out = QDir(args.at(2)).absolutePath();
  const int edge = args.at(3).toInt(), rounds = args.at(4).toInt();
  if (edge <= 0 || rounds <= 0 || !QDir().mkpath(out)) return Fail("bad arguments", 1005);
  if (int err = HMHostConfig::sharedInstance()->initialize()) return Fail("the edition descriptor is refused", err);
  SupportedImageTypes::instance();
  if (!zelktools::OpenHomeCatalogue()) return Fail("the catalogue does not start", 1026);
  if (int err = zelktools::OpenHomeSettingsService()) return Fail("the settings service does not start", err);
  // The program's share for a machine of this size is larger; a photo's picture fits either way.
  if (int err = QVExportCacheMgr::initialize(QString(), 1024)) return Fail("the edit cache does not start", err);
  QVExploreKey key;
  if (int err = zelktools::CataloguePhoto(QVQtPath(photoPath), &key)) return Fail("the photo is not catalogued", err);
  QString guid;
  QVExploreService::sharedInstance()->guidForKey(key, &guid);

  QVRef<HMExportParams2> preset(new HMExportParams2());
  preset->setName("Edge");
  preset->setFileType(2);
  preset->setQuality(90);
  preset->setDest(HMExportParams2::kOtherFolder);
  preset->setDestFolder(QVQtPath(out, true), true);
  preset->setCollisionAction(HMExportParams2::kReplace);
  preset->resizeParams()->setEnabled(true);
  preset->resizeParams()->setType(HMExportResizeParams::kLongEdge);
  preset->resizeParams()->setResizeByLongEdge(edge);

  std::vector<double> cached, rendered;
  int failed = 0, done = 0;
  for (int r = 0; r < rounds; ++r)
    for (const bool fromCache : {true, false}) {
      if (int err = EditAndDone(key, done++)) return Fail("the edit's Done failed", err);
      if (!fromCache) QVExportCacheMgr::sharedInstance()->invalidatePhoto(guid);
      QVRef<HMExportPhoto> photo(new HMExportPhoto());
      photo->setExploreKey(key);
      QVRef<HMExportJobData> job(new HMExportJobData());
      QVRef<HMExportPhotoList> list(HMExportPhotoList::create({photo.get()}));
      job->setPhotoList(list.get());
      job->setExportParams({preset.get()});
      QElapsedTimer clock;
      clock.start();
      if (HMExportMgr::sharedInstance()->runJobs(job.get()) != 0) ++failed;
      (fromCache ? cached : rendered).push_back(double(clock.nsecsElapsed()) / 1e6);
    }
  QJsonArray cachedRuns, renderedRuns;
  for (double ms : cached) cachedRuns.append(ms);
  for (double ms : rendered) renderedRuns.append(ms);
  std::printf("%s\n", QJsonDocument(QJsonObject{{"edge", edge},
                                                {"cached_ms", cachedRuns},
                                                {"rendered_ms", renderedRuns},
                                                {"cached_median", Median(cached)},
                                                {"rendered_median", Median(rendered)},
                                                {"failed", failed}})
                          .toJson(QJsonDocument::Compact)
                          .constData());
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  return failed ? 1 : 0;
}
