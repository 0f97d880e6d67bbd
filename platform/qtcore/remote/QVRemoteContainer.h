// A folder of the user's gallery service: its node and name, and the folder above it, as the
// service lists them.
#pragma once

#include <QString>

class QVRemoteContainer {
 public:
  QString nodeID;
  QString name;
  QString parentNodeID;  // empty at the account's top level
  // The text a folder menu shows: its name.
  QString displayText() const { return name; }
};
