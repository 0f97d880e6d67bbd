// Colour-fill layers: one made over the canvas in the dialog's colour above the target as one
// step "Color Fill" (a cancelled dialog makes none), its colour changed as one step whose undo
// gives the colour and its pixels back; only a colour-fill layer's colour can be edited.
#include <gtest/gtest.h>

#include <QColor>

#include <cmath>

#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackLayer.h"
#include "QVImage.h"

namespace {

// The middle pixel of a layer's own render, 8 bits (red, green, blue).
QColor Middle(QVCoreStackLayer* layer) {
  QVCoreStackCreateImageParams params(QStringLiteral("fill test"), 1.0f);
  params.outputDepth = 8;
  params.setOutputProfile(nullptr);
  QVCoreImage* image = nullptr;
  EXPECT_EQ(layer->stackCtrlr()->createImage(params, image), 0);
  if (!image) return {};
  QVImageRef pixels = image->image();
  const _QVRect b = QVImageGetBounds(pixels);
  uint8_t rgb[3] = {};
  const int lo = QVImageGetLoPlane(pixels);
  EXPECT_EQ(QVImageRead(pixels, _QVRect{b.x + b.width / 2, b.y + b.height / 2, 1, 1}, lo, lo + 2, rgb, 3), 0);
  image->Release();
  return QColor(rgb[0], rgb[1], rgb[2]);
}

class ColorFill : public ::testing::Test {
 protected:
  void SetUp() override { edit.start(QStringLiteral("Base")); }
  void TearDown() override { edit.stop(); }
  layeropssupport::EditOverOneLayer edit;
  KTZUndoStack& stack = edit.stack;
  QVRef<PCController>& controller = edit.controller;
  QVRef<PCStackDocCtrlr>& doc = edit.doc;
};

TEST_F(ColorFill, AFillLayerIsMadeAndRecolouredOneStepEach) {
  EXPECT_FALSE(controller->canEditColorFillLayer());
  controller->askFillColor = [](const QColor&) { return QColor(); };  // cancelled
  controller->insertColorFillLayer();
  EXPECT_EQ(stack.count(), 0);
  QColor offered;
  controller->askFillColor = [&offered](const QColor& initial) {
    offered = initial;
    return QColor(200, 40, 40);
  };
  controller->insertColorFillLayer();
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.text(0), "Color Fill");
  ASSERT_EQ(doc->numLayers(), 2);
  QVCoreStackLayer* fill = doc->layerAtIndex(1);
  EXPECT_EQ(doc->targetLayer(), fill);
  EXPECT_EQ(fill->name(), "Color Fill");
  EXPECT_EQ(fill->fillColor(), QColor(200, 40, 40));
  const _QVRectF size = fill->stackCtrlr()->origImageRectAt100();
  EXPECT_EQ(size.width, 60.0f);  // the canvas
  EXPECT_EQ(size.height, 40.0f);
  const QColor red = Middle(fill);
  EXPECT_GT(red.red(), red.green() + 40);  // in the renders' ProPhoto encoding
  ASSERT_TRUE(controller->canEditColorFillLayer());
  controller->askFillColor = [&offered](const QColor& initial) {
    offered = initial;
    return QColor(30, 60, 220);
  };
  controller->editColorFillLayer();
  EXPECT_EQ(offered, QColor(200, 40, 40));
  ASSERT_EQ(stack.count(), 2);
  EXPECT_EQ(stack.text(1), "Color Fill");
  EXPECT_EQ(fill->fillColor(), QColor(30, 60, 220));
  const QColor blue = Middle(fill);
  EXPECT_GT(blue.blue(), blue.red() + 40);
  stack.undo();
  EXPECT_EQ(fill->fillColor(), QColor(200, 40, 40));
  EXPECT_EQ(Middle(fill), red);
  stack.undo();
  EXPECT_EQ(doc->numLayers(), 1);
  // A layer of a photo is no colour fill.
  EXPECT_FALSE(controller->canEditColorFillLayer());
}

}  // namespace
