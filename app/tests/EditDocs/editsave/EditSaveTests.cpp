// The saving decision of the edit module: when a photo's settings are written, when it becomes a
// layered photo (after the one-time warning, which the check box turns off for good), the
// second save of a visit that writes nothing, and the question for a document without layers
// whose "Delete File" moves the file to the trash; a layered file whose catalogue entry failed is
// kept and rewritten by the next save; leaving a single-photo edit writes the layered file its
// layers need.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "EditModuleSupport.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "PCController.h"
#include "PCDocItem.h"
#include "PCDocMgr.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackLayer.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {

using editmoduletest::ModuleTest;

class EditSaveTest : public ModuleTest {
 protected:
  // Opens a new photo in the module and waits for its full document.
  PCController* Open(const QString& name) {
    const QVExploreKey key = Photo(name);
    lastKey = key;
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    AddPhoto(run, key, false);
    EXPECT_EQ(module->activate(run), 0);
    EXPECT_TRUE(WaitForLoads());
    return module->controller();
  }
  // A copy of the document's first layer added on top; hidden when asked (the stack model renders
  // one visible layer so far, so a layered file is written only with the others hidden).
  void AddLayer(PCStackDocCtrlr* doc, bool visible = true) {
    QVCoreStackLayer* copy = nullptr;
    ASSERT_EQ(doc->layerAtIndex(0)->createCopy(copy), 0);
    copy->setVisible(visible);
    doc->addLayer(copy, -1);
    copy->Release();
  }
  // The stored settings record of the photo last opened (empty without one).
  QByteArray Record() {
    QVRef<PCDocItem> item(module->docMgr()->itemWithKeyCopy(lastKey));
    return item ? RecordOf(item->guid) : QByteArray();
  }
  static QByteArray RecordOf(const QString& guid) {
    QVNDPresetWrapper* stored = nullptr;
    QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, stored);
    QVRef<QVNDPresetWrapper> held(stored);
    return stored ? stored->data() : QByteArray();
  }
  QVExploreKey lastKey;
  int Boxes(const QString& title) const {
    int n = 0;
    for (const ZarvoMessageBoxRecord& box : boxes) n += box.title == title;
    return n;
  }
};

TEST_F(EditSaveTest, NeedToSaveFile) {
  PCController* controller = Open("table.jpg");
  ASSERT_NE(controller, nullptr);
  PCStackDocCtrlr* doc = module->docCtrlr();
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(controller->needToSaveFile()) << "a one-layer photo as opened";
  AddLayer(doc);
  EXPECT_TRUE(controller->needToSaveFile()) << "a layer added";
  doc->removeLayer(1);
  EXPECT_FALSE(controller->needToSaveFile()) << "back to the layers it had";
}

TEST_F(EditSaveTest, ALaterSaveWritesOnlyWhatChangedSinceTheOneBefore) {
  PCController* controller = Open("twice.jpg");
  ASSERT_EQ(controller->save(), 0);
  EXPECT_EQ(controller->lastSave(), PCController::SaveKind::kSettings) << "a photo without a record gets one";
  const QByteArray first = Record();
  ASSERT_FALSE(first.isEmpty());
  // Nothing changed since: nothing written.
  EXPECT_EQ(controller->save(), 0);
  EXPECT_EQ(controller->lastSave(), PCController::SaveKind::kNone);
  EXPECT_EQ(Record(), first);
  // An edit after a save is not dropped by the next one.
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.rect = _QVRectF{2, 2, 30, 20};
  ASSERT_EQ(controller->pcStackCtrlr()->setCropInfo(crop), 0);
  EXPECT_EQ(controller->save(), 0);
  EXPECT_EQ(controller->lastSave(), PCController::SaveKind::kSettings);
  EXPECT_NE(Record(), first);
}

TEST_F(EditSaveTest, ALayeredPhotoAfterTheWarningWhichTheCheckBoxTurnsOff) {
  HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(true);
  ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
    boxes << box;
    if (box.checkBox) box.checkBox->setChecked(true);
    return box.buttons.value(0);
  });
  PCController* controller = Open("layers.jpg");
  AddLayer(module->docCtrlr(), false);
  ASSERT_EQ(controller->save(), 0);
  EXPECT_EQ(Boxes("Creating Layered Photo"), 1);
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes.last().buttons, QStringList({"Okay"}));
  EXPECT_EQ(controller->lastSave(), PCController::SaveKind::kFile);
  EXPECT_TRUE(controller->lastSavePath().endsWith(".qvphoto")) << controller->lastSavePath().toStdString();
  EXPECT_TRUE(QFileInfo::exists(controller->lastSavePath()));
  EXPECT_TRUE(controller->qvPhotoWarningShown());
  EXPECT_FALSE(HMSettings::sharedInstance()->showQvPhotoCreationWarning()) << "ticked: never again";
  // The next photo made layered shows no warning.
  KTZRunInfo none;
  module->deactivate(none, kKTZExitModeCancel);
  controller = Open("layers2.jpg");
  AddLayer(module->docCtrlr(), false);
  ASSERT_EQ(controller->save(), 0);
  EXPECT_EQ(Boxes("Creating Layered Photo"), 1);
  EXPECT_EQ(controller->lastSave(), PCController::SaveKind::kFile);
  HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(true);
}

