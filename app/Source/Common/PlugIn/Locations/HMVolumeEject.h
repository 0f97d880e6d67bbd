// Takes a removable volume out: unmounts it and powers its device off through the system's disk
// service tool ("udisksctl"), refusing anything the program or the user's home lives on.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "QVQtPath.h"

class QProcess;

class HMVolumeEject : public QObject {
  Q_OBJECT

 public:
  explicit HMVolumeEject(QObject* parent = nullptr);
  // Starts the eject of the volume at root: 0 when started (finished follows), 1005 when the
  // volume may not be taken out (not removable, not under a mount root, "/", the home folder's
  // or the application data's device), 1025 when the tool is absent, 1014 while one runs.
  int eject(const QVQtPath& root);
  // The two commands' argument lists for a device, in order.
  static QList<QStringList> commandsFor(const QString& device);
  // Whether root may be taken out (the rule eject applies).
  static bool mayEject(const QVQtPath& root);

 signals:
  // 0, or the tool's exit status (or 1001 when it could not run) of the step that failed.
  void finished(const QString& root, int result);

 private:
  void runNext();

  QProcess* fProcess = nullptr;
  QList<QStringList> fPending;
  QString fRoot;
};
