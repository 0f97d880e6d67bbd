// qvresize: a photo at the size of resize settings through the resize document builder, and the
// resize settings record of a catalogued photo (the form the resize module writes).
//
//   qvresize render SIZE [--algorithm fractal|bicubic|ai1|ai2] [--whole] IN OUT
//        (the file rendered at that size; OUT 16-bit TIFF, or by its extension; prints the size
//         and milliseconds as JSON; a bicubic render of a PNG or JPEG streams from the reader to the
//         writer, --whole renders it step after step on the whole image, the same file)
//   qvresize render --stored PHOTO OUT
//        (the catalogued photo loaded by its catalogue key with the resize settings stored for it,
//         as the resize module and batch build it, and rendered so)
//   qvresize set PHOTO... SIZE [--algorithm ...] [CUT]   (stores the record of each catalogued photo)
//   qvresize info PHOTO                          (the photo's record as JSON)
//   qvresize rotate PHOTO... cw|ccw [--undo]     (the photos' stored settings turned a quarter, and
//        turned back by the undo after it; prints the settings' tiles after each step)
//   qvresize save-tiles PHOTO PATH               (the photo at its stored settings saved as tiles
//        "<PATH's stem> R<row>C<col>.<PATH's extension>" beside PATH, as the resize module saves them)
//   qvresize preset list | preset save NAME PHOTO [--file FILE]
//        (the resize presets kept; the photo's stored settings kept as preset NAME, or with --file
//         written to FILE as the preset file Settings > Export Preset writes)
// SIZE is --percent P | --long-edge PX | --size W H UNIT --ppi R (UNIT px, in, cm, mm).
// CUT (render and set) is [--tiles COLS ROWS | --tile-size W H TUNIT] [--overlap V TUNIT]
//   [--wrap reflect|reflect-soft|stretch|stretch-soft [--thickness V TUNIT] [--tint RRGGBBAA]]
//   (TUNIT px, %, in, cm): with tiles, render writes each tile beside OUT as "<OUT's stem>
//   C<col>R<row>.<OUT's extension>" and prints "tile <col> <row> <x> <y> <w> <h>" for each.
// Exit 0; 1 when a step failed; 2 for a usage error.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>

#include <cmath>
#include <cstdio>

#include "GDController.h"
#include "GDPhotoSettingsCache.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackSettings.h"
#include "GDStackStreamRender.h"
#include "GDTilingQuickExport.h"
#include "GDUndoCmdPaste.h"
#include "GDUndoCmdRotate.h"
#include "HMConstants.h"
#include "HMExportRunner.h"
#include "HMHostConfig.h"
#include "QVExploreService.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVNDPresetFile.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDUndoCmdSaveSettings.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVUtilsDictionary.h"
#include "SupportedImageTypes.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"
#include "ZelkRawEngineFiles.h"
#include "ZelkToolDisplay.h"

namespace {

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fprintf(
      to,
      "usage: qvresize render SIZE [--algorithm fractal|bicubic|ai1|ai2] [--whole] [CUT] IN OUT | render --stored "
      "PHOTO OUT |"
      " set PHOTO... SIZE [--algorithm A] [CUT] | info PHOTO | rotate PHOTO... cw|ccw [--undo] | save-tiles PHOTO "
      "PATH |\n       paste FROM TO... [--undo] | preset list | preset save NAME PHOTO [--file FILE]\n       SIZE: --percent P | --long-edge PX | --size W H "
      "px|in|cm|mm --ppi R\n       CUT: [--tiles COLS ROWS | --tile-size W H px|%%|in|cm] [--overlap V UNIT] "
      "[--wrap reflect|reflect-soft|stretch|stretch-soft [--thickness V UNIT] [--tint RRGGBBAA]]\n");
  return to == stderr ? 2 : 0;
}

int Fail(const QString& what, int code) {
  std::fprintf(stderr, "qvresize: %s (%d)\n", what.toUtf8().constData(), code);
  return 1;
}

