// A catalogue transaction over the photos a module hands out: the files it covers and the
// items completed under it (from-path, to-path). Reference counted; starts with one reference.
// This stand-in records what it is told until the catalogue's transactions arrive.
#pragma once

#include <QList>
#include <QPair>

#include "CBaseCore.h"
#include "QVQtPath.h"

class KTZPluginTransaction : public CBaseCore {
 public:
  KTZPluginTransaction() = default;

  void addFiles(const QList<QVQtPath>& paths) { fFiles.append(paths); }
  void updateItemCompleted(const QVQtPath& from, const QVQtPath& to) { fCompleted.append({from, to}); }

  // The files added, in order, and the completed items, in order.
  QList<QVQtPath> files() const { return fFiles; }
  QList<QPair<QVQtPath, QVQtPath>> completed() const { return fCompleted; }

 protected:
  ~KTZPluginTransaction() override = default;

 private:
  QList<QVQtPath> fFiles;
  QList<QPair<QVQtPath, QVQtPath>> fCompleted;
};
