// Tests' whole-file reads and writes: a file's bytes (empty when it cannot be read) and a file
// written with bytes (false when it cannot be).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace apptest {

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace apptest
