// The edit module object: the module description, a run's photos (the first plain one opened,
// the other plain ones skipped, the marked ones added as layers), the exit modes' saves, the
// empty photo location that closes the document, a failed activation's log line, a host's round
// trip by its exit mode, and the noise-reduction edition's export on leaving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <vector>

#include "EditModuleSupport.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMExportMgr.h"
#include "HMHostConfig.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "KTZPluginInfo.h"
#include "KTZPreset.h"
#include "PCController.h"
#include "PCDocItem.h"
#include "PCDocMgr.h"
#include "PCModalRun.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundleDenoiseAIInfo.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVNDPresetWrapper.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

using editmoduletest::HasRecord;
using editmoduletest::Location;
using editmoduletest::ModuleTest;

TEST_F(ModuleTest, Description) {
  KTZPluginInfo info;
  ASSERT_EQ(module->info(info), 0);
  EXPECT_EQ(info.pluginID, "com.tesquali.ktz.processplugin");
  EXPECT_EQ(PCPlugin::GetAPIVersion(), 321);
  EXPECT_TRUE(info.loadsOwnPhotos);
  EXPECT_EQ(info.presetExtension, "QVEffects");
  EXPECT_FALSE(info.personalities.isEmpty());
  for (int i = 1; i < info.personalities.size(); ++i)
    EXPECT_LT(info.personalities[i - 1].personalityID, info.personalities[i].personalityID);
}

TEST_F(ModuleTest, ARunOpensTheFirstPlainPhotoAndAddsTheMarkedOnesAsLayers) {
  const QVExploreKey a = Photo("a.jpg"), b = Photo("b.jpg"), c = Photo("c.jpg");
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  AddPhoto(run, c, true);
  AddPhoto(run, a, false);
  AddPhoto(run, b, false);
  ASSERT_EQ(module->activate(run), 0);
  EXPECT_EQ(module->shownKey(), a) << "A's picture shows at once";
  ASSERT_TRUE(WaitForLoads());
  ASSERT_NE(module->activeHMDoc(), nullptr);
  EXPECT_EQ(module->docKey(), a);
  ASSERT_NE(module->docCtrlr(), nullptr);
  EXPECT_EQ(module->docCtrlr()->numLayers(), 2) << "A's layer and C's";
  EXPECT_EQ(module->docCtrlr()->layerAtIndex(1)->name(), "c") << "a photo of one layer is named after its file";
  QVRef<PCDocItem> skipped(module->docMgr()->itemWithKeyCopy(b));
  EXPECT_FALSE(skipped) << "B was skipped";
  EXPECT_EQ(host->controller.dataProvider(), module->docCtrlr()) << "the developed document replaced the picture";
  EXPECT_EQ(module->deactivate(run, kKTZExitModeApply), 0);
}

TEST_F(ModuleTest, LeavingSavesUnlessCancelled) {
  struct Case {
    KTZExitMode mode;
    bool stored;
  } cases[] = {{kKTZExitModeNone, true},
               {kKTZExitModeCancel, false},
               {kKTZExitModeApply, true},
               {kKTZExitModeNonDestructive, true}};
  int n = 0;
  for (const Case& c : cases) {
    const QVExploreKey key = Photo(QStringLiteral("leave%1.jpg").arg(n++));
    KTZRunInfo run;
    AddPhoto(run, key, false);
    ASSERT_EQ(module->activate(run), 0);
    ASSERT_TRUE(WaitForLoads());
    QVRef<PCDocItem> item(module->docMgr()->itemWithKeyCopy(key));
    ASSERT_TRUE(item);
    const QString guid = item->guid;
    EXPECT_FALSE(HasRecord(guid)) << int(c.mode);
    ASSERT_TRUE(module->shouldDeactivate(run, c.mode));
    EXPECT_EQ(module->deactivate(run, c.mode), 0);
    EXPECT_EQ(HasRecord(guid), c.stored) << int(c.mode);
    EXPECT_EQ(module->activeHMDoc(), nullptr);
  }
}

