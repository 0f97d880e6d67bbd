// An iterator over preset categories of the preset service (QVNDUtilities hands one out): next
// lends each category in turn, count says how many there are; the caller releases the iterator.
#pragma once

#include "CBaseCore.h"

class QVNDPresetCategory;

class IQVNDServiceCategoryIterator : public CBaseCore {
 public:
  // The next category (lent: it lives as long as the iterator) in *outCategory; false, and null,
  // after the last.
  virtual bool next(QVNDPresetCategory*& outCategory) = 0;
  virtual int count() const = 0;
};
