// The portrait persona: its record and tabs, and its faces toolbar over a photo with three faces
// in its side file: the first search puts the first face in the edit (checked) and the other two
// waiting (unchecked); a click on a waiting face brings it in as one step, one on a checked face
// targets it; "Delete Face" of a face in the edit and of a waiting one, each one step, and undone;
// "Add Face" with the face tool's rectangle dragged on a preview, one step, and left unmarked; a face's
// pane placing its eyes and mouth with the same tool: points placed and dragged, their parts and
// cursors, one step per feature, Done or Return for a single eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <functional>

#include "HMConstants.h"
#include "HMCursorChanger.h"
#include "HMFaceToolCtrlr2.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMToolManager.h"
#include "KTZCursorChanger.h"
#include "KTZToolCtrlrBase.h"
#include "KTZPluginInfo.h"
#include "KTZPluginPersonality.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocSnapShot.h"
#include "PCToolController.h"
#include "PCView.h"
#include "ZarvoPortraitHUD.h"
#include "PaneTestSupport.h"
#include "PersonaTabsHost.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackGroupPortrait.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackListener.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPanePortrait.h"
#include "QVCoreStatics.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "WYPersona.h"
#include "WYSubView.h"
#include "ZarvoPanes.h"
#include "ZarvoToolButton.h"

namespace {

// The edit view's part: each change message brings the portrait column in step.
class ColumnFollower : public QVCoreStackListener {
 public:
  // The message itself is not read: whatever changed, the whole column is synchronised with the
  // stack. Without a view set, changes are ignored.
  void stackModelDidChange(QVCoreStackChangeMsg*) override {
    if (view) view->paneController()->syncWithStack();
  }
  WYSubView* view = nullptr;
};

// A portrait persona over an 800 by 600 document whose path has a side file listing three faces.
// No picture is written at that path; the faces come from the side file. The panels are already
// created when a test starts, but the face search has not run, so a test calls
// initializeFacesToolbarIfNecessary itself, unless a derived fixture does.
class PortraitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    const QString path = dir.filePath("portrait.jpg");
    QFile side(QVCoreStackGroupPortrait::sideFilePath(path));
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    // The order of the three boxes matters: the search keeps it, so the first becomes the face in
    // the edit and the toolbar shows the others after it.
    side.write(
        R"([{"x":100,"y":100,"w":120,"h":150},{"x":400,"y":120,"w":110,"h":140},{"x":600,"y":300,"w":90,"h":90}])");
    // Closing writes the buffered text to disk before the document gets its path and anything can
    // look for the faces.
    side.close();
    doc = panetest::MakeDoc(800, 600);
    doc->setPath(path);
    controller = QVRef<PCController>(new PCController(undo));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDDovraPortrait}),
              0);
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDDovraPortrait;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    view = dynamic_cast<WYSubView*>(
        PCView::of(controller.get())->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDDovraPortrait));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->initialize(&overall, &panes, controller.get()), 0);
    view->destroyPanels();
    ASSERT_EQ(view->createPanels(true), 0);
    // The follower is hooked up last, when the column exists, so changes made during activation
    // are not passed to a column still being built.
    follower.view = view;
    doc->addListener(&follower);
  }
  void TearDown() override {
    // Taken off first, so that stack changes during the teardown do not synchronise a column whose
    // panels are gone.
    doc->removeListener(&follower);
    view->destroyPanels();
    controller->deactivate(false);
    controller->cleanup(true);
  }
  // One value per face button in toolbar order: true for a face in the edit, false for one that
  // waits. The tests compare whole lists, so the number and the order of the buttons are checked
  // too.
  QList<bool> checks() const {
    QList<bool> out;
    for (ZarvoToolButton* button : view->faceButtons()) out << button->isChecked();
    return out;
  }
  // The faces' boxes in the same order as checks(), so the two lists can be read side by side.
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
    // The first recorded call concerns the left panel and is skipped here; the rest must be the
    // same in both rounds.
    EXPECT_EQ(host.calls.mid(1), QStringList({"hide Filters", "select Presets"}));
  }
}

TEST_F(PortraitTest, TheFirstSearchPutsTheFirstFaceInTheEdit) {
  ASSERT_NE(view->addFaceButton(), nullptr);
  EXPECT_TRUE(view->faceButtons().isEmpty()) << "no face before the search";
  EXPECT_EQ(view->initializeFacesToolbarIfNecessary(), 0);
  EXPECT_EQ(checks(), (QList<bool>{true, false, false}));
  EXPECT_EQ(faceRects(),
            (QList<QRectF>{QRectF(100, 100, 120, 150), QRectF(400, 120, 110, 140), QRectF(600, 300, 90, 90)}));
  EXPECT_EQ(view->paneController()->panesCount(), 1);
  EXPECT_EQ(view->portraitGroup()->numBundles(), 1);
  // Counts the waiting faces alone: three found, less the one already in the edit, leaves 2.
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
  // The search itself left a step, so the test counts from here and not from zero.
  const int before = undo.count();
  // The same button object is examined after the click. Bringing a face in has to change its
  // button's state in place, not replace the button.
  ZarvoToolButton* second = view->faceButtons()[1];
  second->click();  // waiting: comes into the edit as one step
  EXPECT_EQ(undo.count(), before + 1);
  EXPECT_TRUE(second->isChecked());
  EXPECT_EQ(view->portraitGroup()->numBundles(), 2);
  // The second pane comes through the follower, which synchronises the column when the stack
  // reports the new face.
  EXPECT_EQ(view->paneController()->panesCount(), 2);
  ZarvoToolButton* first = view->faceButtons()[0];
  // A click on a checkable button would by itself untick it, so the view has to keep it checked.
  // The face also becomes the target without a new step.
  first->click();  // in the edit: stays checked, becomes the target
  EXPECT_TRUE(first->isChecked());
  EXPECT_EQ(undo.count(), before + 1);
  EXPECT_EQ(controller->pcStackCtrlr()->targetBundle(), view->faceOfButton(first));
}

