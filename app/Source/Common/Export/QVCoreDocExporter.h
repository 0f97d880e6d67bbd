// The edit of a document controller made into a new core document for a caller outside the edit
// module (a host's round trip, a quick export): the composite at 100 % as the document's one layer.
#pragma once

#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVProgress.h"

class QVCoreStackDocCtrlr;

// How the document is made: flattened to one layer, in profile (null: the controller's own), with
// density (0: 72 pixels per inch) in its unit (1 inches, 2 centimetres), on threads (0: one per
// processor).
struct QVCoreDocExportParams {
  bool flatten = true;
  QVColorProfileRef profile = nullptr;  // borrowed
  double density = 0;
  int densityUnit = 1;
  int threads = 0;
};

class QVCoreDocExporter {
 public:
  // The controller's edit rendered at 100 % under the progress (null: none; its cancel answers
  // 1007) into a new document of one layer "Background" with the controller's metadata; one
  // reference for the caller in outDoc. A document of the edit's layers is not made: every caller
  // takes the flattened edit (withLayers is kept for the callers' form). Any thread, for a
  // controller no other thread touches. 0; 1005 without a controller; 1003 when nothing was
  // rendered; the render's code.
  static int createQVDoc(QVCoreStackDocCtrlr* controller, const QVCoreDocExportParams& params, bool withLayers,
                         QVProgressRef progress, QVDocRef& outDoc);
};
