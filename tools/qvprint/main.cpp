// qvprint: photos printed through the print engine without a window (test and benchmark tooling).
//   qvprint printers [--json]                         (the printers: queue, description, default, resolutions)
//   qvprint pdf OUT.pdf [OPTIONS] PATH...             (the pages written into a PDF file)
//   qvprint print --printer QUEUE [OPTIONS] PATH...   (the same pages sent to a printer)
//   qvprint layout [OPTIONS] --count N                (the page layout as JSON, nothing painted)
//   qvprint area-presets                              (the print-area styles, the program's then the saved ones; "*": changed)
// Paths the catalogue does not hold are catalogued first; the photos print with their edits in the
// order given. Every print run ends with a JSON summary line; the exit code is 3 when a photo gave
// no pixels, 1 for an error, 2 for a usage error.
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>

#include "HMExportSharpeningParams.h"
#include "HMExportSharpeningParamsStyleFactory.h"
#include "HMHostConfig.h"
#include "HMWatermarkPreset2.h"
#include "QVColorProfile.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "HMSettings.h"
#include "QVPrintAreaPreset.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"
#include "QVPrinterInfoMgr.h"
#include "QVNDPresetWrapper.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVStylesMgr.h"
#include "SupportedImageTypes.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"
#include "ZelkRawEngineFiles.h"
#include "ZelkToolDisplay.h"

namespace {

int Usage(FILE* to = stderr) {
  std::fprintf(to,
               "usage: qvprint printers [--json] | pdf OUT.pdf [OPTIONS] PATH... | print --printer QUEUE [OPTIONS] "
               "PATH... |\n       layout [OPTIONS] --count N | area-presets\n"
               "OPTIONS: --mode single|contact --size WxH --unit in|cm --photo-per-page --fill --no-rotate\n"
               "         --columns N --captions on|off --paper NAME --landscape --copies N --resolution DPI\n"
               "         --profile NAME --intent perceptual|relative --sharpening STYLE --pages FROM-TO\n"
               "         --area-preset NAME --watermark-preset FILE.json --preview (the pages as the print window shows them)\n");
  return to == stdout ? 0 : 2;
}

int Fail(const QString& what, int code) {
  std::fprintf(stderr, "qvprint: %s (%d)\n", what.toUtf8().constData(), code);
  return 1;
}

int Refuse(const QString& what) {
  std::fprintf(stderr, "qvprint: %s\n", what.toUtf8().constData());
  return 2;
}

void Line(const QJsonObject& object) {
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
}

struct Options {
  QVPrintAreaSettings area;
  QString paper = QStringLiteral("A4");
  bool landscape = false;
  bool preview = false;
  int copies = 1;
  int resolution = 300;
  QString profile;
  QString sharpening;
  QString watermark;  // a watermark preset file
  QVPrintIntent intent = kQVPrintIntentPerceptual;
  int fromPage = 0;
  int toPage = 0;
  int count = -1;
  QString printer;
  QStringList paths;
  // A style name none of the program's has: looked for among the saved ones once they can be read.
  QString savedAreaPreset;
};

bool ReadInt(const QString& text, int low, int high, int& out) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < low || value > high) return false;
  out = value;
  return true;
}

// The print-area styles the user saved in the print window (those that read), by name.
QList<QVPrintAreaPreset> SavedAreaPresets() {
  QVStylesMgr styles;
  QVStyleMgrSetupInfo setup;
  setup.categoryKey = QLatin1String(QVPrintAreaPreset::kCategoryKey);
  setup.categoryName = QLatin1String(QVPrintAreaPreset::kCategoryName);
  setup.pluginID = QLatin1String(QVPrintAreaPreset::kPluginID);
  QList<QVPrintAreaPreset> saved;
  if (styles.initialize(nullptr, setup) != 0) return saved;
  for (const auto& [name, id] : styles.userStyles()) {
    QVRef<QVNDPresetWrapper> record(styles.findStyleByIDCopy(id));
    const QVPrintAreaPreset preset = QVPrintAreaPreset::fromStyle(record.get());
    if (preset.isValid()) saved.append(preset);
  }
  return saved;
}

