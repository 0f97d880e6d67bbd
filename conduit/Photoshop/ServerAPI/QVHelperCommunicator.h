// The launcher helper's client: finds the helper in the service registry, and asks it over the
// URI "helper" to answer a ping, to start the application for a host, or to stop it again.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "QVProduct.h"

class QVHelperCommunicator {
 public:
  QVHelperCommunicator() = default;
  ~QVHelperCommunicator();
  QVHelperCommunicator(const QVHelperCommunicator&) = delete;
  QVHelperCommunicator& operator=(const QVHelperCommunicator&) = delete;

  // The application's product by its table name (its own version when it has one): 0, or 1016
  // (logged). The name is what "launch_app" names the product by.
  int initialize(CFStringRef productName);
  // The helper's port from the registry (0 outside a sandbox or when none is published); its
  // token is kept for the requests.
  uint16_t GetPort();
  bool HelperExists() { return GetPort() != 0; }

  // Each request opens its own connection to 127.0.0.1:port and closes it before returning.
  // True when the helper answered with a dictionary.
  bool Ping(uint16_t port);
  // "launch_app" with the product's table name and the host argument when given; 0, the connection's
  // code, or the helper's non-zero "result".
  int LaunchApp(uint16_t port, CFStringRef hostArgument);
  // Finds the helper, pings it, asks it to launch: 1006 when it is not found or does not answer.
  int ConnectAndLaunchApp(CFStringRef hostArgument);
  // "kill_app" for the process: 1006 without a helper, else the connection's code or the
  // helper's non-zero "result".
  int KillApp(int32_t processID);
  // The "not active" message box.
  void ShowHelperNotFoundDlg();

  // Whether a connection is open (never between calls).
  bool HasOpenConnection() const { return fStream != nullptr; }

 private:
  int OpenStream(uint16_t port);
  void CloseStream();
  // One request on a fresh connection; outResult gets the answer's "result".
  int Send(uint16_t port, CFStringRef cmd, CFStringRef productID, CFStringRef hostArgument, int32_t processID,
           bool& answeredWithDictionary, int32_t& outResult);

  QVProductRef fProduct = nullptr;
  CFStringRef fProductName = nullptr;
  struct __QVStream* fStream = nullptr;
  CFStringRef fToken = nullptr;
};
