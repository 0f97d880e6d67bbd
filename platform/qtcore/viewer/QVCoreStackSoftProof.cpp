// The soft proof of an edit stack's renderer.
#include "QVCoreStackSoftProof.h"

// Hands out proofs that delete themselves at their last release, the constructor and destructor
// keeping the process-wide live count.
QVCoreStackSoftProof* QVCoreStackSoftProof::create(const QString& profileName, int32_t intent, bool simulatePaperAndInk,
                                                   bool gamutCheck) {
  return new QVCoreStackSoftProof(profileName, intent, simulatePaperAndInk, gamutCheck);
}

QVCoreStackSoftProof::QVCoreStackSoftProof(const QString& profileName, int32_t intent, bool simulate, bool gamutCheck)
    : fProfileName(profileName), fIntent(intent), fSimulate(simulate), fGamutCheck(gamutCheck) {
  sLive.fetch_add(1);
}

QVCoreStackSoftProof::~QVCoreStackSoftProof() { sLive.fetch_sub(1); }

void QVCoreStackSoftProof::release() {
  // fetch_sub returns the count before subtracting, so 1 means the last reference has just gone.
  if (fRefs.fetch_sub(1) == 1) delete this;
}
