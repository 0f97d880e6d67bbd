// A filter of the edit-stack model: a stack item described by the filter registry. The filter
// kinds with calls of their own derive from it.
#pragma once

#include "QVCoreStackItem.h"

class QVCoreFilter : public QVCoreStackItem {
 public:
  // A new filter of the description (one reference): the kind its id names when there is one.
  static QVCoreFilter* createWithDesc(const QVCoreFilterDesc* desc);
  QVCoreStackItem* createCopy() const override;

 protected:
  explicit QVCoreFilter(const QVCoreFilterDesc* desc);
  QVCoreFilter(const QVCoreFilter& other) = default;
  ~QVCoreFilter() override;
};
