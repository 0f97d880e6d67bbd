// A loaded core document becomes a layered document of the manager.
#include "HMDocOpenedPlain.h"

#include "HMDoc.h"
#include "HMDocEditOptions.h"
#include "HMDocMgr.h"
#include "HMLayersLog.h"
#include "QVPhotoLocation.h"
#include "CBaseCore.h"

int HMDocOpenedPlain::handleDocOpened(QVDocRef doc, QVPhotoLocation* location, bool show, HMDocEditOptions& options,
                                      KTZPreviewer previewer, bool profileConverted) {
  static const char* const kTrace = "HMDocOpenedPlain::handleDocOpened() ";
  if (!doc) {
    HM_LAYERS_FAIL(1026, kTrace);
    return 1026;
  }
  HMDocMgr* manager = HMDocMgr::sharedInstance();
  if (options.action == 2) {
    HMDoc* target = manager->current();
    if (target && target->markedForClosing) target = manager->previousOpenDoc();
    if (target) {
      const int err = target->loadNativeDoc(doc, kHMDocLoadAddLayers, -1, previewer, false);
      if (err != 0) HM_LAYERS_FAIL(err, kTrace);
      return err;
    }
    // Nothing open to add to: the photo opens as a document of its own.
  }
  QVRef<HMDoc> created(new HMDoc());
  int err = created->loadNativeDoc(doc, kHMDocLoadNew, -1, previewer, options.keepComposite);
  if (err != 0) {
    HM_LAYERS_FAIL(err, kTrace);
    return err;
  }
  if (location) {
    created->setExploreKey(location->exploreKey());
    created->setOriginalExploreKey(location->exploreKey());
    created->setOriginalPath(location->path());
  }
  created->sourceKind = options.sourceKind;
  created->editMode = options.action;
  created->homePluginID = options.homePluginID;
  created->profileConvertedOnOpen = profileConverted;
  // A copy made with settings applied is new work; the original opens unchanged.
  created->SetDirty(options.action == 0 && options.fileFormat != 0 ? 1 : 0);
  manager->insertDoc(created.get(), -1);
  if (show) manager->setCurrent(created.get(), true);
  return 0;
}