TEST_F(ModuleTest, AnEmptyLocationWithoutASelectionClosesTheDocument) {
  int beeps = 0;
  PCModalRun::setBeepHookForTesting([&beeps] { ++beeps; });
  QWidget* inside = new QWidget(&host->window);
  inside->setGeometry(0, 0, 20, 20);
  inside->show();
  struct Case {
    qint64 waited;
    bool closed;
  } cases[] = {{400, false}, {501, true}};
  for (const Case& c : cases) {
    const QVExploreKey key = Photo(QStringLiteral("open%1.jpg").arg(c.waited));
    KTZRunInfo run;
    AddPhoto(run, key, false);
    ASSERT_EQ(module->activate(run), 0);
    ASSERT_TRUE(WaitForLoads());
    ASSERT_NE(module->activeHMDoc(), nullptr);
    EXPECT_EQ(module->openDoc2(nullptr, run), 0);
    EXPECT_TRUE(module->openDocTimer().isActive());
    module->setOpenRequestTimeForTesting(QDateTime::currentDateTimeUtc().addMSecs(-c.waited));
    module->onOpenDocTimeout();
    EXPECT_EQ(module->activeHMDoc() == nullptr, c.closed) << c.waited;
    EXPECT_EQ(module->openDocTimer().isActive(), !c.closed) << c.waited;
    EXPECT_EQ(module->lastReadyStatus(), c.closed ? -1 : 0) << c.waited;
    // While closed, a click in the window is refused with a beep.
    beeps = 0;
    const QPoint at = inside->mapToGlobal(QPoint(5, 5));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(inside, &press);
    EXPECT_EQ(beeps > 0, c.closed) << c.waited;
    module->openDocTimer().stop();
    module->deactivate(run, kKTZExitModeCancel);
  }
  // Another photo opens again and clicks pass.
  const QVExploreKey next = Photo("next.jpg");
  KTZRunInfo run;
  AddPhoto(run, next, false);
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  EXPECT_EQ(module->lastReadyStatus(), 0);
  beeps = 0;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(inside->mapToGlobal(QPoint(5, 5))), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(inside, &press);
  EXPECT_EQ(beeps, 0);
  module->deactivate(run, kKTZExitModeCancel);
  PCModalRun::setBeepHookForTesting({});
}

TEST_F(ModuleTest, AFailedActivationSaysSo) {
  // No photos and no document the host holds.
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  run.docMode = 2;
  zelktest::LogCapture log;
  EXPECT_EQ(module->activate(run), 1026);
  EXPECT_EQ(log.Count("activate failed '' (" + HMConstants::kQVKTZPluginIDDevelop.toStdString() + ", conduit)"), 1);
  module->deactivate(run, kKTZExitModeCancel);
}

// A filmstrip with a selection, its first key the primary one.
class SelectionStrip : public KTZFilmstrip {
 public:
  void setCellStyle(const ZarvoBrowserTheme*) override {}
  const ZarvoBrowserTheme* getCellStyle() const override { return nullptr; }
  void setExpanded(bool) override {}
  bool isExpanded() const override { return true; }
  void horizontallyCenterSelection() override {}
  void setDisplayProfile(const QString&) override {}
  void selectionKeys(QVExploreKey& primary, QList<QVExploreKey>& keys) const override {
    primary = selection.value(0);
    keys = selection;
  }
  QList<QVExploreKey> selection;
};