void Line(const QJsonObject& object) {
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
}

// The size and algorithm options taken out of args into the bundle; false for a usage error.
bool ReadSize(QStringList& args, GDBundleDocumentSize& bundle) {
  bool sized = false;
  for (int i = 0; i < args.size();) {
    const QString option = args[i];
    auto number = [&](int at, double& out) {
      bool ok = false;
      out = at < args.size() ? args[at].toDouble(&ok) : 0.0;
      return ok;
    };
    double a = 0, b = 0, ppi = 0;
    if (option == "--percent" && number(i + 1, a)) {
      bundle.setResizeData({kGDResizePercentage, kDimPercent, a, a});
      args.erase(args.begin() + i, args.begin() + i + 2);
      sized = true;
    } else if (option == "--long-edge" && number(i + 1, a)) {
      bundle.setResizeData({kGDResizeLongEdge, kDimPixels, a, a});
      args.erase(args.begin() + i, args.begin() + i + 2);
      sized = true;
    } else if (option == "--size" && number(i + 1, a) && number(i + 2, b) && i + 3 < args.size()) {
      static const QStringList kUnits = {"px", "in", "cm", "mm"};
      const int unit = int(kUnits.indexOf(args[i + 3]));
      if (unit < 0) return false;
      bundle.setResizeData({kGDResizeDimensions, DimUnits(unit), a, b});
      args.erase(args.begin() + i, args.begin() + i + 4);
      sized = true;
    } else if (option == "--ppi" && number(i + 1, ppi)) {
      bundle.setDocDensityUnits(kQVDensityPerInch);
      bundle.setDocResolution(ppi);
      args.erase(args.begin() + i, args.begin() + i + 2);
    } else if (option == "--algorithm" && i + 1 < args.size()) {
      static const QStringList kNames = {"fractal", "bicubic", "ai1", "ai2"};
      static const ResizeAlgorithm kValues[] = {kGDAlgorithmFractal, kGDAlgorithmBicubic, kGDAlgorithmAIFirst,
                                                kGDAlgorithmAIFirst + 1};
      const int which = int(kNames.indexOf(args[i + 1]));
      if (which < 0) return false;
      GDAlgorithmSettings settings = bundle.algorithmSettings();
      settings.algorithm = kValues[which];
      bundle.setAlgorithmSettings(settings);
      args.erase(args.begin() + i, args.begin() + i + 2);
    } else if (option.startsWith("--")) {
      return false;
    } else {
      ++i;
    }
  }
  return sized;
}

QVQtCF::Ref<CFURLRef> Url(const QString& path) {
  return QVQtCF::Ref<CFURLRef>(QVQtPathUtils::createURL(QVQtPath(QFileInfo(path).absoluteFilePath())));
}

// The tiles and the gallery wrap asked on the command line.
struct Cut {
  bool tiles = false, count = false, wrap = false;
  int cols = 0, rows = 0;
  double tileW = 0, tileH = 0, overlap = 0, thickness = 2;
  TileUnits tileUnits = kTileInches, overlapUnits = kTileInches, thicknessUnits = kTileInches;
  int method = 0;
  double tint[4] = {0, 0, 0, 0};
  bool any() const { return tiles || wrap || overlap != 0; }
  // The stack's tiling and gallery-wrap bundles set as asked.
  void apply(GDStackCtrlr& stack) const {
    if (GDStackBundleTiling* t = stack.tilingBundle(); t && tiles) {
      t->setEnabled(true);
      t->setUseTileCount(count);
      if (count) {
        t->setTileCols(cols);
        t->setTileRows(rows);
      } else {
        t->setTileUnits(tileUnits);
        t->setTileWidth(tileW, tileUnits);
        t->setTileHeight(tileH, tileUnits);
      }
      t->setTileOverlapUnits(overlapUnits);
      t->setTileOverlap(overlap, overlapUnits);
    }
    if (GDStackBundleGalleryWrap* g = stack.galleryWrapBundle(); g && wrap) {
      g->setEnabled(true);
      g->setMethod(method);
      g->setThicknessUnits(thicknessUnits);
      g->setThickness(thickness, thicknessUnits);
      g->setOverlayColor(tint[0], tint[1], tint[2], tint[3]);
    }
  }
};