TEST_F(PortraitTest, DeletingAFaceIsOneStepAndUndoBringsItBackAtTheEnd) {
  view->initializeFacesToolbarIfNecessary();
  // Traced from checked, waiting, waiting: row 1 deletes the checked face, leaving waiting,
  // waiting, and its undo appends it as checked. Row 2 deletes the first waiting face, leaving
  // waiting, checked, and its undo appends it as waiting.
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
    // The box is copied before the deletion, because afterwards the button no longer leads to the
    // face.
    const QRectF rect = static_cast<QVCoreStackBundlePortrait*>(face)->faceRect();
    EXPECT_EQ(button->isChecked(), row.wasInTheEdit);
    // The position in the stack is compared, not the number of steps: an undone step can stay on
    // the stack for redo, while the position does move back.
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

// A snapshot with other faces in the edit: its faces' buttons, checked, replace those of the faces
// that leave the edit through it, and those faces do not wait again; a waiting face keeps its button.
TEST_F(PortraitTest, ApplyingASnapshotReplacesTheCheckedButtonsWithItsFaces) {
  view->initializeFacesToolbarIfNecessary();
  QVCoreStackDocGroupIDs ids;
  ASSERT_EQ(doc->getGroupIDs(0, ids), 0);
  PCStackDocSnapShot* made = nullptr;
  ASSERT_EQ(doc->createSnapShot(0, ids, made), 0);
  // createSnapShot hands its object out through made; the reference holder takes it over and lets
  // it go at the end of the test.
  QVRef<PCStackDocSnapShot> snapshot(made);
  // The second face joins the edit after the snapshot.
  view->faceButtons()[1]->click();
  ASSERT_EQ(checks(), (QList<bool>{true, true, false}));
  ASSERT_EQ(doc->applySnapShot(0, snapshot.get()), 0);
  // Before, the buttons were checked, checked, waiting. The snapshot holds the first face alone,
  // so the second face's button disappears, while the third, which was never in the edit, stays
  // unchecked.
  EXPECT_EQ(checks(), (QList<bool>{true, false}));
  EXPECT_EQ(faceRects(), (QList<QRectF>{QRectF(100, 100, 120, 150), QRectF(600, 300, 90, 90)}));
  EXPECT_EQ(view->portraitGroup()->numBundles(), 1);
  EXPECT_EQ(view->portraitGroup()->numDetectedFaces(), 1) << "the face the snapshot took out waits no more";
}

// The two ends of a drag may come in either order; the result is a box with positive sides, cut to
// the photo. From (750, 550) to (900, 700), for example, 750 to 800 and 550 to 600 remain, hence
// 50 by 50. When no usable box remains, an empty rectangle comes back.
TEST(FaceTool, ADragMarksThePartOnThePhoto) {
  const QSizeF photo(800, 600);
  struct Row {
    QPointF a, b;
    QRectF marked;
  } rows[] = {
      {{100, 100}, {220, 250}, QRectF(100, 100, 120, 150)},
      {{220, 250}, {100, 100}, QRectF(100, 100, 120, 150)},  // dragged up and left
      {{750, 550}, {900, 700}, QRectF(750, 550, 50, 50)},    // past the corner: cut at it
      {{-50, 10}, {-10, 60}, QRectF()},                      // off the photo
      {{10, 10}, {10.5, 80}, QRectF()},                      // less than a pixel wide
  };
  for (const Row& row : rows) EXPECT_EQ(HMFaceToolCtrlr2::photoRect(row.a, row.b, photo), row.marked) << row.a.x();
}

// The box spans x 100 to 300 and y 100 to 200. Its top-right corner moved by -250 puts the right
// side at 50, left of the other, so the box becomes 50 to 100. Moved by its inside, it would start
// at (700, 550); it is held at (600, 500), since 800 - 200 = 600 and 600 - 100 = 500. Resizing
// cuts the box at the photo's edge, whereas moving keeps its size.
TEST(FaceTool, TheBoxsCornersResizeItAndItsInsideMovesItOnThePhoto) {
  using F = HMFaceToolCtrlr2;
  const QSizeF photo(800, 600);
  const QRectF box(100, 100, 200, 100);
  struct Row {
    int part;
    QPointF by;
    QRectF to;
  } rows[] = {
      {F::kPartBoxBottomRight, {20, 10}, QRectF(100, 100, 220, 110)},
      {F::kPartBoxTopLeft, {-30, -40}, QRectF(70, 60, 230, 140)},
      {F::kPartBoxTopRight, {-250, 0}, QRectF(50, 100, 50, 100)},  // past the left side: turned over
      {F::kPartBoxBottomLeft, {-150, 0}, QRectF(0, 100, 300, 100)},  // cut at the photo's edge
      {F::kPartBoxInside, {600, 450}, QRectF(600, 500, 200, 100)},   // moved, kept on the photo
      {F::kPartBoxBottomRight, {-200, 0}, box},                      // no width left: unchanged
      {F::kPartBoxTop, {5, -20}, QRectF(100, 80, 200, 120)},         // a side moves only itself
      {F::kPartBoxRight, {30, 9}, QRectF(100, 100, 230, 100)},
      {F::kPartBoxBottom, {0, -150}, QRectF(100, 50, 200, 50)},      // past the top: turned over
      {F::kPartBoxLeft, {-200, 0}, QRectF(0, 100, 300, 100)},        // cut at the photo's edge
      {F::kPartBoxOutside, {10, 10}, box},
      {F::kPartNone, {10, 10}, box},
  };
  for (const Row& row : rows) EXPECT_EQ(F::boxDragged(box, row.part, row.by, photo), row.to) << row.part;
}

// The face tool over a preview of the photo.
class AddFaceTest : public PortraitTest {
 protected:
  void SetUp() override {
    PortraitTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the derived one has
    // to ask before it uses doc and controller.
    if (HasFatalFailure()) return;
    window.resize(800, 600);
    preview = new QVCoreView(&window);
    preview->setGeometry(0, 0, 800, 600);
    viewCtrlr.setView(preview);
    ASSERT_EQ(viewCtrlr.setDataProvider(doc.get()), 0);
    tools = controller->pcToolController();
    ASSERT_NE(tools, nullptr);
    tools->initialize(controller.get());
    // The preview is given to the tools after initialize and before the first drag, as the face
    // tool works on the preview's events.
    tools->setPreviewForTesting(preview);
    window.show();
    // Drag converts photo points to preview positions, so the photo must have a place in the view
    // before any test sends an event.
    ASSERT_GT(preview->controller()->photoRectInView().width(), 0);
    // Each test of this fixture therefore starts with three face buttons, the first one checked,
    // and with one pane in the column.
    view->initializeFacesToolbarIfNecessary();
  }
  void TearDown() override {
    // The window and its preview are members of this derived class and are destroyed before the
    // controller in the base. The tools must let go of the preview while it still exists. The
    // pointer is null when SetUp stopped early.
    if (tools) tools->setPreviewForTesting(nullptr);
    PortraitTest::TearDown();
  }
  void Send(QEvent::Type type, QPointF at) {
    // Qt reports a move with no causing button but with the held ones, and a release with its
    // button but none held any more. A move sent without a press, as the hover checks do, still
    // carries the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, preview->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(preview, &event);
  }
  // A drag on the preview between two photo points (at 100 %).
  void Drag(QPointF from, QPointF to) {
    // Tests speak in photo pixels; the conversion to view positions happens here. With equal ends
    // the same four events make a click in place, which is how the tests place eyes and mouth
    // corners.
    const QPointF a = preview->controller()->world100ToLocal(from), b = preview->controller()->world100ToLocal(to);
    Send(QEvent::MouseButtonPress, a);
    Send(QEvent::MouseMove, (a + b) / 2);
    Send(QEvent::MouseMove, b);
    Send(QEvent::MouseButtonRelease, b);
  }
  QWidget window;
  // A child of window, which deletes it.
  QVCoreView* preview = nullptr;
  QVCoreViewController viewCtrlr;
  PCToolController* tools = nullptr;
};

TEST_F(AddFaceTest, TheToolManagerMakesAndHoldsTheFaceToolAndMakesItCurrent) {
  HMToolManager* manager = tools->localToolManager();
  ASSERT_NE(manager, nullptr);
  KTZToolCtrlrBase* held = manager->GetTool(kKTZPreviewerToolFace2);
  auto* face = qobject_cast<HMFaceToolCtrlr2*>(held);
  ASSERT_NE(face, nullptr) << "the manager's tool under its code is the face tool itself";
  EXPECT_EQ(tools->faceToolController(), face);
  EXPECT_EQ(face->objectName(), QStringLiteral("Portrait Eye Tool"));
  EXPECT_EQ(face->Name(), kKTZPreviewerToolFace2);
  EXPECT_TRUE(face->HasModalState());
  EXPECT_FALSE(face->IsInModalState());
  EXPECT_EQ(manager->ReleaseToolInstance(kKTZPreviewerToolFace2), -1) << "kept for the module's life";
  // Neither GetTool nor the cast may have added a reference; had one done so, the count would be 2
  // here.
  EXPECT_EQ(held->RefCount(), 1) << "the manager's is the one reference";
  view->addFaceButton()->click();
  EXPECT_EQ(manager->currentTool(), kKTZPreviewerToolFace2);
  // On another preview the tool's layer goes there and it starts hidden and disabled.
  QWidget other;
  auto* otherView = new QVCoreView(&other);
  QVCoreViewController otherCtrlr;
  otherCtrlr.setView(otherView);
  // Made visible first, so that the hidden state checked after the change of preview is a real
  // change.
  face->SetVisible(true);
  manager->setViewController(&otherCtrlr);
  EXPECT_EQ(face->viewController(), &otherCtrlr);
  EXPECT_FALSE(face->IsVisible());
  EXPECT_FALSE(face->IsEnabled());
  // The tool is moved back before otherCtrlr and its view go out of scope; it would otherwise keep
  // pointing at a destroyed controller.
  manager->setViewController(preview->controller());
  EXPECT_EQ(face->viewController(), preview->controller());
}

TEST_F(AddFaceTest, AFaceMarkedWithTheToolIsOneStepRightAfterTheAddFaceButton) {
  ASSERT_TRUE(view->addFaceButton()->isEnabled());
  // Both starting values are read after the search, which has already put one face and one step in
  // place.
  const int steps = undo.index();
  const int inEdit = view->portraitGroup()->numBundles();
  view->addFaceButton()->click();
  EXPECT_TRUE(view->faceSessionRunning());
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolFace);
  Drag(QPointF(300, 300), QPointF(360, 400));
  HMFaceToolCtrlr2* faceTool = tools->faceToolController();
  EXPECT_EQ(undo.index(), steps) << "the box is adjusted before it is marked";
  // Its bottom-right corner dragged out, then the box moved by its inside: each part under the
  // pointer with its cursor.
  auto cursorOf = [](void (KTZCursorChanger::*set)()) {
    // A fresh changer set through the same member function gives the expected picture. Images are
    // compared, as two cursors made separately are different objects even when they look alike.
    HMCursorChanger changer;
    (changer.*set)();
    return changer.cursor().pixmap().toImage();
  };
  // The drag made a box from x 300 to 360 and y 300 to 400. Hence (330, 300) lies on the top side
  // away from the corners, (300, 350) on the left side, and (600, 500) well outside.
  const struct {
    QPointF at;
    int part;
    void (KTZCursorChanger::*cursor)();
  } parts[] = {{{360, 400}, HMFaceToolCtrlr2::kPartBoxBottomRight, &KTZCursorChanger::setArrows135Cursor},
               {{360, 300}, HMFaceToolCtrlr2::kPartBoxTopRight, &KTZCursorChanger::setArrows45Cursor},
               {{330, 300}, HMFaceToolCtrlr2::kPartBoxTop, &KTZCursorChanger::setArrows90Cursor},
               {{300, 350}, HMFaceToolCtrlr2::kPartBoxLeft, &KTZCursorChanger::setArrows0Cursor},
               {{330, 340}, HMFaceToolCtrlr2::kPartBoxInside, &KTZCursorChanger::setHandPointingCursor},
               {{600, 500}, HMFaceToolCtrlr2::kPartBoxOutside, &KTZCursorChanger::setArrowCursor}};
  for (const auto& part : parts) {
    // The tool works out the part from pointer movement, so the move has to come before
    // currentPart and the cursor are read.
    Send(QEvent::MouseMove, preview->controller()->world100ToLocal(part.at));
    EXPECT_EQ(faceTool->currentPart(), part.part) << part.at.x() << " " << part.at.y();
    EXPECT_EQ(faceTool->cursorChanger()->cursor().pixmap().toImage(), cursorOf(part.cursor)) << part.part;
  }
  // The corner moves by (20, 20), so 60 by 100 becomes 80 by 120 while the top-left corner stays.
  Drag(QPointF(360, 400), QPointF(380, 420));
  EXPECT_EQ(faceTool->box(), QRectF(300, 300, 80, 120));
  // Pressed inside the box, the drag shifts it by (0, 20): y goes from 300 to 320 and the size
  // stays.
  Drag(QPointF(330, 340), QPointF(330, 360));
  EXPECT_EQ(faceTool->box(), QRectF(300, 320, 80, 120));
  // Its right side dragged out: only that side moves. The skin being marked holds the box.
  Drag(QPointF(380, 380), QPointF(390, 370));
  // The right side stood at 300 + 80 = 380 and follows the 10 pixels to the right, giving a width
  // of 90. The 10 pixels upward have no effect on a side.
  EXPECT_EQ(faceTool->box(), QRectF(300, 320, 90, 120));
  EXPECT_EQ(QVCoreStackBundlePortrait::faceBounds(faceTool->face()), faceTool->box());
  EXPECT_EQ(undo.index(), steps);
  // Return marks it.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(preview, &enter);
  QCoreApplication::processEvents();  // the tool is left after the mark
  ASSERT_EQ(undo.index(), steps + 1);
  QVCoreStackBundle* added = view->faceOfButton(view->faceButtons().first());
  ASSERT_NE(added, nullptr);
  // The step's text carries the name of the face just added, so it is built from the bundle and
  // not written out.
  EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Change %1 - Add Face").arg(added->displayName()));
  EXPECT_TRUE(view->faceButtons().first()->isChecked()) << "right after the add-face button, checked";
  const QRectF rect = static_cast<QVCoreStackBundlePortrait*>(added)->faceRect();
  EXPECT_NEAR(rect.x(), 300, 2);
  EXPECT_NEAR(rect.y(), 320, 2);
  EXPECT_NEAR(rect.width(), 90, 2);
  EXPECT_NEAR(rect.height(), 120, 2);
  EXPECT_EQ(QVCoreStackBundlePortrait::faceBounds(static_cast<QVCoreStackBundlePortrait*>(added)->skinEnhancer()), rect);
  EXPECT_EQ(view->portraitGroup()->numBundles(), inEdit + 1);
  // The three faces from the search and the marked one.
  EXPECT_EQ(view->faceButtons().size(), 4);
  EXPECT_FALSE(view->faceSessionRunning());
  EXPECT_NE(tools->currentTool(), PCToolController::kToolFace);
  EXPECT_EQ(tools->faceToolController()->targetBundle(), nullptr) << "the tool lets the face go";
  // A second drag and Return after the session mark nothing.
  Drag(QPointF(500, 100), QPointF(560, 180));
  QApplication::sendEvent(preview, &enter);
  EXPECT_EQ(undo.index(), steps + 1);
  // Undone, the face leaves the edit and waits, its button unchecked.
  undo.undo();
  // Undo does not delete the marked face but moves it among the waiting ones, which is why the
  // same pointer still finds a button below.
  EXPECT_EQ(view->portraitGroup()->numBundles(), inEdit);
  EXPECT_FALSE(view->buttonOfFace(added)->isChecked());
}

