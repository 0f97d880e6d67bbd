// One AI noise-reduction run as an undo step: the noise-reduction bundle's and the details
// bundle's settings before and after the run; every change that may alter the noise reduction
// rebuilds the layer's chroma data through a configuration of its stack.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <QString>

#include "QVCoreStackCmd.h"

class QVCoreStackBundle;
class QVCoreStackCtrlr;
class QVCoreStackGroup;

class PCUndoCmdDenoiseAI : public QVCoreStackCmd {
 public:
  // The stack, the noise-reduction bundle's group and the bundle go to the base; the bundle's
  // enabled state now is recorded; the details bundle (may be null) is retained.
  PCUndoCmdDenoiseAI(QVCoreStackCtrlr* stack, QVCoreStackGroup* group, QVCoreStackBundle* denoiseAI,
                     QVCoreStackBundle* details);
  ~PCUndoCmdDenoiseAI() override;

  void setBundleDetails(QVCoreStackBundle* details);
  void setOrigInfoDetails(CFDictionaryRef info);
  void setInfoDetails(CFDictionaryRef info);
  CFDictionaryRef origInfoDetails() const { return fDetailsOrigInfo; }
  CFDictionaryRef infoDetails() const { return fDetailsInfo; }

  // The settings before (after) of both bundles, each asked of its bundle (a null bundle gives
  // none): 0, or the failing bundle's code (logged; nothing stored).
  int loadOrigInfoFromBundles(QVCoreStackBundle* denoiseAI, QVCoreStackBundle* details);
  int loadInfoFromBundles(QVCoreStackBundle* denoiseAI, QVCoreStackBundle* details);

  // The run's name: the noise reduction's, the deblur's, or both joined by " & ".
  QString historyName() const;

  void redo() override;
  void undo() override;

 private:
  int loadFromBundles(QVCoreStackBundle* denoiseAI, QVCoreStackBundle* details, bool before);

  bool fWasEnabled = false;
  QVCoreStackBundle* fDetails = nullptr;
  CFDictionaryRef fDetailsOrigInfo = nullptr;
  CFDictionaryRef fDetailsInfo = nullptr;
};
