// What a preview job hands its compute steps, completions and listeners: the request, the
// picture announced, the rendered document of the large roads (one reference, alive while the
// runnable is), the job's kind and number, and how the picture was come by.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVPreviewSvcParams.h"

class QVPreviewSvcRunnable {
 public:
  QVPreviewSvcRunnable(QVPreviewSvcParams* params, const QImage& picture, QVDocRef doc = nullptr)
      : fParams(params), fPicture(picture), fDoc(doc ? QVDocRetain(doc) : nullptr) {}
  ~QVPreviewSvcRunnable() {
    if (fDoc) QVDocRelease(fDoc);
  }
  QVPreviewSvcRunnable(const QVPreviewSvcRunnable&) = delete;
  QVPreviewSvcRunnable& operator=(const QVPreviewSvcRunnable&) = delete;

  QVPreviewSvcParams* params() const { return fParams; }
  QVExploreKey key() const { return fParams ? fParams->fKey : QVExploreKey(); }
  QVExploreKey exploreKey() const { return key(); }
  QString userRequestID() const { return fParams ? fParams->fUserRequestID : QString(); }
  // The picture as announced (fitted, upright, in the display profile); null before the render
  // and on the full-size and raw-proxy roads.
  const QImage& picture() const { return fPicture; }
  // The document the job rendered (borrowed: retain it to keep it past the call); null on the
  // grid's roads and before the render.
  QVDocRef document() const { return fDoc; }
  // The job's kind: its large road (QVPreviewSvcParams::kFlag...), 0 for the grid's preview.
  int32_t jobKind() const { return fParams ? fParams->largeRoad() : 0; }
  int64_t jobID() const { return fParams ? fParams->fJobNumber : 0; }
  // The photo's edit settings are in the picture; it came from a disk cache.
  bool settingsApplied() const { return fSettingsApplied; }
  bool fromDiskCache() const { return fFromDiskCache; }
  void setSettingsApplied(bool on) { fSettingsApplied = on; }
  void setFromDiskCache(bool on) { fFromDiskCache = on; }

 private:
  QVPreviewSvcParams* fParams;
  QImage fPicture;
  QVDocRef fDoc;
  bool fSettingsApplied = false;
  bool fFromDiskCache = false;
};