TEST_F(AddFaceTest, AFacesBoxAdjustedButNotMarkedLeavesItsBoundsAsTheyWere) {
  auto* face = static_cast<QVCoreStackBundlePortrait*>(view->paneController()->paneAtIndex(0)->bundle());
  face->setFaceRect(QRectF(100, 100, 120, 150));
  const int steps = undo.index();
  tools->beginOneShotToolSession(PCToolController::kToolFace);
  HMFaceToolCtrlr2* faceTool = tools->faceToolController();
  faceTool->setTargetBundle(face);
  // The test gives the tool both the face and its skin enhancer, the item that carries the box.
  // Without the enhancer there would be no box to adjust.
  faceTool->setFace(face->skinEnhancer());
  EXPECT_EQ(faceTool->box(), QRectF(100, 100, 120, 150)) << "the face's box to adjust";
  // The bottom-right corner moves by (40, 30), so 120 by 150 becomes 160 by 180. The enhancer
  // shows the new box during the edit, before anything is marked.
  Drag(QPointF(220, 250), QPointF(260, 280));
  EXPECT_EQ(QVCoreStackBundlePortrait::faceBounds(face->skinEnhancer()), QRectF(100, 100, 160, 180));
  // Clear drops the unmarked edit and puts the old bounds back. The bundle's own faceRect and the
  // undo position must be unaffected by the whole round trip.
  faceTool->Clear();
  EXPECT_EQ(QVCoreStackBundlePortrait::faceBounds(face->skinEnhancer()), QRectF(100, 100, 120, 150));
  EXPECT_EQ(face->faceRect(), QRectF(100, 100, 120, 150));
  EXPECT_EQ(undo.index(), steps);
}

