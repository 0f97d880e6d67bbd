// Turns a document to another orientation as one undo step (undo turns it back).
#pragma once

#include "QVCoreStackUndoCmdLayer.h"
#include "QVDocumentTypes.h"

class QVCoreStackUndoCmdLayerOrientation : public QVCoreStackUndoCmdLayer {
 public:
  QVCoreStackUndoCmdLayerOrientation(QVCoreStackDocCtrlr* docCtrlr, QVMetaDataOrientation before,
                                     QVMetaDataOrientation after);
  void undo() override;
  void redo() override;

 private:
  QVMetaDataOrientation fBefore;
  QVMetaDataOrientation fAfter;
};
