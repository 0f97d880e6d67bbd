// The layer operations' tests: an edit controller activated over a document of one layer (the
// develop persona, a 60 x 40 canvas), the layered-photo warning switched off.
#pragma once

#include <gtest/gtest.h>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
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
  void stop() {
    controller->deactivate(false);
    controller->cleanup(true);
  }
};
using EditOverOneLayer = EditOverOneLayerIn<>;

}  // namespace layeropssupport
