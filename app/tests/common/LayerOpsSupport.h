// The layer operations' tests: an edit controller activated over a document of one layer (the
// develop persona, a 60 x 40 canvas), the layered-photo warning switched off.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"

namespace layeropssupport {

// Host: the host the controller runs in (a KTZHostTestBase or one that records more).
template <class Host = KTZHostTestBase>
struct EditOverOneLayerIn {
  KTZUndoStack stack;
  Host host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  QVRef<QVCoreStackBundle> bundle;

  // The controller over a new document whose one layer is named name.
  void start(const QString& name) {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    ASSERT_EQ(doc->numLayers(), 1);
    doc->layerAtIndex(0)->setName(name);
  }
  // The picture saved at path and inserted as a layer, with a new local adjustment over it made
  // the target bundle (held in bundle).
  void addPhotoWithAdjustment(const QImage& picture, const QString& path) {
    ASSERT_TRUE(picture.save(path, "PNG"));
    ASSERT_EQ(controller->insertLayerFiles(-1, {path}), 0);
    PCStackCtrlr* layerStack = doc->targetLayer()->stackCtrlr();
    ASSERT_TRUE(layerStack);
    QVCoreStackGroup* group = nullptr;
    ASSERT_EQ(layerStack->makeAdjustmentGroup(group), 0);
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(layerStack->createBundleInstance(layerStack->newAdjustmentBundleID(), made), 0);
    bundle = QVRef<QVCoreStackBundle>(made);
    ASSERT_EQ(layerStack->insertBundleAtIndex(group, bundle.get(), -1), 0);
    ASSERT_EQ(doc->setTargetBundle(bundle.get()), 0);
  }
  void stop() {
    controller->deactivate(false);
    controller->cleanup(true);
  }
};
using EditOverOneLayer = EditOverOneLayerIn<>;

}  // namespace layeropssupport