// The options taken from args; an empty answer, or the refusal naming the option. Without the
// saved styles (before they can be read) a name no program style has is kept for later.
QString ReadOptions(const QStringList& args, Options& o, const QList<QVPrintAreaPreset>* saved = nullptr) {
  o.area.mode = kQVPrintAreaModeSingle;
  o.area.captionFlags = 1;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const auto value = [&]() -> std::optional<QString> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (!a.startsWith(QLatin1String("--"))) {
      o.paths.append(a);
      continue;
    }
    if (a == "--photo-per-page") {
      o.area.photoPerPage = true;
    } else if (a == "--fill") {
      o.area.fittingType = kQVPrintAreaFittingTypeFill;
    } else if (a == "--no-rotate") {
      o.area.rotateToFit = false;
    } else if (a == "--landscape") {
      o.landscape = true;
    } else if (a == "--preview") {
      o.preview = true;
    } else {
      const std::optional<QString> v = value();
      if (!v) return a + " needs a value";
      if (a == "--mode") {
        if (*v == "single") o.area.mode = kQVPrintAreaModeSingle;
        else if (*v == "contact") o.area.mode = kQVPrintAreaModeContactSheet;
        else return "--mode takes single or contact";
      } else if (a == "--size") {
        o.area.autoSize = false;
        const QStringList wh = v->toLower().split('x');
        bool okW = false, okH = false;
        const double w = wh.size() == 2 ? wh[0].toDouble(&okW) : 0;
        const double h = wh.size() == 2 ? wh[1].toDouble(&okH) : 0;
        if (!okW || !okH || !(w > 0) || !(h > 0) || w > 1000 || h > 1000) return "--size takes WxH, both above 0";
        o.area.size = QSizeF(w, h);
        o.area.sizeType = kQVPrintAreaSizeTypeCustom;
      } else if (a == "--unit") {
        if (*v == "in") o.area.sizeUnit = kQVPrintAreaUnitInches;
        else if (*v == "cm") o.area.sizeUnit = kQVPrintAreaUnitCentimeters;
        else return "--unit takes in or cm";
      } else if (a == "--columns") {
        if (!ReadInt(*v, 1, 100, o.area.columns)) return "--columns takes 1 to 100";
      } else if (a == "--captions") {
        if (*v == "on") o.area.captionFlags = 1;
        else if (*v == "off") o.area.captionFlags = 0;
        else return "--captions takes on or off";
      } else if (a == "--paper") {
        o.paper = *v;
      } else if (a == "--copies") {
        if (!ReadInt(*v, 1, 999, o.copies)) return "--copies takes 1 to 999";
      } else if (a == "--resolution") {
        if (!ReadInt(*v, 72, 2400, o.resolution)) return "--resolution takes 72 to 2400";
      } else if (a == "--profile") {
        o.profile = *v;
      } else if (a == "--sharpening") {
        o.sharpening = *v;
      } else if (a == "--area-preset") {
        // The style's whole area; options after it change what they name.
        QVPrintAreaPreset preset = QVPrintAreaPreset::factoryPreset(*v);
        for (int k = 0; saved && !preset.isValid() && k < saved->size(); ++k)
          if ((*saved)[k].name() == *v) preset = (*saved)[k];
        if (!preset.isValid() && !saved) {
          o.savedAreaPreset = *v;
          continue;
        }
        if (!preset.isValid()) {
          QStringList names;
          for (const QVPrintAreaPreset& known : QVPrintAreaPreset::factoryPresets() + *saved) names.append(known.name());
          return "--area-preset takes one of: " + names.join(", ");
        }
        o.area = preset.printAreaSettings();
      } else if (a == "--watermark-preset") {
        o.watermark = *v;
      } else if (a == "--intent") {
        if (*v == "perceptual") o.intent = kQVPrintIntentPerceptual;
        else if (*v == "relative") o.intent = kQVPrintIntentRelativeColorimetric;
        else return "--intent takes perceptual or relative";
      } else if (a == "--pages") {
        const QStringList range = v->split('-');
        if (range.size() != 2 || !ReadInt(range[0], 1, 1000000, o.fromPage) ||
            !ReadInt(range[1], o.fromPage, 1000000, o.toPage))
          return "--pages takes FROM-TO, 1 <= FROM <= TO";
      } else if (a == "--count") {
        if (!ReadInt(*v, 0, 1000000, o.count)) return "--count takes 0 or more";
      } else if (a == "--printer") {
        o.printer = *v;
      } else {
        return "unknown option " + a;
      }
    }
  }
  return {};
}

