// The edit controller's reactions to the document's messages, each in its fixed order: a stack
// message (pixels, healing maps, the preview and the navigator, the preset browser's thumbnail,
// the live preset preview last), a document message (layer changes counted, the reset-all text,
// a new target layer and its stack, the thumbnail, the info tab on a turn), a new target bundle (the display switches),
// and moving a bundle and choosing a stack path. A journal records what reaches the module object,
// the host and the controller's own steps, in order.
#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <ostream>

#include "EditDocsSupport.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMSettings.h"
#include "IQVPlugin.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCDocItem.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCSubView.h"
#include "PCToolController.h"
#include "PCView.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPath.h"
#include "QVCoreStatics.h"
#include "QVCoreViewController.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPhotoLocation.h"
#include "SettingsCmdsSupport.h"

using namespace settingscmdstest;

// Journals print as their lines.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

QStringList* gJournal = nullptr;
void Note(const QString& line) {
  if (gJournal) *gJournal << line;
}

// The navigator's info tab, journalled: "info <file name>", with "doc" when a document was given
// and "model" when a settings model was.
class JournalNavigator : public KTZNavigatorCtrlr {
 public:
  void loadInfoNavigator(const QVQtPath& path, __QVDoc* doc, QVCoreStackPresetSettingModel* model) override {
    Note(QStringLiteral("info %1%2%3")
             .arg(QFileInfo(path.path()).fileName(), doc ? QStringLiteral(" doc") : QString(),
                  model ? QStringLiteral(" model") : QString()));
  }
  void selectNavigatorView(int) override {}
};

// The host's display switches, the reset-all entry and the info tab, journalled.
class JournalHost : public KTZHostTestBase {
 public:
  JournalHost() {
    panel = new QWidget(&window);
    new QVBoxLayout(panel);
  }
  // The edit view's panel.
  QWidget* hostWindow() override { return &window; }
  QWidget* rightWidgetNDE() override { return panel; }
  QWidget window;
  QWidget* panel = nullptr;
  void setShowMaskEnabled(bool on) override {
    mask = on;
    Note(QStringLiteral("mask %1").arg(on));
  }
  bool isShowMaskEnabled() override { return mask; }
  void setShowClippingEnabled(bool on) override {
    clipping = on;
    Note(QStringLiteral("clipping %1").arg(on));
  }
  bool isShowClippingEnabled() override { return clipping; }
  void setShowFocusPeakingEnabled(bool on) override {
    focus = on;
    Note(QStringLiteral("focus %1").arg(on));
  }
  bool isShowFocusPeakingEnabled() override { return focus; }
  void updateResetAllText(bool layer) override { Note(QStringLiteral("reset all text %1").arg(layer)); }
  KTZNavigatorCtrlr* navigatorCtrlr() override { return &navigator; }
  bool mask = false, clipping = false, focus = false;
  JournalNavigator navigator;
};

