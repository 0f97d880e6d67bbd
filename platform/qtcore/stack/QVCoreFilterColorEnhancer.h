// The colour filter of the tone and colour bundle: vibrance with skin protection and the purity
// of highlights and shadows.
#pragma once

#include "QVCoreFilter.h"

class QVCoreFilterColorEnhancer : public QVCoreFilter {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterColorEnhancer";

  explicit QVCoreFilterColorEnhancer(const QVCoreFilterDesc* desc);
  QVCoreStackItem* createCopy() const override;

 protected:
  QVCoreFilterColorEnhancer(const QVCoreFilterColorEnhancer& other) = default;
  ~QVCoreFilterColorEnhancer() override;
};
