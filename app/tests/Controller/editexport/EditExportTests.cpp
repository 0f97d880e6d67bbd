// The edit controller's exports: the open photo handed to the export dialog from its open
// document, alone while the filmstrip is collapsed and once however the selection holds it, and
// the export manager opening the dialog on those photos; the preset exports' photos and presets,
// nothing without presets used before, the foreground for an edition without background exports;
// and the saver's export of the developed pixels to a named file that never replaces one already
// there; Save As in the format the name or the filter says.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include "EditDocsSupport.h"
#include "HMConstants.h"
#include "HMExportMgr.h"
#include "HMFormatOptions.h"
#include "HMHostConfig.h"
#include "HMQuickExport.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "SettingsCmdsSupport.h"
#include "StackToolSettings.h"
#include "ZarvoMessageBox.h"
#include "ZarvoToolButton.h"

namespace {

// A filmstrip that is expanded or not, with a selection.
class Strip : public KTZFilmstrip {
 public:
  void setCellStyle(const ZarvoBrowserTheme*) override {}
  const ZarvoBrowserTheme* getCellStyle() const override { return nullptr; }
  void setExpanded(bool on) override { expanded = on; }
  bool isExpanded() const override { return expanded; }
  void horizontallyCenterSelection() override {}
  void setDisplayProfile(const QString&) override {}
  // An empty selection still gives a primary: value(0) answers with a default key where at(0)
  // would assert or read past the end.
  void selectionKeys(QVExploreKey& primary, QList<QVExploreKey>& keys) const override {
    primary = selection.value(0);
    keys = selection;
  }
  // The keys come back just as the test set them, unsorted, so a test decides the order the
  // controller sees and can check what it does with it.
  QList<QVExploreKey> sortedSelectionKeys() const override { return selection; }
  bool expanded = false;
  QList<QVExploreKey> selection;
};

// Stands in for the host and exports nothing: it records what the controller hands over, and the
// tests compare those records. The strip and the wells are open members, so a test sets the
// selection or looks up a button directly.
class ExportHost : public KTZHostTestBase {
 public:
  KTZFilmstrip* filmstrip() override { return strip.get(); }
  // Calls pile up while the two flags keep only the last call's values, so a test that counts
  // calls per step clears the list first. The 0 tells the controller that the export went through.
  int exportDocs(const std::vector<KTZHost::ExportEntry>& entries, bool copyStack, bool background) override {
    calls.push_back(entries);
    copied = copyStack;
    inBackground = background;
    return 0;
  }
  void addUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell well) override { wells[well].push_back(button); }
  // Erase after remove takes out every entry of this button, so one added twice would not linger;
  // a button the well does not hold changes nothing.
  void removeUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell well) override {
    auto& buttons = wells[well];
    buttons.erase(std::remove(buttons.begin(), buttons.end(), button), buttons.end());
  }
  QVRef<Strip> strip{new Strip()};
  std::map<int, std::vector<ZarvoToolButton*>> wells;
  std::vector<std::vector<KTZHost::ExportEntry>> calls;
  bool copied = false, inBackground = false;
};

// Each test starts with a real 48 by 32 photo opened from disk, active in a controller that has
// only the develop persona, and with the shared export manager reset.
class EditExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    QImage picture(48, 32, QImage::Format_RGB32);
    // Each pixel tells its own place: red is 5 times x, at most 47 * 5 = 235, and green 7 times y,
    // at most 31 * 7 = 217. Both stay below 256, so a crop can later be checked by colour alone.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) picture.setPixel(x, y, qRgb(x * 5, y * 7, 90));
    source = dir.filePath("photo.png");
    ASSERT_TRUE(picture.save(source, "PNG"));
    PCStackDocCtrlr* opened = nullptr;
    ASSERT_EQ(qvstack::OpenDocument(source, opened), 0);
    doc = QVRef<PCStackDocCtrlr>(opened);
    // The key is what ties the open document to the filmstrip: the tests put kOpen in the strip's
    // selection and expect the controller to find the open photo there.
    doc->setKey(kOpen);
    controller = QVRef<PCController>(new PCController(history));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    // The export manager is one object for the whole process, so calls, a forced result or
    // previous presets from an earlier test would otherwise show up in this one.
    HMExportMgr::sharedInstance()->clearExportCallsForTesting();
    HMExportMgr::sharedInstance()->setExportResultForTesting(0);
    HMExportMgr::sharedInstance()->setPreviousSettingsForTesting({}, false);
  }
  // Deactivation comes first, while the host is still there to give the export button back to;
  // only then is the controller cleaned up.
  void TearDown() override {
    controller->deactivate(false);
    controller->cleanup(true);
    HMExportMgr::sharedInstance()->clearExportCallsForTesting();
    // 1025 is also what the manager answers by itself when it has no dialog to run, so code that
    // exports after this test gets a failure and not the success forced in SetUp.
    HMExportMgr::sharedInstance()->setExportResultForTesting(1025);
  }
  // An export photo carrying a copy of the open document.
  QVRef<HMExportPhoto> OpenCopy() const {
    // When the copy fails the photo comes back without a document, so callers check
    // stackDocCtrlr() before they use it. The local reference is released after the photo has been
    // given the copy, which leaves the photo to keep it alive.
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    QVCoreStackDocCtrlr* copy = nullptr;
    if (doc->createCopy(true, &copy) == 0 && copy) {
      photo->setStackDocCtrlr(copy);
      copy->Release();
    }
    return photo;
  }
  // Members are destroyed from the last to the first: the document and the controller go before
  // the host and the undo stack that the controller was given, and the temporary folder goes after
  // them all. Keep that order when adding members.
  const QVExploreKey kOpen{1, 11}, kOther{1, 12}, kThird{1, 13};
  QTemporaryDir dir;
  QString source;
  KTZUndoStack history;
  ExportHost host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
};

