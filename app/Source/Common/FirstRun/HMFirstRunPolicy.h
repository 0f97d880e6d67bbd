// Whether a first-run greeting is due for a product and start module, and which first-run
// controller runs it. No state: made on the stack for each decision.
#pragma once

#include <QString>

#include "QVProduct.h"

class IQVFirstRunController;
class QVToolsForGreetings;

class HMFirstRunPolicy {
 public:
  // Product ids the policy knows.
  static constexpr QVProductIDType kProductFull = 1;
  static constexpr QVProductIDType kProductEffects = 3;
  static constexpr QVProductIDType kProductHDR = 16;
  static constexpr QVProductIDType kProductResize = 20;

  // The full and resize editions greet when they start in the browse module (forced, or as the
  // settings say); every other product or module never does.
  bool shouldShowFirstRunGreeting(QVProductIDType product, QString startModule, bool force) const;
  // A new controller for the product and start module (the caller releases it), or null.
  IQVFirstRunController* getFirstRunController(QVProductIDType product, const QString& startModule,
                                               QVToolsForGreetings* tools) const;
};
