// A photo's edit document item: the placeholder document shown while the photo loads.
#include "PCDocItem.h"

#include <QFileInfo>

#include "HMDoc.h"
#include "HMDocEditOptions.h"
#include "HMDocMgr.h"
#include "HMDocOpenedHandler.h"
#include "HMToolManager.h"
#include "KTZRunInfo.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

int PCDocItem::makeFakeDoc(KTZRunInfo& run) {
  (void)run;
  if (!fCacheImage) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // The photo's full size, standing as its picture does (the catalogue keeps the sides the file
  // stores, and the picture of a photo its orientation turns a quarter stands the other way up);
  // the pixels shown are the picture's.
  _QVRect bounds = QVImageGetBounds(fCacheImage);
  if (width > 0 && height > 0) {
    const bool turned = (width > height && bounds.width < bounds.height) ||
                        (width < height && bounds.width > bounds.height);
    bounds = turned ? _QVRect{0, 0, height, width} : _QVRect{0, 0, width, height};
  }
  QVRef<PCStackDocCtrlr> controller(new PCStackDocCtrlr());
  QVDocRef doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, QVImageGetDepth(fCacheImage),
                                       QVImageGetNumPlanes(fCacheImage), 1, 72.0, 72.0);
  if (!doc) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  if (url) QVDocSetPath(doc, url.get());
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QFileInfo(path.path()).fileName()));
  QVDocSetName(doc, name.get());
  HMDocEditOptions options;
  options.action = 1;
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  int err = documents->openedHandler()->handleDocOpened(doc, fLocation, true, options, kKTZPreviewerMain, false);
  QVDocRelease(doc);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  HMDoc* opened = documents->docWithInfo(fLocation);
  // The placeholder's tools answer to no viewer until the edit view takes it.
  if (HMToolManager* tools = opened ? opened->toolManager() : nullptr) tools->setViewController(nullptr);
  controller->setCanvasRect100(_QVRectF{0, 0, float(bounds.width), float(bounds.height)});
  if (fSettings) {
    controller->setPath(path.path());
    err = controller->loadArchive(fSettings);
  } else {
    err = fakeDocAddPlaceHolderLayers(controller.get(), path);
  }
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  setFakeHMDoc(opened);
  setFakeDocCtrlr(controller.get());
  return 0;
}
