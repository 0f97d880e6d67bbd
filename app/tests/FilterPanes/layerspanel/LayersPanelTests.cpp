// The layers panel: one pane per layer, top first, following the document's layer changes and its
// target layer; the pane move rule; the target kept off a destroyed pane; selection by position;
// the options row, the pane's blend combo and the buttons each making one undo step on the
// selected layer; the header menu's entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>

#include <memory>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "PCViewLayers.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackPaneLayer.h"
#include "QVCoreStackPaneLayerButtonsWidget.h"
#include "QVCoreStackPaneLayerCtrlr.h"
#include "QVCoreStackPaneLayerOptionsWidget.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoPanes.h"
#include "ZarvoToolButton.h"

namespace {

// Drives the layers view over a four-layer document and checks the document, the pane list and the
// undo stack against one another. The fixture starts an edit controller, adds the layers and binds
// the view to it; the tests then act either through the controller or document, or through the
// panel's own widgets. Document index 0 is the bottom layer while pane position 0 is the top one,
// so with four layers position p shows index 3 - p. After most changes layersDidChange() is called
// by hand, and the panes are read after it.
constexpr int kMultiply = 0x6d756c20;

class LayersPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.start(QStringLiteral("L0"));
    // A fatal assertion inside start() returns from start() alone, so without this check SetUp
    // would go on with a document that may not exist.
    if (HasFatalFailure()) return;
    // Four layers L0 (bottom) .. L3 (top).
    for (int i = 1; i < 4; ++i) {
      QVCoreStackLayer* copy = nullptr;
      // The copies are added through the document and not the controller, so the undo stack is
      // still empty when a test begins. Tests that expect a count of 0, 1 or 2 steps depend on
      // this.
      ASSERT_EQ(doc->layerAtIndex(0)->createCopy(copy), 0);
      copy->setName(QStringLiteral("L%1").arg(i));
      doc->addLayer(copy, -1);
      // Drops the reference that createCopy() handed out; the document keeps the layer alive from
      // here on.
      copy->Release();
    }
    view = std::make_unique<PCViewLayers>();
    view->setController(controller.get());
    view->show();
  }
  void TearDown() override {
    // The view goes first because it is bound to the controller that stop() ends.
    view.reset();
    edit.stop();
  }
  QVCoreStackPaneLayerCtrlr* Panel() { return view->layersCtrlr(); }
  // Reads the names from the layers behind the panel's pane list. ColumnNames() reads the widgets
  // instead, so comparing the two shows when the list and the visible column drift apart.
  QStringList PaneNames() {
    QStringList names;
    for (int i = 0; i < Panel()->panesCount(); ++i) names << Panel()->paneAt(i)->layer()->name();
    return names;
  }
  QStringList ColumnNames() {
    QStringList names;
    // The column holds wrapper widgets, so the layer pane is searched for inside; a wrapper
    // without one is skipped.
    for (QWidget* wrapper : view->panes()->panes())
      if (auto* pane = wrapper->findChild<QVCoreStackPaneLayer*>()) names << pane->nameEdit()->text();
    return names;
  }
  layeropssupport::EditOverOneLayer edit;
  // These three are references into edit, so edit has to stay declared before them.
  KTZUndoStack& stack = edit.stack;
  QVRef<PCController>& controller = edit.controller;
  QVRef<PCStackDocCtrlr>& doc = edit.doc;
  std::unique_ptr<PCViewLayers> view;
};

