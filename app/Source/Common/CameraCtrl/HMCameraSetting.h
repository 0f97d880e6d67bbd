// One entry of a camera setting table: the protocol number of a shutter speed, aperture,
// ISO or other camera value and the texts shown for it, per camera make.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <QString>

#include <cstdint>

#include "CBaseCore.h"

class HMCameraSetting : public CBaseCore {
 public:
  HMCameraSetting() = default;

  // Reads "value" (0 when absent), "canon", "text" and "text_nikon" of a table entry. 0.
  int load(CFDictionaryRef entry);

  // The label for a camera of the make: the Nikon text (else the text) for 1, the text for
  // 0, nothing for any other make.
  QString text(int32_t make) const;

  int32_t value() const { return fValue; }
  const QString& canonCode() const { return fCanonCode; }
  const QString& plainText() const { return fText; }
  const QString& nikonText() const { return fNikonText; }
  bool isSet() const { return fSet; }

 private:
  int32_t fValue = 0;
  QString fCanonCode;
  QString fNikonCode;  // kept empty: the companion reads the device codes
  QString fText;
  QString fNikonText;
  bool fSet = false;
};
