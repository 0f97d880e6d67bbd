// The service-discovery routes to a product's local server and to its launcher helper:
// browse the services of this machine, find the one of the wanted name, resolve it.
#include "BaseProduct.h"
#include "QVLog.h"
#include "QVNetService.h"

namespace {

// Looks the service named name up (domain "local", type "_zarvo._tcp.", this machine only).
// 0 with the port (0 when no service of that name answered), or the first error of
// initialise, browse or resolve; -1 when no service of the type answers within the browse
// wait, which is the usual answer when nothing runs and is not logged.
int LookUp(CFStringRef name, uint16_t* outPort, CFStringRef* outToken) {
  *outPort = 0;
  if (outToken) *outToken = nullptr;
  QVNetServiceRef service = QVNetServiceCreate();
  if (!service) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  int result = QVNetServiceInitialize(service, CFSTR("local"), name, CFSTR("_zarvo._tcp."), 0, true);
  if (result == 0) result = QVNetServiceBrowse(service);
  if (result == 0) {
    QVNetServiceRecRef record = QVNetServiceFindServiceWithName(service, name);
    if (record) {
      result = QVNetServiceSetCurrentServiceRec(service, record);
      if (result == 0) result = QVNetServiceResolve(service);
      if (result == 0) {
        *outPort = QVNetServiceRecGetPort(record);
        if (outToken) *outToken = QVNetServiceRecGetTokenCopy(record);
      }
    }
  }
  QVNetServiceRelease(service);
  if (result != -1) QV_LOG_EVENT(result);
  return result;
}

}  // namespace

int BaseProduct::GetIPCPortNetService(uint16_t* outPort, CFStringRef* outToken) {
  return LookUp(GetDisplayName(), outPort, outToken);
}

int BaseProduct::GetHelperIPCPortNetService(uint16_t* outPort, CFStringRef* outToken) {
  return LookUp(GetHelperServiceName(), outPort, outToken);
}