TEST_F(LayersPanel, ShowsEveryLayerTopFirstAndFollowsTheDocument) {
  EXPECT_EQ(PaneNames(), (QStringList{"L3", "L2", "L1", "L0"}));
  EXPECT_EQ(ColumnNames(), PaneNames());
  // Index 0 to index 3 takes L0 from the bottom to the top. The document is then L1, L2, L3, L0
  // from the bottom, which is why index 1 is L2 in the delete below.
  controller->moveLayer(0, 3);
  view->layersDidChange();
  EXPECT_EQ(PaneNames(), (QStringList{"L0", "L3", "L2", "L1"}));
  EXPECT_EQ(ColumnNames(), PaneNames());
  controller->deleteLayer(doc->layerAtIndex(1));  // L2
  view->layersDidChange();
  EXPECT_EQ(PaneNames(), (QStringList{"L0", "L3", "L1"}));
  // One undo for the delete and one for the move; both have to go back to reach the starting
  // order.
  stack.undo();
  stack.undo();
  view->layersDidChange();
  EXPECT_EQ(PaneNames(), (QStringList{"L3", "L2", "L1", "L0"}));
  EXPECT_EQ(ColumnNames(), PaneNames());
}

TEST_F(LayersPanel, MovingAPaneFollowsTheListRule) {
  struct Case {
    int from, to;
    int endsAt;
  };
  // The destination is a gap counted before the pane is taken out, so a move down ends one lower:
  // 0 to 2 ends at 1, and 1 to 4 ends at 3. A move up lands on the number itself (3 to 1), 9 is
  // held to the last place, and 2 to 2 stays.
  for (const Case& c : {Case{0, 2, 1}, Case{3, 1, 1}, Case{1, 4, 3}, Case{0, 9, 3}, Case{2, 2, 2}}) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    view->layersDidChange();
    // Back to the document's order before each case.
    QVCoreStackLayer* layer = Panel()->paneAt(c.from)->layer();
    ASSERT_EQ(Panel()->movePane(layer, c.to), 0);
    EXPECT_EQ(Panel()->positionOfLayer(layer), c.endsAt);
    EXPECT_EQ(ColumnNames(), PaneNames());
    // movePane() reorders panes without touching the document, so a refresh brings the document's
    // order back.
    view->layersDidChange();
  }
  EXPECT_EQ(Panel()->movePane(nullptr, 1), 1005);
  QVCoreStackLayer* stranger = nullptr;
  // The copy is never added to the document, so no pane shows it and movePane() answers with a
  // different code than for null.
  ASSERT_EQ(doc->layerAtIndex(0)->createCopy(stranger), 0);
  EXPECT_EQ(Panel()->movePane(stranger, 1), 1016);
  stranger->Release();
}

// Unlike movePane(), the second number here is the final position: 0 to 2 leaves L3 third, at pane
// position 2. The document is changed as well, so the order survives the refresh.
TEST_F(LayersPanel, ADraggedPaneMovesItsLayerAsOneStep) {
  // The pane at the top (L3) dragged to the third place: the document's L3 goes below L2 and L1.
  Panel()->moveLayer(0, 2);
  EXPECT_EQ(doc->layerAtIndex(1)->name(), "L3");
  view->layersDidChange();
  EXPECT_EQ(PaneNames(), (QStringList{"L2", "L1", "L3", "L0"}));
  EXPECT_EQ(stack.text(stack.count() - 1), "Move Layer");
}

TEST_F(LayersPanel, DestroyingTheLastPaneTargetsThePreviousPanesLayer) {
  QVCoreStackLayer* bottom = Panel()->paneAt(3)->layer();
  doc->setTargetLayer(bottom);
  ASSERT_EQ(Panel()->destroyPane(bottom), 0);
  // L0 was last and has no next pane, so the target falls back to the one above it.
  EXPECT_EQ(doc->targetLayer()->name(), "L1");
  // The next pane's layer is the new target when there is one.
  QVCoreStackLayer* top = Panel()->paneAt(0)->layer();
  // The target at this point is L1, not the destroyed L3, yet it still moves to L2, the pane after
  // the destroyed one.
  ASSERT_EQ(Panel()->destroyPane(top), 0);
  EXPECT_EQ(doc->targetLayer()->name(), "L2");
  EXPECT_EQ(Panel()->destroyPane(nullptr), 1005);
}

