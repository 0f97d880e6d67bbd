// The browse grid tests' photo folder and services: JPEGs with ratings and labels, raw files,
// a sub-folder with photos and an empty one, made once before any thread starts; per test the
// catalogue and the preview service started in the test's home with the folder catalogued; and
// a host with the browse footer's sort box and filter place, and the waits, file helpers and
// preview records the browse controller's tests share.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "EventWaits.h"
#include "BRGridView.h"
#include "KTZHostTestBase.h"
#include "QVBackgroundTaskMgr.h"
#include <string>
#include <vector>

#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "QVExploreAlbum.h"
#include "QVExploreParams.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVPreviewSvc.h"
#include "QVExploreSmartAlbum2.h"
#include "QVQtPathFilter.h"
#include "SpawnProgram.h"
#include "ZarvoSortComboBox.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoGraphicsView.h"

namespace browsetest {

using apptest::WaitFor;

// Declared after what a test's decoder hook captures by reference: the hook is taken away, and its
// calls under way on the service's workers have ended, before that goes.
struct DecoderHookReset {
  DecoderHookReset() = default;
  DecoderHookReset(const DecoderHookReset&) = delete;
  DecoderHookReset& operator=(const DecoderHookReset&) = delete;
  ~DecoderHookReset() { QVPreviewSvc::setDecoderHookForTesting(nullptr); }
};

// Paints the grid's view until every visible photo cell holds a picture made for its photo's
// current serial, or ms have passed; whether they all do. outPhotos gets the visible photos.
inline bool VisibleCellsCurrent(BRGridController* grid, BRModelAdaptor* adaptor, ZarvoGraphicsView* view, int ms,
                                QList<QVExploreKey>* outPhotos = nullptr) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    view->viewport()->repaint();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QSize box;
    if (!adaptor->getExactPreviewSize(grid->renderContext(), false, box)) continue;
    QList<QVExploreKey> photos;
    int current = 0;
    for (const QVExploreKey& key : grid->visibleKeys()) {
      if (adaptor->getTypeByID(key) != kExploreItemPhoto) continue;
      photos << key;
      int seen = -1;
      bool stale = false;
      if (!grid->cache()->get(key, box, grid->renderContext(), seen, stale).isNull() && seen >= adaptor->serial(key))
        ++current;
    }
    if (outPhotos) *outPhotos = photos;
    if (!photos.isEmpty() && current == photos.size()) return true;
    QThread::msleep(20);
  }
  return false;
}

// The test's home (ZELK_HOME).
inline QString Home() { return qEnvironmentVariable("ZELK_HOME"); }

// The permission bits of what stands at path (a link itself); 0 when nothing does.
inline int BrowseCacheMode(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return int(info.st_mode & 07777);
}

// A small file with text; false when it cannot be written.
inline bool WriteText(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

inline QByteArray ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The raw engine's camera descriptions, which raw files' previews and metadata need.
inline void SetGridRawEngineFiles() {
  const QString folder = QStringLiteral(ZELK_SOURCE_DIR "/platform/lumora/data/");
  CFURLRef urls[3] = {};
  const char* names[3] = {"cameras.txt", "camerasizes.txt", "isoranges.txt"};
  for (int i = 0; i < 3; ++i) {
    const QByteArray path = QFile::encodeName(folder + QLatin1String(names[i]));
    urls[i] = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.constData()),
                                                      path.size(), false);
  }
  QVImageFormatSetRawConfigFiles(urls[0], urls[1], urls[2]);
  for (CFURLRef url : urls) CFRelease(url);
}

// Runs a program; true when it exits 0.
inline bool RunProgram(const QString& program, const QStringList& args) {
  std::vector<std::string> words;
  for (const QString& arg : args) words.push_back(arg.toStdString());
  return zelktest::SpawnProgram(QFile::encodeName(program).toStdString(), words);
}

