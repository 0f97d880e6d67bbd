// The noise-reduction commands over a raw's edit stack: a run's history name and text by the
// bundle's models and on states, the configurations its redo and undo apply (with or without a
// chroma rebuild), the details reset's rebuild only where the noise reduction's on state changed,
// and the render following the AI noise-reduction bundle.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QString>

#include <vector>

#include "DevelopPaneTestSupport.h"
#include "KTZUndoStack.h"
#include "PCStackCmdResetDetails.h"
#include "PCUndoCmdDenoiseAI.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundleDenoiseAIInfo.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneDetails.h"
#include "QVCoreStatics.h"

namespace {

class DenoiseCmds : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("chart"), QStringLiteral("chart")));
    ASSERT_TRUE(doc);
    stack = doc->targetStackCtrlr();
    ASSERT_NE(stack, nullptr);
    QVCoreStackGroup* group = nullptr;
    ASSERT_EQ(stack->makeGroup(PCModel::groupClassID(PCModel::kGroupDenoiseAI), group), 0);
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(stack->createBundleInstance(QVCoreStackBundleDenoiseAIInfo::kClassID, made), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(group, made, -1), 0);
    denoise = made;
    made->Release();
    details = stack->colorToneBundle();
    ASSERT_NE(details, nullptr);
  }
  void Models(int denoiseModel, int deblurModel) {
    QVCoreStackItem* item = denoise->stackItemWithClassID(QStringLiteral("QVCoreFilterDenoiseAI"));
    ASSERT_NE(item, nullptr);
    item->setParamInt(CFSTR("DenoiseAIModel"), denoiseModel);
    item->setParamInt(CFSTR("DeblurAIModel"), deblurModel);
  }
  // A run as the details pane makes it: the command before, the change, the command completed
  // and pushed with the change in place.
  PCUndoCmdDenoiseAI* Run(bool enabledAfter) {
    auto* command = new PCUndoCmdDenoiseAI(stack, denoise->group(), denoise, details);
    command->setSkipFirstRedo(true);
    EXPECT_EQ(command->loadOrigInfoFromBundles(denoise, details), 0);
    denoise->setEnabled(enabledAfter);
    EXPECT_EQ(command->loadInfoFromBundles(denoise, details), 0);
    history.pushCommand(command);
    return command;
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundle* denoise = nullptr;
  QVCoreStackBundle* details = nullptr;
  KTZUndoStack history;
};

TEST_F(DenoiseCmds, ARunIsNamedByItsModels) {
  const QString& d = QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName;
  const QString& b = QVCoreStackBundleDenoiseAIInfo::kDeblurMarketingName;
  struct Row {
    int denoiseModel, deblurModel;
    QString name;
  };
  const Row rows[] = {{1, 0, d}, {0, 1, b}, {2, 1, d + QStringLiteral(" & ") + b}, {0, 0, d}};
  for (const Row& row : rows) {
    Models(row.denoiseModel, row.deblurModel);
    PCUndoCmdDenoiseAI command(stack, denoise->group(), denoise, details);
    EXPECT_EQ(command.historyName(), row.name) << row.denoiseModel << " " << row.deblurModel;
  }
  // Another kind of bundle is named by the noise reduction.
  PCUndoCmdDenoiseAI other(stack, details->group(), details, nullptr);
  EXPECT_EQ(other.historyName(), d);
}

TEST_F(DenoiseCmds, ARunsTextFollowsTheOnStateBeforeAndAfter) {
  Models(1, 0);
  const QString name = QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName;
  struct Row {
    bool before, after;
    QString text;
  };
  const Row rows[] = {{true, true, QStringLiteral("Adjust ") + name},
                      {true, false, QStringLiteral("Remove ") + name},
                      {false, true, name},
                      {false, false, details->displayName()}};
  for (const Row& row : rows) {
    denoise->setEnabled(row.before);
    Run(row.after);
    EXPECT_EQ(history.text(history.index() - 1), row.text) << row.before << " " << row.after;
  }
  // Without a details bundle the last case has no text.
  denoise->setEnabled(false);
  auto* bare = new PCUndoCmdDenoiseAI(stack, denoise->group(), denoise, nullptr);
  bare->setSkipFirstRedo(true);
  ASSERT_EQ(bare->loadOrigInfoFromBundles(denoise, nullptr), 0);
  ASSERT_EQ(bare->loadInfoFromBundles(denoise, nullptr), 0);
  history.pushCommand(bare);
  EXPECT_TRUE(history.text(history.index() - 1).isEmpty());
}