TEST_F(AddFaceTest, TheEyeCentresAndMouthCornersArePointsPlacedAndDraggedOneStepPerFeature) {
  auto* pane = dynamic_cast<QVCoreStackPanePortrait*>(view->paneController()->paneAtIndex(0));
  ASSERT_NE(pane, nullptr) << "the portrait row's pane is the portrait pane";
  auto* face = static_cast<QVCoreStackBundlePortrait*>(pane->bundle());
  ASSERT_EQ(face->faceRect(), QRectF(100, 100, 120, 150));
  auto* eyeTool = pane->findChild<QToolButton*>("eyeToolButton");
  auto* mouthTool = pane->findChild<QToolButton*>("mouthToolButton");
  auto* leftSize = pane->findChild<QWidget*>("leftEyeSizeSlider");
  auto flag = [](QVCoreStackItem* item, const char* key) { return item->paramBool(panetest::Key(key)); };
  auto point = [](QVCoreStackItem* item, const char* key) {
    const _QVPointF at = item->paramQVPointF(panetest::Key(key));
    return QPointF(at.x, at.y);
  };
  // Placed points are compared within two photo pixels, because a click passes from photo to view
  // position and back.
  auto near = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 2.0; };
  EXPECT_FALSE(leftSize->isEnabled()) << "no eye placed yet";
  // Eyes on while no eye is placed: the face tool starts placing them.
  pane->findChild<QCheckBox*>("eyesCheckBox")->click();
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolFace);
  EXPECT_TRUE(eyeTool->isChecked());
  // Read after the Eyes box was ticked, so that any step made by the tick itself is not counted as
  // a placement.
  const int steps = undo.index();
  // The face covers x 100 to 220 and y 100 to 250, so a click at (300, 300) misses it. A centre of
  // (0, 0) stands for an eye that is not placed.
  Drag(QPointF(300, 300), QPointF(300, 300));  // off the face: nothing placed
  EXPECT_EQ(point(pane->eyeEnhancer(), "EyeEnhancerLeftCenter"), QPointF(0, 0));
  // Left of the face's middle: the left eye's centre, and a drag from it moves it. One eye is not
  // a step yet.
  Drag(QPointF(130, 160), QPointF(130, 160));
  EXPECT_TRUE(near(point(pane->eyeEnhancer(), "EyeEnhancerLeftCenter"), QPointF(130, 160)));
  // The press lands on the point already there, so it is picked up and moved by (10, 10); no
  // second point is made.
  Drag(QPointF(130, 160), QPointF(140, 170));
  EXPECT_TRUE(near(point(pane->eyeEnhancer(), "EyeEnhancerLeftCenter"), QPointF(140, 170)));
  EXPECT_FALSE(flag(pane->eyeEnhancer(), "EyeEnhancerLeftEnabled"));
  EXPECT_EQ(undo.index(), steps);
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolFace) << "one eye to go";
  // The right eye: both added as one step, and the session ends.
  Drag(QPointF(190, 160), QPointF(190, 160));
  QCoreApplication::processEvents();
  // Placing and dragging the first eye left no trace in the stack. Both centres and both enabled
  // flags arrive together in this step, so one undo later removes them all.
  ASSERT_EQ(undo.index(), steps + 1);
  EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Place Eyes"));
  EXPECT_TRUE(flag(pane->eyeEnhancer(), "EyeEnhancerLeftEnabled"));
  EXPECT_TRUE(flag(pane->eyeEnhancer(), "EyeEnhancerRightEnabled"));
  EXPECT_TRUE(near(point(pane->eyeEnhancer(), "EyeEnhancerRightCenter"), QPointF(190, 160)));
  EXPECT_TRUE(leftSize->isEnabled()) << "the pane shows the placed eye at once";
  EXPECT_NE(tools->currentTool(), PCToolController::kToolFace);
  // The mouth: the corners placed right to left are stored left to right, one step.
  mouthTool->click();
  EXPECT_TRUE(mouthTool->isChecked());
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolFace);
  // The right corner comes first on purpose: 180 is clicked before 140, yet the corners are stored
  // by their x, so the later click becomes the left one.
  Drag(QPointF(180, 220), QPointF(180, 220));
  EXPECT_EQ(undo.index(), steps + 1) << "one corner is not a mouth";
  Drag(QPointF(140, 224), QPointF(140, 224));
  QCoreApplication::processEvents();
  EXPECT_TRUE(flag(pane->mouthEnhancer(), "MouthEnhancerMouthEnabled"));
  EXPECT_TRUE(near(point(pane->mouthEnhancer(), "MouthEnhancerLeft"), QPointF(140, 224)));
  EXPECT_TRUE(near(point(pane->mouthEnhancer(), "MouthEnhancerRight"), QPointF(180, 220)));
  ASSERT_EQ(undo.index(), steps + 2);
  EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Place Mouth"));
  EXPECT_NE(tools->currentTool(), PCToolController::kToolFace) << "the mouth placed, the session ends";
  EXPECT_FALSE(mouthTool->isChecked());
  // Steps come off in reverse order, the mouth first and then the eyes. After each undo both the
  // flag and the point must be back to their unset values.
  undo.undo();
  EXPECT_FALSE(flag(pane->mouthEnhancer(), "MouthEnhancerMouthEnabled"));
  EXPECT_EQ(point(pane->mouthEnhancer(), "MouthEnhancerLeft"), QPointF(0, 0));
  undo.undo();
  EXPECT_FALSE(flag(pane->eyeEnhancer(), "EyeEnhancerLeftEnabled"));
  EXPECT_EQ(point(pane->eyeEnhancer(), "EyeEnhancerLeftCenter"), QPointF(0, 0)) << "the whole edit is one step";
}

