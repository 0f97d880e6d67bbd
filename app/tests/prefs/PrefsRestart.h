// Restart checks of the preference tests: runs one disabled test of this binary in a new
// process over the same private home and collects the "name=value" lines it prints.
#pragma once

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace prefstest {

// Runs the disabled test `test` ("Suite.DISABLED_Name") in a second process and answers
// what it printed with PrintValue.
inline QMap<QString, QString> ReadInNewProcess(const QString& test) {
  QProcess child;
  child.setProcessChannelMode(QProcess::SeparateChannels);
  child.start(QStringLiteral("/proc/self/exe"),
              {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
  QMap<QString, QString> values;
  if (!child.waitForFinished(60000)) {
    ADD_FAILURE() << "the second process did not finish";
    return values;
  }
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
  for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
    if (!line.startsWith(QStringLiteral("VALUE "))) continue;
    qsizetype equals = line.indexOf('=');
    values.insert(line.mid(6, equals - 6), line.mid(equals + 1));
  }
  return values;
}

// What the second process prints for one value.
inline void PrintValue(const QString& name, const QString& value) {
  std::printf("VALUE %s=%s\n", qPrintable(name), qPrintable(value));
  std::fflush(stdout);
}

}  // namespace prefstest