bool TileUnit(const QString& text, TileUnits& out) {
  static const QStringList kUnits = {"px", "%", "in", "cm"};
  const int unit = int(kUnits.indexOf(text));
  if (unit < 0) return false;
  out = TileUnits(unit);
  return true;
}

// The cut options taken out of args; false for a usage error.
bool ReadCut(QStringList& args, Cut& cut) {
  for (int i = 0; i < args.size();) {
    const QString option = args[i];
    auto number = [&](int at, double& out) {
      bool ok = false;
      out = at < args.size() ? args[at].toDouble(&ok) : 0.0;
      return ok;
    };
    double a = 0, b = 0;
    int taken = 0;
    if (option == "--tiles" && number(i + 1, a) && number(i + 2, b)) {
      cut.tiles = cut.count = true;
      cut.cols = int(a);
      cut.rows = int(b);
      taken = 3;
    } else if (option == "--tile-size" && number(i + 1, a) && number(i + 2, b) && i + 3 < args.size()) {
      if (!TileUnit(args[i + 3], cut.tileUnits)) return false;
      cut.tiles = true;
      cut.count = false;
      cut.tileW = a;
      cut.tileH = b;
      taken = 4;
    } else if (option == "--overlap" && number(i + 1, a) && i + 2 < args.size()) {
      if (!TileUnit(args[i + 2], cut.overlapUnits)) return false;
      cut.overlap = a;
      taken = 3;
    } else if (option == "--wrap" && i + 1 < args.size()) {
      static const QStringList kMethods = {"reflect", "reflect-soft", "stretch", "stretch-soft"};
      cut.method = int(kMethods.indexOf(args[i + 1]));
      if (cut.method < 0) return false;
      cut.wrap = true;
      taken = 2;
    } else if (option == "--thickness" && number(i + 1, a) && i + 2 < args.size()) {
      if (!TileUnit(args[i + 2], cut.thicknessUnits)) return false;
      cut.thickness = a;
      taken = 3;
    } else if (option == "--tint" && i + 1 < args.size()) {
      bool ok = false;
      const uint32_t rgba = args[i + 1].toUInt(&ok, 16);
      if (!ok || args[i + 1].size() != 8) return false;
      for (int c = 0; c < 4; ++c) cut.tint[c] = double((rgba >> (24 - 8 * c)) & 0xFF) / 255.0;
      taken = 2;
    }
    if (taken) {
      args.erase(args.begin() + i, args.begin() + i + taken);
    } else {
      ++i;
    }
  }
  return true;
}

// Each tile of a resize document written beside out as "<stem> C<col>R<row>.<extension>" in the
// file's profile, and told on standard output. 0 or the first failure's code.
int WriteTiles(GDStackDocCtrlr* resize, QVColorProfileRef fileProfile, const QString& out, QVImageFormatType type,
               QVImageFormatOptionsRef options, int& outCount) {
  outCount = 0;
  GDStackCtrlr* stack = resize->cropStackCtrlr();
  GDStackBundleTiling* tiling = stack ? stack->tilingBundle() : nullptr;
  if (!tiling) return 1026;
  const _QVRectF picture = stack->croppedImageRectAt100();
  const QFileInfo info(out);
  const QString stem = info.dir().filePath(info.completeBaseName());
  return resize->cutTiles(fileProfile, nullptr, nullptr, [&](int32_t row, int32_t column, QVDocRef doc) {
    const QString name = QStringLiteral("%1 C%2R%3.%4").arg(stem).arg(column).arg(row).arg(info.suffix());
    QVQtCF::Ref<CFURLRef> url(Url(name));
    if (int err = QVImageFormatSaveDoc(url.get(), type, options, doc, nullptr)) return err;
    const _QVRectF r = tiling->rectForTile(row, column);
    const int x = int(std::lround(r.x)), y = int(std::lround(r.y));
    const int w = int(std::min<double>(std::lround(r.x + r.width), picture.width)) - x;
    const int h = int(std::min<double>(std::lround(r.y + r.height), picture.height)) - y;
    std::printf("tile %d %d %d %d %d %d\n", column, row, x, y, w, h);
    ++outCount;
    return 0;
  });
}

