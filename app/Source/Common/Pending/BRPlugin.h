// Placeholder for the browse module until browse lands: there is none, so camera requests of
// the tethering companion reach nobody.
#pragma once

typedef struct __QVHttpMessage* QVHttpMessageRef;

class BRPlugin {
 public:
  // Null: no browse module exists yet.
  static BRPlugin* sharedInstance() { return nullptr; }
  void handleCameraRequest(QVHttpMessageRef, QVHttpMessageRef) {}
};