TEST_F(AddFaceTest, DoneOrReturnAddsTheOneEyePlacedAndAnUnfinishedEditLeavesNoTrace) {
  auto* pane = dynamic_cast<QVCoreStackPanePortrait*>(view->paneController()->paneAtIndex(0));
  ASSERT_NE(pane, nullptr);
  HMFaceToolCtrlr2* faceTool = tools->faceToolController();
  auto* eyeTool = pane->findChild<QToolButton*>("eyeToolButton");
  // The enhancer is asked for anew on each call, so the values read are those in force after a
  // step or an undo.
  auto flag = [&](const char* key) { return pane->eyeEnhancer()->paramBool(panetest::Key(key)); };
  auto centre = [&](const char* key) {
    const _QVPointF at = pane->eyeEnhancer()->paramQVPointF(panetest::Key(key));
    return QPointF(at.x, at.y);
  };
  // The two ways to finish share one sequence: open the tool, place the right eye, finish, check
  // the step, undo it. The undo at the end lets the second row start with no eye placed.
  struct Row {
    const char* how;
    std::function<void()> done;
  } rows[] = {
      {"Done", [&] { faceTool->hud()->doneButton()->click(); }},
      {"Return",
       [&] {
         QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
         QApplication::sendEvent(preview, &key);
       }},
  };
  for (const Row& row : rows) {
    const int steps = undo.index();
    eyeTool->click();
    ASSERT_EQ(tools->currentTool(), PCToolController::kToolFace) << row.how;
    ASSERT_NE(faceTool->hud(), nullptr);
    EXPECT_FALSE(faceTool->hud()->doneButton()->isEnabled()) << "nothing placed to add";
    Drag(QPointF(190, 160), QPointF(190, 160));  // the right eye only
    EXPECT_TRUE(faceTool->hud()->doneButton()->isEnabled());
    row.done();
    QCoreApplication::processEvents();
    ASSERT_EQ(undo.index(), steps + 1) << row.how;
    // The text is in the singular because one eye was placed; with both eyes the step is called
    // Place Eyes.
    EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Place Eye"));
    EXPECT_TRUE(flag("EyeEnhancerRightEnabled"));
    EXPECT_FALSE(flag("EyeEnhancerLeftEnabled"));
    EXPECT_NE(tools->currentTool(), PCToolController::kToolFace) << row.how << ": done, the tool is left";
    undo.undo();
    EXPECT_FALSE(flag("EyeEnhancerRightEnabled"));
    EXPECT_EQ(centre("EyeEnhancerRightCenter"), QPointF(0, 0));
  }
  // An eye placed and the tool left without Done: the centre goes, no step.
  const int steps = undo.index();
  eyeTool->click();
  Drag(QPointF(130, 160), QPointF(130, 160));
  // The centre is already in the enhancer while the tool is active, so leaving the tool has to
  // take it out again; not recording a step would not be enough.
  EXPECT_NE(centre("EyeEnhancerLeftCenter"), QPointF(0, 0));
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  EXPECT_EQ(centre("EyeEnhancerLeftCenter"), QPointF(0, 0));
  EXPECT_EQ(undo.index(), steps);
}

