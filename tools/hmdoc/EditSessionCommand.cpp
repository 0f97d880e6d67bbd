// hmdoc edit-session: a photo opened as the edit module opens it (catalogued when it is not, its
// item and full load through the edit document manager), settings applied through the model,
// saved through the document saver (as the photo's settings record or as a layered file), the
// stored record printed back, and the document as opened rendered to a file.
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QByteArray>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>

#include "Commands.h"
#include "HMAssetMgr.h"
#include "HMConstants.h"
#include "HMEditBitsWriter.h"
#include "HMHostConfig.h"
#include "HMQuickExport.h"
#include "HMServerRouting.h"
#include "HMSettings.h"
#include "HmdocSupport.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCDocItem.h"
#include "PCDocMgr.h"
#include "PCPhotoshopPlugin.h"
#include "PCPhotoshopPluginDlg.h"
#include "PCPhotoshopPluginMgr.h"
#include "PCScratchDoc.h"
#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVBackgroundTaskMgr.h"
#include "QVCoreStackBlendModes.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleSky.h"
#include "QVCoreStackCmdBundleInsert.h"
#include "QVCoreStackDocSave.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackGroupSky.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackLayerMasks.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "QVQtRegularFile.h"
#include "QVQtServer.h"
#include "StackToolArgs.h"
#include "StackToolIO.h"
#include "StackToolRender.h"
#include "StackToolSettings.h"
#include "ZarvoMessageBox.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeSettings.h"
#include "ZelkRawEngineFiles.h"

namespace hmdoc {

namespace {

// The host the session's manager and saver ask: its own task manager, nothing else.
class EditSessionHost : public KTZHostTestBase {
 public:
  EditSessionHost() : fTasks(new QVBackgroundTaskMgr()) { fTasks->setThreads(2); }
  ~EditSessionHost() override { fTasks->shutdown(); }
  QVBackgroundTaskMgr* taskMgr() const override { return fTasks.get(); }

 private:
  QVRef<QVBackgroundTaskMgr> fTasks;
};

// The photo's stored record, read from the settings database into a fresh stack. 0; 1016 when
// the photo has no record; the reader's code.
int PrintStoredSettings(const QString& guid) {
  QVNDPresetWrapper* record = nullptr;
  int err =
      QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, record);
  QVRef<QVNDPresetWrapper> held(record);
  if (err == 0 && !record) err = 1016;
  if (err != 0) return Fail(QStringLiteral("the photo has no stored settings"), err);
  QVRef<PCStackCtrlr> stack(new PCStackCtrlr());
  stack->configureModel();
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(record->data()));
  if ((err = stack->loadArchive(data.get())) != 0) return Fail(QStringLiteral("the stored settings do not read"), err);
  std::printf("%s\n", QJsonDocument(StackValues(stack.get())).toJson(QJsonDocument::Compact).constData());
  return 0;
}

// The edit controller's resets by the names the command line takes.
bool Reset(PCController* controller, const QString& part) {
  using Reset = void (PCController::*)();
  const std::pair<const char*, Reset> resets[] = {{"all", &PCController::resetAll},
                                                  {"develop", &PCController::resetDevelop},
                                                  {"effects", &PCController::resetEffects},
                                                  {"retouch", &PCController::resetRetouch},
                                                  {"local", &PCController::resetLocalAdjustments},
                                                  {"portrait", &PCController::resetPortrait},
                                                  {"crop", &PCController::resetCrop},
                                                  {"text", &PCController::resetText},
                                                  {"sky", &PCController::resetSky},
                                                  {"liquify", &PCController::resetLiquify}};
  for (const auto& reset : resets)
    if (part == QLatin1String(reset.first)) {
      (controller->*reset.second)();
      return true;
    }
  return false;
}

// A preset step of the session: a settings file applied, or shown live and left.
struct PresetStep {
  bool hover = false;
  QString file;
};