// Leaving the noise-reduction edition with a save exports the strip's primary photo and then the
// rest of its selection; a cancelled export dialog keeps the module with its photo, and the next
// leave goes. The full edition exports nothing on leaving.
TEST_F(ModuleTest, TheNoiseReductionEditionExportsTheSelectionOnLeaving) {
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  QVQtCF::Ref<CFStringRef> product(CFStringCreateCopy(nullptr, edition->productKey()));
  HMExportMgr* exports = HMExportMgr::sharedInstance();
  QVRef<SelectionStrip> strip(new SelectionStrip());
  host->strip = strip.get();
  const QVExploreKey a = Photo("nr_a.jpg"), b = Photo("nr_b.jpg");
  strip->selection = {a, b, a};
  const struct {
    CFStringRef edition;
    int exportAnswer;
    int left;  // what the deactivation answers
    size_t exports;
  } cases[] = {{kQVProductStelvo, 0, 0, 1},
               {kQVProductStelvo, 1007, 1007, 1},
               {kQVProductStelvo, 1025, 0, 1},
               {kQVProductDovraPhotoPellora, 0, 0, 0}};
  for (const auto& c : cases) {
    const std::string what = QVQtCF::toQString(c.edition).toStdString() + " " + std::to_string(c.exportAnswer);
    edition->setProductKey(c.edition);
    exports->clearExportCallsForTesting();
    exports->setExportResultForTesting(c.exportAnswer);
    KTZRunInfo run;
    AddPhoto(run, a, false);
    ASSERT_EQ(module->activate(run), 0) << what;
    ASSERT_TRUE(WaitForLoads()) << what;
    EXPECT_EQ(module->deactivate(run, kKTZExitModeApply), c.left) << what;
    ASSERT_EQ(exports->selectionCalls().size(), c.exports) << what;
    if (c.exports) {
      EXPECT_EQ(exports->selectionCalls()[0].primary, a) << what;
      EXPECT_EQ(exports->selectionCalls()[0].keys, (std::vector<QVExploreKey>{a, b})) << what;
      EXPECT_TRUE(exports->selectionCalls()[0].dialog) << what;
    }
    if (c.left == 1007) {
      EXPECT_NE(module->activeHMDoc(), nullptr) << what << ": the module stays with its photo";
      EXPECT_EQ(module->docKey(), a) << what;
      exports->setExportResultForTesting(0);
      EXPECT_EQ(module->deactivate(run, kKTZExitModeApply), 0) << what;
    }
    EXPECT_EQ(module->activeHMDoc(), nullptr) << what;
  }
  host->strip = nullptr;
  exports->clearExportCallsForTesting();
  exports->setExportResultForTesting(1025);
  edition->setProductKey(product.get());
}

// A host's document of two opaque 8-bit layers, red under blue, the top one its target (one
// reference for the caller).
QVRef<HMDoc> TwoLayerHostDoc() {
  const int w = 64, h = 48;
  QVDocRef file = QVDocCreateWithParams(QVRectMake(0, 0, w, h), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  for (const QColor& colour : {QColor(220, 30, 30), QColor(30, 30, 220)}) {
    QVLayerRef layer = QVLayerCreateWithParams(CFSTR("host layer"), kQVColorSpaceRGB, 8, QVRectMake(0, 0, w, h), 1, 0);
    if (!QVLayerGetImage(layer)) EXPECT_EQ(QVLayerCreateImage(layer), 0);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < w * h; ++i)
      bytes.insert(bytes.end(), {uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue()), 255});
    EXPECT_EQ(QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, w, h), 0, -1, bytes.data(), 0), 0);
    QVDocAddLayer(file, layer, 0, 0);
    QVLayerRelease(layer);
  }
  QVRef<HMDoc> doc(new HMDoc());
  EXPECT_EQ(doc->loadNativeDoc(file, kHMDocLoadNew, -1, kKTZPreviewerNone, false), 0);
  QVDocRelease(file);
  doc->setTargetLayer(doc->layerIDAtIndex(0));
  return doc;
}