TEST_F(DenoiseCmds, RedoAndUndoConfigureTheStackTheFirstRedoLeavesIt) {
  Models(1, 1);
  ASSERT_FALSE(denoise->enabled());  // a new bundle waits for its run
  int configs = stack->editConfigurationsApplied(), rebuilds = stack->chromaRebuilds();
  // A run begun and left off (its amount changed), with no retouching: its undo still applies a
  // configuration, one without operations.
  QVCoreStackItem* item = denoise->stackItemWithClassID(QStringLiteral("QVCoreFilterDenoiseAI"));
  auto* command = new PCUndoCmdDenoiseAI(stack, denoise->group(), denoise, details);
  command->setSkipFirstRedo(true);
  ASSERT_EQ(command->loadOrigInfoFromBundles(denoise, details), 0);
  item->setParamFloat(CFSTR("LumaAmount"), 0.8f);
  ASSERT_EQ(command->loadInfoFromBundles(denoise, details), 0);
  history.pushCommand(command);
  // The push only names the run.
  EXPECT_EQ(stack->editConfigurationsApplied(), configs);
  history.undo();
  EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("LumaAmount")), 0.5f);
  EXPECT_EQ(stack->editConfigurationsApplied(), configs + 1);
  EXPECT_EQ(stack->chromaRebuilds(), rebuilds);
  // Redo reloads the run's settings and rebuilds the chroma data.
  history.redo();
  EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("LumaAmount")), 0.8f);
  EXPECT_EQ(stack->editConfigurationsApplied(), configs + 2);
  EXPECT_EQ(stack->chromaRebuilds(), rebuilds + 1);
  // A run that turned it on: undone while on, the chroma data is rebuilt.
  configs = stack->editConfigurationsApplied(), rebuilds = stack->chromaRebuilds();
  Run(true);
  history.undo();
  EXPECT_FALSE(denoise->enabled());
  EXPECT_EQ(stack->editConfigurationsApplied(), configs + 1);
  EXPECT_EQ(stack->chromaRebuilds(), rebuilds + 1);
}

TEST_F(DenoiseCmds, ACommandWithoutTheEditStackOrItsSettingsChangesNothing) {
  denoise->setEnabled(true);
  // No settings after: nothing reloaded, nothing configured, no text.
  PCUndoCmdDenoiseAI unfinished(stack, denoise->group(), denoise, details);
  ASSERT_EQ(unfinished.loadOrigInfoFromBundles(denoise, details), 0);
  const int configs = stack->editConfigurationsApplied();
  unfinished.redo();
  EXPECT_TRUE(unfinished.text().isEmpty());
  EXPECT_EQ(stack->editConfigurationsApplied(), configs);
  // No bundle: undo changes nothing.
  PCUndoCmdDenoiseAI none(stack, denoise->group(), nullptr, details);
  none.undo();
  EXPECT_TRUE(denoise->enabled());
  EXPECT_EQ(stack->editConfigurationsApplied(), configs);
}

TEST_F(DenoiseCmds, AResetRebuildsTheChromaDataOnlyWhereTheNoiseReductionTurned) {
  struct Row {
    const char* what;
    bool enabled;
    int configs, rebuilds;
  };
  // A new bundle is off: a reset turns an enabled one off, and leaves an off one as it was.
  const Row rows[] = {{"on, turned off", true, 1, 1}, {"off, left off", false, 0, 0}};
  for (const Row& row : rows) {
    denoise->setEnabled(row.enabled);
    const int configs = stack->editConfigurationsApplied(), rebuilds = stack->chromaRebuilds();
    auto* reset = new PCStackCmdResetDetails(stack, details, denoise);
    history.pushCommand(reset);
    EXPECT_FALSE(denoise->enabled()) << row.what;
    EXPECT_EQ(stack->editConfigurationsApplied() - configs, row.configs) << row.what;
    EXPECT_EQ(stack->chromaRebuilds() - rebuilds, row.rebuilds) << row.what;
    EXPECT_EQ(history.text(history.index() - 1), QStringLiteral("Reset Details")) << row.what;
    // Undone, a noise reduction back on is configured again; it was off before the undo, so its
    // chroma data stays (there is no retouching); one left off is not configured.
    history.undo();
    EXPECT_EQ(denoise->enabled(), row.enabled) << row.what;
    EXPECT_EQ(stack->editConfigurationsApplied() - configs, row.configs * 2) << row.what;
    EXPECT_EQ(stack->chromaRebuilds() - rebuilds, row.rebuilds) << row.what;
  }
}