TEST_F(LayersPanel, SelectingByPositionTargetsThatLayer) {
  Panel()->setSelectedPane(2);
  ASSERT_NE(Panel()->getSelectedPane(), nullptr);
  EXPECT_EQ(Panel()->getSelectedPane()->layer()->name(), "L1");
  EXPECT_EQ(doc->targetLayer()->name(), "L1");
  // The positions just outside 0 to 3 are ignored and leave the selection as it was.
  for (int outside : {-1, 4}) {
    Panel()->setSelectedPane(outside);
    EXPECT_EQ(Panel()->getSelectedPane()->layer()->name(), "L1");
  }
  // A target set elsewhere selects its pane.
  doc->setTargetLayer(doc->layerAtIndex(3));
  view->layersDidChange();
  EXPECT_EQ(Panel()->getSelectedPane()->layer()->name(), "L3");
}

TEST_F(LayersPanel, TheOptionsRowDragIsOneStepOnTheSelectedLayer) {
  Panel()->setSelectedPane(1);
  view->layersDidChange();
  QVCoreStackLayer* layer = Panel()->getSelectedPane()->layer();
  ASSERT_EQ(layer->name(), "L2");
  ASSERT_TRUE(view->optionsRow()->opacitySlider()->isEnabled());
  QSlider* slider = view->optionsRow()->opacitySlider()->slider();
  // Qt emits sliderPressed and sliderReleased from setSliderDown(), so this pair frames the values
  // as one drag.
  slider->setSliderDown(true);
  for (int v : {90, 70, 40}) slider->setValue(v);
  EXPECT_FLOAT_EQ(layer->opacity(), 0.4f);
  // The layer follows the drag live, but no step exists until the slider is released.
  EXPECT_EQ(stack.count(), 0);
  slider->setSliderDown(false);
  ASSERT_EQ(stack.count(), 1);
  EXPECT_FLOAT_EQ(layer->opacity(), 0.4f);
  stack.undo();
  // The undo returns to the value before the press, not to 0.9 or 0.7 from the middle of the drag.
  EXPECT_EQ(layer->opacity(), 1.0f);
  view->layersDidChange();
  EXPECT_EQ(view->optionsRow()->opacitySlider()->value(), 100);
}

TEST_F(LayersPanel, TheBlendComboAndVisibilityOfAPaneAreOneStepEach) {
  QVCoreStackPaneLayer* pane = Panel()->paneAt(0);
  ZarvoComboBox* combo = pane->blendModeComboBox();
  const int multiply = combo->findData(kMultiply);
  ASSERT_GE(multiply, 0);
  combo->setCurrentIndex(multiply);
  // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own choice, so it
  // is emitted by hand.
  emit combo->activated(multiply);
  EXPECT_EQ(pane->layer()->blendMode(), kMultiply);
  EXPECT_EQ(pane->blendMode(), kMultiply);
  pane->visibleCheckBox()->click();
  EXPECT_FALSE(pane->layer()->visible());
  EXPECT_EQ(stack.count(), 2);
  stack.undo();
  stack.undo();
  // The same pane pointer is read after this refresh, so a layer that stays must keep its pane
  // object.
  view->layersDidChange();
  EXPECT_TRUE(pane->visibleCheckBox()->isChecked());
  EXPECT_EQ(pane->blendMode(), 0x6e6f726d);
}

TEST_F(LayersPanel, ThePaneShowsItsLayersMaskWhileThereIsOne) {
  QVCoreStackPaneLayer* pane = Panel()->paneAt(0);
  // The mask goes to the target layer, so the pane's layer is made the target first.
  ASSERT_EQ(doc->setTargetLayer(pane->layer()), 0);
  // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
  EXPECT_TRUE(pane->maskThumbnail()->isHidden());
  QImage mask(40, 20, QImage::Format_Grayscale8);
  mask.fill(0);
  ASSERT_EQ(controller->setTargetLayerMask(mask, QStringLiteral("Paste Mask")), 0);
  view->layersDidChange();
  EXPECT_FALSE(pane->maskThumbnail()->isHidden());
  const QImage shown = pane->maskThumbnail()->pixmap().toImage();
  ASSERT_FALSE(shown.isNull());
  // The mask was filled with 0, so the middle of the thumbnail must be black.
  EXPECT_EQ(qGray(shown.pixel(shown.width() / 2, shown.height() / 2)), 0);
  // The other panes' layers have none.
  EXPECT_TRUE(Panel()->paneAt(1)->maskThumbnail()->isHidden());
  stack.undo();
  view->layersDidChange();
  EXPECT_TRUE(pane->maskThumbnail()->isHidden());
}

