// A gallery of the user's gallery service: its name, privacy, page and node, the folder it lies
// in, and the service's addresses of it by name ("Node": its path in the service's node tree).
#pragma once

#include <QMap>
#include <QString>

#include "QVRemoteContainer.h"

class QVRemoteAlbum {
 public:
  QString name;
  QString privacy;  // "Public" or "Private", as the service sends it
  QString webUrl;   // its page; only an https address (or one on this machine) is ever opened
  QString nodeID;
  bool hasParent = false;
  QVRemoteContainer parent;
  QMap<QString, QString> uris;

  bool isValid() const { return !nodeID.isEmpty(); }
};