// The paper of that name (or key) among the sizes the printer lists; every standard size for a file.
QString FindPaper(const QString& wanted, const QList<QPageSize>& listed, QPageSize& out) {
  QStringList names;
  for (const QPageSize& size : listed) {
    if (size.name().compare(wanted, Qt::CaseInsensitive) == 0 || size.key().compare(wanted, Qt::CaseInsensitive) == 0) {
      out = size;
      return {};
    }
    names.append(size.name());
  }
  return QStringLiteral("unknown paper %1; the printer lists: %2").arg(wanted, names.join(QStringLiteral(", ")));
}

QList<QPageSize> StandardPapers() {
  QList<QPageSize> sizes;
  for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
    const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
    if (size.isValid() && id != int(QPageSize::Custom)) sizes.append(size);
  }
  return sizes;
}

// The controller's printer for the options: a PDF writer, or the queue asked for.
QString MakePrinter(const Options& o, bool toFile, QVPrintController& controller) {
  std::unique_ptr<QPrinter> printer;
  QList<QPageSize> papers;
  if (toFile) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    papers = StandardPapers();
  } else {
    // Asked anew for this run; a queue the system does not list is refused.
    QVPrinterInfoMgr printers;
    printers.enumerate();
    if (!printers.printerNames().contains(o.printer)) return "no printer " + o.printer;
    const QPrinterInfo info = QPrinterInfo::printerInfo(o.printer);
    printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    papers = info.supportedPageSizes();
  }
  QPageSize paper;
  if (QString refused = FindPaper(o.paper, papers, paper); !refused.isEmpty()) return refused;
  printer->setResolution(o.resolution);
  printer->setCopyCount(o.copies);
  // The printer's own margins stay: the cells lie inside what it can print.
  printer->setPageSize(paper);
  printer->setPageOrientation(o.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setFromTo(o.fromPage, o.toPage);
  controller.setPrinter(std::move(printer));
  QVPrintAreaSettings area = o.area;
  // A style that takes the page's size (the program's Fit and Fill) gets the printable area.
  if (area.autoSize) {
    const QSizeF points = controller.pageSizePoints();
    area.size = QSizeF(points.width() / 72.0, points.height() / 72.0);
    area.sizeUnit = kQVPrintAreaUnitInches;
  }
  controller.setPrintAreaSettings(area);
  controller.setPrintColorProfile(o.profile);
  controller.setPrintIntent(o.intent);
  return {};
}

QJsonArray Pair(double a, double b) { return QJsonArray{a, b}; }

int Layout(const Options& o) {
  if (o.count < 0) return Refuse("layout needs --count N");
  QVPrintController controller(nullptr, nullptr);
  if (QString refused = MakePrinter(o, true, controller); !refused.isEmpty()) return Refuse(refused);
  QVPrintLayoutInfo info;
  controller.configurePrintLayout(o.count, info);
  QJsonArray positions;
  for (const QPointF& at : info.photoPositions) positions.append(Pair(at.x(), at.y()));
  const QSizeF page = controller.pageSizeDevicePixels();
  Line(QJsonObject{{"photos", info.itemCount},
                   {"pages", info.pageCount},
                   {"fromPage", info.fromPage},
                   {"toPage", info.toPage},
                   {"photosPerPage", info.photosPerPage},
                   {"cells", int(info.photoPositions.size())},
                   {"positions", positions},
                   {"photoSize", Pair(info.photoSize.width(), info.photoSize.height())},
                   {"scale", Pair(info.scale.width(), info.scale.height())},
                   {"pageSize", Pair(page.width(), page.height())},
                   {"captionHeight", QVPrintController::captionHeightPoints()}});
  return 0;
}