// A host's round trip takes the edit back by the exit mode: the pixels into a new layer above
// the target (2), the settings with the run and the host's document as the flattened edit (3),
// nothing on a cancel. A single photo's edit leaves by 3 with nothing handed back, except in the
// portrait edition.
TEST_F(ModuleTest, AHostsRoundTripTakesTheEditBackByTheExitMode) {
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  QVQtCF::Ref<CFStringRef> product(CFStringCreateCopy(nullptr, edition->productKey()));
  const struct {
    KTZExitMode mode;
    bool singleImage;
    CFStringRef edition;
    int layers;
    bool settings;
  } cases[] = {{kKTZExitModeApply, false, kQVProductDovraPhotoPellora, 3, true},
               {kKTZExitModeNonDestructive, false, kQVProductDovraPhotoPellora, 1, true},
               {kKTZExitModeCancel, false, kQVProductDovraPhotoPellora, 2, false},
               {kKTZExitModeNonDestructive, true, kQVProductDovraPhotoPellora, 2, false},
               {kKTZExitModeNonDestructive, true, kQVProductDovraPortrait, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << (c.singleImage ? " single " : " ")
                                    << QVQtCF::toQString(c.edition).toStdString());
    edition->setProductKey(c.edition);
    QVRef<HMDoc> doc = TwoLayerHostDoc();
    HMDocMgr* documents = HMDocMgr::sharedInstance();
    ASSERT_EQ(documents->insertDoc(doc.get(), -1), 0);
    documents->setCurrent(doc.get(), false);
    QVCoreStackDocCtrlr* made = nullptr;
    ASSERT_EQ(QVCoreStackDocBuilder::makeDocCtrlr(doc->nativeDoc(), nullptr, QVExploreKey(), 2, false, false, true,
                                                  nullptr, made),
              0);
    QVRef<QVCoreStackDocCtrlr> edit(made);
    ASSERT_NE(dynamic_cast<PCStackDocCtrlr*>(made), nullptr);
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    run.docMode = 2;
    run.setEditSingleImage(c.singleImage);
    run.setDocCtrlr(edit.get());
    ASSERT_EQ(module->activate(run), 0);
    EXPECT_EQ(module->deactivate(run, c.mode), 0);
    EXPECT_EQ(doc->layerCount(), c.layers);
    EXPECT_EQ(run.preset() != nullptr && !run.preset()->info().isEmpty(), c.settings);
    documents->removeDoc(doc.get(), false);
  }
  edition->setProductKey(product.get());
}

// A photo may be turned in the module's own run, but not in a host's run, nor while its AI noise
// reduction is on and still adjustable (a Photoshop file neither: by its name).
TEST_F(ModuleTest, APhotoCanBeTurnedButInAHostsRunOrWithAdjustableAINoiseReduction) {
  EXPECT_FALSE(module->canRotate()) << "no photo";
  const QVExploreKey plain = Photo("plain.jpg");
  KTZRunInfo run;
  AddPhoto(run, plain, false);
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  ASSERT_NE(module->stackCtrlr(), nullptr);
  EXPECT_TRUE(module->canRotate());
  // The AI noise reduction's bundle, as its check in the Details pane makes it.
  PCStackCtrlr* stack = module->stackCtrlr();
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(stack->makeGroup(QVCoreStackBundleDenoiseAIInfo::kClassID, group), 0);
  QVCoreStackBundle* created = nullptr;
  ASSERT_EQ(stack->createBundleInstance(QVCoreStackBundleDenoiseAIInfo::kClassID, created), 0);
  QVRef<QVCoreStackBundle> denoiseHeld(created);
  ASSERT_EQ(stack->insertBundleAtIndex(group, created, -1), 0);
  QVCoreStackBundle* denoise = created;
  QVCoreStackItem* item = denoise->stackItemWithClassID(QStringLiteral("QVCoreFilterDenoiseAI"));
  ASSERT_NE(item, nullptr);
  const struct {
    const char* what;
    bool enabled;
    int denoiseModel, deblurModel;
    bool turns;
  } rows[] = {
      {"noise reduction on", true, 1, 0, false},
      {"deblur alone on", true, 0, 1, false},
      {"switched off", false, 1, 1, true},
      {"on without a model", true, 0, 0, true},
  };
  for (const auto& r : rows) {
    denoise->setEnabled(r.enabled);
    item->setParamInt(CFSTR("DenoiseAIModel"), r.denoiseModel);
    item->setParamInt(CFSTR("DeblurAIModel"), r.deblurModel);
    EXPECT_EQ(module->canRotate(), r.turns) << r.what;
  }
  module->deactivate(run, kKTZExitModeCancel);

  // A host's run.
  QVRef<HMDoc> doc = TwoLayerHostDoc();
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  ASSERT_EQ(documents->insertDoc(doc.get(), -1), 0);
  documents->setCurrent(doc.get(), false);
  QVCoreStackDocCtrlr* made = nullptr;
  ASSERT_EQ(QVCoreStackDocBuilder::makeDocCtrlr(doc->nativeDoc(), nullptr, QVExploreKey(), 2, false, false, true,
                                                nullptr, made),
            0);
  QVRef<QVCoreStackDocCtrlr> edit(made);
  KTZRunInfo hosted;
  hosted.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  hosted.docMode = 2;
  hosted.setDocCtrlr(edit.get());
  ASSERT_EQ(module->activate(hosted), 0);
  ASSERT_NE(module->stackCtrlr(), nullptr);
  EXPECT_FALSE(module->canRotate()) << "a host's run";
  module->deactivate(hosted, kKTZExitModeCancel);
  documents->removeDoc(doc.get(), false);
}