QString PhotoGuid(const QString& path, QVExploreKey* outKey = nullptr);
QJsonObject Described(const QString& guid);

// The catalogued photo of a path built by the builder from its catalogue key: the document and
// the resize settings stored for it. 0; 1016 for a photo that is not catalogued or has no resize
// settings; the builder's code.
int BuildStored(const QString& path, QVDocRef& outDoc, GDStackDocCtrlr*& outResize) {
  QVExploreKey key;
  if (PhotoGuid(path, &key).isEmpty()) return 1016;
  GDStackDocBuilder builder;
  builder.setThreadCount(QVProcessGetNumProcessors());
  builder.setFlatten(true);  // a layered photo as it looks, as the export renders it
  if (int err = builder.loadDoc(key)) return err;
  if (!builder.photoSettings()) return 1016;
  outDoc = QVDocRetain(builder.doc());
  return builder.createDocCtrlr(outResize);
}

int Render(QStringList args) {
  GDBundleDocumentSize bundle;
  const bool stored = !args.isEmpty() && args[0] == "--stored";
  if (stored) args.removeFirst();
  const bool whole = args.removeAll("--whole") > 0;
  Cut cut;
  if (!ReadCut(args, cut) || (stored && cut.any())) return Usage();
  if ((!stored && !ReadSize(args, bundle)) || args.size() != 2) return Usage();
  QElapsedTimer clock;
  clock.start();
  QVQtCF::Ref<CFURLRef> url(Url(args[1]));
  QVImageFormatType type = QVImageFormatGetTypeFromPath(url.get());
  if (type == 0) type = QVImageFormatType(3);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetJpegQuality(options, 95);
  GDStackStreamRender::Result made;
  int err = 0;
  int tiles = -1;
  if (stored) {
    QVDocRef doc = nullptr;
    GDStackDocCtrlr* resize = nullptr;
    err = BuildStored(args[0], doc, resize);
    if (err && !doc) {
      QVImageFormatOptionsRelease(options);
      return Fail("cannot load the catalogued photo " + args[0], err);
    }
    // The file is written in the source's profile (sRGB for one without), as an export writes it.
    QVColorProfileRef target = GDStackStreamRender::createFileProfile(QVDocGetColorProfile(doc));
    QVDocRelease(doc);
    if (!err && resize->tilingEnabled()) {
      err = WriteTiles(resize, target, args[1], type, options, tiles);
      resize->Release();
    } else if (!err) {
      err = GDStackStreamRender::renderWhole(resize, target, url.get(), type, options, made);
    }
    QVColorProfileRelease(target);
  } else {
    QVQtCF::Ref<CFDataRef> archive(
        GDStackSettings::createArchive(bundle, [&cut](GDStackCtrlr& stack) { cut.apply(stack); }));
    if (cut.tiles) {
      // Tiles are cut from the whole picture, rendered once.
      QVDocRef doc = nullptr;
      err = QVImageFormatCreateDocFromFile(Url(args[0]).get(), nullptr, nullptr, &doc);
      GDStackDocCtrlr* resize = nullptr;
      if (!err) err = GDStackDocBuilder::makeDocCtrlr(doc, archive.get(), &resize, -1, true);
      QVColorProfileRef target = doc ? GDStackStreamRender::createFileProfile(QVDocGetColorProfile(doc)) : nullptr;
      if (doc) QVDocRelease(doc);
      if (!err) err = WriteTiles(resize, target, args[1], type, options, tiles);
      if (resize) resize->Release();
      if (target) QVColorProfileRelease(target);
    } else {
      err = GDStackStreamRender::renderFile(Url(args[0]).get(), archive.get(), url.get(), type, options, nullptr, made,
                                            whole);
    }
  }
  QVImageFormatOptionsRelease(options);
  if (err) return Fail("cannot render " + args[0] + " into " + args[1], err);
  if (tiles >= 0) {
    Line(QJsonObject{{"tiles", tiles}, {"ms", double(clock.elapsed())}});
    return 0;
  }
  Line(QJsonObject{{"width", made.bounds.width},
                   {"height", made.bounds.height},
                   {"cut", made.cut},
                   {"streamed", made.streamed},
                   {"ms", double(clock.elapsed())}});
  return 0;
}