TEST_F(DenoiseCmds, TheRenderSmoothsByTheBundleWhileItIsOn) {
  // The chart's noisy patch: the AI noise reduction smooths it as the classic one does.
  auto render = [this] {
    QVCoreStackCreateImageParams params(QStringLiteral("denoise test"), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(stack->createImage(params, image), 0);
    std::vector<uint8_t> bytes;
    if (!image) return bytes;
    QVImageRef pixels = image->image();
    const _QVRect r = QVImageGetBounds(pixels);
    bytes.resize(size_t(r.width) * size_t(r.height) * size_t(QVImageGetNumPlanes(pixels)));
    EXPECT_EQ(QVImageRead(pixels, r, 0, -1, bytes.data(), 0), 0);
    image->Release();
    return bytes;
  };
  const std::vector<uint8_t> plain = render();
  Models(1, 0);
  QVCoreStackItem* item = denoise->stackItemWithClassID(QStringLiteral("QVCoreFilterDenoiseAI"));
  item->setParamFloat(CFSTR("LumaAmount"), 1.0f);
  denoise->setEnabled(true);
  stack->stackChanged(true);
  const std::vector<uint8_t> smoothed = render();
  denoise->setEnabled(false);
  stack->stackChanged(true);
  const std::vector<uint8_t> off = render();
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(plain, smoothed);
  EXPECT_EQ(plain, off);
}

TEST_F(DenoiseCmds, TheDetailsPanesResetTakesTheAINoiseReductionBackToo) {
  QVRef<QVCoreStackPaneDetails> pane = developtest::BindPane<QVCoreStackPaneDetails>(details, stack, &history);
  ASSERT_TRUE(pane);
  // The details at their defaults, the AI noise reduction at its own: nothing to put back.
  pane->onResetClicked();
  EXPECT_EQ(history.count(), 0);
  denoise->setEnabled(true);
  const int rebuilds = stack->chromaRebuilds();
  pane->onResetClicked();
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.text(0), QStringLiteral("Reset Details"));
  EXPECT_FALSE(denoise->enabled());
  EXPECT_EQ(stack->chromaRebuilds(), rebuilds + 1);
  history.undo();
  EXPECT_TRUE(denoise->enabled());
}

TEST_F(DenoiseCmds, TheDetailsPanesMethodButtonsRunTheNoiseReductionOneStepEach) {
  QVRef<QVCoreStackPaneDetails> pane = developtest::BindPane<QVCoreStackPaneDetails>(details, stack, &history);
  auto button = [&pane](const char* name) { return pane->findChild<QAbstractButton*>(QString::fromLatin1(name)); };
  QAbstractButton* classic = button("classicButton");
  QAbstractButton* highNoise = button("highNoiseButton");
  QAbstractButton* deblur = button("deblurButton");
  QAbstractButton* both = button("highNoiseDeblurButton");
  ASSERT_TRUE(classic && highNoise && deblur && both);
  ASSERT_TRUE(highNoise->isEnabled());
  const QString& d = QVCoreStackBundleDenoiseAIInfo::kDenoiseMarketingName;
  const QString& b = QVCoreStackBundleDenoiseAIInfo::kDeblurMarketingName;
  struct Row {
    QAbstractButton* method;
    QString text;
    bool enabled;
    int denoiseModel, deblurModel;
  };
  const Row rows[] = {{highNoise, d, true, 2, 0},
                      {both, QStringLiteral("Adjust ") + d + QStringLiteral(" & ") + b, true, 2, 1},
                      {deblur, QStringLiteral("Adjust ") + b, true, 0, 1},
                      {classic, QStringLiteral("Remove ") + b, false, 0, 1}};
  int step = 0;
  for (const Row& row : rows) {
    const int rebuilds = stack->chromaRebuilds();
    row.method->click();
    ASSERT_EQ(history.count(), ++step) << row.text.toStdString();
    EXPECT_EQ(history.text(step - 1), row.text);
    EXPECT_EQ(denoise->enabled(), row.enabled) << row.text.toStdString();
    EXPECT_EQ(QVCoreStackBundleDenoiseAIInfo::denoiseModelID(denoise), row.denoiseModel) << row.text.toStdString();
    EXPECT_EQ(QVCoreStackBundleDenoiseAIInfo::deblurModelID(denoise), row.deblurModel) << row.text.toStdString();
    EXPECT_EQ(stack->chromaRebuilds(), rebuilds + 1) << row.text.toStdString();
    EXPECT_TRUE(row.method->isChecked()) << row.text.toStdString();
  }
  // The method already shown, picked again: no step.
  classic->click();
  EXPECT_EQ(history.count(), step);
  // Undone to the first run: the noise reduction alone, the buttons following.
  for (int i = 0; i < 3; ++i) history.undo();
  EXPECT_TRUE(denoise->enabled());
  EXPECT_EQ(QVCoreStackBundleDenoiseAIInfo::deblurModelID(denoise), 0);
  EXPECT_TRUE(highNoise->isChecked());
}

}  // namespace
