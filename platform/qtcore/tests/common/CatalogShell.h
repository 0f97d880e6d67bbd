// The catalogue tests' outside reader and writer: SQL run on a catalogue file by the sqlite3
// shell, as another program would, its output given back (the shell must succeed), and bytes
// written into a file by a writer that is no SQLite at all. The shell is
// started through posix_spawn, which the thread checker allows in a process with threads (it
// refuses the fork QProcess makes), so these tests run under ThreadSanitizer too.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#include "SpawnProgram.h"

inline QByteArray Shell(const QString& db, const QString& sql) {
  std::string output;
  EXPECT_TRUE(zelktest::SpawnProgram("sqlite3", {db.toStdString(), sql.toStdString()}, &output))
      << "sqlite3 " << sql.toStdString();
  return QByteArray::fromStdString(output);
}

// Writes bytes over the file at path from offset at, as a program other than SQLite would.
inline void Overwrite(const QString& path, qint64 at, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
  ASSERT_TRUE(file.seek(at));
  ASSERT_EQ(file.write(bytes), bytes.size());
}