TEST_F(EditExport, TheDialogGetsTheOpenPhotoOnceAndTheExpandedStripsOthers) {
  struct Row {
    bool expanded;
    QList<QVExploreKey> selection;
    std::vector<QVExploreKey> handed;
  };
  // The first row is collapsed, so kOther is dropped although it is selected. In the second kOpen
  // is selected second but handed first, and the others follow in the selection's order. In the
  // third the open photo is also the whole selection and still goes once.
  const Row rows[] = {{false, {kOpen, kOther}, {kOpen}},
                      {true, {kOther, kOpen, kThird}, {kOpen, kOther, kThird}},
                      {true, {kOpen}, {kOpen}}};
  for (const Row& row : rows) {
    host.calls.clear();
    host.strip->expanded = row.expanded;
    host.strip->selection = row.selection;
    controller->onExport();
    ASSERT_EQ(host.calls.size(), 1u);
    const auto& entries = host.calls[0];
    ASSERT_EQ(entries.size(), row.handed.size()) << "expanded " << row.expanded;
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].key, row.handed[i]) << i;
    // The open photo goes from its open document, the others with the edit module's settings key.
    EXPECT_EQ(entries[0].stackDocCtrlr, doc.get());
    // Starts at 1 because entry 0 is the open photo; in the rows that hand over one entry the loop
    // does not run.
    for (size_t i = 1; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].stackDocCtrlr, nullptr);
      EXPECT_EQ(entries[i].settingsKey, HMConstants::kQVKTZPluginIDProcess);
    }
    EXPECT_TRUE(host.copied);
    EXPECT_TRUE(host.inBackground);
  }
}

TEST_F(EditExport, PresetExportsHandTheSelectionAndACopyOfTheOpenDocument) {
  HMExportMgr* exports = HMExportMgr::sharedInstance();
  // No export with presets ran before: nothing.
  controller->onExportWithPreviousSlot();
  EXPECT_TRUE(exports->exportCalls().empty());

  // The strip is still collapsed here, yet both photos are expected below: unlike the export
  // dialog, a preset export takes the selection whether the strip is expanded or not. It also
  // keeps the selection's order, so the open photo stays second.
  host.strip->selection = {kOther, kOpen};
  exports->setPreviousSettingsForTesting({"p1", "p2"}, true);
  controller->onExportWithPreviousSlot();
  ASSERT_EQ(exports->exportCalls().size(), 1u);
  const auto& previous = exports->exportCalls()[0];
  EXPECT_EQ(previous.presetIDs, (std::vector<std::string>{"p1", "p2"}));
  EXPECT_TRUE(previous.background);
  ASSERT_EQ(previous.photos.size(), 2u);
  EXPECT_EQ(previous.photos[0]->exploreKey(), kOther);
  EXPECT_EQ(previous.photos[1]->exploreKey(), kOpen);
  ASSERT_NE(previous.photos[1]->stackDocCtrlr(), nullptr);
  // The photo must carry a different object from the open document, so that a background export
  // does not share it with the editing that goes on.
  EXPECT_NE(previous.photos[1]->stackDocCtrlr(), doc.get());
  EXPECT_NE(previous.photos[1]->developSettings(), nullptr);
  EXPECT_NE(previous.photos[1]->nativeDoc(), nullptr);
}

