// The preview while the crop tool is current: the edited photo whole in one view (the preview on,
// soft proof and the mask display off, the single view) and the host's preview buttons disabled;
// leaving the crop puts the preview's state back and enables them.
#include <gtest/gtest.h>

#include "IQVModuleToolCtrlr.h"
#include "KTZHostTestBase.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCToolController.h"
#include "PCView.h"

namespace {

// A host that keeps the preview states and its buttons' enabling.
struct PreviewHost : KTZHostTestBase {
  bool preview = false, softProof = true, mask = true, buttons = true;
  QVPreviewDisplayMode mode = QVPreviewDisplayMode(0x64536c72);  // 'dSlr', a split view
  void setShowPreviewEnabled(bool on) override { preview = on; }
  bool isShowPreviewEnabled() override { return preview; }
  void setSoftProofEnabled(bool on) override { softProof = on; }
  bool isSoftProofEnabled() override { return softProof; }
  void setShowMaskEnabled(bool on) override { mask = on; }
  bool isShowMaskEnabled() override { return mask; }
  QVPreviewDisplayMode displayMode() override { return mode; }
  void setDisplayMode(QVPreviewDisplayMode m, bool) override { mode = m; }
  void setPreviewButtonEnabled(bool on) override { buttons = on; }
};

TEST(CropViewRules, TheCropShowsTheEditedPhotoInOneViewAndLeavingItGivesThePreviewBack) {
  layeropssupport::EditOverOneLayerIn<PreviewHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  PreviewHost& host = edit.host;
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolCrop, false);
  ASSERT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolCrop);
  EXPECT_TRUE(host.preview) << "the edited photo, not the original";
  EXPECT_FALSE(host.softProof);
  EXPECT_FALSE(host.mask);
  EXPECT_EQ(uint32_t(host.mode), uint32_t(kQVPreviewDisplaySingle));
  EXPECT_FALSE(host.buttons);
  // Chosen again: nothing changes.
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolCrop, false);
  EXPECT_FALSE(host.buttons);
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, false);
  EXPECT_FALSE(host.preview) << "the preview's state before the crop";
  EXPECT_TRUE(host.buttons);
  // A preview on before stays on.
  host.preview = true;
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolCrop, false);
  tools->setCurrentTool(PCToolController::kToolMaskBrush, false);
  EXPECT_TRUE(host.preview);
  EXPECT_TRUE(host.buttons);
  edit.stop();
}

TEST(CropViewRules, ThePanesWaitWhileTheCropIsCurrentWhateverTheModalStateSays) {
  layeropssupport::EditOverOneLayerIn<PreviewHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  PCView* view = PCView::of(edit.controller.get());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(edit.controller->setupUI(&edit.host), 0);
  QWidget* container = view->container();
  ASSERT_NE(container, nullptr) << "the tabs, columns and layers section";
  const auto takesInput = [&] { return view->panesEnabled() && container->isEnabled(); };
  ASSERT_TRUE(takesInput());
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolCrop, false);
  ASSERT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolCrop);
  EXPECT_FALSE(view->panesEnabled());
  EXPECT_FALSE(container->isEnabled());
  // A modal state ending during the crop does not give the panes back, nor does choosing it again.
  view->setModal(kKTZModalNone);
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolCrop, false);
  EXPECT_FALSE(takesInput());
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, false);
  EXPECT_TRUE(takesInput());
  // Nor does leaving the crop end a modal state.
  view->setModal(kKTZModalTool);
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolCrop, false);
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, false);
  EXPECT_FALSE(container->isEnabled());
  view->setModal(kKTZModalNone);
  EXPECT_TRUE(container->isEnabled());
  edit.stop();
}

}  // namespace
