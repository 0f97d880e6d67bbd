// The save writer from Qt code, committing under a name only while none has it: a free name
// takes the file, a taken one is left as it was with the temporary file kept for another name,
// and a name that is not one file name is refused with the temporary file gone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include "QVQtSaveFile.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(QtSaveFile, CommitNewNeverReplaces) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(WriteAll(dir.filePath("movie.mp4"), "old"));
  QVQtSaveFile save;
  ASSERT_EQ(save.begin(dir.filePath("movie.mp4")), 0);
  const QString temp = save.tempPath();
  ASSERT_TRUE(WriteAll(temp, "new"));
  // Taken: EEXIST, the file there as it was, the temporary file kept.
  EXPECT_EQ(save.commitNew("movie.mp4"), EEXIST);
  EXPECT_EQ(ReadAll(dir.filePath("movie.mp4")), QByteArray("old"));
  EXPECT_TRUE(QFile::exists(temp));
  // A free name takes it.
  EXPECT_EQ(save.commitNew("movie 1.mp4"), 0);
  EXPECT_EQ(ReadAll(dir.filePath("movie 1.mp4")), QByteArray("new"));
  EXPECT_EQ(save.target(), dir.filePath("movie 1.mp4"));
  EXPECT_FALSE(QFile::exists(temp));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(QtSaveFile, ANameThatIsNotOneFileNameIsRefused) {
  QTemporaryDir dir;
  for (const char* name : {"../escape.mp4", "sub/movie.mp4", "..", "."}) {
    QVQtSaveFile save;
    ASSERT_EQ(save.begin(dir.filePath("movie.mp4")), 0);
    const QString temp = save.tempPath();
    EXPECT_NE(save.commitNew(QString::fromLatin1(name)), 0) << name;
    EXPECT_FALSE(QFile::exists(temp)) << name;
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
