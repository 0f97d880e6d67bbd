// The application's server as the proxy benchmarks play it: every connection's requests answered
// ("server_info" as ready and not in use), the first connection kept for its listening link, and
// the median of a run's times.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "QVHttpMessage.h"
#include "QVProxyProtocol.h"
#include "QVServer.h"

namespace benchproxy {

inline std::mutex gLock;
inline QVServerConnectionRef gConnection = nullptr;

inline int Handle(QVServerConnectionRef connection, QVHttpMessageRef request, void*) {
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  CFStringRef cmd = QVHttpMessageGetParamCmd(request);
  if (cmd && CFEqual(cmd, QVProxyProtocol::kCmdServerInfo)) {
    QVHttpMessageSetContentInt(response, QVProxyProtocol::kInUse, 0);
    QVHttpMessageSetContentInt(response, QVProxyProtocol::kReadyToRun, 1);
  }
  {
    std::lock_guard<std::mutex> guard(gLock);
    if (!gConnection) {
      gConnection = connection;
      QVServerConnectionRetain(connection);
    }
  }
  const int rc = QVHttpMessageSendResponse(request, response);
  QVHttpMessageRelease(response);
  return rc;
}

inline int Install(QVServerConnectionRef connection, QVHttpMessageRef, void*) {
  static const QVServerConnectionCallbacks callbacks{nullptr, Handle, nullptr};
  return QVServerConnectionSetCallbacks(connection, &callbacks, nullptr);
}

// The listening link of the first connection (null before one came).
inline QVStreamRef ListeningStream() {
  std::lock_guard<std::mutex> guard(gLock);
  return gConnection ? QVServerConnectionGetListeningStream(gConnection) : nullptr;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace benchproxy