TEST_F(EditSaveTest, ADocumentWithoutLayersAsksAndItsFileGoesToTheTrash) {
  QString answer = "Cancel";
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& box) {
    boxes << box;
    return answer;
  });
  PCController* controller = Open("empty.jpg");
  PCStackDocCtrlr* doc = module->docCtrlr();
  const QString path = photos + "/empty.jpg";
  while (doc->numLayers() > 0) doc->removeLayer(0);
  EXPECT_EQ(controller->canCloseDoc(), 1007);
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_EQ(boxes.last().text, "Please add a layer before you close the file.  ");
  EXPECT_EQ(boxes.last().buttons, QStringList({"Cancel", "Delete File"}));
  EXPECT_TRUE(QFileInfo::exists(path)) << "Cancel keeps the file";
  answer = "Delete File";
  EXPECT_EQ(controller->canCloseDoc(), 1059);
  EXPECT_FALSE(QFileInfo::exists(path));
  // Not unlinked: in the trash of this home, from where it can be taken back.
  EXPECT_TRUE(QFileInfo::exists(home + "/.local/share/Trash/files/empty.jpg"));
  // The file gone, closing needs no question.
  EXPECT_EQ(controller->canCloseDoc(), 1059);
}

// A single-photo edit without intermediate files keeps only its settings on leaving, unless its
// layers changed: then the layered file is written, so that the layers' edits are not lost.
TEST_F(EditSaveTest, LeavingASinglePhotoEditWritesTheLayeredFileItsLayersNeed) {
  HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
  struct Row {
    const char* name;
    bool addLayer;
  };
  const Row rows[] = {{"single_settings.jpg", false}, {"single_layers.jpg", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QVExploreKey key = Photo(row.name);
    lastKey = key;
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    run.setEditSingleImage(true);
    AddPhoto(run, key, false);
    ASSERT_EQ(module->activate(run), 0);
    ASSERT_TRUE(WaitForLoads());
    PCController* controller = module->controller();
    ASSERT_TRUE(controller->editSingleImage());
    QVCoreStackCropInfo crop;
    crop.applied = true;
    crop.rect = _QVRectF{2, 2, 30, 20};
    ASSERT_EQ(controller->pcStackCtrlr()->setCropInfo(crop), 0);
    if (row.addLayer) AddLayer(module->docCtrlr(), false);
    QVRef<PCDocItem> item(module->docMgr()->itemWithKeyCopy(key));
    ASSERT_TRUE(item);
    const QString guid = item->guid;
    EXPECT_TRUE(RecordOf(guid).isEmpty()) << "no record before leaving";
    KTZRunInfo leave;
    module->deactivate(leave, kKTZExitModeApply);
    // What the leave wrote, either way.
    EXPECT_EQ(controller->lastSave(), row.addLayer ? PCController::SaveKind::kFile : PCController::SaveKind::kSettings);
    const QString layered = photos + "/" + QFileInfo(row.name).completeBaseName() + ".qvphoto";
    EXPECT_EQ(QFileInfo::exists(layered), row.addLayer) << layered.toStdString();
    if (!row.addLayer) EXPECT_FALSE(RecordOf(guid).isEmpty()) << "the settings record";
  }
  HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(true);
}

// The catalogue gone while the layered file is written (as at quit): the save answers the
// catalogue's code, the file stays, and the edit goes on in it, so the next save writes the same
// file rather than a second one beside it.
TEST_F(EditSaveTest, ALayeredFileWhoseCatalogueEntryFailedIsKeptAndSavedAgainInPlace) {
  HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
  PCController* controller = Open("kept.jpg");
  ASSERT_NE(controller, nullptr);
  AddLayer(module->docCtrlr(), false);
  QVExploreService::sRunning = false;
  const int code = controller->save();
  QVExploreService::sRunning = true;
  EXPECT_EQ(code, 1063);
  const QString layered = QFileInfo(controller->documentPath().path()).absoluteFilePath();
  EXPECT_TRUE(layered.endsWith("kept.qvphoto")) << layered.toStdString();
  EXPECT_TRUE(QFileInfo::exists(layered));
  ASSERT_EQ(controller->save(), 0);
  EXPECT_EQ(controller->lastSave(), PCController::SaveKind::kFile);
  EXPECT_EQ(QFileInfo(controller->lastSavePath()).absoluteFilePath(), layered);
  const QStringList made = QFileInfo(layered).dir().entryList({"kept*.qvphoto"}, QDir::Files);
  EXPECT_EQ(made, QStringList({"kept.qvphoto"}));
  HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(true);
}

}  // namespace
