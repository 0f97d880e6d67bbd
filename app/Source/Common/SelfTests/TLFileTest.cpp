// The time-lapse frames fixture.
#include "TLFileTest.h"

#include <QDebug>
#include <QDir>

#include "QVQtPath.h"
#include "QVQtPathUtils.h"

// Gathers the entries of a source folder as absolute paths in a list; the destination folder is
// only stored, and the default constructor delegates with two Pictures subfolders.
TLFileTest::TLFileTest()
    : TLFileTest(QDir(QVQtPathUtils::picturesPath().path()).filePath(QStringLiteral("TLTestSource")),
                 QDir(QVQtPathUtils::picturesPath().path()).filePath(QStringLiteral("TLTestDest"))) {}

TLFileTest::TLFileTest(const QString& source, const QString& destination)
    : fSource(source), fDestination(destination) {}

TLFileTest::~TLFileTest() = default;

int TLFileTest::initialize() {
  const QDir folder(fSource);
  if (!folder.exists()) return 0;
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
    // The list isn't cleared first, so a second call adds the same entries again.
    fFileList.append(entry.absoluteFilePath());
    qDebug() << entry.absoluteFilePath();
  }
  return 0;
}
