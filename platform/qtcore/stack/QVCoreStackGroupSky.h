// The sky group of an edit stack: its sky bundle, and the sky replacement that makes one — the
// photo's sky found by classical means (no learned model) and the collection's first sky laid in.
#pragma once

#include <functional>

#include "QVCoreStackGroup.h"

class QVCoreStackBundleSky;
class QVCoreStackCtrlr;

class QVCoreStackGroupSky : public QVCoreStackGroup {
 public:
  // The progress callback: 0 begin, 1 busy (once), 2 a step on the way, 4 end; true asks to stop.
  using Progress = std::function<bool(int command)>;

  // A new sky bundle for the stack's photo (one reference in outBundle, not inserted): the mask
  // method set, the sky and water the photo shows and its horizon (when the photo is decoded;
  // else the render finds them), the collection's first sky chosen and its lighting colour. 0;
  // 1026 without a stack or pixels, 1007 when the progress asks to stop (nothing made).
  int zandrel(QVCoreStackCtrlr* stack, int maskMethod, QVCoreStackBundleSky*& outBundle, const Progress& progress = {});

 protected:
  friend class QVCoreStackGroup;
  explicit QVCoreStackGroupSky(const QString& classID);
  ~QVCoreStackGroupSky() override;
};
