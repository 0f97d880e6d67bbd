// lightbrowser_shots --edition N [--lang en|de] [--open PATH]... [--drop PATH...] [--out FILE]:
// the start page of edition N with the placeholder modules and a recording host, in the home
// ZELK_HOME names (a temporary one without it) and that home's catalogue. Each --open is one
// open of that path through the light browser controller, in order; --drop prints "accepted" or
// "refused" for one copy drag of the paths that follow it; --out shows the page in a window of
// 1280 x 800 and writes a PNG once the recent strip's thumbnails are drawn. The settings are
// saved at the end, so a second process reads what this one recorded. Message boxes are printed
// to standard error ("box: TITLE | TEXT") and closed as with Escape. Exit 0, 1 on a failure, 2 on
// bad arguments.
#include <CoreFoundation/CFURL.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

#include "BLCtrlr.h"
#include "BLView.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "PlaceholderModules.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVRecentFilmstrip.h"
#include "QVRecentItemControler.h"
#include "QVRecentPreviewAdaptor.h"
#include "RecordingHost.h"
#include "ToolHome.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoMessageBox.h"
#include "ZarvoVToolbar.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkRawEngineFiles.h"

namespace {

struct Arguments {
  int edition = 0;
  QString lang = QStringLiteral("en");
  QStringList opens;
  QList<QStringList> drops;
  QString out;
};

bool Parse(const QStringList& args, Arguments& parsed) {
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    const bool hasValue = i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"));
    if (arg == "--edition" && hasValue) {
      bool ok = false;
      parsed.edition = args[++i].toInt(&ok);
      if (!ok || parsed.edition <= 0) return false;
    } else if (arg == "--lang" && hasValue) {
      parsed.lang = args[++i];
      if (parsed.lang != "en" && parsed.lang != "de") return false;
    } else if (arg == "--open" && hasValue) {
      parsed.opens << args[++i];
    } else if (arg == "--drop" && hasValue) {
      QStringList paths;
      while (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"))) paths << args[++i];
      parsed.drops << paths;
    } else if (arg == "--out" && hasValue) {
      parsed.out = args[++i];
    } else {
      return false;
    }
  }
  return parsed.edition > 0;
}

// The raw engine's camera descriptions, which the program's launch hands over (raw photos'
// previews and decodes need them): the source tree's, as the other tools take them.
void SetRawEngineFiles() { zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR)); }

// Whether every photo of the strip has its picture (or its neutral cell).
bool ThumbnailsDrawn(BLView& view) {
  QVRecentItemControler* items = view.recentItems();
  if (!items) return true;
  QVRecentPreviewAdaptor* adaptor = items->modelAdaptor();
  if (adaptor->pendingCount() != 0) return false;
  for (const QVExploreKey& key : items->keys())
    if (adaptor->serial(key) == 0) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList raw;
  for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  Arguments args;
  if (!Parse(raw, args)) {
    std::fprintf(stderr,
                 "usage: lightbrowser_shots --edition N [--lang en|de] [--open PATH]... [--drop PATH...] "
                 "[--out FILE]\n");
    return 2;
  }
  QTemporaryDir temporary;
  if (!std::getenv("ZELK_HOME") && !moduletest::UseToolHome(temporary)) return 1;
  const QByteArray descriptor = QStringLiteral("<------,%1,03,00,------>").arg(args.edition).toLatin1();
  setenv("ZELK_TEST_HOSTCONFIG", descriptor.constData(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QTranslator german;
  if (args.lang == "de") {
    if (!german.load(QStringLiteral(":/Localization/DovraLayers_de"))) return 1;
    QCoreApplication::installTranslator(&german);
  }
  // No box waits for a user: each is printed and closed as with Escape.
  ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord& record) {
    std::fprintf(stderr, "box: %s | %s\n", record.title.toUtf8().constData(), record.text.toUtf8().constData());
    return QString();
  });
  if (HMHostConfig::sharedInstance()->initialize() != 0) {
    std::fprintf(stderr, "lightbrowser_shots: edition %d is not known\n", args.edition);
    return 1;
  }
  SetRawEngineFiles();
  if (!zelktools::OpenHomeCatalogue()) {
    std::fprintf(stderr, "lightbrowser_shots: the catalogue cannot be opened\n");
    return 1;
  }
  int code = 0;
  {
    moduletest::PlaceholderModuleSet modules;
    moduletest::RecordingHost host;
    ZarvoVToolbar toolBar;
    HMPluginMgr* manager = HMPluginMgr::sharedInstance();
    if (manager->initialize() != 0 || manager->loadPlugins() != 0 || manager->startupPlugins(&host, &toolBar) != 0)
      return 1;
    const QString start = HMHostConfig::sharedInstance()->defaultHostPluginID();
    manager->setHostPlugin(start);
    BLCtrlr* controller = BLCtrlr::sharedInstance();
    for (const QString& path : args.opens) {
      HMPluginSwitchInfo back(start);
      manager->switchToPluginID(back);
      controller->open(QList<QString>{path});
    }
    for (const QStringList& paths : args.drops) {
      BLView view;
      QList<QUrl> urls;
      for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
      QMimeData data;
      data.setUrls(urls);
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&view, &enter);
      std::printf("%s\n", enter.isAccepted() ? "accepted" : "refused");
    }
    if (!args.out.isEmpty()) {
      QWidget window;
      window.setObjectName(QStringLiteral("lightbrowser_shots"));
      auto* layout = new QVBoxLayout(&window);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* view = new BLView(&window);
      layout->addWidget(view);
      window.resize(1280, 800);
      window.show();
      // The strip's first refresh comes 500 ms after set-up; then every thumbnail, then the
      // strip's own repaint.
      QTest::qWait(BLView::kRecentStartRefreshMs + 50);
      if (!QTest::qWaitFor([&] { return ThumbnailsDrawn(*view); }, 30000)) {
        std::fprintf(stderr, "lightbrowser_shots: the thumbnails did not arrive\n");
        code = 1;
      }
      QTest::qWait(QVRecentFilmstrip::kUpdateDelayMs + 100);
      if (code == 0 && !window.grab().save(args.out, "PNG")) code = 1;
    }
    std::fflush(stdout);
  }
  if (HMSettings::sharedInstance()->saveToDisk() != 0) code = 1;
  QVExploreService::shutdown();
  return code;
}