// The catalogued photo's global id (and its key), empty when it is not catalogued.
QString PhotoGuid(const QString& path, QVExploreKey* outKey) {
  QVExploreKey key;
  if (zelktools::CataloguePhoto(QVQtPath(QFileInfo(path).absoluteFilePath()), &key) != 0) return {};
  if (outKey) *outKey = key;
  QVExploreBaseItem* item = nullptr;
  QVExploreService::sharedInstance()->readCopy(key, 0, &item);
  const QString guid = item ? item->guid() : QString();
  if (item) item->Release();
  return guid;
}

int Set(QStringList args) {
  GDBundleDocumentSize bundle;
  bundle.setCropEnabled(true);
  Cut cut;
  if (!ReadCut(args, cut) || !ReadSize(args, bundle) || args.isEmpty()) return Usage();
  QVQtCF::Ref<CFDataRef> archive(
      GDStackSettings::createArchive(bundle, [&cut](GDStackCtrlr& stack) { cut.apply(stack); }));
  if (!archive.get()) return Fail("the settings cannot be made", 1002);
  for (const QString& photo : args) {
    const QString guid = PhotoGuid(photo);
    if (guid.isEmpty()) return Fail("not a catalogued photo: " + photo, 1016);
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QVQtCF::toByteArray(archive.get()), guid));
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    record->setPluginIDs({HMConstants::kQVKTZPluginIDResize});
    if (int err = QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::kQVKTZPluginIDResize,
                                                                    record.get(), true, false, QString()))
      return Fail("cannot store the record", err);
    Line(QJsonObject{{"guid", guid}, {"stored", true}, {"tiles", cut.tiles}, {"wrap", cut.wrap}});
  }
  return 0;
}

int Info(const QStringList& args) {
  if (args.size() != 1) return Usage();
  const QString guid = PhotoGuid(args[0]);
  if (guid.isEmpty()) return Fail("not a catalogued photo: " + args[0], 1016);
  QVQtCF::Ref<CFDataRef> data(HMExportRunner::createResizeSettings(guid));
  if (!data.get()) {
    Line(QJsonObject{{"guid", guid}, {"resize", false}});
    return 0;
  }
  CFDictionaryRef info = nullptr;
  if (int err = GDStackSettings::readArchive(data.get(), &info)) return Fail("the record does not read", err);
  GDBundleDocumentSize bundle;
  bundle.loadInfo(info);
  CFRelease(info);
  const GDBundleDocumentSize::ResizeData d = bundle.resizeData();
  // The tiles, wrap and crop the settings say (read as the resize stack reads them).
  QJsonObject line = Described(guid);
  const QJsonObject size{{"guid", guid},
                         {"resize", true},
                         {"type", int(d.type)},
                         {"units", int(d.units)},
                         {"width", d.width},
                         {"height", d.height},
                         {"resolution", bundle.docResolution()},
                         {"algorithm", bundle.algorithm()}};
  for (auto it = size.begin(); it != size.end(); ++it) line.insert(it.key(), it.value());
  Line(line);
  return 0;
}

