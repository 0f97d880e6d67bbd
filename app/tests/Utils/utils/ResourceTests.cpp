// Resource bytes: Qt resources and regular files are read whole; links, FIFOs, devices and
// folders are refused without waiting, and so is a file larger than the cap.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "HMUtils.h"
#include "QVQtCF.h"
#include "UtilsTestSupport.h"

namespace {

TEST(UtilsResources, RegularFilesAndResourcesOnly) {
  QString folder = utilstest::Home() + "/resources";
  QVQtPathUtils::createFolder(QVQtPath(folder, true));
  // The length is passed because the text holds a zero byte; without it the string would end after
  // "ab" and the test could not tell a whole read from a cut one.
  zelktest::WriteFile((folder + "/plain.bin").toStdString(), std::string("ab\0cd", 5));
  zelktest::WriteFile((folder + "/empty.bin").toStdString(), "");
  // The link points to a file that reads well on its own, so its refusal is due to the link.
  ASSERT_EQ(symlink((folder + "/plain.bin").toUtf8().constData(), (folder + "/link.bin").toUtf8().constData()), 0);
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
  // test.
  ASSERT_EQ(mkfifo((folder + "/fifo").toUtf8().constData(), 0600), 0);
  // A sparse file one byte over the cap.
  QFile large(folder + "/large.bin");
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  ASSERT_TRUE(large.resize(HMUtils::kMaxResourceBytes + 1));
  large.close();

  // A want of 0 is success, other values are Qt's file error codes; bytes of -1 accepts any length
  // above zero.
  struct Row {
    QString path;
    int want;
    qsizetype bytes;
  };
  const Row rows[] = {
      {folder + "/plain.bin", 0, 5},
      {folder + "/empty.bin", 0, 0},
      {":/DovraLayers/HostConfig", 0, -1},
      {folder + "/missing.bin", QFileDevice::OpenError, 0},
      {folder + "/link.bin", QFileDevice::OpenError, 0},
      {folder + "/fifo", QFileDevice::OpenError, 0},
      {"/dev/zero", QFileDevice::OpenError, 0},
      {folder, QFileDevice::OpenError, 0},
      {folder + "/large.bin", QFileDevice::ResourceError, 0},
  };
  for (const Row& row : rows) {
    // Starts as a non-null dummy, so the check below proves that a failure resets it to null.
    CFDataRef data = reinterpret_cast<CFDataRef>(1);
    EXPECT_EQ(HMUtils::createDataFromResource(row.path, &data), row.want) << row.path.toStdString();
    if (row.want != 0) {
      EXPECT_EQ(data, nullptr) << row.path.toStdString();
      continue;
    }
    // Holds for the empty file too: success gives a data object of length 0, not null.
    ASSERT_NE(data, nullptr);
    if (row.bytes >= 0)
      EXPECT_EQ(CFDataGetLength(data), row.bytes);
    else
      EXPECT_GT(CFDataGetLength(data), 0);
    CFRelease(data);
  }
  CFDataRef data = nullptr;
  ASSERT_EQ(HMUtils::createDataFromResource(folder + "/plain.bin", &data), 0);
  EXPECT_EQ(QVQtCF::toByteArray(data), QByteArray("ab\0cd", 5));
  CFRelease(data);
  // A null result pointer is answered with a code even though the file is readable.
  EXPECT_EQ(HMUtils::createDataFromResource(folder + "/plain.bin", nullptr), 1005);
}

}  // namespace