// The folder: p01.jpg ... p12.jpg (640 x 480 or 480 x 640, ratings 0-5, labels), raw/ with 4 raw
// files and one layered PSD (101 x 55, two layers, from the shared test files: kept out of the
// top folder, whose photo counts the tests rely on), sub/ with 2 photos, empty/.
class Fixtures : public ::testing::Environment {
 public:
  static constexpr int kJpegs = 12;
  static constexpr int kRaws = 4;
  void SetUp() override {
    folder() = new QTemporaryDir;
    ASSERT_TRUE(folder()->isValid());
    const QString root = path();
    ASSERT_TRUE(QDir().mkpath(root));
    static const char* const kLabels[] = {"", "Red", "Yellow", "Green", "Blue", "Purple"};
    // One exiftool process writes every photo's rating and label, a command per photo (-execute):
    // starting exiftool costs about a quarter of a second, and every browse test binary makes this folder.
    QStringList marks;
    for (int i = 1; i <= kJpegs; ++i) {
      const QString out = root + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
      const QString size = i % 4 == 0 ? QStringLiteral("480x640") : QStringLiteral("640x480");
      ASSERT_TRUE(RunProgram("/usr/bin/convert", {"-size", size, QStringLiteral("xc:rgb(%1,90,140)").arg(i * 19 % 255),
                                                  out}));
      if (i > 1) marks << QStringLiteral("-execute");
      marks << QStringLiteral("-XMP:Rating=%1").arg(i % 6) << QStringLiteral("-XMP:Label=%1").arg(kLabels[i % 6]) << out;
    }
    ASSERT_TRUE(RunProgram("exiftool", marks << "-common_args" << "-q" << "-overwrite_original"));
    ASSERT_TRUE(QDir().mkpath(root + "/sub"));
    ASSERT_TRUE(QDir().mkpath(root + "/empty"));
    for (int i = 1; i <= 2; ++i)
      ASSERT_TRUE(RunProgram("/usr/bin/convert",
                             {"-size", "320x240", "xc:rgb(30,160,60)", root + QStringLiteral("/sub/s%1.jpg").arg(i)}));
    ASSERT_TRUE(RunProgram("/usr/bin/python3", {ZELK_SOURCE_DIR "/tests/fixtures/rawgen.py", root + "/raw", "--bench",
                                                QString::number(kRaws), "600x400"}));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELK_TESTDATA_DIR "/psd/2layers.psd"), psd()));
  }
  void TearDown() override {
    delete folder();
    folder() = nullptr;
  }
  static QString path() { return folder()->path() + QStringLiteral("/photos"); }
  static QString jpeg(int i) { return path() + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')); }
  static QString psd() { return path() + QStringLiteral("/raw/layers.psd"); }

 private:
  static QTemporaryDir*& folder() {
    static QTemporaryDir* dir = nullptr;
    return dir;
  }
};
inline ::testing::Environment* const kBrowseFixtures = ::testing::AddGlobalTestEnvironment(new Fixtures);

// The catalogue (in the test's home) and the preview service with two workers; the fixture
// folder copied into the home (so a test may change it) and catalogued with everything below it.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString home = qEnvironmentVariable("ZELK_HOME");
    ASSERT_FALSE(home.isEmpty());
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(home + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    StartPreviewService();
    fRoot = home + "/photos";
    ASSERT_TRUE(RunProgram("/bin/cp", {"-R", Fixtures::path(), fRoot}));
    QVExploreService::ExploreParams explore;
    explore.catalogTree = true;
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fRoot, true), QVQtPathFilter(), explore, nullptr,
                                                          &fRootKey),
              0);
  }
  void TearDown() override {
    QVPreviewSvc::shutdown();
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
    QVExploreService::shutdown();
  }
  // The preview service with two workers (again after a shutdown: a new run's service).
  static void StartPreviewService() {
    SetGridRawEngineFiles();
    ASSERT_EQ(QVPreviewSvc::initialize("Zelk Lumora", "sRGB"), 0);
    QVPreviewSvc* preview = QVPreviewSvc::sharedInstance();
    preview->fMaxPreviewSize = QSize(1024, 1024);
    preview->fMemoryCacheSize = 64 * 1024;
    QVPreviewSvcClientConfig config;
    config.fThreads.insert(3, 2);
    preview->setFSMConfig(config);
  }
  QVExploreKey keyOf(const QString& file) const {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(file), &key), 0) << file.toStdString();
    return key;
  }
  QString jpeg(int i) const { return fRoot + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')); }
  // An album of the fixture's photos p<i>.jpg.
  QVExploreKey makeAlbum(const QString& name, const QList<int>& photos) {
    auto* album = new QVExploreAlbum();
    album->setName(name);
    for (int i : photos) album->addItem(keyOf(jpeg(i)));
    EXPECT_EQ(QVExploreService::sharedInstance()->update(album, 0, QStringLiteral("test")), 0);
    const QVExploreKey key = album->key();
    album->Release();
    return key;
  }
  // A smart album of the photos rated at least minRating; kind 2 makes it a date album.
  QVExploreKey makeSmartAlbum(const QString& name, int kind, int minRating) {
    auto* node = new QVExploreSearchNode();
    node->leftParams().setRating({minRating}, kSearchOpGreaterThanOrEqual);
    node->setKind(kind == QVExploreSmartAlbum2::kDateAlbum ? QVExploreSearchNode::kKindDateAlbum
                                                           : QVExploreSearchNode::kKindDialogSmartAlbum);
    auto* smart = new QVExploreSmartAlbum2();
    smart->setName(name);
    smart->setAlbumType(kind);
    smart->setSearchNode(node);
    EXPECT_EQ(QVExploreService::sharedInstance()->update(smart, 0, QStringLiteral("test")), 0);
    const QVExploreKey key = smart->key();
    smart->Release();
    node->Release();
    return key;
  }

  QString fRoot;
  QVExploreKey fRootKey;
};

