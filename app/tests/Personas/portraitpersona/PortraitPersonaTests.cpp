// The portrait persona: its record and tabs, and its faces toolbar over a photo with three faces
// in its side file: the first search puts the first face in the edit (checked) and the other two
// waiting (unchecked); a click on a waiting face brings it in as one step, one on a checked face
// targets it; "Delete Face" of a face in the edit and of a waiting one, each one step, and undone.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "PersonaTabsHost.h"
#include "KTZPluginInfo.h"
#include "KTZPluginPersonality.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCView.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVCoreStackListener.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "WYPersona.h"
#include "WYSubView.h"
#include "ZarvoPanes.h"
#include "ZarvoToolButton.h"

namespace {

// The edit view's part: each change message brings the portrait column in step.
class ColumnFollower : public QVCoreStackListener {
 public:
  void stackModelDidChange(QVCoreStackChangeMsg*) override {
    if (view) view->paneController()->syncWithStack();
  }
  WYSubView* view = nullptr;
};

class PortraitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    const QString path = dir.filePath("portrait.jpg");
    QFile side(QVCoreStackGroupPortrait::sideFilePath(path));
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    side.write(R"([{"x":100,"y":100,"w":120,"h":150},{"x":400,"y":120,"w":110,"h":140},{"x":600,"y":300,"w":90,"h":90}])");
    side.close();
    doc = panetest::MakeDoc(800, 600);
    doc->setPath(path);
    controller = QVRef<PCController>(new PCController(undo));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDDovraPortrait}), 0);
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDovraPortrait;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    view = dynamic_cast<WYSubView*>(controller->pcView()->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDDovraPortrait));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->initialize(&overall, &panes, controller.get()), 0);
    view->destroyPanels();
    ASSERT_EQ(view->createPanels(true), 0);
    follower.view = view;
    doc->addListener(&follower);
  }
  void TearDown() override {
    doc->removeListener(&follower);
    view->destroyPanels();
    controller->deactivate(false);
    controller->cleanup(true);
  }
  QList<bool> checks() const {
    QList<bool> out;
    for (ZarvoToolButton* button : view->faceButtons()) out << button->isChecked();
    return out;
  }
  QList<QRectF> faceRects() const {
    QList<QRectF> out;
    for (ZarvoToolButton* button : view->faceButtons())
      out << static_cast<QVCoreStackBundlePortrait*>(view->faceOfButton(button))->faceRect();
    return out;
  }
  QTemporaryDir dir;
  KTZUndoStack undo;
  PersonaTabsHost host;
  QVRef<PCStackDocCtrlr> doc;
  QVRef<PCController> controller;
  WYSubView* view = nullptr;
  ZarvoPanes overall, panes;
  ColumnFollower follower;
};

}  // namespace

TEST(PortraitPersona, RecordAndTabs) {
  QVRef<WYPersona> portrait(new WYPersona());
  KTZPluginInfo info;
  KTZPluginPersonality record;
  portrait->info(info, record);
  EXPECT_EQ(record.personalityID, HMConstants::kQVKTZPluginIDDovraPortrait);
  EXPECT_EQ(record.buttonText, "Portrait AI");
  EXPECT_FLOAT_EQ(record.order, 2.0f);
  EXPECT_EQ(record.toolTip, QStringLiteral("Switch to %1 (%2)")
                                .arg(portrait->displayName(), record.shortcut.toString(QKeySequence::PortableText)));
  PersonaTabsHost host;
  portrait->setHost(&host);
  for (int round = 0; round < 2; ++round) {
    host.calls.clear();
    EXPECT_EQ(portrait->updatePresetTabs(), 0);
    EXPECT_EQ(host.calls.mid(1), QStringList({"hide Filters", "select Presets"}));
  }
}

TEST_F(PortraitTest, TheFirstSearchPutsTheFirstFaceInTheEdit) {
  ASSERT_NE(view->addFaceButton(), nullptr);
  EXPECT_TRUE(view->faceButtons().isEmpty()) << "no face before the search";
  EXPECT_EQ(view->initializeFacesToolbarIfNecessary(), 0);
  EXPECT_EQ(checks(), (QList<bool>{true, false, false}));
  EXPECT_EQ(faceRects(), (QList<QRectF>{QRectF(100, 100, 120, 150), QRectF(400, 120, 110, 140), QRectF(600, 300, 90, 90)}));
  EXPECT_EQ(view->paneController()->panesCount(), 1);
  EXPECT_EQ(view->portraitGroup()->numBundles(), 1);
  EXPECT_EQ(view->portraitGroup()->numDetectedFaces(), 2);
  EXPECT_EQ(undo.count(), 1);
  EXPECT_FALSE(view->paneController()->panesCanMove());
  // The add-face button stands first in the toolbar, before the faces.
  EXPECT_EQ(view->faceButtons().first()->parentWidget(), view->addFaceButton()->parentWidget());
  // A second search adds nothing: the list was not empty before it.
  EXPECT_EQ(view->initializeFacesToolbarIfNecessary(), 0);
  EXPECT_EQ(view->faceButtons().size(), 3);
}

TEST_F(PortraitTest, ClickingAWaitingFaceBringsItInAndACheckedOneStaysAndIsTargeted) {
  view->initializeFacesToolbarIfNecessary();
  const int before = undo.count();
  ZarvoToolButton* second = view->faceButtons()[1];
  second->click();  // waiting: comes into the edit as one step
  EXPECT_EQ(undo.count(), before + 1);
  EXPECT_TRUE(second->isChecked());
  EXPECT_EQ(view->portraitGroup()->numBundles(), 2);
  EXPECT_EQ(view->paneController()->panesCount(), 2);
  ZarvoToolButton* first = view->faceButtons()[0];
  first->click();  // in the edit: stays checked, becomes the target
  EXPECT_TRUE(first->isChecked());
  EXPECT_EQ(undo.count(), before + 1);
  EXPECT_EQ(controller->pcStackCtrlr()->targetBundle(), view->faceOfButton(first));
}

TEST_F(PortraitTest, DeletingAFaceIsOneStepAndUndoBringsItBackAtTheEnd) {
  view->initializeFacesToolbarIfNecessary();
  struct Row {
    int index;           // the button deleted
    bool wasInTheEdit;   // its face was in the edit
    QList<bool> after;   // the buttons after the deletion
    QList<bool> undone;  // and after its undo (the face's button at the end)
  } rows[] = {{0, true, {false, false}, {false, false, true}}, {0, false, {false, true}, {false, true, false}}};
  // Row 2 starts from row 1's undone state: waiting, waiting, in the edit.
  for (const Row& row : rows) {
    ZarvoToolButton* button = view->faceButtons()[row.index];
    QVCoreStackBundle* face = view->faceOfButton(button);
    const QRectF rect = static_cast<QVCoreStackBundlePortrait*>(face)->faceRect();
    EXPECT_EQ(button->isChecked(), row.wasInTheEdit);
    const int steps = undo.index();
    view->deleteFace(button);
    EXPECT_EQ(undo.index(), steps + 1) << row.index;
    EXPECT_EQ(undo.text(undo.index() - 1), "Delete Face");
    EXPECT_EQ(checks(), row.after) << row.index;
    EXPECT_EQ(view->buttonOfFace(face), nullptr);
    undo.undo();
    EXPECT_EQ(checks(), row.undone) << row.index;
    EXPECT_EQ(faceRects().last(), rect);
    EXPECT_EQ(view->portraitGroup()->numBundles() > 0, row.undone.contains(true));
  }
}