// An image editor's smart filter keeps the settings the module handed back with its result, in
// the proxy's block, and hands them over at its next run: the editor's document opens with them.
// A block cut short opens it with its defaults; settings that do not read are refused (1005,
// logged) and it opens with its defaults too.
TEST_F(ModuleTest, ASmartFiltersNextRunOpensWithTheSettingsItKept) {
  QVRef<HMDoc> doc = TwoLayerHostDoc();
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  ASSERT_EQ(documents->insertDoc(doc.get(), -1), 0);
  documents->setCurrent(doc.get(), false);
  auto hostRun = [](KTZRunInfo& run) {
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    run.docMode = 2;
    run.conduitHost = KTZConduitHost(2);
  };
  // The first run: the host's document with no settings; a crop handed back.
  KTZRunInfo first;
  hostRun(first);
  ASSERT_EQ(module->activate(first), 0);
  ASSERT_NE(module->docCtrlr(), nullptr);
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.rect = {8, 4, 30, 20};
  ASSERT_EQ(module->docCtrlr()->targetStackCtrlr()->setCropInfo(crop), 0);
  ASSERT_EQ(module->deactivate(first, kKTZExitModeApply), 0);
  ASSERT_NE(first.preset(), nullptr);
  HMProxyMgr::sScriptingData.clear();
  HMProxyMgr::updateScriptingParams(first.preset());
  const QByteArray settings = HMProxyMgr::sScriptingData;
  ASSERT_EQ(settings, first.preset()->info()) << "a preset without extended data goes as it is";
  auto length = [](qsizetype n) {
    const uint64_t value = uint64_t(n);
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
  };
  const QByteArray both = QByteArray("combined") + length(settings.size()) + settings + length(4) + "more";
  const QByteArray unreadable("<?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>");
  const struct {
    const char* what;
    QByteArray block;
    bool cropped;
    bool refused;
  } cases[] = {{"as handed back", settings, true, false},
               {"with extended data", both, true, false},
               {"cut short", both.left(both.size() - 1), false, false},
               {"unreadable settings", QByteArray("combined") + length(unreadable.size()) + unreadable + length(0),
                false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HMProxyMgr::sScriptingData = c.block;
    KTZPreset* made = nullptr;
    ASSERT_EQ(HMProxyMgr::createRunPreset(made), 0);
    ASSERT_NE(made, nullptr);
    QVRef<KTZPreset> preset(made);
    EXPECT_TRUE(HMProxyMgr::sScriptingData.isEmpty()) << "the run's data is used once";
    KTZRunInfo next;
    hostRun(next);
    next.setPreset(preset.get());
    zelktest::LogCapture log;
    ASSERT_EQ(module->activate(next), 0);
    ASSERT_NE(module->docCtrlr(), nullptr);
    QVCoreStackCropInfo opened;
    ASSERT_EQ(module->docCtrlr()->targetStackCtrlr()->cropInfo(opened), 0);
    EXPECT_EQ(opened.applied, c.cropped);
    if (c.cropped) {
      EXPECT_EQ(opened.rect.width, 30);
      EXPECT_EQ(opened.rect.height, 20);
    }
    EXPECT_EQ(log.Count("a settings archive is refused"), c.refused ? 1 : 0);
    module->deactivate(next, kKTZExitModeCancel);
  }
  documents->removeDoc(doc.get(), false);
}

}  // namespace