TEST_F(EditExport, APresetExportRunsInTheForegroundWithoutBackgroundExports) {
  HMExportMgr* exports = HMExportMgr::sharedInstance();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  // A copy of its own, since the rows replace the product key in the shared configuration and the
  // first value is needed again at the end.
  QVQtCF::Ref<CFStringRef> product(CFStringCreateCopy(nullptr, config->productKey()));
  struct Row {
    CFStringRef product;
    bool setting, background;
  };
  // Background needs both the edition and the setting: the first row has both, the second lacks
  // the setting, and the third has the setting on but an edition that does not allow it.
  const Row rows[] = {{kQVProductDovraPhotoPellora, true, true},
                      {kQVProductDovraPhotoPellora, false, false},
                      {kQVProductDovraEffects, true, false}};
  for (const Row& row : rows) {
    exports->clearExportCallsForTesting();
    config->setProductKey(row.product);
    HMSettings::sharedInstance()->setExportInBackground(row.setting);
    controller->onExportWithPreset("preset");
    ASSERT_EQ(exports->exportCalls().size(), 1u);
    EXPECT_EQ(exports->exportCalls()[0].presetIDs, (std::vector<std::string>{"preset"}));
    EXPECT_EQ(exports->exportCalls()[0].background, row.background) << row.setting;
  }
  // The last row leaves the process running as the effects edition, and later tests would see that
  // without this.
  config->setProductKey(product.get());
  HMSettings::sharedInstance()->setExportInBackground(true);
}

TEST_F(EditExport, AnExportWritesTheDevelopedPixelsAndNeverReplacesAFile) {
  QVCoreStackCropInfo crop;
  crop.applied = true;
  // Left, top, width and height: the last column kept is 8 + 30 - 1 = 37 and the last row 4 + 20 -
  // 1 = 23.
  crop.rect = {8, 4, 30, 20};
  ASSERT_EQ(controller->applyCrop(crop), 0);
  // The name is taken before the export starts, so the saver has to choose between replacing the
  // file and finding another name.
  const QString target = dir.filePath("out.png");
  QFile kept(target);
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("the person's own file");
  kept.close();
  QVCoreStackDocSave saver;
  saver.setFileFormat(8);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  saver.setSaveColorProfile(srgb);
  // Drops only the reference made here; the saver still needs the profile when it exports below,
  // so it has to hold its own.
  QVColorProfileRelease(srgb);
  ASSERT_EQ(saver.exportFile(&host, QVQtPath(target), doc.get(), false, nullptr), 0);
  // A taken name is no error: the call returns 0 and the file goes to another name, so a caller
  // has to ask writtenPath() where it went and not assume the target.
  const QString written = saver.writtenPath().path();
  EXPECT_NE(written, target);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("the person's own file"));
  kept.close();
  const QImage exported(written);
  ASSERT_FALSE(exported.isNull()) << written.toStdString();
  EXPECT_EQ(exported.size(), QSize(30, 20));
  // The crop's corner is the photo's pixel (8, 4), its far corner (37, 23), within a few levels
  // of the round trip through the render's profile.
  const QColor corner = exported.pixelColor(0, 0), far = exported.pixelColor(29, 19);
  // From the picture's formula: at (8, 4) red is 8 * 5 = 40 and green 4 * 7 = 28; at (37, 23) red
  // is 37 * 5 = 185 and green 23 * 7 = 161. A crop off by one pixel shifts red by 5 or green by 7,
  // more than the 4 allowed.
  EXPECT_NEAR(corner.red(), 40, 4);
  EXPECT_NEAR(corner.green(), 28, 4);
  EXPECT_NEAR(far.red(), 185, 4);
  EXPECT_NEAR(far.green(), 161, 4);
  // With the person's word the file is replaced; nothing else is left beside it.
  QVCoreStackDocSave replacing;
  replacing.setFileFormat(8);
  ASSERT_EQ(replacing.exportFile(&host, QVQtPath(target), doc.get(), true, nullptr), 0);
  EXPECT_EQ(replacing.writtenPath().path(), target);
  EXPECT_EQ(QImage(target).size(), QSize(30, 20));
  // The three are the photo itself, the first export under its other name, and the replaced
  // out.png; a temporary file left behind would make four.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(EditExport, EachActivationHasOneExportButtonInUtilityWellTwo) {
  // Active since SetUp: one button, the one the controller names; a click exports.
  ASSERT_EQ(host.wells[kKTZUtilityToolWellRightBottom].size(), 1u);
  ZarvoToolButton* button = host.wells[kKTZUtilityToolWellRightBottom][0];
  EXPECT_EQ(button, controller->exportButton());
  EXPECT_EQ(button->toolTip(), QStringLiteral("Export..."));
  button->click();
  EXPECT_EQ(host.calls.size(), 1u);
  // Two rounds, because a button that deactivation left in the well would make the count grow with
  // each activation. The button is gone after deactivate, so a pointer to it must not be kept
  // across visits.
  for (int round = 0; round < 2; ++round) {
    controller->deactivate(false);
    EXPECT_TRUE(host.wells[kKTZUtilityToolWellRightBottom].empty()) << round;
    EXPECT_EQ(controller->exportButton(), nullptr);
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    EXPECT_EQ(host.wells[kKTZUtilityToolWellRightBottom].size(), 1u) << round;
  }
  // A photo swapped in while the module is up keeps the one button.
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), true), 0);
  EXPECT_EQ(host.wells[kKTZUtilityToolWellRightBottom].size(), 1u);
}