// What a photo's stored settings say of its tiles and crop, as JSON.
QJsonObject Described(const QString& guid) {
  QJsonObject out{{"guid", guid}};
  CFDataRef data = nullptr;
  GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(guid, data);
  QVQtCF::Ref<CFDataRef> held(data);
  if (!data || GDStackCtrlr::registerKinds() != 0) return out;
  QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
  if (stack->configureModel() != 0 || stack->loadArchive(data) != 0) return out;
  if (GDStackBundleTiling* t = stack->tilingBundle()) {
    out.insert("tiling", t->enabled());
    out.insert("tileWidth", t->storedTileWidth());
    out.insert("tileHeight", t->storedTileHeight());
    out.insert("rows", t->useTileCount() ? t->tileRows() : 0);
    out.insert("cols", t->useTileCount() ? t->tileCols() : 0);
  }
  if (GDStackBundleGalleryWrap* g = stack->galleryWrapBundle()) out.insert("wrap", g->enabled());
  const _QVRectF crop = stack->documentSizeBundle()->documentSize().cropFilter().cropRect100();
  out.insert("crop", QStringLiteral("%1 %2 %3 %4").arg(crop.x).arg(crop.y).arg(crop.width).arg(crop.height));
  return out;
}

int Rotate(QStringList args) {
  const bool undo = args.removeAll("--undo") > 0;
  if (args.size() < 2 || (args.last() != "cw" && args.last() != "ccw")) return Usage();
  const QVCoreRotateDirection direction = args.takeLast() == "cw" ? 2 : 3;
  QList<QVExploreKey> keys;
  QStringList guids;
  for (const QString& photo : args) {
    QVExploreKey key;
    const QString guid = PhotoGuid(photo, &key);
    if (guid.isEmpty()) return Fail("not a catalogued photo: " + photo, 1016);
    keys.append(key);
    guids.append(guid);
  }
  GDUndoCmdRotate command;
  if (int err = command.initialize(keys, direction)) return Fail("nothing to rotate", err);
  command.redo();
  for (const QString& guid : guids) {
    QJsonObject line = Described(guid);
    line.insert("step", "redo");
    Line(line);
  }
  if (command.result() != 0) return Fail("the rotation stopped", command.result());
  if (undo) {
    command.undo();
    for (const QString& guid : guids) {
      QJsonObject line = Described(guid);
      line.insert("step", "undo");
      Line(line);
    }
    if (command.result() != 0) return Fail("the undo stopped", command.result());
  }
  return 0;
}

// The resize module's paste without a window: FROM's stored settings into every TO photo, as the
// module's Paste Settings writes them; with --undo the step taken back after.
int Paste(QStringList args) {
  const bool undo = args.removeAll("--undo") > 0;
  if (args.size() < 2) return Usage();
  const QString from = PhotoGuid(args.takeFirst());
  if (from.isEmpty()) return Fail("the source is not a catalogued photo", 1016);
  CFDataRef data = nullptr;
  GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(from, data);
  QVQtCF::Ref<CFDataRef> held(data);
  if (!data) return Fail("the source has no resize settings", 1016);
  QStringList ids;
  for (const QString& photo : args) {
    QVExploreKey key;
    QString guid;
    // A photo the catalogue does not know is handed on by its path: the paste skips and counts it.
    if (QVExploreService::sharedInstance()->keyFromPath(QVQtPath(QFileInfo(photo).absoluteFilePath()), &key) == 0)
      QVExploreService::sharedInstance()->guidForKey(key, &guid);
    ids << (guid.isEmpty() ? photo : guid);
  }
  GDUndoCmdPaste command(data, ids, nullptr);
  command.redo();
  QJsonObject line{{"pasted", command.pasted()}, {"skipped", command.skipped()},
                   {"ms", double(command.lastMilliseconds())}, {"result", command.result()}};
  if (undo) {
    QElapsedTimer clock;
    clock.start();
    command.undo();
    line.insert("undoMs", double(clock.elapsed()));
  }
  Line(line);
  return command.result() == 0 ? 0 : Fail("the paste stopped", command.result());
}