// The module's flattening for a host: the open edit becomes a new document of one layer at the
// edit's size with its lens correction burned in, made on a worker while the caller waits;
// handed to the host to save only when asked. Without an open photo nothing is made (1026).
TEST_F(ModuleTest, TheOpenEditIsFlattenedIntoANewDocumentOnItsOwnWorker) {
  QVDocRef none = nullptr;
  EXPECT_EQ(module->quickExportImpl(none, true), 1026);
  EXPECT_EQ(none, nullptr);
  const QVExploreKey plain = Photo("flatten.jpg", 64, 48);
  KTZRunInfo run;
  AddPhoto(run, plain, false);
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  const struct {
    bool exportDoc;
    int handedOver;
  } rows[] = {{false, 0}, {true, 1}};
  for (const auto& r : rows) {
    host->exported = 0;
    QVDocRef flat = nullptr;
    ASSERT_EQ(module->quickExportImpl(flat, r.exportDoc), 0) << r.exportDoc;
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(QVDocGetLayerCount(flat), 1);
    const _QVRect bounds = QVDocGetBounds(flat);
    EXPECT_EQ(bounds.width, 64);
    EXPECT_EQ(bounds.height, 48);
    EXPECT_TRUE(QVDocGetLensCorrectionBurned(flat));
    EXPECT_EQ(host->exported, r.handedOver) << r.exportDoc;
    QVDocRelease(flat);
  }
  // The photo's key and path name the input file.
  QVExploreKey key;
  QVQtPath path;
  EXPECT_EQ(module->inputFilePath(key, path), 0);
  EXPECT_EQ(key, plain);
  EXPECT_TRUE(path.path().endsWith(QStringLiteral("flatten.jpg"))) << path.path().toStdString();
  module->deactivate(run, kKTZExitModeCancel);
}

// The module's commands reach the open photo through the controller: the clipping display both
// ways, a turn and its way back (background export refused while the photo is not as it opened),
// no turn while its load still runs; without a photo a turn changes nothing and background export
// is allowed.
TEST_F(ModuleTest, TheModulesCommandsReachTheOpenPhoto) {
  EXPECT_TRUE(module->canBackgroundExport()) << "no photo";
  module->rotate90CW();
  const QVExploreKey plain = Photo("commands.jpg");
  KTZRunInfo run;
  AddPhoto(run, plain, false);
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  ASSERT_NE(module->docCtrlr(), nullptr);
  EXPECT_TRUE(module->canBackgroundExport());
  for (const bool show : {true, false}) {
    module->showClippingView(show);
    EXPECT_EQ(host->clipping, show);
  }
  const auto before = module->docCtrlr()->orientation();
  const int steps = module->undoStack().count();
  module->rotate90CW();
  EXPECT_NE(module->docCtrlr()->orientation(), before);
  EXPECT_EQ(module->undoStack().count(), steps + 1);
  EXPECT_FALSE(module->canBackgroundExport()) << "turned since it opened";
  module->rotate90CCW();
  EXPECT_EQ(module->docCtrlr()->orientation(), before);
  EXPECT_TRUE(module->canBackgroundExport());
  // While the photo's load is still counted as running, a turn does nothing.
  QVRef<PCDocItem> item(module->docMgr()->itemWithKeyCopy(plain));
  ASSERT_TRUE(item);
  const auto job = item->jobID;
  item->jobID = 1;
  module->rotate90CW();
  module->rotate({plain}, false);
  EXPECT_EQ(module->docCtrlr()->orientation(), before);
  EXPECT_EQ(module->undoStack().count(), steps + 2);
  item->jobID = job;
  module->rotate({plain}, false);
  EXPECT_NE(module->docCtrlr()->orientation(), before);
  module->deactivate(run, kKTZExitModeCancel);
}

// Before a quick export of a sync preview (its original elsewhere) the person is asked once per
// visit: Cancel answers false and asks again next time, OK answers true and asks no more; a photo
// of this device is never asked about.
TEST_F(ModuleTest, ASyncPreviewIsAskedAboutOncePerVisitBeforeItIsExported) {
  const QVExploreKey plain = Photo("syncpreview.jpg");
  KTZRunInfo run;
  AddPhoto(run, plain, false);
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  ASSERT_NE(module->docCtrlr(), nullptr);
  HMSettings::sharedInstance()->setShowSyncPreviewWarning(true);
  ASSERT_TRUE(HMSettings::sharedInstance()->showSyncPreviewWarning());
  PCController* controller = module->controller();
  ASSERT_EQ(controller->pcDocCtrlr(), module->docCtrlr());
  boxes.clear();
  EXPECT_TRUE(controller->showUseSyncPreviewDataWarning()) << "a photo of this device";
  EXPECT_TRUE(boxes.isEmpty());
  module->docCtrlr()->setKey(QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("remote-1")));
  const struct {
    const char* answer;
    bool result;
    int boxesAfter;
  } rows[] = {{"Cancel", false, 1}, {"OK", true, 2}, {"Cancel", true, 2}};
  for (const auto& r : rows) {
    const QString answer = QString::fromLatin1(r.answer);
    ZarvoMessageBox::setResponder([this, answer](const ZarvoMessageBoxRecord& box) {
      boxes << box;
      return answer;
    });
    EXPECT_EQ(controller->showUseSyncPreviewDataWarning(), r.result) << r.answer;
    EXPECT_EQ(boxes.size(), r.boxesAfter) << r.answer;
  }
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes.front().title, "Do you want to use Sync Preview Data?");
  module->docCtrlr()->setKey(plain);
  module->deactivate(run, kKTZExitModeCancel);
}

