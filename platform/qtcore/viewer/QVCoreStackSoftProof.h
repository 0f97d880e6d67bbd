// The soft proof an edit stack's renderer applies: made from the soft-proof settings (profile,
// rendering intent, paper-and-ink simulation, gamut warning) and held by reference count.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>

class QVCoreStackSoftProof {
 public:
  // A new proof with one reference, which the caller releases.
  static QVCoreStackSoftProof* create(const QString& profileName, int32_t intent, bool simulatePaperAndInk,
                                      bool gamutCheck);
  void retain() { fRefs.fetch_add(1); }
  void release();

  QString profileName() const { return fProfileName; }
  int32_t intent() const { return fIntent; }
  bool simulatePaperAndInk() const { return fSimulate; }
  bool gamutCheck() const { return fGamutCheck; }

  // The proofs alive in the process (tests).
  static int liveCount() { return sLive.load(); }

 private:
  QVCoreStackSoftProof(const QString& profileName, int32_t intent, bool simulate, bool gamutCheck);
  ~QVCoreStackSoftProof();

  std::atomic<int> fRefs{1};
  QString fProfileName;
  int32_t fIntent;
  bool fSimulate;
  bool fGamutCheck;
  static inline std::atomic<int> sLive{0};
};
