// The edit controller's layer operations: files added as layers in one step (a file that does not
// open named in one box, the others still added), duplicates named uniquely, deletion and moves,
// the layers' opacity, blend mode, visibility and reset each one undo step whose undo gives the
// exact values back, live previews leaving no step of their own; and a layered file opening with
// every layer, bottom first.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "LayerOpsSupport.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {

// Blend mode codes kept as int to compare directly with blendMode(); WriteLayeredFile casts the
// same values to uint32_t when it builds its layers, so what is saved and what is read back are
// checked against one set of constants.
constexpr int kNorm = 0x6e6f726d, kMultiply = 0x6d756c20, kScreen = 0x7363726e;

class LayerOps : public ::testing::Test {
 protected:
  // Every test starts with a single layer named "Base". Message boxes are answered by the
  // responder with their first button, so none waits for a user, and each is recorded as
  // "title|text" for the test to inspect.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    edit.start(QStringLiteral("Base"));
    // A fatal assertion in a called function returns only from that function, so the failure has
    // to be looked for here before the setup goes on.
    if (HasFatalFailure()) return;
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      boxes << box.title + QLatin1Char('|') + box.text;
      return box.buttons.value(0);
    });
  }
  void TearDown() override {
    // The responder captures this fixture, so it is replaced with an empty one before the fixture
    // is destroyed.
    ZarvoMessageBox::setResponder({});
    edit.stop();
  }
  // Writes a plain PNG into the temporary directory and returns its path. A failed save is
  // reported with EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  QString Picture(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 30));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  // Names run from the bottom layer (index 0) to the top, so the expected lists below read
  // upwards.
  QStringList Names() const {
    QStringList names;
    for (int i = 0; i < doc->numLayers(); ++i) names << doc->layerAtIndex(i)->name();
    return names;
  }
  QTemporaryDir dir;
  layeropssupport::EditOverOneLayer edit;
  // These references bind to members of edit, and members are initialised in declaration order, so
  // edit must stay declared above them.
  KTZUndoStack& stack = edit.stack;
  QVRef<PCController>& controller = edit.controller;
  QVRef<PCStackDocCtrlr>& doc = edit.doc;
  QStringList boxes;
};

TEST_F(LayerOps, FilesBecomeLayersInOneStepAndABrokenOneIsNamedOnce) {
  const QString wide = Picture("wide.png", 60, 40), small = Picture("small.png", 20, 10);
  const QString broken = dir.filePath("broken.png");
  QFile bad(broken);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The file exists and has a picture's extension, so the failure comes from its contents and not
  // from a missing path.
  bad.write("not a picture at all");
  bad.close();
  // The result is nonzero as soon as one file fails, even though the others were added. The broken
  // file sits between two good ones to show that the loop carries on past it.
  EXPECT_NE(controller->insertLayerFiles(-1, {wide, broken, small}), 0);
  EXPECT_EQ(Names(), (QStringList{"Base", "wide", "small"}));
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.text(0), "Add Layers");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("broken.png")) << boxes[0].toStdString();
  EXPECT_FALSE(boxes[0].contains("small.png"));
  // A picture smaller than the canvas lies in its middle on whole pixels.
  EXPECT_EQ(doc->layerAtIndex(2)->origin().x, 20.0f);
  // Half the space left over on each axis: (60 - 20) / 2 = 20 and (40 - 10) / 2 = 15 for the 20 by
  // 10 picture.
  EXPECT_EQ(doc->layerAtIndex(2)->origin().y, 15.0f);
  EXPECT_EQ(doc->targetLayer(), doc->layerAtIndex(2));
  stack.undo();
  EXPECT_EQ(Names(), QStringList{"Base"});
  stack.redo();
  EXPECT_EQ(Names(), (QStringList{"Base", "wide", "small"}));
}

TEST_F(LayerOps, NothingOpensNothingIsPushed) {
  // With no layer to add, the error is still returned but no empty step reaches the undo stack.
  EXPECT_EQ(controller->insertLayerFiles(-1, {dir.filePath("missing.png")}) != 0, true);
  EXPECT_EQ(stack.count(), 0);
  EXPECT_EQ(doc->numLayers(), 1);
}

TEST_F(LayerOps, DuplicatesAreNamedUniquelyAboveTheTarget) {
  controller->duplicateLayer();
  ASSERT_EQ(Names(), (QStringList{"Base", "Base copy"}));
  EXPECT_EQ(doc->targetLayerIndex(), 1);
  // Duplicating made the copy the target, so Base is targeted again. "Base copy" is now taken,
  // which gives "Base copy 2", and the new layer goes directly above Base, pushing the older copy
  // up to index 2.
  doc->setTargetLayer(doc->layerAtIndex(0));
  controller->duplicateLayer();
  EXPECT_EQ(Names(), (QStringList{"Base", "Base copy 2", "Base copy"}));
  EXPECT_EQ(stack.text(1), "Duplicate Layer");
  stack.undo();
  stack.undo();
  EXPECT_EQ(Names(), QStringList{"Base"});
}