// The module object: its two view controllers (without views), the thumbnail and the target-layer
// notice journalled with what the controller had done by then.
class JournalPlugin : public IQVPlugin {
 public:
  JournalPlugin() : IQVPlugin({}) {}
  KTZPresetBrowser* presetBrowser() override { return nullptr; }
  KTZPresetBrowser* filterBrowser() override { return nullptr; }
  QVCoreView* coreView() const override { return nullptr; }
  QVCoreViewController* coreViewController() override { return &preview; }
  QVCoreViewControllerNav* coreViewControllerNav() override { return &navigator; }
  int docLoadingCount() const override { return 0; }
  bool runningInPellora() const override { return false; }
  bool runningFromConduit() const override { return false; }
  void updateCurrentPhotoMetadata() override {}
  // "views": the preview and the navigator were asked to draw before it; "preview": a live preset
  // preview was still shown.
  void updatePresetBrowserThumbnail(bool retouch, bool immediate) override {
    Note(QStringLiteral("thumbnail %1 %2 views %3 preview %4")
             .arg(retouch)
             .arg(immediate)
             .arg(preview.needsImageCount() > previewAsked && navigator.needsImageCount() > navigatorAsked)
             .arg(controller && controller->presetPreviewDoc() != nullptr));
  }
  void quickExport() override {}
  bool canRotate() override { return true; }
  // "tools": the tool controller had been told of a new stack before it.
  void targetLayerChanged() override {
    Note(QStringLiteral("target layer tools %1")
             .arg(tools && tools->stackOrDocChangedCount > toolsTold ? QStringLiteral("told") : QStringLiteral("not")));
  }
  QString exploreGlobalID() override { return QString(); }
  void doShowFirstRunGreetingNow() override {}
  int info(KTZPluginInfo&) override { return 0; }
  int startup(KTZHost*, KTZSettings*) override { return 0; }
  int shutdown() override { return 0; }
  int activate(KTZRunInfo&) override { return 0; }
  int deactivate(KTZRunInfo&, KTZExitMode) override { return 0; }
  bool shouldDeactivate(KTZRunInfo&, KTZExitMode) override { return true; }
  int canSwitchPersonality(bool& allowed) override {
    allowed = true;
    return 0;
  }
  int switchPersonality(KTZRunInfo&) override { return 0; }
  int save() override { return 0; }
  int filesToOpenOnSwitch(QList<QVExploreKey>&, KTZDocContextMap*&) override { return 0; }
  int handleFiles(const QList<QVQtPath>&) override { return 0; }
  void docDidSave(const KTZDocSaveMsg&) override {}
  int importPresets(const QList<QVQtPath>&) override { return 0; }
  // What the journal compares with: the counts as they stand now.
  void mark() {
    previewAsked = preview.needsImageCount();
    navigatorAsked = navigator.needsImageCount();
    toolsTold = tools ? tools->stackOrDocChangedCount : 0;
  }
  QVCoreViewController preview;
  QVCoreViewControllerNav navigator;
  PCController* controller = nullptr;
  PCToolController* tools = nullptr;
  int previewAsked = 0, navigatorAsked = 0, toolsTold = 0;
};

// The controller's own steps that have an effect outside it: the pixels, the heal-map job and the
// modal state.
class JournalController : public PCController {
 public:
  using PCController::PCController;
  int buildPixels(bool rebuildChroma) override {
    Note(QStringLiteral("pixels chroma %1").arg(rebuildChroma));
    return PCController::buildPixels(rebuildChroma);
  }
  int updateMaps() override {
    Note(QStringLiteral("maps"));
    return 0;
  }
  void setModal(KTZModalState state) override {
    Note(QStringLiteral("modal %1").arg(int(state)));
    PCController::setModal(state);
  }
};

class StackChanges : public editdocstest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    gJournal = &journal;
    HMSettings::sharedInstance()->setPresetBrowserPreview(true);
    QVRef<QVNDPresetWrapper> preset(
        new QVNDPresetWrapper(MakeSettings({0.5f, 0.0f, false}), QStringLiteral("presets")));
    preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    preset->setUuid(QStringLiteral("bright"));
    preset->setName(QStringLiteral("bright"));
    preset->setPluginIDs({HMConstants::currentNDESettingsKey()});
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(QStringLiteral("presets"), QStringLiteral("bright"),
                                                                preset.get(), false, false, QString()),
              0);
    controller = QVRef<JournalController>(new JournalController(history));
    controller->setPlugin(&plugin);
    plugin.controller = controller.get();
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDDovraEffects}),
              0);
    ASSERT_EQ(controller->setupUI(&host), 0);
    ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, MakeSettings({0.1f, 0.3f, false}), doc), 0);
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, true, doc.get(), false), 0);
    controller->onDocLoaded(QVCoreStackPath());
    plugin.tools = controller->pcToolController();
    ASSERT_NE(plugin.tools, nullptr);
    ASSERT_NE(controller->pcStackCtrlr(), nullptr);
  }
  void TearDown() override {
    gJournal = nullptr;
    if (controller) {
      controller->deactivate(false);
      controller->cleanup(true);
    }
    controller = QVRef<JournalController>();
    ServicesTest::TearDown();
  }
  // A live preset preview shown, then the journal started afresh.
  void Begin() {
    controller->PresetPreview(QStringLiteral("bright"), true, 0);
    ASSERT_NE(controller->presetPreviewDoc(), nullptr);
    plugin.mark();
    journal.clear();
  }
  QVRef<QVCoreStackChangeMsg> Message() { return QVRef<QVCoreStackChangeMsg>(new QVCoreStackChangeMsg()); }
  PCStackCtrlr* Stack() { return controller->pcStackCtrlr(); }

  QStringList journal;
  KTZUndoStack history;
  JournalHost host;
  JournalPlugin plugin;
  KTZRunInfo run;
  QVRef<JournalController> controller;
  QVRef<PCStackDocCtrlr> doc;
};