TEST_F(AddFaceTest, ThePointsUnderThePointerAreThePartsWithTheirCursors) {
  auto* pane = dynamic_cast<QVCoreStackPanePortrait*>(view->paneController()->paneAtIndex(0));
  ASSERT_NE(pane, nullptr);
  HMFaceToolCtrlr2* faceTool = tools->faceToolController();
  auto cursorOf = [](void (KTZCursorChanger::*set)()) {
    HMCursorChanger changer;
    (changer.*set)();
    return changer.cursor();
  };
  // Standard cursors are told apart by shape alone. Bitmap cursors share one shape value, so their
  // images have to be compared as well.
  auto same = [](const QCursor& a, const QCursor& b) {
    return a.shape() == b.shape() && (a.shape() != Qt::BitmapCursor || a.pixmap().toImage() == b.pixmap().toImage());
  };
  // Checks the premise of the table below: if the two eye cursors looked alike, a mix-up of left
  // and right would go unnoticed.
  ASSERT_FALSE(same(cursorOf(&KTZCursorChanger::setLeftEyeCursor), cursorOf(&KTZCursorChanger::setRightEyeCursor)));
  auto hover = [&](QPointF photo, QPointF offset) {
    // The offset is added after the conversion and is thus in view pixels, independent of the
    // preview's scale. With (5, -4) the pointer is about 6.4 pixels off and still on the point; 30
    // pixels away it is not.
    Send(QEvent::MouseMove, preview->controller()->world100ToLocal(photo) + offset);
  };
  struct Row {
    const char* tool;
    QPointF placedAt;
    QPointF offset;
    int part;
    void (KTZCursorChanger::*cursor)();
  } rows[] = {
      {"eyeToolButton", {130, 160}, {0, 0}, HMFaceToolCtrlr2::kPartLeftEye, &KTZCursorChanger::setLeftEyeCursor},
      {"eyeToolButton", {130, 160}, {5, -4}, HMFaceToolCtrlr2::kPartLeftEye, &KTZCursorChanger::setLeftEyeCursor},
      {"eyeToolButton", {190, 160}, {0, 0}, HMFaceToolCtrlr2::kPartRightEye, &KTZCursorChanger::setRightEyeCursor},
      {"eyeToolButton", {130, 160}, {30, 0}, HMFaceToolCtrlr2::kPartNone, &KTZCursorChanger::setArrowCursor},
      {"mouthToolButton", {150, 220}, {0, 0}, HMFaceToolCtrlr2::kPartLeftMouth, &KTZCursorChanger::setLeftMouthCursor},
  };
  for (const Row& row : rows) {
    pane->findChild<QToolButton*>(row.tool)->click();
    ASSERT_EQ(tools->currentTool(), PCToolController::kToolFace) << row.tool;
    // A single point is placed, which completes neither eyes nor mouth, so the tool stays active
    // for the hover check. The mouth's corner at x 150 lies left of the face's middle at 160 and
    // counts as the left one.
    Drag(row.placedAt, row.placedAt);
    hover(row.placedAt, row.offset);
    EXPECT_EQ(faceTool->currentPart(), row.part) << row.placedAt.x() << " " << row.offset.x();
    ASSERT_NE(faceTool->cursorChanger(), nullptr);
    EXPECT_TRUE(same(faceTool->cursorChanger()->cursor(), cursorOf(row.cursor))) << row.part;
    // Ending the session discards the unfinished point, so the next row can place its own on an
    // empty face.
    tools->endOneShotToolSession();
  }
  // The right mouth corner is the second one placed.
  pane->findChild<QToolButton*>("mouthToolButton")->click();
  Drag(QPointF(150, 220), QPointF(150, 220));
  Drag(QPointF(185, 221), QPointF(185, 221));
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolPanZoom) << "the mouth is placed";
  // The finished mouth closed the tool. Opened again, it shows the stored corners as parts, so the
  // right one can be hovered without placing anything.
  pane->findChild<QToolButton*>("mouthToolButton")->click();
  hover(QPointF(185, 221), QPointF(0, 0));
  EXPECT_EQ(faceTool->currentPart(), HMFaceToolCtrlr2::kPartRightMouth);
  EXPECT_TRUE(same(faceTool->cursorChanger()->cursor(), cursorOf(&KTZCursorChanger::setRightMouthCursor)));
}