int Print(const Options& o, const QString& pdf) {
  const bool toFile = !pdf.isEmpty();
  if (o.paths.isEmpty()) return Refuse("no photos to print");
  if (toFile) {
    const QFileInfo target(pdf);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir() || !folder.isWritable() || target.isDir())
      return Fail("cannot write into " + target.absolutePath(), 1016);
  }
  QElapsedTimer clock;
  clock.start();
  QVPrintController controller(nullptr, nullptr);
  if (QString refused = MakePrinter(o, toFile, controller); !refused.isEmpty()) return Refuse(refused);
  if (!o.profile.isEmpty()) {
    QVColorProfileRef profile = nullptr;
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(o.profile));
    if (QVColorProfileCreateWithName(name.get(), &profile) != 0 || !profile)
      return Fail("cannot load the printer profile " + o.profile, 1002);
    QVColorProfileRelease(profile);
  }
  if (!o.watermark.isEmpty()) {
    // A watermark preset as the print settings keep one: its logo must be in a watermark folder.
    QFile file(o.watermark);
    if (file.size() > 64 * 1024 || !file.open(QIODevice::ReadOnly))
      return Fail("cannot read the watermark preset " + o.watermark, 1016);
    HMWatermarkPreset2 preset;
    if (preset.loadInfo(file.readAll()) != 0 || !preset.isValid())
      return Fail("not a watermark preset: " + o.watermark, 1005);
    QVQtPath folder;
    if (HMWatermarkPreset2::watermarkPath(preset.user(), false, folder) != 0 ||
        !QFileInfo(QDir(folder.path()).filePath(preset.imageName())).isFile())
      return Fail("no watermark image " + preset.imageName(), 1016);
    controller.setWatermarkPreset(true, preset);
  }
  if (!o.sharpening.isEmpty()) {
    // A sharpening style by its name or its id: the program's own or the user's.
    HMExportSharpeningParamsStyleFactory::initializeStrings();
    HMExportSharpeningParamsStyleFactory::installFactoryStyles();
    std::vector<HMExportSharpeningParams*> styles;
    HMExportSharpeningParamsStyleFactory::getStyles(styles);
    QString id;
    for (HMExportSharpeningParams* style : styles) {
      if (style->styleName() == o.sharpening || QString::fromStdString(style->styleGuid()) == o.sharpening)
        id = QString::fromStdString(style->styleGuid());
      style->Release();
    }
    if (id.isEmpty()) return Fail("no sharpening style " + o.sharpening, 1026);
    controller.setSharpeningPreset(true, id);
  }
  QList<QVExploreKey> keys;
  QJsonArray failed;
  for (const QString& path : o.paths) {
    const QFileInfo file(path);
    QVExploreKey key;
    const int err = file.isFile() ? zelktools::CataloguePhoto(QVQtPath(file.absoluteFilePath()), &key) : 1016;
    if (err != 0 || !key.isValid()) {
      std::fprintf(stderr, "qvprint: cannot catalogue %s (%d)\n", path.toUtf8().constData(), err ? err : 1016);
      failed.append(file.absoluteFilePath());
      continue;
    }
    if (!keys.contains(key)) keys.append(key);
  }
  // Each key on its own, so a path that is no photo fails alone and the rest still print.
  QList<QVExploreKey> printable;
  for (const QVExploreKey& key : keys) {
    QVPrintController probe(nullptr, nullptr);
    if (int err = probe.loadKeys({key}, key); err != 0 || probe.printItemCount() == 0) {
      QVQtPath path;
      QVExploreService::sharedInstance()->pathFromKey(key, &path);
      std::fprintf(stderr, "qvprint: not a printable photo %s (%d)\n", path.path().toUtf8().constData(), err ? err : 1016);
      failed.append(path.path());
      continue;
    }
    printable.append(key);
  }
  if (int err = controller.loadKeys(printable, printable.isEmpty() ? QVExploreKey() : printable[0]))
    return Fail("cannot load the photos", err);
  if (toFile) controller.setPrintToFilePath(pdf);
  if (o.preview) {
    // Every page is on screen; the pages are painted once each photo's preview has come.
    QSet<int> pages;
    for (int page = 0; page < controller.calcNumPages(controller.printItemCount()); ++page) pages.insert(page);
    controller.setVisiblePages(pages);
    {
      std::lock_guard<std::recursive_mutex> hold(controller.lock());
      QList<QVPrintViewItem*> items;
      controller.viewItems().itemsForPrint(items);
      for (QVPrintViewItem* item : items)
        if (int loaded = controller.loadItem(item)) return Fail("the previews could not be loaded", loaded);
    }
    while (controller.previewRendersOutstanding() > 0) QThread::msleep(5);
  }
  QVPrintRunResult result;
  const int err = controller.printPages(result, o.preview);
  // The choices of a run on a printer are that printer's setup from now on.
  if (!toFile && err == 0) controller.saveSettings();
  for (const QVPrintRunFailure& failure : result.failed) {
    std::fprintf(stderr, "qvprint: %s gave no pixels (%d)\n", failure.path.toUtf8().constData(), failure.code);
    failed.append(failure.path);
  }
  Line(QJsonObject{{"pages", result.pages},
                   {"photos", int(o.paths.size())},
                   {"photosPerPage", result.photosPerPage},
                   {"printed", result.printed},
                   {"failed", failed},
                   {"file", result.file},
                   {"ms", double(clock.elapsed())}});
  if (err != 0) return Fail(toFile ? "the PDF was not written" : "the pages were not printed", err);
  return failed.isEmpty() ? 0 : 3;
}

