// Where the gallery transport may send a request: the base address the user set up (https, or
// http only to this machine) and the service's gallery nodes resolved under it, never elsewhere.
#pragma once

#include <QString>
#include <QUrl>

class QVRemoteAddress {
 public:
  // An address the transport accepts as a service's base: https with a host, or http to
  // 127.0.0.1, ::1 or localhost; never user info, a query or a fragment.
  static bool acceptableBase(const QUrl& base);
  // The address of a node the service named ("/api/v2/node/Xk3"), under the base: empty unless
  // the node is a path beginning with "/" without "//", "..", "\\", a scheme, a query or control
  // characters, and the result keeps the base's scheme, host and port (so the signed header
  // never goes to another host).
  static QUrl nodeUrl(const QUrl& base, const QString& node);
};