// The settings file (what "Save Settings to file..." writes) as a preset of the preset store,
// named after the file; its id in *outID. 0, 1059 for a file that does not read, 1005 for one
// over 16 MiB or that is not a settings archive, or the store's code.
int StoreSessionPreset(const QString& file, int index, QString* outID) {
  constexpr qint64 kMaxPresetBytes = 16 << 20;
  QByteArray bytes;
  if (int err = QVQtRegularFile::read(file, kMaxPresetBytes, &bytes)) return err == EFBIG ? 1005 : 1059;
  QVRef<PCStackDocCtrlr> check;
  if (PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, bytes, check) != 0) return 1005;
  *outID = QStringLiteral("hmdoc-session-preset-%1").arg(index);
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(bytes, QStringLiteral("presets")));
  preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  preset->setUuid(*outID);
  preset->setName(QFileInfo(file).completeBaseName());
  preset->setPluginIDs({HMConstants::currentNDESettingsKey()});
  return QVNDService::sharedInstance()->setSettingForPhoto(QStringLiteral("presets"), *outID, preset.get(), false,
                                                           false, QString());
}

// Runs a preset step through the edit controller as the preset browser would: applied (one undo
// step), or previewed and left, which prints whether a copy was shown and the document kept.
int RunPresetStep(PCController* edit, const PresetStep& step, int index, KTZUndoStack& history) {
  QString id;
  if (int err = StoreSessionPreset(step.file, index, &id))
    return Fail(QStringLiteral("not a settings file ") + step.file, err);
  if (!step.hover) {
    const int before = history.index();
    edit->PresetChanged(id, 0);
    return history.index() == before + 1 ? 0 : Fail(QStringLiteral("the preset did not apply ") + step.file, 1005);
  }
  QByteArray before, after;
  PCScratchDocBytes(edit->pcDocCtrlr(), before);
  edit->PresetPreview(id, true, 0);
  const bool shown = edit->presetPreviewDoc() != nullptr;
  edit->PresetLeave();
  PCScratchDocBytes(edit->pcDocCtrlr(), after);
  const bool kept = before == after && edit->presetPreviewDoc() == nullptr;
  std::printf("%s\n", QJsonDocument(QJsonObject{{"hovered", step.file}, {"shown", shown}, {"kept", kept}})
                          .toJson(QJsonDocument::Compact)
                          .constData());
  return 0;
}

// A layer operation of the session: what it is and its value as given.
struct LayerStep {
  QString option;
  QString value;
};

// The blend mode's code of a name ("normal", "multiply", "soft-light", ...); -1 for none.
int BlendModeOfName(const QString& name) {
  for (int i = 0; i < QVCoreStackBlendModes::count(); ++i)
    if (QString::fromLatin1(QVCoreStackBlendModes::name(i)).toLower().replace(QLatin1Char(' '), QLatin1Char('-')) ==
        name.toLower())
      return QVCoreStackBlendModes::code(i);
  return -1;
}