TEST_F(EditExport, TheOpenPhotosExportOpensTheExportDialogOnItsPhotos) {
  HMExportMgr* exports = HMExportMgr::sharedInstance();
  // Takes away the result forced in SetUp, so that the codes below come from the manager's own
  // path through the dialog.
  exports->clearExportResultForTesting();
  QVRef<HMExportPhoto> open = OpenCopy();
  ASSERT_NE(open->stackDocCtrlr(), nullptr);
  QVRef<HMExportPhoto> other(new HMExportPhoto());
  other->setExploreKey(kOther);
  struct Row {
    bool accepted;
    int code;
  };
  // Cancel exports nothing; Export with no preset enabled runs nothing either.
  for (const Row& row : {Row{false, 1007}, Row{true, 0}}) {
    int shown = 0, count = 0;
    std::vector<HMExportPhoto*> handed;
    // The runner writes to this round's locals by reference, so it is set anew in each round.
    exports->setDialogRunner(
        [&](const _HMExportContextInfo& context, QWidget*, std::vector<QVRef<HMExportParams2>>&) {
          ++shown;
          count = context.photoCount;
          // The list may be null, hence the test before count(); the number of photos is read
          // separately from the context.
          for (size_t i = 0; context.photoList && i < context.photoList->count(); ++i)
            handed.push_back(context.photoList->photoAt(i));
          return row.accepted;
        });
    EXPECT_EQ(exports->exportPhotosNdeSettingsPath({open.get(), other.get()}, nullptr, nullptr, true, true, true),
              row.code);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(count, 2);
    // The open photo with its document, in the order handed.
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0], open.get());
    EXPECT_EQ(handed[0]->stackDocCtrlr(), open->stackDocCtrlr());
    EXPECT_EQ(handed[1]->exploreKey(), kOther);
  }
  // The runner set last refers to variables that ended with the loop, so it must be gone before
  // the next export call.
  exports->setDialogRunner({});
  EXPECT_EQ(exports->exportPhotosNdeSettingsPath({open.get()}, nullptr, nullptr, true, true, true), 1025)
      << "no dialog, no export";
  // No dialog is set here either, yet the answer is 1005 and not 1025: an empty list is turned
  // down before a dialog is looked for.
  EXPECT_EQ(exports->exportPhotosNdeSettingsPath({}, nullptr, nullptr, true, true, true), 1005);
}

}  // namespace

