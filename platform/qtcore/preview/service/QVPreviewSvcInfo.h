// What the preview service tells its listeners and completions about one job's state: the
// photo (key, path), the client and its request id, the job and its parameters, the entry, the
// picture's size and serial, the runnable with the job's document, and the result (0 or a code).
#pragma once

#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>

#include <cstdint>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVPreviewSvcEntry;
class QVPreviewSvcParams;
class QVPreviewSvcRunnable;

struct QVPreviewSvcInfo {
  QVQtPath path;
  QSize size;
  int32_t result = 0;
  QVExploreKey key;
  QString clientName;
  // Borrowed for the call.
  QVPreviewSvcParams* params = nullptr;
  QVPreviewSvcEntry* entry = nullptr;
  int64_t jobNumber = 0;
  // The entry's state (3 done, 4 error) and the state machine's state announced (1, 2).
  int32_t state = 0;
  int32_t fsmState = 0;
  QString serial;
  QImage picture;
  // The job as its request saw it (borrowed for the call): its document on the large roads.
  QVPreviewSvcRunnable* runnable = nullptr;
  QString userRequestID;
};
Q_DECLARE_METATYPE(QVPreviewSvcInfo)