TEST_F(AddFaceTest, TheToolsPanelSaysWhatToDoItsDoneLeavesTheFaceBoxAndItsPlaceIsKept) {
  HMFaceToolCtrlr2* face = tools->faceToolController();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->hud(), nullptr) << "no panel before the tool is current";
  const int steps = undo.index();
  view->addFaceButton()->click();
  ZarvoPortraitHUD* hud = face->hud();
  ASSERT_NE(hud, nullptr);
  // Asks whether the panel would show within the window, and does not depend on the window itself
  // being on screen.
  EXPECT_TRUE(hud->isVisibleTo(&window));
  EXPECT_EQ(hud->parentWidget(), &window) << "it floats over the preview";
  EXPECT_EQ(hud->text(), QStringLiteral("Please adjust the face box, so only the face is in the box"));
  EXPECT_TRUE(hud->doneButton()->isVisibleTo(hud));
  EXPECT_TRUE(hud->doneButton()->isEnabled());
  EXPECT_FALSE(hud->enhanceTeethBox()->isVisibleTo(hud));
  // Done leaves the tool, marks nothing, and the panel's place is kept for the next time.
  hud->move(30, 40);
  // For the face box, Done ends the session without marking; in the tests here it is Return that
  // adds the face.
  hud->doneButton()->click();
  QCoreApplication::processEvents();
  EXPECT_NE(tools->currentTool(), PCToolController::kToolFace);
  EXPECT_FALSE(view->faceSessionRunning());
  EXPECT_EQ(face->hud(), nullptr);
  EXPECT_EQ(undo.index(), steps);
  EXPECT_EQ(HMSettings::sharedInstance()->getPortraitHUDPosition(), QPoint(30, 40));
  view->addFaceButton()->click();
  ASSERT_NE(face->hud(), nullptr);
  // The panel was gone in between, so the position has to come from the settings and not from a
  // widget kept alive.
  EXPECT_EQ(face->hud()->pos(), QPoint(30, 40));
  tools->endOneShotToolSession();
  QCoreApplication::processEvents();
  // A place with a side of 0 was never set: the panel keeps its own.
  HMSettings::sharedInstance()->setPortraitHUDPosition(QPoint(0, 55));
  view->addFaceButton()->click();
  ASSERT_NE(face->hud(), nullptr);
  // The stored x is 0, so the whole stored place is ignored, including its y of 55, and the panel
  // stays at (0, 0).
  EXPECT_EQ(face->hud()->pos(), QPoint(0, 0));
  tools->endOneShotToolSession();
  QCoreApplication::processEvents();

  // The eyes: Done shown but off, until both are placed; the mouth: Enhance Teeth instead, and a
  // mouth placed without it is closed.
  auto* pane = dynamic_cast<QVCoreStackPanePortrait*>(view->paneController()->paneAtIndex(0));
  ASSERT_NE(pane, nullptr);
  pane->findChild<QToolButton*>("eyeToolButton")->click();
  ASSERT_EQ(tools->currentTool(), PCToolController::kToolFace);
  ASSERT_NE(face->hud(), nullptr);
  EXPECT_EQ(face->hud()->text(), QStringLiteral("Click on the center of each eye"));
  EXPECT_TRUE(face->hud()->doneButton()->isVisibleTo(face->hud()));
  EXPECT_FALSE(face->hud()->doneButton()->isEnabled());
  EXPECT_FALSE(face->hud()->enhanceTeethBox()->isVisibleTo(face->hud()));
  pane->findChild<QToolButton*>("mouthToolButton")->click();
  // The panel is fetched from the tool again after each change of feature instead of being kept in
  // a variable, as the session that owned the earlier one has ended.
  ASSERT_NE(face->hud(), nullptr);
  EXPECT_EQ(face->hud()->text(), QStringLiteral("Click on the corners of the mouth"));
  EXPECT_FALSE(face->hud()->doneButton()->isVisibleTo(face->hud()));
  ASSERT_TRUE(face->hud()->enhanceTeethBox()->isVisibleTo(face->hud()));
  EXPECT_TRUE(face->hud()->enhanceTeethBox()->isChecked());
  // The box starts ticked. Unticking it before the corners are placed makes the same step that
  // enables the mouth also mark it as closed.
  face->hud()->enhanceTeethBox()->setChecked(false);
  Drag(QPointF(140, 220), QPointF(140, 220));
  Drag(QPointF(180, 220), QPointF(180, 220));
  QCoreApplication::processEvents();
  EXPECT_TRUE(pane->mouthEnhancer()->paramBool(panetest::Key("MouthEnhancerMouthEnabled")));
  EXPECT_TRUE(pane->mouthEnhancer()->paramBool(panetest::Key("MouthEnhancerMouthClosed")));
  EXPECT_EQ(face->hud(), nullptr) << "the mouth placed, the session and its panel end";
}