namespace {

TEST(SaveAs, TheNameOrTheFilterGivesTheFormatAndTheSuffix) {
  struct Row {
    const char* name;
    int filterType;  // the selected filter's type; 0 for a filter none of the six
    int type;
    const char* saved;
  };
  // A known suffix beats the filter in any case and is kept as typed: a.TIFF with the JPEG filter
  // is type 3. An unknown one counts as part of the name, so photo.bmp with filter 4 becomes
  // photo.bmp.psd. A dot at the end is used and not doubled, a dot in a folder's name is no
  // suffix, and with neither suffix nor filter the type falls back to 4, Photoshop.
  const Row rows[] = {
      {"photo", 2, 2, "photo.jpg"},          {"name.", 8, 8, "name.png"},
      {"photo.bmp", 4, 4, "photo.bmp.psd"},  {"photo.bmp", 3, 3, "photo.bmp.tif"},
      {"a.TIFF", 2, 3, "a.TIFF"},            {"a.jpeg", 8, 2, "a.jpeg"},
      {"big", 7, 7, "big.psb"},              {"raw", 9, 9, "raw.dng"},
      {"plain", 0, 4, "plain.psd"},          {"dir.v2/photo", 8, 8, "dir.v2/photo.png"},
  };
  for (const Row& row : rows) {
    const QString filter = row.filterType ? HMQuickExport::filterStr(row.filterType) : QStringLiteral("All (*)");
    const int type = HMQuickExport::saveImageFormatTypeFromFilename(row.name, filter);
    EXPECT_EQ(type, row.type) << row.name;
    EXPECT_EQ(HMQuickExport::addFileExtensionIfMissing(row.name, type), QString(row.saved)) << row.name;
  }
  EXPECT_EQ(HMQuickExport::filterStr(2), QStringLiteral("Jpeg (*.jpg *.jpeg)"));
  EXPECT_EQ(HMQuickExport::filterStr(0), QStringLiteral("Photoshop (*.psd)"));
  EXPECT_EQ(HMQuickExport::allFilters().split(QStringLiteral(";;")).size(), 6);
}

}  // namespace

TEST_F(EditExport, SaveAsWritesTheChosenFormatWithItsProfileAndCancelWritesNothing) {
  HMSettings* settings = HMSettings::sharedInstance();
  // The settings are shared by the process, so the test sets its own starting point. The empty
  // folder is what makes the first proposal fall back to the photo's own folder.
  settings->setLastQuickExportFileType(2);
  settings->setLastQuickExportJpegQuality(80);
  settings->setLastQuickExportDir(QString());
  QTemporaryDir into;
  ASSERT_TRUE(into.isValid());
  std::vector<ZarvoMessageBoxRecord> boxes;
  // Presses the default button in place of a person, so a message box cannot block the run, and
  // keeps a record so that the end of the test can show none came up.
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& box) {
    boxes.push_back(box);
    return box.defaultButton;
  });
  // -2 means the question was never put; it differs from -1, which is used further down as the
  // answer that cancels.
  int askedQuality = -2;
  int quality = 55;
  HMFormatOptions::setResponderForTesting([&](int proposed) {
    askedQuality = proposed;
    return quality;
  });
  QString proposed, selected;
  HMQuickExport::Answer answer;
  // The stub reads the answer by reference at the time of the call, so each step sets it just
  // before it saves.
  HMQuickExport::setDialogForTesting([&](const QString& path, const QString& filter) {
    proposed = path;
    selected = filter;
    return answer;
  });
  HMQuickExport quick;

  // JPEG, the quality asked at the remembered value; the file carries a profile; the answer is remembered.
  answer = {into.filePath("saved"), HMQuickExport::filterStr(2)};
  ASSERT_EQ(quick.save(nullptr, doc.get()), 0);
  EXPECT_EQ(proposed, dir.filePath("photo.jpg")) << "proposed beside the photo in the remembered format";
  EXPECT_EQ(selected, HMQuickExport::filterStr(2));
  EXPECT_EQ(askedQuality, 80);
  const QString jpeg = into.filePath("saved.jpg");
  EXPECT_EQ(QString::fromLatin1(QImageReader::imageFormat(jpeg)), QStringLiteral("jpeg"));
  EXPECT_EQ(QImage(jpeg).size(), QSize(48, 32));
  EXPECT_TRUE(QImage(jpeg).colorSpace().isValid()) << "the file carries its colour profile";
  EXPECT_EQ(settings->lastQuickExportDir(), into.path());
  EXPECT_EQ(settings->lastQuickExportFileType(), 2);
  // The remembered quality is the 55 that was answered, not the 80 that was proposed.
  EXPECT_EQ(settings->lastQuickExportJpegQuality(), 55);

  // PNG by the name's suffix whatever the filter; no quality asked.
  askedQuality = -2;
  answer = {into.filePath("second.png"), HMQuickExport::filterStr(2)};
  ASSERT_EQ(quick.save(nullptr, doc.get()), 0);
  EXPECT_EQ(askedQuality, -2);
  EXPECT_EQ(QString::fromLatin1(QImageReader::imageFormat(into.filePath("second.png"))), QStringLiteral("png"));
  // What is remembered is the type written, 8 from the .png suffix, and not the filter's 2.
  EXPECT_EQ(settings->lastQuickExportFileType(), 8);

  // Cancelled in the dialog, or at the JPEG quality: 1007, nothing written, nothing remembered.
  const QStringList before = QDir(into.path()).entryList(QDir::Files);
  // An empty path is how the dialog reports a cancel. The second attempt below gets past the
  // dialog with a good name and stops at the quality; that the type stays 8 there shows that
  // settings are stored only once the save has gone through.
  answer = {QString(), HMQuickExport::filterStr(2)};
  EXPECT_EQ(quick.save(nullptr, doc.get()), 1007);
  quality = -1;
  answer = {into.filePath("third.jpg"), HMQuickExport::filterStr(2)};
  EXPECT_EQ(quick.save(nullptr, doc.get()), 1007);
  EXPECT_EQ(QDir(into.path()).entryList(QDir::Files), before);
  EXPECT_EQ(settings->lastQuickExportFileType(), 8);
  EXPECT_EQ(settings->lastQuickExportJpegQuality(), 55);
  // A missing document has its own code, so a caller can tell it from a person's cancel.
  EXPECT_EQ(quick.save(nullptr, nullptr), 1005);
  EXPECT_TRUE(boxes.empty());

  // These stubs are kept outside the test and refer to its locals, so they must be cleared before
  // it returns.
  HMQuickExport::setDialogForTesting({});
  HMFormatOptions::setResponderForTesting({});
  ZarvoMessageBox::setResponder({});
  settings->setLastQuickExportDir(QString());
  settings->setLastQuickExportFileType(0);
  settings->setLastQuickExportJpegQuality(80);
}

