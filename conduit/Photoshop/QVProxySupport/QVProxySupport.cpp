// The exported functions of the conduit client: each forwards to the communicator behind the handle.
#include "QVProxySupport.h"

#include "QVConduitCommunicator.h"

namespace {

// Turns each plain C call into a call on the QVConduitCommunicator whose address serves as the
// handle, so no separate wrapper object exists. The two create functions pass the reference made
// by new to the caller, and the release function gives it back. A null handle is accepted
// throughout: calls that answer a code give 1005, getters give null and setters do nothing.
QVConduitCommunicator* Communicator(QVProxyCommunicatorRef handle) {
  return reinterpret_cast<QVConduitCommunicator*>(handle);
}

QVProxyCommunicatorRef Handle(QVConduitCommunicator* communicator) {
  return reinterpret_cast<QVProxyCommunicatorRef>(communicator);
}

}  // namespace

QVProxyCommunicatorRef QVProxyCommunicatorCreate(CFStringRef productKey, CFStringRef pluginID, CFStringRef host) {
  auto* communicator = new QVConduitCommunicator();
  // The code from Initialize is dropped because the caller receives only a handle; connect reports
  // the problem later, as 1016 for an unknown product.
  communicator->Initialize(productKey, pluginID, host);
  return Handle(communicator);
}

QVProxyCommunicatorRef QVProxyCommunicatorCreateFromResource(int32_t resourceID, CFStringRef name, CFStringRef host) {
  auto* communicator = new QVConduitCommunicator();
  communicator->InitializeFromResource(resourceID, name, host);
  return Handle(communicator);
}

void QVProxyCommunicatorRelease(QVProxyCommunicatorRef communicator) {
  // Drops one reference instead of deleting, since the destructor is protected. Retain a borrowed
  // save path or result array beforehand if it is needed longer.
  if (communicator) Communicator(communicator)->Release();
}

int QVProxyCommunicatorConnect(QVProxyCommunicatorRef communicator) {
  return communicator ? Communicator(communicator)->connect() : 1005;
}

int QVProxyCommunicatorProcessImages(QVProxyCommunicatorRef communicator, CFArrayRef paths) {
  return communicator ? Communicator(communicator)->processImages(paths) : 1005;
}

CFStringRef QVProxyCommunicatorGetSavePath(QVProxyCommunicatorRef communicator) {
  return communicator ? Communicator(communicator)->savePath() : nullptr;
}

CFArrayRef QVProxyCommunicatorResultImages(QVProxyCommunicatorRef communicator) {
  return communicator ? Communicator(communicator)->resultImages() : nullptr;
}

void QVProxyCommunicatorSetBatchAction(QVProxyCommunicatorRef communicator, QVBatchAction action) {
  if (communicator) Communicator(communicator)->setBatchAction(action);
}

void QVProxyCommunicatorSetSessionTimeout(QVProxyCommunicatorRef communicator, uint32_t seconds) {
  // Zero is filtered only here; setSessionTimeout itself stores whatever it is given.
  if (communicator && seconds > 0) Communicator(communicator)->setSessionTimeout(seconds);
}

bool QVProxyCommunicatorIsRawExtension(CFStringRef extension) {
  return QVConduitCommunicator::IsRawExtension(extension);
}

bool QVProxyCommunicatorIsFujiExtension(CFStringRef extension) {
  return QVConduitCommunicator::IsFujiExtension(extension);
}
