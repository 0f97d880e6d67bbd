// The service-discovery routes to a product's local server and to its launcher helper.
#include "BaseProduct.h"
#include "QVLog.h"

// Service discovery is not available in this build: both routes answer 1025 with port 0.
int BaseProduct::GetIPCPortNetService(uint16_t* outPort, CFStringRef* outToken) {
  *outPort = 0;
  if (outToken) *outToken = nullptr;
  QV_LOG_EVENT(kQVResultUnsupported);
  return kQVResultUnsupported;
}

int BaseProduct::GetHelperIPCPortNetService(uint16_t* outPort) {
  *outPort = 0;
  QV_LOG_EVENT(kQVResultUnsupported);
  return kQVResultUnsupported;
}
