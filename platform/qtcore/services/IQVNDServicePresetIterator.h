// An iterator over the presets of a preset category (QVNDUtilities hands one out): next lends
// each preset in turn, count says how many there are; the caller releases the iterator.
#pragma once

#include "CBaseCore.h"

class QVNDPresetWrapper;

class IQVNDServicePresetIterator : public CBaseCore {
 public:
  // The next preset (lent: it lives as long as the iterator) in *outPreset; false, and null,
  // after the last.
  virtual bool next(QVNDPresetWrapper*& outPreset) = 0;
  virtual int count() const = 0;
};
