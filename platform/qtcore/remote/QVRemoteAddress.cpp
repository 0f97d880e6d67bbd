// The base address's and the node addresses' checks.
#include "QVRemoteAddress.h"

bool QVRemoteAddress::acceptableBase(const QUrl& base) {
  if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty() || base.hasQuery() || base.hasFragment())
    return false;
  const QString scheme = base.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = base.host().toLower();
  return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

QUrl QVRemoteAddress::nodeUrl(const QUrl& base, const QString& node) {
  if (!acceptableBase(base) || node.isEmpty() || node.size() > 2048 || !node.startsWith(QLatin1Char('/'))) return {};
  if (node.contains(QLatin1String("//")) || node.contains(QLatin1String("..")) || node.contains(QLatin1Char('\\')) ||
      node.contains(QLatin1Char('?')) || node.contains(QLatin1Char('#')) || node.contains(QLatin1Char(':')))
    return {};
  for (const QChar c : node)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return {};
  QUrl url = base;
  QString path = base.path();
  if (path.endsWith(QLatin1Char('/'))) path.chop(1);
  url.setPath(path + node, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != base.scheme() || url.host() != base.host() || url.port() != base.port() ||
      !url.userInfo().isEmpty())
    return {};
  return url;
}