TEST_F(StackChanges, AStackMessageReactsInItsOrder) {
  const QString develop = PCModel::groupClassID(PCModel::kGroupDevelop);
  const QString healing = PCModel::groupClassID(PCModel::kGroupHealingBrush);
  const QString retouch = PCModel::groupClassID(PCModel::kGroupRetouch);
  struct Case {
    const char* name;
    QString hint;
    bool chroma, pixels;
    QStringList groups;  // one change of each
    bool healTool, orientation;
    QStringList expected;
    bool dynamicMaps;
  } cases[] = {
      {"a setting", QString(), false, false, {develop}, false, false, {"thumbnail 0 0 views 1 preview 1"}, false},
      // A light change draws nothing, the rest runs.
      {"lite",
       QStringLiteral("lite"),
       false,
       true,
       {develop},
       false,
       false,
       {"pixels chroma 0", "thumbnail 0 0 views 0 preview 1"},
       false},
      {"Lite is not lite",
       QStringLiteral("Lite"),
       false,
       false,
       {develop},
       false,
       false,
       {"thumbnail 0 0 views 1 preview 1"},
       false},
      // The chroma flag builds with chroma whether or not pixels are asked for.
      {"chroma",
       QString(),
       true,
       false,
       {develop},
       false,
       false,
       {"pixels chroma 1", "thumbnail 0 0 views 1 preview 1"},
       false},
      {"chroma and pixels",
       QString(),
       true,
       true,
       {develop},
       false,
       false,
       {"pixels chroma 1", "thumbnail 0 0 views 1 preview 1"},
       false},
      {"pixels",
       QString(),
       false,
       true,
       {develop},
       false,
       false,
       {"pixels chroma 0", "thumbnail 0 0 views 1 preview 1"},
       false},
      // Healing changes: one map job however many, or none with the brush in hand.
      {"healing",
       QString(),
       false,
       false,
       {healing, develop, healing},
       false,
       false,
       {"maps", "thumbnail 0 0 views 1 preview 1"},
       false},
      {"healing with the brush",
       QString(),
       false,
       false,
       {healing},
       true,
       false,
       {"thumbnail 0 0 views 1 preview 1"},
       true},
      {"retouch and orientation",
       QString(),
       false,
       false,
       {retouch},
       false,
       true,
       {"thumbnail 1 1 views 1 preview 1"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stack()->setCreateMapAndEdgeMapDynamically(false);
    controller->pcToolController()->setCurrentTool(
        c.healTool ? IQVModuleToolCtrlr::kToolHealingBrush : IQVModuleToolCtrlr::kToolPanZoom, false);
    Begin();
    QVRef<QVCoreStackChangeMsg> message = Message();
    for (const QString& group : c.groups) message->addChange(kQVCoreStackChangeChanged, group, nullptr);
    message->setHint(c.hint);
    message->setRebuildChroma(c.chroma);
    message->setNeedsToBuildPixels(c.pixels);
    message->setOrientationChanged(c.orientation);
    controller->stackModelDidChange(message.get());
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(Stack()->createsMapAndEdgeMapDynamically(), c.dynamicMaps);
    // The live preview goes last.
    EXPECT_EQ(controller->presetPreviewDoc(), nullptr);
  }
}

TEST_F(StackChanges, AnEnabledCropChangeCountsAsRetouchForTheThumbnail) {
  QVCoreStackBundle* crop = nullptr;
  ASSERT_EQ(Stack()->makeCropBundle(crop), 0);
  ASSERT_NE(crop, nullptr);
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    crop->setEnabled(enabled);
    Begin();
    QVRef<QVCoreStackChangeMsg> message = Message();
    message->addChange(kQVCoreStackChangeChanged, PCModel::groupClassID(PCModel::kGroupDevelop), crop);
    bool cropChanged = !enabled;
    EXPECT_EQ(controller->filterChangeMsg(message.get(), cropChanged), 0);
    EXPECT_EQ(cropChanged, enabled);
    controller->stackModelDidChange(message.get());
    EXPECT_EQ(journal, QStringList{QStringLiteral("thumbnail %1 0 views 1 preview 1").arg(enabled)});
  }
}

TEST_F(StackChanges, ADocumentMessageReactsInItsOrder) {
  // A layer of another stack (another document's) and the document's own target layer.
  QVRef<PCStackDocCtrlr> other;
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, MakeSettings({0.2f, 0.0f, false}), other), 0);
  QVCoreStackLayer* foreign = other->targetLayer();
  QVCoreStackLayer* own = doc->targetLayer();
  ASSERT_NE(foreign->stackCtrlr(), own->stackCtrlr());
  struct Case {
    const char* name;
    std::vector<std::pair<int, QVCoreStackLayer*>> changes;
    bool orientation;
    QStringList expected;
    int counted;
  } cases[] = {
      // Three layer changes: the reset-all text once (one layer left: true), then the redraw.
      {"layers",
       {{kQVCoreStackChangeInserted, own}, {kQVCoreStackChangeMoved, own}, {kQVCoreStackChangeRemoved, own}},
       false,
       {"reset all text 1", "thumbnail 0 0 views 1 preview 1"},
       3},
      {"canvas",
       {{kQVCoreStackChangeCanvas, nullptr}},
       false,
       {"reset all text 1", "thumbnail 0 0 views 1 preview 1"},
       1},
      // A re-target within the same stack: modal 0, the module object told, the tools not.
      {"same stack", {{kQVCoreStackChangeTargetLayer, own}}, false, {"modal 0", "target layer tools not"}, 0},
      {"no layer", {{kQVCoreStackChangeTargetLayer, nullptr}}, false, {"modal 2", "target layer tools not"}, 0},
      // Another stack: the tools follow it before the module object hears of it.
      {"other stack", {{kQVCoreStackChangeTargetLayer, foreign}}, false, {"modal 0", "target layer tools told"}, 0},
      {"layer settings",
       {{kQVCoreStackChangeLayerSettings, own}},
       false,
       {"thumbnail 0 0 views 1 preview 1", "thumbnail 1 0 views 1 preview 1"},
       0},
      {"orientation",
       {{kQVCoreStackChangeLayerSettings, own}},
       true,
       {"thumbnail 0 0 views 1 preview 1", "thumbnail 0 1 views 1 preview 1"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin();
    const int before = controller->docChangeCount();
    const int orientations = plugin.tools->orientationChangedCount;
    QVRef<QVCoreStackChangeMsg> message = Message();
    for (const auto& [type, layer] : c.changes) message->addLayerChange(type, layer, 0);
    message->setOrientationChanged(c.orientation);
    controller->docModelDidChange(message.get());
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(controller->docChangeCount() - before, c.counted);
    EXPECT_EQ(plugin.tools->orientationChangedCount - orientations, c.orientation ? 1 : 0);
    EXPECT_EQ(controller->presetPreviewDoc(), nullptr);
  }
  // The last re-target to another stack left the controller on it.
  controller->docModelDidChange([&] {
    QVRef<QVCoreStackChangeMsg> message = Message();
    message->addLayerChange(kQVCoreStackChangeTargetLayer, foreign, 0);
    return message;
  }()
                                    .get());
  EXPECT_EQ(controller->pcStackCtrlr(), foreign->stackCtrlr());
}

// With a photo open, a turn reloads the navigator's info tab with the photo's file and document
// between the tools' turn and the thumbnail's.
TEST_F(StackChanges, ATurnReloadsTheInfoTabWithTheOpenPhoto) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(QColor(90, 100, 110));
  const QString file = dir.filePath("turned.jpg");
  ASSERT_TRUE(picture.save(file, "JPG"));
  QVRef<PCDocItem> item(new PCDocItem());
  item->width = 64;
  item->height = 48;
  item->key = QVExploreKey(QVExploreKey::kOriginCatalogue, 911);
  item->path = QVQtPath(file);
  QVRef<QVPhotoLocation> location(new QVPhotoLocation(item->key, item->path, false));
  item->setLocation(location.get());
  QVImageRef cached = PCDocItem::createBackgroundColorImage(QColor(10, 20, 30), _QVSize{32, 24});
  item->setCacheImage(cached);
  if (cached) QVImageRelease(cached);
  ASSERT_EQ(item->makeFakeDoc(run), 0);
  HMDoc* opened = item->fakeHMDoc();
  ASSERT_NE(opened, nullptr);
  controller->deactivate(false);
  ASSERT_EQ(controller->activate(&host, run, opened, true, doc.get(), false), 0);
  controller->onDocLoaded(QVCoreStackPath());
  plugin.tools = controller->pcToolController();
  Begin();
  const int orientations = plugin.tools->orientationChangedCount;
  QVRef<QVCoreStackChangeMsg> message = Message();
  message->addLayerChange(kQVCoreStackChangeLayerSettings, doc->targetLayer(), 0);
  message->setOrientationChanged(true);
  controller->docModelDidChange(message.get());
  EXPECT_EQ(journal,
            QStringList({"thumbnail 0 0 views 1 preview 1", "info turned.jpg doc", "thumbnail 0 1 views 1 preview 1"}));
  EXPECT_EQ(plugin.tools->orientationChangedCount - orientations, 1);
  // Back on no photo, as the fixture ends, before the photo's document goes.
  controller->deactivate(false);
  ASSERT_EQ(controller->activate(&host, run, nullptr, true, doc.get(), false), 0);
  controller->onDocLoaded(QVCoreStackPath());
  HMDocMgr::sharedInstance()->removeDoc(opened, false);
}