// Every format the save dialog offers is written: a file of that kind, whole, under the name asked.
TEST_F(EditExport, SaveAsWritesEveryFormatItOffers) {
  HMSettings* settings = HMSettings::sharedInstance();
  QTemporaryDir into;
  ASSERT_TRUE(into.isValid());
  std::vector<ZarvoMessageBoxRecord> boxes;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& box) {
    boxes.push_back(box);
    return box.defaultButton;
  });
  // A fixed, valid quality, so that the JPEG row is not taken for a cancelled one.
  HMFormatOptions::setResponderForTesting([](int) { return 90; });
  HMQuickExport::Answer answer;
  HMQuickExport::setDialogForTesting([&](const QString&, const QString&) { return answer; });
  struct Row {
    int type;
    const char* name;
    QByteArray head;  // the kind's first bytes
  };
  // The lengths are given because some heads hold a zero byte, at which a plain string would end:
  // the PSD and PSB heads differ only in their sixth byte and would become the same. TIFF and DNG
  // share one head, so this check does not tell those two apart.
  const Row rows[] = {
      {4, "a.psd", QByteArray("8BPS\0\1", 6)}, {7, "a.psb", QByteArray("8BPS\0\2", 6)},
      {3, "a.tif", QByteArray("II*\0", 4)},    {2, "a.jpg", QByteArray("\xff\xd8\xff", 3)},
      {8, "a.png", QByteArray("\x89PNG", 4)},  {9, "a.dng", QByteArray("II*\0", 4)},
  };
  HMQuickExport quick;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    answer = {into.filePath(QString::fromLatin1(row.name)), HMQuickExport::filterStr(row.type)};
    EXPECT_EQ(quick.save(nullptr, doc.get()), 0);
    QFile file(answer.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A TIFF or DNG may be written in either byte order, so a start with MM is accepted too, but
    // only for the rows whose head starts with II.
    EXPECT_TRUE(bytes.startsWith(row.head) || (row.head.startsWith("II") && bytes.startsWith("MM\0*")))
        << bytes.left(8).toHex().constData();
    // The photo's pixels are in it: read back where a reader here knows the kind, else by its size.
    QImageReader reader(answer.path);
    // Which kinds can be read depends on the image plugins installed. Without a reader the file
    // must be larger than 48 * 32 = 1536 bytes, more than one byte for each pixel, which a file of
    // headers alone would hardly reach.
    if (reader.canRead())
      EXPECT_EQ(reader.read().size(), QSize(48, 32));
    else
      EXPECT_GT(bytes.size(), 48 * 32);
    EXPECT_EQ(settings->lastQuickExportFileType(), row.type);
  }
  // On a failure this prints the first box's text, which says what the save complained about.
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front().text.toStdString());
  HMQuickExport::setDialogForTesting({});
  HMFormatOptions::setResponderForTesting({});
  ZarvoMessageBox::setResponder({});
  // The folder saved to is deleted when the test ends, so it must not stay behind as the
  // remembered one.
  settings->setLastQuickExportDir(QString());
}
