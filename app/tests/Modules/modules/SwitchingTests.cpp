// Switching between modules in the full edition: the order of a switch, the selection carried
// over, the photos opened, personality switches, requests a module sends to itself, and the
// texts, view and buttons an activation leaves.
#include <QSignalSpy>

#include "HMEmitter.h"
#include "KTZPreset.h"
#include "ModulesTestSupport.h"
#include "QVCoreStackPath.h"
#include "ZarvoModuleButton.h"
#include "ZarvoNestedToolButton.h"

namespace moduletest {
namespace {

class SwitchTest : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    Activate(kBrowse);
    journal().clear();
  }
};

TEST_F(SwitchTest, SwitchWithoutDocumentRunsInOrder) {
  modules.browse().selection = PhotoKeys({QStringLiteral("a.jpg")});
  manager->switchToPluginSlot(HMConstants::kQVKTZPluginIDDevelop);

  EXPECT_EQ(manager->curPluginID(), kEdit);
  EXPECT_EQ(manager->lastPluginID(), kBrowse);
  EXPECT_TRUE(journal().containsInOrder({"deactivate", "pluginAboutToSwitch", "RemoveAllTools", "pluginDeactivated",
                                         "pluginSwitched", "setDisplayMode", "updateApplyButtonText", "setViewByIndex",
                                         "activate", "setModuleFrameVisible"}))
      << journal().operations().join(' ').toStdString();
  // Browse edits nothing destructively: it is left with "apply" (2), and the record tells the
  // mode from before the call, none chosen (0).
  ASSERT_EQ(journal().count("deactivate"), 1);
  EXPECT_EQ(journal().entriesOf("deactivate")[0].exitMode, int(kKTZExitModeApply));
  EXPECT_EQ(journal().entriesOf("deactivate")[0].detail, kEdit);  // the next module's id
  ASSERT_EQ(journal().count("pluginDeactivated"), 1);
  EXPECT_EQ(journal().entriesOf("pluginDeactivated")[0].moduleID, kBrowse);
  EXPECT_EQ(journal().entriesOf("pluginDeactivated")[0].exitMode, int(kKTZExitModeNone));
  EXPECT_EQ(journal().entriesOf("setDisplayMode")[0].detail, QStringLiteral("0x6453696e,false"));
  // Same environment: the host is not asked to change it.
  EXPECT_EQ(journal().count("setPluginEnvironment"), 0);
  // The develop personality is current; the host's view is the edit view with the filmstrip.
  EXPECT_EQ(manager->curPersonalityID(), HMConstants::kQVKTZPluginIDDevelop);
  EXPECT_EQ(host.viewIndex, int(kKTZViewEdit));
  EXPECT_TRUE(host.filmstripAllowed);
  EXPECT_TRUE(manager->filmstripAllowed());
  EXPECT_TRUE(host.moduleFrameVisible);  // a record made by loadInternal shows the selector
}

TEST_F(SwitchTest, LeavingANonDestructiveModuleUsesItsOwnModeAndAButtonSwitchSavesFirst) {
  modules.browse().selection = PhotoKeys({QStringLiteral("a.jpg")});
  manager->switchToPluginSlot(HMConstants::kQVKTZPluginIDDevelop);
  ASSERT_EQ(manager->curPluginID(), kEdit);
  HMDoc doc;
  layereddocfixtures::GiveGlobalID(doc, QStringLiteral("g1"));
  doc.homePluginID = kBrowse;
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  journal().clear();

  manager->switchToPluginSlot(kBrowse);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_TRUE(journal().containsInOrder({"save", "deactivate"}));
  EXPECT_EQ(journal().entriesOf("deactivate")[0].exitMode, int(kKTZExitModeNonDestructive));

  // A save the user cancelled keeps the module.
  docmgrtest::DocMgrRecorder::CloseAll();
  manager->switchToPluginSlot(HMConstants::kQVKTZPluginIDDevelop);
  ASSERT_EQ(manager->curPluginID(), kEdit);
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  modules.edit().saveResult = 1007;
  journal().clear();
  manager->switchToPluginSlot(kBrowse);
  EXPECT_EQ(manager->curPluginID(), kEdit);
  EXPECT_EQ(journal().count("deactivate"), 0);
  docmgrtest::DocMgrRecorder::CloseAll();
}