TEST_F(LayerOps, TheLastLayerIsNeverDeleted) {
  EXPECT_FALSE(controller->canDeleteLayer());
  // The deletion itself must refuse the last layer, not only the query that tells whether it is
  // allowed.
  controller->deleteLayer(doc->layerAtIndex(0));
  EXPECT_EQ(doc->numLayers(), 1);
  controller->duplicateLayer();
  ASSERT_TRUE(controller->canDeleteLayer());
  // The layer deleted is the one passed in, not the target, which is the copy at this point. Undo
  // must put Base back at index 0.
  controller->deleteLayer(doc->layerAtIndex(0));
  EXPECT_EQ(Names(), QStringList{"Base copy"});
  stack.undo();
  EXPECT_EQ(Names(), (QStringList{"Base", "Base copy"}));
}

TEST_F(LayerOps, MovesAreOneStepEach) {
  controller->duplicateLayer();
  // This duplicates the copy, now the target, hence "Base copy copy" and not "Base copy 2".
  controller->duplicateLayer();
  ASSERT_EQ(Names(), (QStringList{"Base", "Base copy", "Base copy copy"}));
  const int before = stack.count();
  // The top layer goes to the bottom and the other two each shift up by one.
  controller->moveLayer(2, 0);
  EXPECT_EQ(Names(), (QStringList{"Base copy copy", "Base", "Base copy"}));
  controller->moveLayer(1, 1);  // no move, no step
  EXPECT_EQ(stack.count(), before + 1);
  stack.undo();
  EXPECT_EQ(Names(), (QStringList{"Base", "Base copy", "Base copy copy"}));
}

