// A temporary folder below the core's private temporary folder, removed with its object.
#include "QVQtTemporaryDir.h"

#include <QDir>
#include <QFile>

#include <stdlib.h>

#include <cerrno>

#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"

QVQtTemporaryDir::QVQtTemporaryDir() {
  const QVQtPath parent = QVQtPathUtils::getFolderPath(kQVFolderTemporary);
  if (parent.isEmpty()) {
    QV_LOG_EVENT(1026);
    return;
  }
  // mkdtemp makes the folder 0700 with a name no one else holds.
  QByteArray pattern = QFile::encodeName(parent.path() + QStringLiteral("/Intermediate-XXXXXX"));
  if (!mkdtemp(pattern.data())) {
    QV_LOG_EVENT(errno);
    return;
  }
  fPath = QVQtPath(QFile::decodeName(pattern), true);
}

QVQtTemporaryDir::~QVQtTemporaryDir() {
  // QDir::removeRecursively removes links themselves, never what they point to.
  if (!fPath.isEmpty()) QDir(fPath.path()).removeRecursively();
}