TEST_F(LayersPanel, TheButtonsActOnTheTargetLayer) {
  QVCoreStackPaneLayerButtonsWidget* buttons = view->buttons();
  doc->setTargetLayer(doc->layerAtIndex(2));
  view->layersDidChange();
  ASSERT_TRUE(buttons->deleteButton()->isEnabled());
  buttons->deleteButton()->click();
  view->layersDidChange();
  EXPECT_EQ(PaneNames(), (QStringList{"L3", "L1", "L0"}));
  buttons->duplicateButton()->click();
  view->layersDidChange();
  EXPECT_EQ(doc->numLayers(), 4);
  // The menu's mode goes to the selected layer, ticked when the menu opens again.
  QVCoreStackPaneLayer* selected = Panel()->getSelectedPane();
  ASSERT_NE(selected, nullptr);
  for (QAction* action : buttons->blendModeMenu()->actions())
    if (action->data().toInt() == kMultiply) action->trigger();
  EXPECT_EQ(selected->layer()->blendMode(), kMultiply);
  // The menu is never opened here, so its ticks are refreshed by hand.
  buttons->updateBlendModeMenu();
  for (QAction* action : buttons->blendModeMenu()->actions())
    EXPECT_EQ(action->isChecked(), action->data().toInt() == kMultiply);
}

TEST_F(LayersPanel, WithoutALayersControllerTheButtonsDoNothing) {
  QVCoreStackPaneLayerButtonsWidget loose;
  loose.updateControls();
  EXPECT_FALSE(loose.deleteButton()->isEnabled());
  // click() on a disabled button does nothing in Qt. Triggering the menu's actions is the second
  // way in, and neither may change the document or the stack.
  loose.deleteButton()->click();
  for (QAction* action : loose.blendModeMenu()->actions()) action->trigger();
  EXPECT_EQ(doc->numLayers(), 4);
  EXPECT_EQ(stack.count(), 0);
}

TEST_F(LayersPanel, TheHeaderMenuOffersTheBuiltEntriesEnabledByTheController) {
  // The bottom layer targeted: nothing below it to merge with.
  doc->setTargetLayer(doc->layerAtIndex(0));
  // Created without a parent, so the test owns the menu and deletes it.
  std::unique_ptr<QMenu> menu(Panel()->createLayersMenu(nullptr));
  QStringList texts;
  // Adding the enabled state to the text lets one list comparison cover the wording, the order and
  // the state of the entries.
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text() + (action->isEnabled() ? "" : " (off)");
  QStringList expected;
  const HMHostConfig* edition = HMHostConfig::sharedInstance();
  if (edition->supportsAddLayers()) expected << "Add Layer from File...";
  // The target is no colour fill: nothing to edit.
  if (edition->supportsColorFillLayers())
    expected << "Add Color Fill Layer..."
             << "Edit Color Fill... (off)";
  expected << "Duplicate Layer"
           << "Delete Layer"
           << "Reset Layer Properties";
  if (edition->supportsMergeLayers())
    expected << "Merge Layer (off)"
             << "Merge Visible"
             << "New Stamped Layer";
  // Four shown layers of one size: they can be aligned.
  if (edition->supportsAlignVisibleLayers()) expected << "Align Visible Layers";
  EXPECT_EQ(texts, expected);
  // Run on the target layer, whichever pane asked.
  for (QAction* action : menu->actions())
    if (action->text() == "Delete Layer") action->trigger();
  EXPECT_EQ(doc->layerAtIndex(0)->name(), "L1");
}

}  // namespace
