// The edit-stack document builder: makes the controller of an edit over a core document and the
// photo's settings. Applies no edits: settings are stored and handed back unchanged.
#pragma once

#include <CoreFoundation/CFData.h>

#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVProgress.h"

class QVCoreStackDocCtrlr;

class QVCoreStackDocBuilder {
 public:
  // A new controller (one reference for the caller) holding the document (retained) and a copy
  // of the settings bytes (none: null). The thread count, the layered, lens-correction and
  // build flags and the progress are what an edit engine would read; this one keeps none of
  // them. 0, or 1005 without a document (null controller).
  static int makeDocCtrlr(QVDocRef doc, CFDataRef settings, const QVExploreKey& key, int threads, bool layered,
                          bool lensCorrection, bool buildFlag, QVProgressRef progress, QVCoreStackDocCtrlr*& outCtrlr);
};