QString BlendModeName(int code) {
  const int index = QVCoreStackBlendModes::indexOfCode(code);
  if (index < 0) return QString::number(code);
  return QString::fromLatin1(QVCoreStackBlendModes::name(index)).toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

// Runs one layer step through the edit controller: 0, or 1005 for a value that does not read.
int RunLayerStep(PCController* edit, const LayerStep& step) {
  PCStackDocCtrlr* doc = edit->pcDocCtrlr();
  const QStringList parts = step.value.split(QLatin1Char(':'));
  bool read = true;
  const int index = parts.value(0).toInt(&read);
  QVCoreStackLayer* layer = read ? doc->layerAtIndex(index) : nullptr;
  if (step.option == QLatin1String("--duplicate-layer")) {
    edit->duplicateLayer();
    return 0;
  }
  if (step.option == QLatin1String("--align")) return edit->alignLayers() == 0 ? 0 : 1025;
  if (step.option == QLatin1String("--fill-layer")) {
    // A colour fill layer over the target, the colour chooser answered with R,G,B (0-255 each).
    const QStringList rgb = step.value.split(QLatin1Char(','));
    int channel[3] = {0, 0, 0};
    bool whole = rgb.size() == 3;
    for (int c = 0; c < 3 && whole; ++c) {
      channel[c] = rgb[c].toInt(&whole);
      whole = whole && channel[c] >= 0 && channel[c] <= 255;
    }
    if (!whole) return 1005;
    const int before = doc->numLayers();
    edit->askFillColor = [&channel](const QColor&) { return QColor(channel[0], channel[1], channel[2]); };
    edit->insertColorFillLayer();
    edit->askFillColor = nullptr;
    return doc->numLayers() == before + 1 ? 0 : 1025;
  }
  if (step.option == QLatin1String("--merge")) {
    if (step.value == QLatin1String("down"))
      edit->mergeLayer();
    else if (step.value == QLatin1String("visible"))
      edit->mergeVisible();
    else if (step.value == QLatin1String("stamp"))
      edit->newStampedLayer();
    else
      return 1005;
    return 0;
  }
  if (step.option == QLatin1String("--mask")) {
    // On the target layer's mask.
    if (step.value == QLatin1String("invert"))
      edit->invertMask();
    else if (step.value == QLatin1String("reset"))
      edit->resetAllMasks();
    else if (step.value == QLatin1String("luminosity"))
      edit->createLuminosityMask();
    else
      return 1005;
    return 0;
  }
  if (!layer) return 1005;
  if (step.option == QLatin1String("--delete-layer")) {
    edit->deleteLayer(layer);
    return 0;
  }
  if (parts.size() != 2) return 1005;
  if (step.option == QLatin1String("--layer-opacity")) {
    const double percent = parts[1].toDouble(&read);
    if (!read || percent < 0 || percent > 100) return 1005;
    edit->setLayerOpacity(layer, float(percent / 100.0));
  } else if (step.option == QLatin1String("--layer-mode")) {
    const int mode = BlendModeOfName(parts[1]);
    if (mode == -1) return 1005;
    edit->setLayerBlendMode(layer, mode);
  } else if (step.option == QLatin1String("--move-layer")) {
    const int to = parts[1].toInt(&read);
    if (!read || to < 0 || to >= doc->numLayers()) return 1005;
    edit->moveLayer(index, to);
  }
  return 0;
}

// A layer mask as printed: null for none, else its size and the mean of its samples (0-255).
QJsonValue MaskSummary(const QImage& mask) {
  if (mask.isNull()) return QJsonValue();
  const double mean = QVCoreStackLayerMasks::mean(mask);
  return QJsonObject{{"size", QJsonArray{mask.width(), mask.height()}}, {"mean", std::round(mean * 10.0) / 10.0}};
}

// The document's layers, bottom first, as one line of JSON.
void PrintLayers(PCStackDocCtrlr* doc) {
  QJsonArray layers;
  for (int i = 0; i < doc->numLayers(); ++i) {
    QVCoreStackLayer* layer = doc->layerAtIndex(i);
    const _QVRectF size = layer->stackCtrlr() ? layer->stackCtrlr()->origImageRectAt100() : _QVRectF{0, 0, 0, 0};
    layers.append(QJsonObject{{"name", layer->name()},
                              {"origin", QJsonArray{layer->origin().x, layer->origin().y}},
                              {"bounds", QJsonArray{layer->origin().x, layer->origin().y, size.width, size.height}},
                              {"opacity", std::round(layer->opacity() * 1000.0) / 1000.0},
                              {"mode", BlendModeName(layer->blendMode())},
                              {"visible", layer->visible()},
                              {"mask", MaskSummary(layer->mask())},
                              {"transform", QJsonArray{layer->transform().translationX, layer->transform().translationY,
                                                       layer->transform().scaleX, layer->transform().angle}}});
  }
  std::printf("%s\n", QJsonDocument(QJsonObject{{"layers", layers}, {"target", doc->targetLayerIndex()}})
                          .toJson(QJsonDocument::Compact)
                          .constData());
}

// "WxH[:anchor]": the canvas at 100 % in the photo's pixels, the photo placed by the anchor
// (top-left when none is named) in it. False for a size or anchor that does not read.
bool ParseCanvas(const QString& text, const _QVRectF& photo, _QVRectF& out) {
  const QStringList parts = text.split(QLatin1Char(':'));
  int width = 0, height = 0;
  if (parts.size() > 2 || !qvstack::ParseSize(parts[0], width, height)) return false;
  const std::pair<const char*, std::pair<float, float>> anchors[] = {
      {"top-left", {0, 0}},    {"top", {0.5f, 0}},       {"top-right", {1, 0}},
      {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
      {"bottom-left", {0, 1}}, {"bottom", {0.5f, 1}},    {"bottom-right", {1, 1}}};
  const QString anchor = parts.value(1, QStringLiteral("top-left"));
  for (const auto& named : anchors)
    if (anchor == QLatin1String(named.first)) {
      out = {std::round((photo.width - float(width)) * named.second.first),
             std::round((photo.height - float(height)) * named.second.second), float(width), float(height)};
      return true;
    }
  return false;
}

// The export's format by name (the destination's extension when none is named): the writer's
// type, or -1.
int ExportFormat(const QString& name) {
  if (name.isEmpty()) return 0;
  if (name == QLatin1String("jpeg")) return 2;
  if (name == QLatin1String("tiff")) return 3;
  if (name == QLatin1String("png")) return 8;
  return -1;
}

// The local server as the window runs it, its requests routed as the window routes them (the
// filter emulator's to the plug-in manager). 0, or the server's code.
int StartLocalServer(QObject* owner) {
  QVQtServer* server = QVQtServer::sharedInstance();
  QObject::connect(server, &QVQtServer::serverRequest, owner, [](const QVQtServerMsg& msg) {
    HMServerRouting::Window window;
    HMServerRouting::addComponents(window);
    HMServerRouting::route(msg, window);
  });
  int err = server->initialize(QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey()));
  if (err == 0) err = server->startListening();
  return err;
}

// A filter plug-in run from the edit controller as the Filters menu runs it, waited for (and
// cancelled from its dialog after cancelAfter ms when that is not negative); what became of it
// as one line of JSON. 0 when the run could start, else its code.
int RunFilter(PCController* edit, const QString& name, int cancelAfter, const QStringList& boxes) {
  QObject owner;
  if (int err = StartLocalServer(&owner)) return Fail(QStringLiteral("the local server does not start"), err);
  PCPhotoshopPluginMgr* plugins = PCPhotoshopPluginMgr::sharedInstance();
  plugins->initialize();
  PCPhotoshopPlugin* plugin = plugins->pluginWithDisplayName(name);
  const int layersBefore = edit->pcDocCtrlr()->numLayers();
  QElapsedTimer timer;
  timer.start();
  bool ended = false;
  QEventLoop wait;
  if (plugin)
    QObject::connect(plugin, &PCPhotoshopPlugin::runEnded, &wait, [&] {
      ended = true;
      wait.quit();
    });
  const int started = edit->runPSPluginWithName(name);
  if (started == 0) {
    if (cancelAfter >= 0)
      QTimer::singleShot(cancelAfter, &wait, [plugin] {
        if (plugin->runDialog()) plugin->runDialog()->reject();
      });
    QTimer::singleShot(600000, &wait, [&] { wait.exit(1); });
    if (!ended) wait.exec();
  }
  QVQtServer::sharedInstance()->shutdown();
  const bool added = edit->pcDocCtrlr()->numLayers() > layersBefore;
  std::printf("%s\n", QJsonDocument(QJsonObject{{"filter", name},
                                                {"started", started},
                                                {"ended", ended},
                                                {"runResult", plugin ? plugin->runResult() : 0},
                                                {"layerAdded", added},
                                                {"boxes", QJsonArray::fromStringList(boxes)},
                                                {"runMs", double(timer.nsecsElapsed()) / 1e6}})
                          .toJson(QJsonDocument::Compact)
                          .constData());
  return started == 0 ? 0 : Fail(QStringLiteral("the filter does not run: ") + name, started);
}

// The sky persona's first visit: the sky replacement under "Swapping Sky..." (on the standard
// error) and its bundle inserted as one step, unless the photo's sky group already holds one.
int SwapSky(PCStackCtrlr* stack, KTZUndoStack& history) {
  QVCoreStackGroupSky* group = stack ? stack->skyGroup() : nullptr;
  if (group && group->numBundles() > 0) return 0;
  if (!stack) return 1026;
  if (int err = stack->makeSkyGroup(group)) return err;
  HMAssetMgr::sharedInstance();  // the sky collection's finder
  QVCoreStackBundleSky* made = nullptr;
  const int err = group->zandrel(stack, 0, made, [](int command) {
    if (command == 1) std::fprintf(stderr, "Swapping Sky...\n");
    return false;
  });
  if (err != 0) return err;
  auto* insert = new QVCoreStackCmdBundleInsert(stack, group, made, -1);
  insert->setText(QCoreApplication::translate("QVCoreStackPaneCtrlr", "Add %1").arg(made->displayName()));
  made->Release();
  history.pushCommand(insert);
  return 0;
}

// The open document written with the stored quick-export settings, without a dialog: into
// "LastQuickExportDir" (the photo's folder when none), as "LastQuickExportFileType" (3 TIFF, 8 PNG,
// anything else JPEG at "LastQuickExportJpegQuality"), in sRGB under the photo's name, a free name
// when that is taken. 0 and the path written, or the saver's code.
int QuickExport(QVCoreStackDocCtrlr* doc, QString* written) {
  HMSettings* settings = HMSettings::sharedInstance();
  QString folder = settings->lastQuickExportDir();
  if (folder.isEmpty()) folder = QFileInfo(doc->path()).absolutePath();
  const int stored = settings->lastQuickExportFileType();
  const int format = stored == 3 || stored == 8 ? stored : 2;
  const QString destination = folder + QLatin1Char('/') +
                              HMQuickExport::addFileExtensionIfMissing(QFileInfo(doc->path()).completeBaseName(), format);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  const int err = HMQuickExport::writeDocument(doc, destination, format, settings->lastQuickExportJpegQuality(), srgb,
                                               false, written);
  if (srgb) QVColorProfileRelease(srgb);
  return err;
}
}  // namespace

