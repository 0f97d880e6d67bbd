// One build of the compare load thread: a rendered preview document of one photo turned into the
// data provider its compare layer draws (the picture's levels made off the main thread), with the
// completion the thread calls after a successful build.
#pragma once

#include <cstdint>
#include <functional>

#include "CBaseCore.h"
#include "QVCoreTypes.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"

class QVCoreViewDataProvider;

class BRCompareViewLoadCmdJob : public CBaseCore {
 public:
  BRCompareViewLoadCmdJob() = default;

  // Retain the new value, release the old one (null only releases).
  void setDoc(QVDocRef doc);
  QVDocRef doc() const { return fDoc; }
  void setDocCtrlr(QVCoreViewDataProvider* provider);
  QVCoreViewDataProvider* docCtrlr() const { return fDocCtrlr; }

  // Builds the provider (the job keeps one reference); 0, 1026 without a document or picture, or
  // the build's code.
  int run();

  QVExploreKey key;
  bool bestQuality = false;
  // The photo's size at 100 % (empty: the picture's own).
  _QVSize canvasSize{0, 0};
  // The quality the built provider shows (the item's scale).
  int32_t quality = 0;
  // The serial of the request the document answered.
  int32_t token = 0;
  // The photo's settings the render was asked under: each reload of the photo counts one up.
  int32_t generation = 0;
  std::function<void(BRCompareViewLoadCmdJob*)> completion;

 protected:
  ~BRCompareViewLoadCmdJob() override;
  // The build itself; tests replace it.
  virtual int build(QVCoreViewDataProvider*& out);

 private:
  QVDocRef fDoc = nullptr;
  QVCoreViewDataProvider* fDocCtrlr = nullptr;
};
