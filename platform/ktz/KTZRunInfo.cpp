// The module run record: its references on presets, transactions, controllers and photos.
#include "KTZRunInfo.h"

#include "KTZPluginTransaction.h"
#include "KTZPreset.h"
#include "KTZRefs.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVPhotoLocation.h"

// Keeps the run record's references balanced: the setters exchange them through KTZReplaceRef,
// addPhoto takes one per location, and clearPhotos and the destructor give them back.
KTZRunInfo::~KTZRunInfo() {
  clearPhotos();
  KTZReplaceRef<KTZPreset>(fPreset, nullptr);
  KTZReplaceRef<KTZPluginTransaction>(fTransaction, nullptr);
  KTZReplaceRef<QVCoreStackDocCtrlr>(fDocCtrlr, nullptr);
}

void KTZRunInfo::setPreset(KTZPreset* preset) { KTZReplaceRef(fPreset, preset); }

void KTZRunInfo::setTransaction(KTZPluginTransaction* transaction) { KTZReplaceRef(fTransaction, transaction); }

void KTZRunInfo::setDocCtrlr(QVCoreStackDocCtrlr* docCtrlr) { KTZReplaceRef(fDocCtrlr, docCtrlr); }

// Swapping first leaves fPhotos empty before any Release runs, so a nested call finds nothing to
// release twice.
void KTZRunInfo::clearPhotos() {
  QList<_KTZRunInfoPhoto> photos;
  photos.swap(fPhotos);
  for (const _KTZRunInfoPhoto& photo : photos)
    if (photo.location) photo.location->Release();
}

void KTZRunInfo::addPhoto(_KTZRunInfoPhoto& photo) {
  if (photo.location) photo.location->AddRef();
  fPhotos.append(photo);
}

// The range test needs the host kinds numbered without gaps: 2 and 5 pass, 1 and 6 do not.
bool KTZRunInfo::isPhotoshopStyleHost(KTZConduitHost host) {
  return host >= kKTZConduitHostPhotoshop && host <= kKTZConduitHostCorelPaint;
}