// The resize presets: listed, or a photo's stored settings saved as one.
int Preset(QStringList args) {
  if (args.isEmpty()) return Usage();
  const QString what = args.takeFirst();
  if (what == "list" && args.isEmpty()) {
    for (const auto& [id, name] : GDController::presets()) Line(QJsonObject{{"id", id}, {"name", name}});
    return 0;
  }
  // With --file the preset is not kept but written as the preset file Export Preset writes.
  QString file;
  if (const qsizetype at = args.indexOf("--file"); at >= 0 && at + 1 < args.size()) {
    file = args[at + 1];
    args.remove(at, 2);
  }
  if (what != "save" || args.size() != 2) return Usage();
  const QString guid = PhotoGuid(args[1]);
  if (guid.isEmpty()) return Fail("not a catalogued photo: " + args[1], 1016);
  CFDataRef data = nullptr;
  GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(guid, data);
  QVQtCF::Ref<CFDataRef> held(data);
  if (!data) return Fail("the photo has no resize settings", 1016);
  if (!file.isEmpty()) {
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(QVQtCF::toByteArray(data), QString()));
    preset->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    preset->setName(args[0]);
    preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    preset->setPluginIDs({HMConstants::kQVKTZPluginIDResize});
    if (int err = QVNDPresetFile::write(preset.get(), file, nullptr, {})) return Fail("cannot write " + file, err);
    Line(QJsonObject{{"id", preset->uuid()}, {"name", args[0]}, {"file", file}});
    return 0;
  }
  const QString category = GDController::presetCategory();
  if (category.isEmpty()) return Fail("the presets' category cannot be kept", 1003);
  QVNDUndoCmdSaveSettings command(args[0], {HMConstants::kQVKTZPluginIDResize}, category, QVQtCF::toByteArray(data),
                                  QString());
  command.redo();
  if (command.result() != 0) return Fail("the preset is not saved", command.result());
  Line(QJsonObject{{"id", command.presetID()}, {"name", args[0]}});
  return 0;
}

int SaveTiles(const QStringList& args) {
  if (args.size() != 2) return Usage();
  QVDocRef doc = nullptr;
  GDStackDocCtrlr* resize = nullptr;
  int err = BuildStored(args[0], doc, resize);
  if (doc) QVDocRelease(doc);
  if (err) return Fail("cannot load the catalogued photo " + args[0], err);
  const QString path = QFileInfo(args[1]).absoluteFilePath();
  const int type = HMQuickExport::saveImageFormatTypeFromFilename(path, QString());
  QStringList written;
  err = resize->tilingEnabled() ? GDTilingQuickExport::saveImpl(resize, path, type, 90, nullptr, &written) : 1016;
  resize->Release();
  for (const QString& name : written) std::printf("wrote %s\n", name.toUtf8().constData());
  if (err) return Fail("cannot save the tiles of " + args[0], err);
  Line(QJsonObject{{"tiles", int(written.size())}});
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
  const bool catalogued = command != "render" || (!args.isEmpty() && args[0] == "--stored");
  if (command == "render" && !catalogued) {
    SupportedImageTypes::instance();
    return Render(args);
  }
  if (command != "set" && command != "info" && command != "render" && command != "rotate" && command != "save-tiles" &&
      command != "paste" && command != "preset")
    return Usage();
  if (const int configured = HMHostConfig::sharedInstance()->initialize())
    return Fail("the edition descriptor is refused", configured);
  SupportedImageTypes::instance();
  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  if (!zelktools::OpenHomeCatalogue()) return Fail("the catalogue does not start", 1026);
  if (int err = zelktools::OpenHomeSettingsService()) return Fail("the settings service does not start", err);
  const int result = command == "set"          ? Set(args)
                     : command == "info"       ? Info(args)
                     : command == "rotate"     ? Rotate(args)
                     : command == "save-tiles" ? SaveTiles(args)
                     : command == "paste"      ? Paste(args)
                     : command == "preset"     ? Preset(args)
                                               : Render(args);
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  return result;
}
