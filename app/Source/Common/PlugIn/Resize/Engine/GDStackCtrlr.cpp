// Registers the crop filter's description with the filter registry and records the resize
// group's bundle kinds in their order.
#include "GDStackCtrlr.h"

#include <CoreFoundation/CoreFoundation.h>

#include "GDFilterCrop.h"
#include "GDModel.h"
#include "QVCoreFilterMgr.h"
#include "QVStandInJournal.h"

int GDStackCtrlr::registerModel(IQVHostConfig*) {
  if (int err =
          QVStandInJournal::started(QStringLiteral("GDStackCtrlr"), QStringLiteral("GDStackCtrlr::registerModel")))
    return err;
  QVCoreFilterMgr* filters = QVCoreFilterMgr::sharedInstance();
  const QString crop = QString::fromLatin1(GDFilterCrop::kClassID);
  if (!filters->filterDesc(crop)) {
    CFMutableDictionaryRef info = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                            &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(info, CFSTR("FilterID"), CFSTR("GDFilterCrop"));
    CFDictionarySetValue(info, CFSTR("FilterName"), CFSTR("Crop"));
    const int err = filters->addInfo(info);
    CFRelease(info);
    if (err != 0 && err != 1025) return err;
  }
  QStringList ids = GDModel::bundleClassIDs();
  ids << crop;
  GDModel::setRegistered(ids);
  return 0;
}
