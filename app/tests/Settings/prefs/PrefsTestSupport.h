// Helpers of the preference tests: rows of a key table (default, a changed value, getter and
// setter), and restart checks that run one disabled test of this binary in a new process over
// the same private home and collect the "name=value" lines it prints.
#pragma once

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdio>
#include <functional>

#include "HMSettings.h"

namespace prefstest {

// One preference: its key, the getter's answer on an empty store, a value to set.
struct PrefRow {
  const char* key;
  QVariant defaultValue;
  QVariant changed;
  std::function<QVariant(const HMSettings&)> get;
  std::function<void(HMSettings&, const QVariant&)> set;
};

// A row over an accessor pair; conv turns the QVariant into the setter's type.
#define PREF_ROW(key, getter, setter, conv, def, changed)                                            \
  prefstest::PrefRow {                                                                               \
    key, QVariant(def), QVariant(changed), [](const HMSettings& s) { return QVariant(s.getter()); }, \
        [](HMSettings& s, const QVariant& v) { s.setter(v.conv()); }                                 \
  }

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
