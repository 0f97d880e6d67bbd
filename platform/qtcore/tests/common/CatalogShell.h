// The catalogue tests' outside reader and writer: SQL run on a catalogue file by the sqlite3
// shell, as another program would, its output given back (the shell must succeed). The shell is
// started through posix_spawn, which the thread checker allows in a process with threads (it
// refuses the fork QProcess makes), so these tests run under ThreadSanitizer too.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>

#include "SpawnProgram.h"

inline QByteArray Shell(const QString& db, const QString& sql) {
  std::string output;
  EXPECT_TRUE(zelktest::SpawnProgram("sqlite3", {db.toStdString(), sql.toStdString()}, &output))
      << "sqlite3 " << sql.toStdString();
  return QByteArray::fromStdString(output);
}
