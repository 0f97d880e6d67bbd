// The edit-stack document builder: a controller over the document and its settings bytes.
#include "QVCoreStackDocBuilder.h"

#include <QByteArray>

#include "QVCoreStackDocCtrlr.h"
#include "QVLog.h"

int QVCoreStackDocBuilder::makeDocCtrlr(QVDocRef doc, CFDataRef settings, const QVExploreKey& key, int /*threads*/,
                                        bool /*layered*/, bool /*lensCorrection*/, bool /*buildFlag*/,
                                        QVProgressRef /*progress*/, QVCoreStackDocCtrlr*& outCtrlr) {
  outCtrlr = nullptr;
  if (!doc) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  auto* controller = new QVCoreStackDocCtrlr();
  controller->setDoc(doc);
  controller->setKey(key);
  if (settings)
    controller->setSettings(
        QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(settings)), int(CFDataGetLength(settings))));
  outCtrlr = controller;
  return 0;
}
