// One place photos can be imported from: a camera (kind 1) or a volume or folder (kind 2), by
// its id, the name people see, its root folder and whether the user added it by hand.
#pragma once

#include <QString>

#include <utility>

#include "CBaseCore.h"
#include "QVQtPath.h"

class BRImportSource : public CBaseCore {
 public:
  enum Kind { kDevice = 1, kVolume = 2 };
  BRImportSource(int kind, QString id, QString displayName, QVQtPath path, bool manual)
      : kind(kind), id(std::move(id)), displayName(std::move(displayName)), path(std::move(path)), manual(manual) {}

  const int kind;
  const QString id;
  const QString displayName;
  const QVQtPath path;
  const bool manual;
  // Whether the volume can be taken out (set when it is listed).
  bool removable = false;

 protected:
  ~BRImportSource() override = default;
};