// Which photos a switch carries over from the module left.
TEST_F(SwitchTest, SelectionCarriedOverByModulePair) {
  const QList<QVExploreKey> keys = PhotoKeys({"a.jpg", "b.jpg", "c.jpg"});

  // Browse to edit: only the last key.
  modules.browse().selection = keys;
  manager->switchToPluginSlot(HMConstants::kQVKTZPluginIDDevelop);
  ASSERT_EQ(recorder.loaded.size(), 1);
  ASSERT_EQ(recorder.loaded[0].photos.size(), 1);
  EXPECT_TRUE(recorder.loaded[0].photos[0].location->path().path().endsWith("c.jpg"));
  EXPECT_FALSE(recorder.loaded[0].photos[0].target);
  EXPECT_FALSE(recorder.loaded[0].photos[0].asLayer);
  EXPECT_EQ(recorder.loaded[0].pluginID, kEdit);

  // Edit to browse: no photos, so nothing is opened.
  modules.edit().selection = keys;
  manager->switchToPluginSlot(kBrowse);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_EQ(recorder.loaded.size(), 1);

  // Browse to resize: again the last key only.
  manager->switchToPluginSlot(kResize);
  EXPECT_EQ(manager->curPluginID(), kResize);
  ASSERT_EQ(recorder.loaded.size(), 2);
  EXPECT_EQ(recorder.loaded[1].photos.size(), 1);
  EXPECT_TRUE(recorder.loaded[1].browseToResize);
}

TEST_F(SwitchTest, PhotosReachTheDocumentManagerReversedAndFoldersAreWarnedAbout) {
  HMPluginSwitchInfo info(kResize);
  for (const QString& name : {QStringLiteral("1.jpg"), QStringLiteral("2.jpg")}) {
    QVPhotoLocation* location = nullptr;
    ASSERT_EQ(QVPhotoLocationFactory::initialize(Key(HomeFile(name)), &location), 0);
    info.addDoc(location, false, false);
    location->Release();
  }
  QVPhotoLocation* folder = nullptr;
  ASSERT_EQ(QVPhotoLocationFactory::initialize(Key(HomeFile("dir", true), true), &folder), 0);
  info.addDoc(folder, false, false);
  folder->Release();

  EXPECT_TRUE(manager->switchToPluginID(info));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Warning: Subdirectories Not Processed"));
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Your selection contains a folder.")));
  ASSERT_EQ(recorder.loaded.size(), 1);
  ASSERT_EQ(recorder.loaded[0].photos.size(), 2);
  EXPECT_TRUE(recorder.loaded[0].photos[0].location->path().path().endsWith("2.jpg"));
  EXPECT_TRUE(recorder.loaded[0].photos[1].location->path().path().endsWith("1.jpg"));
}