// Whatever way the tool is left, the undo position and the number of face buttons must equal those
// taken here. The rows run one after another on the same photo, so a leftover from one would show
// in the next.
TEST_F(AddFaceTest, LeavingTheToolUnmarkedAddsNothing) {
  const int steps = undo.index();
  const int buttons = int(view->faceButtons().size());
  struct Row {
    const char* how;
    std::function<void()> leave;
  } rows[] = {
      {"Escape",
       [] {
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         // The key goes to a bare object that has nothing to do with the preview, so it can be
         // noticed only by something that watches the events of the whole application.
         QObject target;
         QCoreApplication::sendEvent(&target, &escape);
       }},
      {"a click", [this] { Drag(QPointF(300, 300), QPointF(301, 301)); }},
      {"another tool", [this] { tools->setCurrentTool(PCToolController::kToolPanZoom, false); }},
  };
  for (const Row& row : rows) {
    view->addFaceButton()->click();
    ASSERT_TRUE(view->faceSessionRunning()) << row.how;
    row.leave();
    if (view->faceSessionRunning()) tools->endOneShotToolSession();  // a click leaves the tool running
    EXPECT_FALSE(view->faceSessionRunning()) << row.how;
    EXPECT_EQ(undo.index(), steps) << row.how;
    EXPECT_EQ(int(view->faceButtons().size()), buttons) << row.how;
  }
}