int EditSession(const QStringList& words) {
  qvstack::SettingsOptions settings;
  QString saveRoad, renderOut, renderAfter;
  bool printSettings = false;
  QString repeatText;
  QStringList resets, addLayers;
  QString undoText, redoText;
  bool leave = false;
  std::vector<LayerStep> layerSteps;
  std::vector<PresetStep> presetSteps;
  bool printLayers = false;
  QString canvasText, exportPath, exportFormat, exportProfile, quickExportDir;
  bool printHistory = false, swapSky = false;
  QString runFilter, cancelAfterText;
  QString input, problem;
  const std::vector<qvstack::OptionTaker> takers = {
      [&](const QStringList& a, int* i, QString* e) { return settings.take(a, i, e); },
      [&](const QStringList& a, int* i, QString* e) {
        const QString option = a.value(*i);
        if (option == QLatin1String("--save")) return qvstack::TakeValue(a, i, &saveRoad, e);
        if (option == QLatin1String("--render")) return qvstack::TakeValue(a, i, &renderOut, e);
        if (option == QLatin1String("--render-after")) return qvstack::TakeValue(a, i, &renderAfter, e);
        if (option == QLatin1String("--repeat-save")) return qvstack::TakeValue(a, i, &repeatText, e);
        QString value;
        if (option == QLatin1String("--reset") && qvstack::TakeValue(a, i, &value, e)) return (resets << value), true;
        if (option == QLatin1String("--add-layer") && qvstack::TakeValue(a, i, &value, e))
          return (addLayers << value), true;
        if ((option == QLatin1String("--preset") || option == QLatin1String("--hover-preset")) &&
            qvstack::TakeValue(a, i, &value, e))
          return presetSteps.push_back({option == QLatin1String("--hover-preset"), value}), true;
        for (const char* name :
             {"--layer-opacity", "--layer-mode", "--delete-layer", "--move-layer", "--merge", "--mask", "--fill-layer"})
          if (option == QLatin1String(name) && qvstack::TakeValue(a, i, &value, e))
            return layerSteps.push_back({option, value}), true;
        if (option == QLatin1String("--duplicate-layer") || option == QLatin1String("--align")) {
          layerSteps.push_back({option, QString()});
          ++*i;
          return true;
        }
        if (option == QLatin1String("--print-layers")) {
          printLayers = true;
          ++*i;
          return true;
        }
        if (option == QLatin1String("--run-filter")) return qvstack::TakeValue(a, i, &runFilter, e);
        if (option == QLatin1String("--cancel-after")) return qvstack::TakeValue(a, i, &cancelAfterText, e);
        if (option == QLatin1String("--canvas")) return qvstack::TakeValue(a, i, &canvasText, e);
        if (option == QLatin1String("--export")) return qvstack::TakeValue(a, i, &exportPath, e);
        if (option == QLatin1String("--quick-export")) return qvstack::TakeValue(a, i, &quickExportDir, e);
        if (option == QLatin1String("--format")) return qvstack::TakeValue(a, i, &exportFormat, e);
        if (option == QLatin1String("--profile")) return qvstack::TakeValue(a, i, &exportProfile, e);
        if (option == QLatin1String("--print-history")) {
          printHistory = true;
          ++*i;
          return true;
        }
        if (option == QLatin1String("--sky")) {
          swapSky = true;
          ++*i;
          return true;
        }
        if (option == QLatin1String("--undo")) return qvstack::TakeValue(a, i, &undoText, e);
        if (option == QLatin1String("--redo")) return qvstack::TakeValue(a, i, &redoText, e);
        if (option == QLatin1String("--leave")) {
          leave = true;
          ++*i;
          return true;
        }
        if (option != QLatin1String("--print-settings")) return false;
        printSettings = true;
        ++*i;
        return true;
      }};
  if (int err = qvstack::ParseArguments(words, takers, &input, &problem)) return Fail(problem, err);
  if (input.isEmpty()) return Fail(QStringLiteral("edit-session FILE"), 1006);
  if (!saveRoad.isEmpty() && saveRoad != QLatin1String("settings") && saveRoad != QLatin1String("file"))
    return Fail(QStringLiteral("--save takes settings or file"), 1005);
  if (ExportFormat(exportFormat) < 0) return Fail(QStringLiteral("--format takes jpeg, tiff or png"), 1005);
  if (!exportProfile.isEmpty() && exportProfile != QLatin1String("srgb") && exportProfile != QLatin1String("pp22"))
    return Fail(QStringLiteral("--profile takes srgb or pp22"), 1005);
  bool repeatRead = true;
  const int repeats = repeatText.isEmpty() ? 1 : repeatText.toInt(&repeatRead);
  if (!repeatRead || repeats < 1 || repeats > 1000) return Fail(QStringLiteral("--repeat-save takes 1 to 1000"), 1005);
  bool cancelRead = true;
  const int cancelAfter = cancelAfterText.isEmpty() ? -1 : cancelAfterText.toInt(&cancelRead);
  if (!cancelRead || (!cancelAfterText.isEmpty() && cancelAfter < 0))
    return Fail(QStringLiteral("--cancel-after takes milliseconds"), 1005);
  const QVQtPath path(QFileInfo(input).absoluteFilePath());
  if (!path.exists()) return Fail(QStringLiteral("no file ") + input, 1059);

  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  if (!zelktools::OpenHomeCatalogue()) return Fail(QStringLiteral("the catalogue does not start"), 1063);
  if (int err = zelktools::OpenHomeSettingsService())
    return Fail(QStringLiteral("the settings service does not start"), err);
  // The photos' edit bits follow their settings, as in the application.
  HMEditBitsWriter::install();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // Catalogued now, its metadata read, unless the catalogue holds it with its record.
  QVExploreKey key;
  if (int err = zelktools::CataloguePhoto(path, &key)) return Fail(QStringLiteral("cannot catalogue ") + input, err);

  int status = 0;
  {
    EditSessionHost host;
    PCDocMgr manager;
    manager.startup(&host);
    QEventLoop loop;
    PCDocMsg ready;
    QObject::connect(&manager, &PCDocMgr::docReady, &loop, [&](const PCDocMsg& message) {
      ready = message;
      loop.quit();
    });
    QVRef<QVPhotoLocation> location(new QVPhotoLocation(key, path, false));
    PCDocItem* made = nullptr;
    int err = manager.addItemCopy(location.get(), made);
    QVRef<PCDocItem> item(made);
    if (err == 0) err = manager.scheduleLoad(item.get(), true);
    if (err == 0) {
      QTimer::singleShot(600000, &loop, [&] { loop.exit(1); });
      if (loop.exec() != 0) err = 1008;
    }
    if (err == 0) err = ready.status;
    PCStackDocCtrlr* controller = item ? item->docCtrlr() : nullptr;
    if (err == 0 && !controller) err = 1026;
    if (err != 0) status = Fail(QStringLiteral("the photo does not open"), err);
    // The document as opened, before this session's settings (after the filter when one runs).
    if (status == 0 && !renderOut.isEmpty() && runFilter.isEmpty()) {
      qvstack::OutputOptions output;
      output.out = renderOut;
      qvstack::RenderResult result;
      if ((err = qvstack::RenderToFile(controller, output, result, &problem))) status = Fail(problem, err);
    }
    // The edit controller's road (resets, layers, history, leaving): the module's controller over
    // the document, so the settings set here are this visit's changes.
    const bool controllerRoad = leave || !resets.isEmpty() || !addLayers.isEmpty() || !undoText.isEmpty() ||
                                !redoText.isEmpty() || !layerSteps.empty() || !canvasText.isEmpty() ||
                                !exportPath.isEmpty() || printHistory || !quickExportDir.isEmpty() ||
                                !runFilter.isEmpty() || !presetSteps.empty();
    // On the controller's road a crop is the crop step of the module, one undo step.
    const bool cropStep = controllerRoad && settings.hasCrop;
    const QVCoreStackCropInfo crop = settings.crop;
    if (cropStep) settings.hasCrop = false;
    KTZUndoStack history;
    QVRef<PCController> edit;
    bool warned = false;
    QStringList boxes;
    if (status == 0 && controllerRoad) {
      edit = QVRef<PCController>(new PCController(history));
      edit->setupPersonas({HMConstants::kQVKTZPluginIDDevelop});
      KTZRunInfo run;
      run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
      if ((err = edit->activate(&host, run, nullptr, false, controller, false)) == 0) err = edit->reload(false);
      edit->setSettingsRecordMissing(item->settings() == nullptr);
      edit->confirmResetAll = [] { return true; };
      // The boxes leaving may show are answered as a person who reads them would.
      ZarvoMessageBox::setResponder([&warned, &boxes](const ZarvoMessageBoxRecord& box) {
        boxes << box.title;
        if (box.title == QLatin1String("Creating Layered Photo")) warned = true;
        return box.buttons.value(0);
      });
      if (err != 0) status = Fail(QStringLiteral("the edit module does not take the photo"), err);
    }
    if (status == 0 && (err = settings.apply(controller, &problem))) status = Fail(problem, err);
    if (status == 0 && cropStep && (err = edit->applyCrop(crop)))
      status = Fail(QStringLiteral("the crop is empty inside the picture"), err);
    if (status == 0 && !canvasText.isEmpty()) {
      const _QVRectF photo = controller->canvasRect100();
      _QVRectF canvas{0, 0, 0, 0};
      if (!ParseCanvas(canvasText, photo, canvas))
        status = Fail(QStringLiteral("--canvas takes WxH[:ANCHOR], the anchor one of top-left, top, top-right, left, "
                                     "center, right, bottom-left, bottom, bottom-right"),
                      1005);
      else if ((err = edit->resizeCanvasStep(canvas, controller->docResolutionX(), controller->docDensityUnits(),
                                             controller->docResolutionX(), controller->docDensityUnits())))
        status = Fail(QStringLiteral("the canvas does not change"), err);
    }
    // The layers' photos come in as the module adds them: each file's layers, one step.
    if (status == 0 && !addLayers.isEmpty()) {
      QStringList files;
      for (const QString& file : addLayers) files << QFileInfo(file).absoluteFilePath();
      if ((err = edit->insertLayerFiles(-1, files)))
        status = Fail(QStringLiteral("cannot add the layers' photos ") + addLayers.join(QLatin1Char(' ')), err);
    }
    if (status == 0 && swapSky && (err = SwapSky(controller->targetStackCtrlr(), history)))
      status = Fail(QStringLiteral("the sky is not swapped"), err);
    for (size_t n = 0; n < presetSteps.size(); ++n)
      if (status == 0) status = RunPresetStep(edit.get(), presetSteps[n], int(n), history);
    for (const QString& part : resets)
      if (status == 0 && !Reset(edit.get(), part))
        status = Fail(
            QStringLiteral("--reset takes all, develop, effects, retouch, local, portrait, crop, text, sky or liquify"),
            1005);
    for (const LayerStep& step : layerSteps)
      if (status == 0 && (err = RunLayerStep(edit.get(), step)))
        status = Fail(step.option + QStringLiteral(" takes INDEX or INDEX:VALUE of a layer the photo has"), err);
    if (status == 0 && !runFilter.isEmpty()) status = RunFilter(edit.get(), runFilter, cancelAfter, boxes);
    const int undos = undoText.toInt(), redos = redoText.toInt();
    for (int n = 0; status == 0 && n < undos && history.canUndo(); ++n) history.undo();
    for (int n = 0; status == 0 && n < redos && history.canRedo(); ++n) history.redo();
    if (status == 0 && printLayers) PrintLayers(controller);
    // The document after every step, as the module shows it.
    if (status == 0 && !renderAfter.isEmpty()) {
      qvstack::OutputOptions output;
      output.out = renderAfter;
      qvstack::RenderResult result;
      if ((err = qvstack::RenderToFile(controller, output, result, &problem))) status = Fail(problem, err);
    }
    if (status == 0 && !renderOut.isEmpty() && !runFilter.isEmpty()) {
      qvstack::OutputOptions output;
      output.out = renderOut;
      qvstack::RenderResult result;
      if ((err = qvstack::RenderToFile(controller, output, result, &problem))) status = Fail(problem, err);
    }
    if (status == 0 && printHistory) {
      QJsonArray texts;
      for (int n = 0; n < history.index(); ++n) texts.append(history.text(n));
      std::printf("%s\n", QJsonDocument(QJsonObject{{"history", texts}}).toJson(QJsonDocument::Compact).constData());
    }
    // The developed photo as the module holds it, written where asked (a file already there is
    // kept: the export takes a free name beside it).
    if (status == 0 && !exportPath.isEmpty()) {
      QVCoreStackDocSave saver;
      saver.setFileFormat(ExportFormat(exportFormat));
      saver.setBitDepth(8);
      QVColorProfileRef profile = QVColorProfileCreateStandard(
          exportProfile == QLatin1String("pp22") ? kQVColorProfileStandardProPhoto22 : kQVColorProfileStandardSRGB);
      saver.setSaveColorProfile(profile);
      if (profile) QVColorProfileRelease(profile);
      QElapsedTimer timer;
      timer.start();
      err = saver.exportFile(&host, QVQtPath(QFileInfo(exportPath).absoluteFilePath()), controller, false, nullptr);
      const double exportMs = double(timer.nsecsElapsed()) / 1e6;
      if (err)
        status = Fail(QStringLiteral("the export failed"), err);
      else
        std::printf("%s\n", QJsonDocument(QJsonObject{{"exported", saver.writtenPath().path()}, {"exportMs", exportMs}})
                                .toJson(QJsonDocument::Compact)
                                .constData());
    }
    bool left = false;
    if (status == 0 && leave) {
      QJsonArray texts;
      for (int n = 0; n < history.index(); ++n) texts.append(history.text(n));
      // Leaving as the module does it: the save, then the deactivation, timed on this thread.
      QElapsedTimer timer;
      timer.start();
      if ((err = edit->save()) != 0) {
        status = Fail(QStringLiteral("leaving the module did not save"), err);
      } else {
        const char* kinds[] = {"none", "settings", "file"};
        const char* kind = kinds[int(edit->lastSave())];
        const QString savedPath = edit->lastSavePath();
        const double saveMs = double(timer.nsecsElapsed()) / 1e6;
        edit->deactivate(false);
        left = true;
        const double leaveMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%s\n", QJsonDocument(QJsonObject{{"saved", kind},
                                                      {"path", savedPath},
                                                      {"warned", warned},
                                                      {"history", texts},
                                                      {"saveMs", saveMs},
                                                      {"leaveMs", leaveMs}})
                                .toJson(QJsonDocument::Compact)
                                .constData());
      }
    }
    // Quick export: the stored quick-export settings with the folder given.
    if (status == 0 && !quickExportDir.isEmpty()) {
      HMSettings::sharedInstance()->setLastQuickExportDir(QFileInfo(quickExportDir).absoluteFilePath());
      QString written;
      if ((err = QuickExport(controller, &written)))
        status = Fail(QStringLiteral("the quick export failed"), err);
      else
        std::printf("%s\n",
                    QJsonDocument(QJsonObject{{"exported", written}}).toJson(QJsonDocument::Compact).constData());
    }
    if (edit) {
      if (!left) edit->deactivate(false);
      edit->cleanup(false);
      ZarvoMessageBox::setResponder({});
    }
    // Each save timed on the calling thread (--repeat-save N: N saves, for the benchmarks).
    QJsonArray saveMs;
    for (int round = 0; status == 0 && !saveRoad.isEmpty() && round < repeats; ++round) {
      QVCoreStackDocSave saver;
      QElapsedTimer timer;
      timer.start();
      if (saveRoad == QLatin1String("settings")) {
        err = saver.saveNDE(&host, controller, false);
      } else {
        saver.setFileFormat(10);
        err = saver.saveFile(&host, path, controller, nullptr);
      }
      saveMs.append(double(timer.nsecsElapsed()) / 1e6);
      if (err != 0)
        status = Fail(QStringLiteral("the save failed"), err);
      else if (saveRoad == QLatin1String("file") && round == 0)
        std::printf("%s\n", QJsonDocument(QJsonObject{{"saved", saver.writtenPath().path()}})
                                .toJson(QJsonDocument::Compact)
                                .constData());
    }
    if (status == 0 && repeats > 1)
      std::printf("%s\n", QJsonDocument(QJsonObject{{"saveMs", saveMs}}).toJson(QJsonDocument::Compact).constData());
    if (status == 0 && printSettings) status = PrintStoredSettings(item->guid);
    manager.shutdown();
  }
  QVNDService::shutdown();
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  return status;
}

}  // namespace hmdoc