// The print-area styles, a line each: name, style id, "*" when the area kept for the printer in use
// was made from the style and has been changed since.
int AreaPresets() {
  HMSettings* store = HMSettings::sharedInstance();
  QVPrintAreaSettings kept;
  const QString group = store->printGroupName();
  if (!group.isEmpty()) store->readPrintAreaSettings(group, kept);
  QVPrintAreaPreset current;
  current.setPrintAreaSettings(kept);
  for (const QVPrintAreaPreset& preset : QVPrintAreaPreset::factoryPresets() + SavedAreaPresets()) {
    const bool changed = preset.styleID() == kept.styleID && !preset.isEqualNoStyleID(current) && !preset.sizeAuto();
    std::printf("%s%s\t%s\n", preset.name().toUtf8().constData(), changed ? " *" : "",
                preset.styleID().toUtf8().constData());
  }
  return 0;
}

int Printers(const QStringList& args) {
  const bool json = args.contains("--json");
  QVPrinterInfoMgr printers;
  if (int err = printers.enumerate()) return Fail("the printers could not be listed", err);
  QJsonArray list;
  for (const QVPrinterInfoEntry& printer : printers.printers()) {
    QJsonArray resolutions;
    QStringList shown;
    for (int dpi : printer.resolutions) {
      resolutions.append(dpi);
      shown.append(QString::number(dpi));
    }
    if (json)
      list.append(QJsonObject{{"name", printer.name},
                              {"description", printer.description},
                              {"default", printer.isDefault},
                              {"resolutions", resolutions}});
    else
      std::printf("%s\t%s\t%s\t%s\n", printer.name.toUtf8().constData(), printer.description.toUtf8().constData(),
                  printer.isDefault ? "default" : "-", shown.join(',').toUtf8().constData());
  }
  if (json) Line(QJsonObject{{"printers", list}});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  zelktools::UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  const QString command = args.takeFirst();
  if (command == "printers") return Printers(args);
  QString pdf;
  if (command == "pdf") {
    if (args.isEmpty() || args[0].startsWith(QLatin1String("--"))) return Usage();
    pdf = args.takeFirst();
  } else if (command != "print" && command != "layout" && command != "area-presets") {
    return Usage();
  }
  Options options;
  if (QString refused = ReadOptions(args, options); !refused.isEmpty()) return Refuse(refused);
  if (command == "layout") {
    // The saved styles need the settings service, which a layout does without.
    if (!options.savedAreaPreset.isEmpty()) {
      const QList<QVPrintAreaPreset> none;
      return Refuse(ReadOptions(args, options, &none));
    }
    return Layout(options);
  }
  if (command == "print" && options.printer.isEmpty()) return Refuse("print needs --printer QUEUE");
  if (const int configured = HMHostConfig::sharedInstance()->initialize())
    return Fail("the edition descriptor is refused", configured);
  SupportedImageTypes::instance();
  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  QVColorProfileInitialize(QVProductGetProduct(HMHostConfig::sharedInstance()->productKey(), nullptr));
  if (!zelktools::OpenHomeCatalogue()) return Fail("the catalogue does not start", 1026);
  if (int err = zelktools::OpenHomeSettingsService()) return Fail("the settings service does not start", err);
  int result = 0;
  if (!options.savedAreaPreset.isEmpty()) {
    const QList<QVPrintAreaPreset> saved = SavedAreaPresets();
    options = Options();
    if (QString refused = ReadOptions(args, options, &saved); !refused.isEmpty()) result = Refuse(refused);
  }
  if (result == 0) result = command == "area-presets" ? AreaPresets() : Print(options, pdf);
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  return result;
}