// A host whose one service is a real background task manager with two workers.
class TaskHost : public KTZHostTestBase {
 public:
  TaskHost() : fTasks(new QVBackgroundTaskMgr()) { fTasks->setThreads(2); }
  ~TaskHost() override {
    fTasks->shutdown();
    fTasks->Release();
  }
  QVBackgroundTaskMgr* taskMgr() const override { return fTasks; }

 private:
  QVBackgroundTaskMgr* fTasks;
};

// A browse controller over a shown grid view, started and active (host: may be null; model: a
// model adaptor of the test's, or null for the controller's own); shut down at the end.
class StartedBrowse {
 public:
  explicit StartedBrowse(KTZHost* host = nullptr, BRModelAdaptor* model = nullptr)
      : controller(new BRController(host, model)) {
    view.resize(1200, 800);
    view.show();
    EXPECT_EQ(controller->startup(&view), 0);
    EXPECT_EQ(controller->activate(), 0);
  }
  ~StartedBrowse() {
    controller->shutdown();
    delete controller;
  }
  StartedBrowse(const StartedBrowse&) = delete;
  StartedBrowse& operator=(const StartedBrowse&) = delete;
  BRGridView view;
  BRController* controller;
};

// The photos of a browse's grid in grid order (the folders left out).
inline QList<QVExploreKey> PhotoKeys(BRController& controller) {
  QList<QVExploreKey> photos;
  for (const QVExploreKey& key : controller.gridController()->keys())
    if (!controller.browseModel()->isContainer(key)) photos.append(key);
  return photos;
}

// The host a browse is made over, made before it (a base before the browse's own).
template <class Host>
struct HostHolder {
  Host host;
};

// A started browse over the task host.
class BrowseWithTasks : public HostHolder<TaskHost>, public StartedBrowse {
 public:
  explicit BrowseWithTasks(BRModelAdaptor* model = nullptr) : StartedBrowse(&host, model) {}
  // Waits for the newest listing to have filled the grid.
  bool waitListed(int ms = 20000) {
    return WaitFor([&] { return controller->filledGeneration() == controller->gridGeneration(); }, ms);
  }
};

// A host whose footer holds the sort box and the filter bar's place (everything else absent:
// no task manager, so grids are filled before an open returns).
class FooterHost : public KTZHostTestBase {
 public:
  ZarvoSortComboBox* sortComboBox() const override { return const_cast<ZarvoSortComboBox*>(&fSortBox); }
  QWidget* filterWidget() override { return &fFilterPlace; }

  ZarvoSortComboBox fSortBox;
  QWidget fFilterPlace;
};

// A started browse over the footer's host.
class FooterBrowse : public HostHolder<FooterHost>, public StartedBrowse {
 public:
  FooterBrowse() : StartedBrowse(&host) {}
};

}  // namespace browsetest