// The strip menu's settings commands reach the open photo through the module: each reset is its
// controller's named step, and the entries are on as the settings menu has them (Reset Develop and
// Reset Crop with an edit and a crop, Reset Sky without sky settings; nothing without a photo).
TEST_F(ModuleTest, TheStripsSettingsCommandsResetThePartsOfTheOpenPhoto) {
  std::vector<KTZMenuItemStatus> records(4);
  KTZMenuItemStateMap states{{3, &records[0]}, {11, &records[1]}, {6, &records[2]}, {13, &records[3]}};
  for (KTZMenuItemStatus& r : records) r.enabled = true;
  module->menuItemEnabledState(states);
  for (const KTZMenuItemStatus& r : records) EXPECT_FALSE(r.enabled) << "no photo";
  const QVExploreKey plain = Photo("resets.jpg");
  KTZRunInfo run;
  AddPhoto(run, plain, false);
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  PCStackCtrlr* stack = module->stackCtrlr();
  ASSERT_NE(stack, nullptr);
  // Vibrance away from its default, and a crop.
  const auto edit = [stack] {
    QVCoreStackItem* item = stack->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer");
    ASSERT_NE(item, nullptr);
    const float half = 0.5f;
    QVQtCF::Ref<CFNumberRef> value(CFNumberCreate(nullptr, kCFNumberFloatType, &half));
    ASSERT_EQ(item->setParamValue(CFSTR("ColorEnhancerVibrance"), value.get(), nullptr), 0);
    QVCoreStackCropInfo crop;
    crop.applied = true;
    crop.rect = _QVRectF{5, 5, 30, 20};
    ASSERT_EQ(stack->setCropInfo(crop), 0);
  };
  edit();
  module->menuItemEnabledState(states);
  EXPECT_TRUE(records[0].enabled) << "Reset Develop";
  EXPECT_TRUE(records[1].enabled) << "Reset Crop";
  EXPECT_FALSE(records[2].enabled) << "Reset Sky";
  EXPECT_TRUE(records[3].enabled) << "Copy Settings";
  const struct {
    void (PCPlugin::*command)();
    const char* history;
  } rows[] = {{&PCPlugin::resetDevelopPhotoSettings, "Reset Develop Settings"},
              {&PCPlugin::resetCrop, "Reset Crop"},
              {&PCPlugin::resetEffectsPhotoSettings, "Reset Effects Settings"},
              {&PCPlugin::resetRetouchingPhotoSettings, "Reset All Retouching Tools"},
              {&PCPlugin::resetLocalAdjustments, "Reset Local Adjustments"},
              {&PCPlugin::resetPortraitPhotoSettings, "Reset Portrait AI Settings"},
              {&PCPlugin::resetSkyPhotoSettings, "Reset Sky Settings"},
              {&PCPlugin::resetLiquify, "Reset Liquify Tool"},
              {&PCPlugin::resetText, "Reset Text"}};
  KTZUndoStack& steps = module->undoStack();
  for (const auto& r : rows) {
    edit();
    const int count = steps.count();
    (module->*r.command)();
    ASSERT_EQ(steps.count(), count + 1) << r.history;
    EXPECT_EQ(steps.text(steps.count() - 1), QString::fromLatin1(r.history));
  }
  module->deactivate(run, kKTZExitModeCancel);
}