TEST_F(SwitchTest, RequestsThatOpenNothingEndWithoutSwitch) {
  // Only a folder: the warning, and no switch.
  HMPluginSwitchInfo folders(kResize);
  QVPhotoLocation* folder = nullptr;
  ASSERT_EQ(QVPhotoLocationFactory::initialize(Key(HomeFile("only", true), true), &folder), 0);
  folders.addDoc(folder, false, false);
  folder->Release();
  EXPECT_FALSE(manager->switchToPluginID(folders));
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_TRUE(recorder.loaded.isEmpty());

  // Photos that all fail to open: no switch, and the closing mark is taken back.
  HMDoc doc;
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  recorder.openResult = 1002;  // the photo does not open
  modules.browse().selection = PhotoKeys({"x.jpg"});
  manager->switchToPluginSlot(kResize);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_FALSE(doc.markedForClosing);
  EXPECT_EQ(recorder.loaded.size(), 1);

  // The main window refuses: what was opened is closed again.
  recorder.openResult = 0;
  host.allowSwitch = false;
  manager->switchToPluginSlot(kResize);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  ASSERT_EQ(recorder.closed.size(), 1);
  EXPECT_EQ(recorder.closed[0].second, 0);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(SwitchTest, PhotoAlreadyOpenKeepsBrowseWithAWarning) {
  HMDocMgr* docs = HMDocMgr::sharedInstance();
  const QString path = HomeFile("open.jpg");
  HMDoc open;
  open.setOriginalPath(QVQtPath(path));
  open.setExploreKey(Key(path));  // opened from the catalogue's photo
  docs->insertDoc(&open, -1);
  modules.browse().selection = {Key(path)};
  manager->switchToPluginSlot(HMConstants::kQVKTZPluginIDDevelop);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Warning: File already open in Layers"));
  EXPECT_EQ(boxes[0].text, QStringLiteral("The photo open.jpg is already open in Layers. Please close it before "
                                          "continuing, or access Zelk Layers while in Layers."));
  EXPECT_TRUE(recorder.loaded.isEmpty());
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(SwitchTest, PersonalityRequestsOfTheCurrentModule) {
  modules.browse().selection = PhotoKeys({"p.jpg"});
  manager->switchToPluginSlot(HMConstants::kQVKTZPluginIDDevelop);
  ASSERT_EQ(manager->curPersonalityID(), HMConstants::kQVKTZPluginIDDevelop);
  journal().clear();

  // The same personality: nothing happens.
  manager->switchToPluginSlot(HMConstants::kQVKTZPluginIDDevelop);
  EXPECT_EQ(journal().count("canSwitchPersonality"), 0);
  EXPECT_EQ(journal().count("switchPersonality"), 0);

  // A refused one: asked, nothing else, the personality stays.
  modules.edit().personalitySwitchAllowed = false;
  manager->switchToPluginSlot(HMConstants::kQVKTZPluginIDDovraEffects);
  EXPECT_EQ(journal().count("canSwitchPersonality"), 1);
  EXPECT_EQ(journal().count("switchPersonality"), 0);
  EXPECT_EQ(manager->curPersonalityID(), HMConstants::kQVKTZPluginIDDevelop);

  // An allowed one: the module switches inside itself, without leaving.
  modules.edit().personalitySwitchAllowed = true;
  manager->switchToPluginSlot(HMConstants::kQVKTZPluginIDDovraEffects);
  EXPECT_EQ(journal().count("switchPersonality"), 1);
  EXPECT_EQ(journal().count("deactivate"), 0);
  EXPECT_EQ(manager->curPersonalityID(), HMConstants::kQVKTZPluginIDDovraEffects);
  EXPECT_EQ(manager->curPluginID(), kEdit);
}

// switchToEdit picks the personality that owns the edit's group.
TEST_F(SwitchTest, SwitchToEditPicksThePersonalityOfTheGroup) {
  struct Case {
    int group;
    const QString& personality;
  } const cases[] = {
      {PCModel::kGroupEffects, HMConstants::kQVKTZPluginIDDovraEffects},
      {PCModel::kGroupPortrait, HMConstants::kQVKTZPluginIDDovraPortrait},
      {PCModel::kGroupAdjustment, HMConstants::kQVKTZPluginIDLocalAdjustments},
      {PCModel::kGroupSky, HMConstants::kQVKTZPluginIDZandrel},
      {PCModel::kGroupNone, HMConstants::kQVKTZPluginIDDevelop},
  };
  modules.browse().selection = PhotoKeys({"s.jpg"});
  for (const Case& c : cases) {
    manager->switchToEdit(QVCoreStackPath(c.group, 2));
    EXPECT_EQ(manager->curPluginID(), kEdit);
    EXPECT_EQ(manager->curPersonalityID(), c.personality) << c.group;
    EXPECT_EQ(manager->curPlugin()->runInfo().stackPath, QVCoreStackPath(c.group, 2));
  }
}

TEST_F(SwitchTest, RequestToTheCurrentModuleWithFilesHandsThemOver) {
  Activate(kResize);
  journal().clear();
  HMPluginSwitchInfo info(kResize);
  info.files = {QVQtPath(QStringLiteral("/a.tif")), QVQtPath(QStringLiteral("/b.tif"))};
  EXPECT_TRUE(manager->switchToPluginID(info));
  EXPECT_EQ(journal().count("deactivate"), 0);
  EXPECT_EQ(journal().count("activate"), 0);
  EXPECT_EQ(modules.resize().handledFiles.size(), 2);

  // Browse to browse: left and entered again.
  Activate(kBrowse);
  journal().clear();
  HMPluginSwitchInfo again(kBrowse);
  EXPECT_TRUE(manager->switchToPluginID(again));
  EXPECT_TRUE(journal().containsInOrder({"deactivate", "pluginDeactivated", "pluginSwitched", "activate"}));
  EXPECT_EQ(manager->curPluginID(), kBrowse);
}

TEST_F(SwitchTest, ModuleThatKeepsTheFocusIsNotLeft) {
  modules.browse().deactivateAllowed = false;
  HMPluginSwitchInfo info(kResize);
  EXPECT_TRUE(manager->switchToPluginID(info));
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_EQ(journal().count("deactivate"), 0);
}

// The texts of the apply and cancel buttons for modules that edit photos, without a host or
// a document: the edit module speaks of Edit, the others of the host; a module's own wins.
TEST_F(SwitchTest, ApplyAndCancelTexts) {
  HMPluginSwitchInfo edit(kEdit);
  ASSERT_TRUE(manager->switchToPluginID(edit));
  EXPECT_EQ(host.applyTexts, (QStringList{"Cancel", "Done", "Reverts any edits performed in this editing session.",
                                          "Saves all edits performed and leaves Edit."}));
  EXPECT_EQ(manager->curPlugin()->runInfo().hostApplyText, QStringLiteral("Done"));

  HMPluginSwitchInfo resize(kResize);
  ASSERT_TRUE(manager->switchToPluginID(resize));
  EXPECT_EQ(host.applyTexts, (QStringList{"Cancel", "Done", "Cancel and return to the host",
                                          "Applies your settings and returns to the host."}));

  manager->pluginForID(kResize)->info().applyText = QStringLiteral("Resize Now");
  HMPluginSwitchInfo again(kBrowse);
  ASSERT_TRUE(manager->switchToPluginID(again));
  EXPECT_TRUE(host.applyTexts[1].isEmpty());  // browse edits no photos: its own (empty) texts
  ASSERT_TRUE(manager->switchToPluginID(resize));
  EXPECT_EQ(host.applyTexts[1], QStringLiteral("Resize Now"));
}

// The view index an activation shows, and the browse view kept between activations.
TEST_F(SwitchTest, ViewIndexAndBrowseViewKept) {
  HMPlugin* browse = manager->pluginForID(kBrowse);
  struct Case {
    int browseView;  // browse's view before it is entered again
    bool expanded;   // the filmstrip after leaving edit
    int expectedIndex;
  } const cases[] = {{-1, false, 0}, {2, false, 2}, {2, true, 1}, {3, true, 3}, {0, true, 1}};
  for (const Case& c : cases) {
    HMPluginSwitchInfo edit(kEdit);
    ASSERT_TRUE(manager->switchToPluginID(edit));
    EXPECT_EQ(host.viewIndex, int(kKTZViewEdit));
    browse->runInfo().browseView = c.browseView;
    host.filmstripExpanded = c.expanded;
    HMPluginSwitchInfo back(kBrowse);
    ASSERT_TRUE(manager->switchToPluginID(back));
    EXPECT_EQ(host.viewIndex, c.expectedIndex) << c.browseView << " " << c.expanded;
    EXPECT_EQ(browse->runInfo().browseView, c.expectedIndex);
    EXPECT_TRUE(host.filmstripAllowed);
  }
  // The resize module (with a personality) shows the resize view; the watermark module, 0.
  HMPluginSwitchInfo resize(kResize);
  ASSERT_TRUE(manager->switchToPluginID(resize));
  EXPECT_EQ(host.viewIndex, int(kKTZViewResize));
  EXPECT_EQ(manager->curPlugin()->runInfo().personalityID, kResize);
  HMPluginSwitchInfo watermark(HMConstants::kQVKTZPluginIDDovraWatermark);
  ASSERT_TRUE(manager->switchToPluginID(watermark));
  EXPECT_EQ(host.viewIndex, int(kKTZViewGrid));
}

// The host kind of a run and what it leaves available.
TEST_F(SwitchTest, RunHostKindAndAvailability) {
  struct Case {
    const char* name;
    bool proxy;
    int proxyHost;
    int conduitHost;
    const QString* module;
    int kind;
    bool crop, text, exportable, notPhotoshopStyle;
  } const cases[] = {
      {"no host", false, 0, HMConduitMgr::kHostNone, &kEdit, kKTZConduitHostNone, true, true, true, true},
      {"Photoshop", true, HMProxyMgr::kHostPhotoshop, 0, &kEdit, kKTZConduitHostPhotoshop, false, false, false, false},
      {"Apple Photos", true, HMProxyMgr::kHostApplePhotos, 0, &kEdit, kKTZConduitHostApplePhotos, true, true, false,
       false},
      {"Apple Photos, resize", true, HMProxyMgr::kHostApplePhotos, 0, &kResize, kKTZConduitHostApplePhotos, false, true,
       false, false},
      {"Affinity Photo", true, HMProxyMgr::kHostAffinityPhoto, 0, &kEdit, kKTZConduitHostAffinityPhoto, false, false,
       false, false},
      {"Lightroom", false, 0, HMConduitMgr::kHostLightroom, &kEdit, kKTZConduitHostLightroom, true, true, true, true},
      {"Capture One", false, 0, HMConduitMgr::kHostCaptureOne, &kEdit, kKTZConduitHostCaptureOne, true, true, true,
       true},
  };
  for (const Case& c : cases) {
    Activate(kBrowse);
    HMProxyMgr::sRunning = c.proxy;
    HMProxyMgr::sHost = c.proxyHost;
    HMConduitMgr::sharedInstance()->host = c.conduitHost;
    HMPluginSwitchInfo info(*c.module);
    info.plugin = manager->pluginForID(*c.module);
    ASSERT_EQ(manager->switchToPlugin(info), 0) << c.name;
    const KTZRunInfo& run = manager->curPlugin()->runInfo();
    EXPECT_EQ(int(run.conduitHost), c.kind) << c.name;
    EXPECT_EQ(run.cropAvailable, c.crop) << c.name;
    EXPECT_EQ(run.textAvailable, c.text) << c.name;
    EXPECT_EQ(manager->isExportAvailable(), c.exportable) << c.name;
    EXPECT_EQ(run.notPhotoshopStyleHost, c.notPhotoshopStyle) << c.name;
    // A catalogue host's round trip keeps no slideshow and returns the document to the host.
    const bool catalogueHost = c.conduitHost != HMConduitMgr::kHostNone;
    EXPECT_EQ(run.slideshowAvailable, !catalogueHost && c.text) << c.name;
    EXPECT_EQ(run.docMode, catalogueHost ? 2 : 1) << c.name;
    HMProxyMgr::sRunning = false;
    HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostNone;
  }
}

TEST_F(SwitchTest, MissingToolManagerAndNavigatorSkipTheirSteps) {
  host.withToolManager = false;
  host.withNavigator = false;
  HMDoc doc;
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  HMPluginSwitchInfo edit(kEdit);
  EXPECT_TRUE(manager->switchToPluginID(edit));
  EXPECT_EQ(manager->curPluginID(), kEdit);
  EXPECT_EQ(journal().count("RemoveAllTools"), 0);
  EXPECT_EQ(journal().count("selectNavigatorView"), 0);
  EXPECT_EQ(doc.previewType(), kKTZPreviewerMain);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(SwitchTest, StoredSettingsNeedARunningCatalogue) {
  KTZRunInfo run;
  QVExploreService::sRunning = false;
  EXPECT_EQ(manager->getPresetForPhoto(QStringLiteral("g"), kEdit, run), 1063);
  QVExploreService::sRunning = true;
  QVExploreService::sAboutToShutdown = true;
  EXPECT_EQ(manager->getPresetForPhoto(QStringLiteral("g"), kEdit, run), 1063);
  QVExploreService::sAboutToShutdown = false;
  EXPECT_EQ(manager->getPresetForPhoto(QString(), kEdit, run), 0);
  EXPECT_EQ(manager->getPresetForPhoto(QStringLiteral("g"), kEdit, run), 0);
  EXPECT_EQ(run.preset(), nullptr);  // no stored settings yet

  // A non-destructive target with a document but no running catalogue: the switch ends there.
  QVExploreService::sRunning = false;
  HMDoc doc;
  layereddocfixtures::GiveGlobalID(doc, QStringLiteral("g"));
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  HMPluginSwitchInfo edit(kEdit);
  edit.plugin = manager->pluginForID(kEdit);
  EXPECT_EQ(manager->switchToPlugin(edit), 1063);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(SwitchTest, PresetThatCannotBeLoadedStopsTheSwitchWithAMessage) {
  HMDoc doc;
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  QVRef<KTZPreset> preset(new KTZPreset);
  preset->setLoadResult(1005);
  HMPluginSwitchInfo resize(kResize);
  resize.plugin = manager->pluginForID(kResize);
  resize.setPreset(preset.get());
  EXPECT_EQ(manager->switchToPlugin(resize), 1005);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Cannot Edit Smart Photo"));
  EXPECT_EQ(boxes[0].text,
            QStringLiteral("The Smart Photo cannot be edited. It may be damaged or from an unsupported version."));
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(SwitchTest, BrowseShortcut) {
  ZarvoModuleButton* browse = manager->browseButton();
  ASSERT_NE(browse, nullptr);
  ASSERT_TRUE(browse->isChecked());
  // While browse is current: its grid view, no switch.
  emit browse->shortcutActivated(browse);
  EXPECT_EQ(journal().count("showGridView"), 1);
  EXPECT_EQ(journal().count("deactivate"), 0);
  // Ignored while the flag is set.
  manager->setIgnoreShortcut(true);
  emit browse->shortuctActivatedAmbiguously(browse);
  EXPECT_EQ(journal().count("showGridView"), 1);
  manager->setIgnoreShortcut(false);
  // From another module: the button is clicked, which switches to browse.
  HMPluginSwitchInfo resize(kResize);
  ASSERT_TRUE(manager->switchToPluginID(resize));
  EXPECT_FALSE(browse->isChecked());
  emit browse->shortcutActivated(browse);
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_TRUE(browse->isChecked());
}

}  // namespace
}  // namespace moduletest
