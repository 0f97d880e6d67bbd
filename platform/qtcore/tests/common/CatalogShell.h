// The catalogue tests' outside reader and writer: SQL run on a catalogue file by the sqlite3
// shell, as another program would, its output given back (the shell must succeed).
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>

inline QByteArray Shell(const QString& db, const QString& sql) {
  QProcess shell;
  shell.start("sqlite3", {db, sql});
  EXPECT_TRUE(shell.waitForFinished(20000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  return shell.readAllStandardOutput();
}
