// The manager's batch entry points over documents (apply and the resized image), the save-as
// information, the active module's documents (open and close by exit mode) and the mask mode a
// document shows after an activation.
#include "HMSaveInfo.h"
#include "KTZBatchInfo.h"
#include "KTZPreset.h"
#include "ModulesTestSupport.h"
#include "QVCoreViewController.h"

namespace moduletest {
namespace {

class DocumentsBatchTest : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
  }
  // A current document over an empty core document at a path of the test's home.
  void OpenDoc(HMDoc& doc, const QString& name = QStringLiteral("doc.jpg")) {
    layereddocfixtures::GiveCoreDoc(doc, HomeFile(name));
    docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  }
};

TEST_F(DocumentsBatchTest, ApplyRunsABatchModuleOverTheDocument) {
  HMDoc doc;
  OpenDoc(doc);
  manager->pluginForID(kResize)->info().supportsBatch = true;
  PlaceholderModule& resize = modules.resize();

  // Unknown module and a module without batch support: -1, nothing asked, the document as it was.
  const int layers = doc.layerCount();
  EXPECT_EQ(manager->apply(QStringLiteral("com.example.none"), &doc, nullptr, 1, nullptr, nullptr, QString()), -1);
  EXPECT_EQ(manager->apply(kBrowse, &doc, nullptr, 1, nullptr, nullptr, QString()), -1);
  EXPECT_EQ(journal().count("apply"), 0);
  EXPECT_EQ(doc.layerCount(), layers);
  EXPECT_FALSE(doc.dirty());

  // A batch module gets everything the folder batch passed, and its product settings.
  KTZPreset* preset = new KTZPreset;
  EXPECT_EQ(manager->apply(kResize, &doc, preset, 7, nullptr, CFSTR("text"), QStringLiteral("name")), 0);
  ASSERT_EQ(resize.batchInfos.size(), 1);
  const KTZBatchInfo& batch = resize.batchInfos[0];
  EXPECT_EQ(batch.doc, static_cast<KTZDoc*>(&doc));
  EXPECT_EQ(batch.preset, preset);
  EXPECT_EQ(batch.pluginID, kResize);
  EXPECT_EQ(batch.text, QStringLiteral("text"));
  EXPECT_EQ(batch.name, QStringLiteral("name"));
  EXPECT_EQ(batch.value, 7);
  EXPECT_NE(batch.settings, nullptr);  // made for the call, gone after it
  EXPECT_EQ(preset->calls(), QStringList{QStringLiteral("loadExtendedData(0,8)")});

  // The preset's extended data fails: its code, the module is not asked.
  preset->setLoadResult(1003);
  EXPECT_EQ(manager->apply(kResize, &doc, preset, 0, nullptr, nullptr, QString()), 1003);
  EXPECT_EQ(resize.batchInfos.size(), 1);
  // A preset without a document is refused: its extended data needs the document.
  preset->setLoadResult(0);
  EXPECT_EQ(manager->apply(kResize, nullptr, preset, 0, nullptr, nullptr, QString()), -1);
  EXPECT_EQ(resize.batchInfos.size(), 1);
  // Without a preset a null document goes to the module; its failure comes back.
  resize.applyResult = 1025;
  EXPECT_EQ(manager->apply(kResize, nullptr, nullptr, 0, nullptr, nullptr, QString()), 1025);
  ASSERT_EQ(resize.batchInfos.size(), 2);
  EXPECT_EQ(resize.batchInfos[1].doc, nullptr);
  preset->Release();
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocumentsBatchTest, ResizedImageNeedsADocumentAndCarriesNoBatchValues) {
  HMDoc doc;
  OpenDoc(doc);
  manager->pluginForID(kResize)->info().supportsBatch = true;
  EXPECT_EQ(manager->getResizeImage(QStringLiteral("com.example.none"), &doc, nullptr, nullptr), -1);
  EXPECT_EQ(manager->getResizeImage(kResize, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(journal().count("createResizeImage"), 0);
  EXPECT_EQ(manager->getResizeImage(kResize, &doc, nullptr, nullptr), 0);
  ASSERT_EQ(modules.resize().batchInfos.size(), 1);
  const KTZBatchInfo& batch = modules.resize().batchInfos[0];
  EXPECT_EQ(batch.doc, static_cast<KTZDoc*>(&doc));
  EXPECT_TRUE(batch.pluginID.isEmpty());
  EXPECT_TRUE(batch.text.isEmpty());
  EXPECT_TRUE(batch.name.isEmpty());
  EXPECT_EQ(batch.value, 0);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocumentsBatchTest, SaveAsInformationAsksForALocation) {
  auto* wrapper = reinterpret_cast<QVNDPresetWrapper*>(0x10);  // passed through, never used
  for (bool flatten : {false, true}) {
    const HMSaveInfo info = manager->getSaveAsSaveInfo(nullptr, wrapper, flatten, !flatten);
    EXPECT_EQ(info.preset, wrapper);
    EXPECT_EQ(info.flatten, flatten);
    EXPECT_EQ(info.secondSaveAsOption, !flatten);
    // Outside the stand-alone HDR edition a catalogue host changes nothing.
    EXPECT_EQ(info.askForLocation, !HMHostConfig::sharedInstance()->hdrStandalone());
  }
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostLightroom;
  const HMSaveInfo hosted = manager->getSaveAsSaveInfo(nullptr, nullptr, false, false);
  EXPECT_EQ(hosted.askForLocation, !HMHostConfig::sharedInstance()->hdrStandalone());
  EXPECT_EQ(hosted.saveAs, hosted.askForLocation);
}

TEST_F(DocumentsBatchTest, OpenDocHandsTheModuleTheFilmstripsPhoto) {
  // No active module: nothing.
  EXPECT_EQ(manager->openDoc(QVExploreKey()), 0);
  Activate(kResize);
  // A module that takes no filmstrip documents: nothing.
  EXPECT_EQ(manager->openDoc(Key(HomeFile("a.jpg"))), 0);
  EXPECT_EQ(journal().count("openDoc2"), 0);

  manager->curPlugin()->info().acceptsFilmstripDocs = true;
  const QString path = HomeFile("b.jpg");
  EXPECT_EQ(manager->openDoc(Key(path)), 0);
  ASSERT_EQ(modules.resize().openedLocations.size(), 1);
  EXPECT_EQ(modules.resize().openedLocations[0], path);

  // An invalid key closes the module's current document and opens nothing.
  HMDoc doc;
  OpenDoc(doc);
  manager->curPlugin()->setExitMode(kKTZExitModeApply);
  journal().clear();
  EXPECT_EQ(manager->openDoc(QVExploreKey()), 0);
  EXPECT_EQ(journal().operations(), (QStringList{"closeDoc2", "openDoc2"}));
  EXPECT_TRUE(modules.resize().openedLocations.last().isEmpty());

  // The edit module opens the photo it is handed as its document.
  docmgrtest::DocMgrRecorder::CloseAll();
  Activate(kEdit);
  manager->curPlugin()->info().acceptsFilmstripDocs = true;
  const QString photo = HomeFile("c.jpg");
  EXPECT_EQ(manager->openDoc(Key(photo)), 0);
  ASSERT_NE(HMDocMgr::sharedInstance()->current(), nullptr);
  EXPECT_EQ(HMDocMgr::sharedInstance()->current()->docPath().path(), photo);
  docmgrtest::DocMgrRecorder::CloseAll();
  Activate(kResize);
  OpenDoc(doc);
  manager->curPlugin()->setExitMode(kKTZExitModeApply);

  // A close that fails stops the open.
  modules.resize().closeDocResult = 1003;
  journal().clear();
  EXPECT_EQ(manager->openDoc2(nullptr), 1003);
  EXPECT_EQ(journal().operations(), QStringList{"closeDoc2"});
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocumentsBatchTest, CloseDocByExitMode) {
  EXPECT_EQ(manager->closeDoc(), 1003);
  EXPECT_EQ(manager->closeDoc2(), 1003);
  Activate(kEdit);
  // No document: 0, the module is not asked.
  EXPECT_EQ(manager->closeDoc(), 0);
  EXPECT_EQ(manager->closeDoc2(), 0);
  EXPECT_EQ(journal().count("closeDoc") + journal().count("closeDoc2"), 0);

  HMDoc doc;
  OpenDoc(doc);
  HMPlugin* edit = manager->curPlugin();
  struct Case {
    const char* name;
    bool resize;
    KTZExitMode mode;
    bool second;     // closeDoc2
    int result;      // the manager's answer
    int closedWith;  // exit mode the module was asked to close with, -1 when not asked
    KTZExitMode modeAfter;
  } cases[] = {
      {"apply closes", false, kKTZExitModeNonDestructive, false, 0, 3, kKTZExitModeNonDestructive},
      {"none, applies on leaving", false, kKTZExitModeNone, false, 0, 3, kKTZExitModeNonDestructive},
      {"none, keeps its work", true, kKTZExitModeNone, false, 1025, -1, kKTZExitModeApply},
      {"done refuses", false, kKTZExitModeApply, false, 1025, -1, kKTZExitModeApply},
      {"cancel refuses", false, kKTZExitModeCancel, false, 1025, -1, kKTZExitModeCancel},
      {"closeDoc2: edit with done refuses", false, kKTZExitModeApply, true, 1025, -1, kKTZExitModeApply},
      {"closeDoc2: resize with done closes", true, kKTZExitModeApply, true, 0, 2, kKTZExitModeApply},
      {"closeDoc2: resize with cancel closes", true, kKTZExitModeCancel, true, 0, 1, kKTZExitModeCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.resize != manager->curPlugin()->isResize()) {
      docmgrtest::DocMgrRecorder::CloseAll();
      Activate(c.resize ? kResize : kEdit);
      docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
    }
    HMPlugin* plugin = manager->curPlugin();
    plugin->setExitMode(c.mode);
    journal().clear();
    EXPECT_EQ(c.second ? manager->closeDoc2() : manager->closeDoc(), c.result);
    const QString call = c.second ? QStringLiteral("closeDoc2") : QStringLiteral("closeDoc");
    if (c.closedWith < 0) {
      EXPECT_EQ(journal().count(call), 0);
    } else {
      ASSERT_EQ(journal().count(call), 1);
      EXPECT_EQ(journal().entriesOf(call)[0].exitMode, c.closedWith);
    }
    EXPECT_EQ(plugin->exitMode(), c.modeAfter);
  }
  (void)edit;

  // A missing source file still counts as closed; other failures come back.
  PlaceholderModule& resize = modules.resize();
  manager->curPlugin()->setExitMode(kKTZExitModeApply);
  resize.closeDocResult = 1059;
  EXPECT_EQ(manager->closeDoc2(), 0);
  resize.closeDocResult = 1003;
  EXPECT_EQ(manager->closeDoc2(), 1003);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocumentsBatchTest, ActivationShowsNoMaskContentInAnyFacet) {
  HMDoc doc;
  OpenDoc(doc);
  QVCoreViewController controller;
  doc.setViewController(&controller);
  for (int32_t facet : {1, 8, 16}) doc.setMaskMode(QVPreviewContentMode(5), QVPreviewDisplayModeFacet(facet), false);
  Activate(kResize);
  for (int32_t facet : {1, 2, 4, 8, 16})
    EXPECT_EQ(uint32_t(doc.maskMode(QVPreviewDisplayModeFacet(facet))), 0x636D534Eu) << facet;  // 'cmSN'
  doc.setViewController(nullptr);
  docmgrtest::DocMgrRecorder::CloseAll();
}

TEST_F(DocumentsBatchTest, ADocumentTakesTheMainPreviewAndItsHomeNamesTheButtonTexts) {
  host.withCoreView = true;
  HMDoc doc;
  OpenDoc(doc);
  doc.homePluginID = kBrowse;
  Activate(kEdit);
  // The edit module draws in the main window's preview: the document takes it and its controller.
  EXPECT_EQ(doc.previewWidget2(), &host.coreView);
  EXPECT_EQ(doc.viewController(), &host.coreViewCtrlr);
  EXPECT_EQ(doc.previewType(), kKTZPreviewerMain);
  // Opened from browse: done saves and closes the photo.
  EXPECT_EQ(host.applyTexts, (QStringList{"Cancel", "Done", "Cancel and close the photo",
                                          "Applies your settings, saves and closes the photo."}));

  // A document of no module's: the edit texts.
  Activate(kBrowse);
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  doc.homePluginID.clear();
  Activate(kEdit);
  EXPECT_EQ(host.applyTexts, (QStringList{"Cancel", "Done", "Reverts any edits performed in this editing session.",
                                          "Saves all edits performed and leaves Edit."}));
  doc.setViewController(nullptr);
  docmgrtest::DocMgrRecorder::CloseAll();
}

}  // namespace
}  // namespace moduletest
