// The stops the ordered shutdown reaches through HMShutdownCmd::ServiceStops.
#include "HMShutdownStops.h"

#include "BRFolderPreviewDiscoveryThread.h"
#include "BRHDRMgr.h"
#include "BRShutdownStandIns.h"
#include "BRSourcesSharedModel.h"
#include "HMShutdownCmd.h"
#include "PCPixelCreator.h"
#include "QVCorePixelCreator.h"

#include <utility>

// Fills a set of callbacks and moves it into HMShutdownCmd; nothing is stopped here, as each
// service is looked up or called only when its callback runs.
void HMShutdownStops::install() {
  HMShutdownCmd::ServiceStops stops;
  stops.sourcesModel = [] {
    BRSourcesSharedModel* model = BRSourcesSharedModel::singleton();
    // Without a model there is nothing to stop, which counts as success.
    return model ? model->shutdown() : 0;
  };
  stops.previewDiscovery = [] { return BRFolderPreviewDiscoveryThread::shutdown(); };
  stops.mergeManagers = [] {
    BRHDRMgr::shutdown();
    BRFocusStackMgr::shutdown();
  };
  stops.pixelCreator = [] {
    PCPixelCreator::sharedInstance();
    QVCorePixelCreator::shutdown();
  };
  HMShutdownCmd::setServiceStops(std::move(stops));
}
