// The catalogue tests' outside reader and writer: SQL run on a catalogue file by the sqlite3
// shell, as another program would, its output given back (the shell must succeed); and whether the
// tests run under ThreadSanitizer, where clang 14's aborts a threaded process that starts another.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CATALOG_TESTS_UNDER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)  // GCC's (12 has no __has_feature)
#define CATALOG_TESTS_UNDER_TSAN 1
#endif

inline QByteArray Shell(const QString& db, const QString& sql) {
  QProcess shell;
  shell.start("sqlite3", {db, sql});
  EXPECT_TRUE(shell.waitForFinished(20000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  return shell.readAllStandardOutput();
}