// Each property change: set live first or not, one step, undo gives the exact values back.
TEST_F(LayerOps, PropertyChangesAreOneStepAndUndoExactly) {
  // The pointer is used across every undo and redo below, so property steps must change this layer
  // in place and not replace it.
  QVCoreStackLayer* layer = doc->layerAtIndex(0);
  // changed() is also evaluated after undo, so it must be false for the starting values, or the
  // case would prove nothing.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> changed;
  };
  const std::vector<Case> cases = {
      {"opacity drag",
       [&] {
         // The last preview already equals the value then set. The set must still push a step, and
         // its undo must return to 1.0, not to a previewed 0.9, 0.8 or 0.65.
         for (float v : {0.9f, 0.8f, 0.65f}) controller->previewLayerOpacity(layer, v);
         controller->setLayerOpacity(layer, 0.65f);
       },
       [&] { return layer->opacity() == 0.65f; }},
      {"mode previewed then chosen",
       [&] {
         // The previewed mode differs from the chosen one, so an undo that wrongly restored the
         // preview would show up as kScreen.
         controller->previewLayerBlendMode(layer, kScreen);
         controller->setLayerBlendMode(layer, kMultiply);
       },
       [&] { return layer->blendMode() == kMultiply; }},
      {"hidden", [&] { controller->setLayerVisible(layer, false); }, [&] { return !layer->visible(); }},
      {"renamed", [&] { controller->renameLayer(layer, "Sky"); }, [&] { return layer->name() == "Sky"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The position in the history is compared because each case ends undone, leaving a step behind
    // that could still be redone.
    const int count = stack.index();
    c.change();
    EXPECT_TRUE(c.changed());
    ASSERT_EQ(stack.index(), count + 1);
    stack.undo();
    EXPECT_FALSE(c.changed());
    // All four properties are checked after every case, so a change that disturbs another property
    // is caught too. The floats are compared exactly, without tolerance.
    EXPECT_EQ(layer->opacity(), 1.0f);
    EXPECT_EQ(layer->blendMode(), kNorm);
    EXPECT_TRUE(layer->visible());
    EXPECT_EQ(layer->name(), "Base");
    stack.redo();
    EXPECT_TRUE(c.changed());
    // Back to the starting values, which the next case relies on.
    stack.undo();
  }
}

TEST_F(LayerOps, AGestureEndingWhereItBeganLeavesNoStep) {
  QVCoreStackLayer* layer = doc->layerAtIndex(0);
  controller->previewLayerOpacity(layer, 0.3f);
  // The final value is judged against the opacity before the preview, 1.0, not the previewed 0.3;
  // otherwise this would count as a change and push a step.
  controller->setLayerOpacity(layer, 1.0f);
  EXPECT_EQ(stack.count(), 0);
  EXPECT_EQ(layer->opacity(), 1.0f);
  // A held preview given up: the value before it, no step.
  controller->previewLayerOpacity(layer, 0.2f);
  controller->cancelLayerPreview(layer);
  EXPECT_EQ(layer->opacity(), 1.0f);
  EXPECT_EQ(stack.count(), 0);
}

TEST_F(LayerOps, ResetLayerPropertiesKeepsTheName) {
  QVCoreStackLayer* layer = doc->layerAtIndex(0);
  controller->setLayerOpacity(layer, 0.4f);
  controller->setLayerBlendMode(layer, kScreen);
  controller->setLayerVisible(layer, false);
  controller->resetLayerProperties();
  EXPECT_EQ(layer->opacity(), 1.0f);
  EXPECT_EQ(layer->blendMode(), kNorm);
  EXPECT_TRUE(layer->visible());
  EXPECT_EQ(layer->name(), "Base");
  EXPECT_EQ(stack.text(stack.count() - 1), "Reset Layer Properties");
  // The three settings were three separate steps, but the reset is one, so a single undo must
  // bring all three values back together.
  stack.undo();
  EXPECT_EQ(layer->opacity(), 0.4f);
  EXPECT_EQ(layer->blendMode(), kScreen);
  EXPECT_FALSE(layer->visible());
}

// A three-layer file of names and modes (the file lists its top layer first).
QString WriteLayeredFile(const QString& path) {
  QVDocRef file = QVDocCreateWithParams(QVRectMake(0, 0, 40, 30), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  const struct {
    const char* name;
    uint32_t mode;
  } layers[] = {{"Top", uint32_t(kScreen)}, {"Middle", uint32_t(kMultiply)}, {"Bottom", uint32_t(kNorm)}};
  int index = 0;
  for (const auto& l : layers) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(l.name)));
    QVLayerRef layer = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, 8, QVRectMake(0, 0, 40, 30), 1, 0);
    // A new layer may have no image yet, and the fill below needs one.
    if (!QVLayerGetImage(layer)) QVLayerCreateImage(layer);
    float colour[4] = {0.2f * float(index + 1), 0.5f, 0.3f, 1.0f};
    QVImageFillColor(QVLayerGetImage(layer), colour, QVImageGetLoPlane(QVLayerGetImage(layer)), -1);
    QVLayerSetBlend(layer, l.mode);
    // The index grows with the table, so "Top" is added at 0 and "Bottom" at 2, giving the file
    // its top-first order.
    QVDocAddLayer(file, layer, index++, 0);
    QVLayerRelease(layer);
  }
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  const int err = QVImageFormatSaveDoc(url.get(), kQVImageFormatPSD, nullptr, file, nullptr);
  QVDocRelease(file);
  // An empty path signals a failed save, which the caller turns into a fatal assertion.
  return err == 0 ? path : QString();
}

TEST_F(LayerOps, ALayeredFileOpensWithEveryLayerBottomFirst) {
  const QString psd = WriteLayeredFile(dir.filePath("three.psd"));
  ASSERT_FALSE(psd.isEmpty());
  // The same file is loaded both ways: with loadAllLayers it gives three layers, without it just
  // one.
  for (bool all : {true, false}) {
    SCOPED_TRACE(all);
    QVCoreStackDocBuilder builder;
    builder.loadAllLayers = all;
    ASSERT_EQ(builder.loadDoc(psd), 0);
    QVRef<PCStackDocCtrlr> opened(new PCStackDocCtrlr());
    ASSERT_EQ(builder.fillInDocCtrlr(opened.get()), 0);
    if (!all) {
      EXPECT_EQ(opened->numLayers(), 1);
      continue;
    }
    ASSERT_EQ(opened->numLayers(), 3);
    // The file's order is reversed on loading: "Bottom", stored last, becomes index 0, and the top
    // layer becomes the target.
    EXPECT_EQ(opened->layerAtIndex(0)->name(), "Bottom");
    EXPECT_EQ(opened->layerAtIndex(1)->blendMode(), kMultiply);
    EXPECT_EQ(opened->layerAtIndex(2)->name(), "Top");
    EXPECT_EQ(opened->targetLayerIndex(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(opened->layerAtIndex(i)->standsForComposite());
  }
  // Inserted as layers of another photo: all three, bottom first, over the target.
  EXPECT_EQ(controller->insertLayerFiles(-1, {psd}), 0);
  // Unlike the PNGs, whose layers take the file's base name, these keep the names stored in the
  // file, and the three together make one undo step.
  EXPECT_EQ(Names(), (QStringList{"Base", "Bottom", "Middle", "Top"}));
  EXPECT_EQ(stack.count(), 1);
}

}  // namespace