TEST_F(StackChanges, ANewTargetBundleTurnsEveryDisplaySwitchOffWhenOneIsOn) {
  struct Case {
    bool mask, clipping, focus;
    QStringList expected;
  } cases[] = {
      {false, false, false, {"thumbnail 0 0 views 0 preview 1"}},
      {true, false, false, {"thumbnail 0 0 views 0 preview 1", "mask 0", "clipping 0", "focus 0"}},
      {false, true, false, {"thumbnail 0 0 views 0 preview 1", "mask 0", "clipping 0", "focus 0"}},
      {false, false, true, {"thumbnail 0 0 views 0 preview 1", "mask 0", "clipping 0", "focus 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.size());
    host.mask = c.mask;
    host.clipping = c.clipping;
    host.focus = c.focus;
    Begin();
    const int asked = plugin.preview.needsImageCount();
    const int told = plugin.tools->stackOrDocChangedCount;
    controller->didChangeTargetBundle(Stack()->colorToneBundle());
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(plugin.preview.needsImageCount() - asked, c.expected.size() > 1 ? 1 : 0);
    EXPECT_EQ(plugin.tools->stackOrDocChangedCount - told, 1);
  }
}

TEST_F(StackChanges, MovingABundleAndChoosingAPath) {
  QVCoreStackGroup* effects = Stack()->effectsGroup();
  ASSERT_NE(effects, nullptr);
  QVCoreStackBundle* second = nullptr;
  ASSERT_EQ(Stack()->createBundleInstance(PCModel::kBundleAntique, second), 0);
  QVRef<QVCoreStackBundle> held(second);
  ASSERT_EQ(Stack()->insertBundleAtIndex(effects, second, -1), 0);
  ASSERT_EQ(effects->numBundles(), 2);
  QVCoreStackBundle* first = effects->bundleAtIndex(0);
  // The effects column shows the two filters in the group's order.
  ASSERT_EQ(controller->switchPersonality(HMConstants::kQVKTZPluginIDDovraEffects, false), 0);
  PCSubView* effectsView = PCView::of(controller.get())->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDDovraEffects);
  ASSERT_NE(effectsView, nullptr);
  QVCoreStackPaneCtrlr* column = effectsView->paneController();
  const QStringList shown = column->paneTitles();
  ASSERT_EQ(shown.size(), 2);
  struct Case {
    QString group;
    int from, to;
    int steps;
  } cases[] = {
      {PCModel::groupClassID(PCModel::kGroupDevelop), 0, 1, 0},  // not a group bundles move in
      {QStringLiteral("nothing"), 0, 1, 0},
      {effects->classID(), 5, 0, 0},  // no bundle there
      {effects->classID(), 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group.toStdString() + " " + std::to_string(c.from));
    const int before = history.count();
    controller->moveBundle(c.group, c.from, c.to);
    EXPECT_EQ(history.count() - before, c.steps);
  }
  EXPECT_EQ(effects->bundleAtIndex(1), first);
  EXPECT_EQ(history.undoText(), QStringLiteral("Move Filter"));
  // The column follows the move and its undo.
  EXPECT_EQ(column->paneTitles(), QStringList({shown[1], shown[0]}));
  history.undo();
  EXPECT_EQ(effects->bundleAtIndex(0), first);
  EXPECT_EQ(column->paneTitles(), shown);

  // The empty path chooses nothing; a filter's path makes it the target.
  QVCoreStackBundle* target = Stack()->targetBundle();
  controller->selectStackPath(QVCoreStackPath());
  EXPECT_EQ(Stack()->targetBundle(), target);
  controller->selectStackPath(QVCoreStackPath(PCModel::kGroupEffects, 1));
  EXPECT_EQ(Stack()->targetBundle(), second);
}

}  // namespace
