// A fake desktop opener for the tests of "Show in File Manager": an "xdg-open" script first on
// PATH that writes its argument count and arguments, one a line, to a record file once it runs.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testsupport {

class FakeOpener {
 public:
  // The script goes into folder (which must exist); PATH names it first until destruction.
  explicit FakeOpener(const QString& folder) : fRecord(folder + QStringLiteral("/argv")), fPath(qgetenv("PATH")) {
    QFile stub(folder + QStringLiteral("/xdg-open"));
    if (stub.open(QIODevice::WriteOnly)) {
      stub.write(QStringLiteral("#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                     .arg(fRecord)
                     .toUtf8());
      stub.close();
      stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(folder) + ":" + fPath);
  }
  ~FakeOpener() { qputenv("PATH", fPath); }
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;
  // The file the opener writes when it runs.
  const QString& record() const { return fRecord; }
  // The record's lines: the argument count, then each argument.
  QList<QByteArray> lines() const {
    QFile file(fRecord);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().split('\n');
  }

 private:
  QString fRecord;
  QByteArray fPath;
};

}  // namespace testsupport
