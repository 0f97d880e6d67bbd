// The eyedroppers over a layered document: a drag reports the photo's colour under the pointer
// (the target layer's alone, or the composite's), the release the last one; a gesture off the
// photo reports nothing; the tool base's sample keeps to the render's pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "HMToolCtrlr2.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVColor.h"
#include "QVCoreStackLayer.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ToolPreviewSupport.h"

namespace {

class Eyedropper : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    // A red fill layer and, the document's target, a blue one over it at half opacity (the base
    // layer here has no pixels: hidden).
    edit.doc->layerAtIndex(0)->setVisible(false);
    edit.controller->askFillColor = [](const QColor&) { return QColor(200, 40, 40); };
    edit.controller->insertColorFillLayer();
    edit.controller->askFillColor = [](const QColor&) { return QColor(30, 60, 220); };
    edit.controller->insertColorFillLayer();
    ASSERT_EQ(edit.doc->numLayers(), 3);
    edit.doc->targetLayer()->setOpacity(0.5f);
    // A preview (not shown) whose mapping is the canvas's: 60 x 40.
    ASSERT_TRUE(shown.ready);
    tools = edit.controller->pcToolController();
    tools->setPreviewForTesting(&preview);
    for (auto* list : {&changing, &changed}) list->clear();
    auto keep = [](QList<QColor>* into) {
      return [into](const QVColor& c) { *into << QColor(c.red(), c.green(), c.blue()); };
    };
    QObject::connect(edit.controller->emitter(), &PCEmitter::dropperColorChanging, keep(&changing));
    QObject::connect(edit.controller->emitter(), &PCEmitter::dropperColorChanged, keep(&changed));
    QObject::connect(edit.controller->emitter(), &PCEmitter::compositeDropperColorChanging, keep(&changing));
    QObject::connect(edit.controller->emitter(), &PCEmitter::compositeDropperColorChanged, keep(&changed));
  }
  void TearDown() override {
    if (tools) {
      tools->endOneShotToolSession();
      tools->setPreviewForTesting(nullptr);
    }
    edit.stop();
  }
  // A press, a move and a release on the preview at canvas points.
  void Drag(QPointF from, QPointF to) {
    auto send = [this](QEvent::Type type, QPointF canvas, Qt::MouseButtons buttons) {
      const QPointF at = previewController.world100ToLocal(canvas);
      const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, at, preview.mapToGlobal(at), button, buttons, Qt::NoModifier);
      QApplication::sendEvent(&preview, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  static bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
  }
  layeropssupport::EditOverOneLayer edit;
  toolpreviewsupport::ToolPreview shown;
  QVCoreView& preview = shown.view;
  QVCoreViewController& previewController = shown.controller;
  PCToolController* tools = nullptr;
  QList<QColor> changing, changed;
};

TEST_F(Eyedropper, ADragReportsThePhotosColourUnderThePointerAtFullSizeAndTheReleaseTheLast) {
  // The target layer alone: its blue, in sRGB as it was chosen, not the preview's picture.
  tools->beginOneShotToolSession(IQVModuleToolCtrlr::kToolEyedropper);
  ASSERT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolEyedropper);
  Drag(QPointF(30.5, 20.5), QPointF(0.2, 39.8));
  ASSERT_EQ(changing.size(), 2);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_TRUE(Near(changing.at(0), QColor(30, 60, 220))) << changing.at(0).name().toStdString();
  EXPECT_TRUE(Near(changed.at(0), QColor(30, 60, 220))) << "at the photo's corner";
  tools->endOneShotToolSession();
  // The composite: the blue half over the red, between the two in every channel.
  changing.clear();
  changed.clear();
  tools->beginOneShotToolSession(IQVModuleToolCtrlr::kToolCompositeEyedropper);
  Drag(QPointF(30.5, 20.5), QPointF(30.5, 20.5));
  ASSERT_EQ(changed.size(), 1);
  const QColor mix = changed.at(0);
  EXPECT_GT(mix.red(), 30 + 20) << mix.name().toStdString();
  EXPECT_LT(mix.red(), 200 - 20);
  EXPECT_GT(mix.blue(), 40 + 20);
  EXPECT_LT(mix.blue(), 220 - 20);
}

TEST_F(Eyedropper, AGestureOffThePhotoReportsNothingAndOneThatLeavesItTheLastColourOnIt) {
  tools->beginOneShotToolSession(IQVModuleToolCtrlr::kToolEyedropper);
  Drag(QPointF(-5, 10), QPointF(70, 50));
  EXPECT_EQ(changing.size(), 0);
  EXPECT_EQ(changed.size(), 0) << "a click beside the photo picks nothing";
  Drag(QPointF(10, 10), QPointF(-20, 10));
  ASSERT_EQ(changing.size(), 1);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_TRUE(Near(changed.at(0), QColor(30, 60, 220)));
}

TEST_F(Eyedropper, TheSampleKeepsToTheRendersPixels) {
  QVCoreStackLayer* fill = edit.doc->layerAtIndex(1);
  ASSERT_NE(fill, nullptr);
  struct Row {
    QPointF at;
    bool found;
  };
  const Row rows[] = {{{30, 20}, true},  {{0, 0}, true},      {{59.9, 39.9}, true}, {{-0.1, 5}, false},
                      {{60, 5}, false},  {{5, 40}, false},    {{1e9, 1e9}, false}};
  for (const Row& row : rows) {
    QVColor colour(1, 2, 3, 77);
    EXPECT_EQ(HMToolCtrlr2::calcColorAt(fill->stackCtrlr(), row.at, colour), row.found)
        << row.at.x() << " " << row.at.y();
    if (row.found) {
      EXPECT_TRUE(Near(QColor(colour.red(), colour.green(), colour.blue()), QColor(200, 40, 40)));
    } else {
      EXPECT_EQ(colour.red(), 1) << "untouched";
    }
    EXPECT_EQ(colour.alpha(), 77) << "its alpha kept";
  }
  QVColor colour;
  EXPECT_FALSE(HMToolCtrlr2::calcColorAt(nullptr, QPointF(1, 1), colour));
}

}  // namespace
