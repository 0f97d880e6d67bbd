// Folders served as cameras through libgphoto2's directory camlib: detection and removal, the
// listing (photos and videos only, subfolders, sizes), whole reads byte for byte, reads that
// refuse an existing file, and a camera unplugged before a read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <mutex>
#include <thread>

#include "QVGPhotoCameraAccess.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits for a state, never for a fixed time (a busy machine polls slower).
template <typename F>
bool WaitFor(F done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class GPhotoCameras : public ::testing::Test {
 protected:
  void SetUp() override {
    fCamera = fDir.path() + "/EOS R8";
    Write(fCamera + "/.present", {});
    Write(fCamera + "/DCIM/100CANON/IMG_0001.JPG", QByteArray("\xff\xd8\xff\xe0") + " first");
    Write(fCamera + "/DCIM/100CANON/IMG_0002.CR3", QByteArray(70000, 'r'));
    Write(fCamera + "/DCIM/101CANON/MVI_0003.MP4", QByteArray(3000, 'v'));
    Write(fCamera + "/DCIM/100CANON/notes.txt", "not a photo");
  }
  QTemporaryDir fDir;
  QString fCamera;
};

TEST_F(GPhotoCameras, FolderIsListedAsCameraWithItsPhotosAndVideos) {
  QVGPhotoCameraAccess access(20, {fCamera});
  ASSERT_TRUE(WaitFor([&] { return access.firstListingDone(); }));
  const QList<CameraDevice> cameras = access.cameras();
  ASSERT_EQ(cameras.size(), 1);
  EXPECT_EQ(cameras[0].name, "EOS R8");
  EXPECT_EQ(cameras[0].port, "disk:" + fCamera);
  EXPECT_FALSE(cameras[0].id.isEmpty());

  QList<CameraItem> files;
  bool truncated = true;
  ASSERT_EQ(access.listFiles(cameras[0].id, 1000, files, truncated), ICameraAccess::kOk);
  EXPECT_FALSE(truncated);
  QStringList names;
  for (const CameraItem& f : files) names << f.folder + "/" + f.name + (f.isVideo ? " video" : "");
  names.sort();
  EXPECT_EQ(names, (QStringList{"/DCIM/100CANON/IMG_0001.JPG", "/DCIM/100CANON/IMG_0002.CR3",
                                "/DCIM/101CANON/MVI_0003.MP4 video"}));
  for (const CameraItem& f : files) {
    EXPECT_EQ(f.size, QFileInfo(fCamera + f.folder + "/" + f.name).size()) << qPrintable(f.name);
    EXPECT_TRUE(f.created.isValid()) << qPrintable(f.name);
  }

  // A bound on the listing: the rest left out and said.
  ASSERT_EQ(access.listFiles(cameras[0].id, 2, files, truncated), ICameraAccess::kOk);
  EXPECT_EQ(files.size(), 2);
  EXPECT_TRUE(truncated);
  EXPECT_EQ(access.listFiles("no such camera", 10, files, truncated), ICameraAccess::kUnknown);
}

TEST_F(GPhotoCameras, ReadsWholeFilesIntoNewFilesOnly) {
  QVGPhotoCameraAccess access(20, {fCamera});
  ASSERT_TRUE(WaitFor([&] { return access.firstListingDone(); }));
  const QString id = access.cameras().value(0).id;
  QList<CameraItem> files;
  bool truncated = false;
  ASSERT_EQ(access.listFiles(id, 1000, files, truncated), ICameraAccess::kOk);
  for (const CameraItem& f : files) {
    const QString target = fDir.path() + "/out-" + f.name;
    ASSERT_EQ(access.readFile(id, f, target, nullptr), ICameraAccess::kOk) << qPrintable(f.name);
    EXPECT_EQ(Read(target), Read(fCamera + f.folder + "/" + f.name)) << qPrintable(f.name);
    EXPECT_EQ(QFileInfo(target).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0) << qPrintable(f.name);
  }
  // Never over a file that is there.
  const QString taken = fDir.path() + "/taken.jpg";
  Write(taken, "mine");
  EXPECT_EQ(access.readFile(id, files[0], taken, nullptr), ICameraAccess::kFailed);
  EXPECT_EQ(Read(taken), "mine");
  // A file the device cannot give leaves nothing behind.
  CameraItem missing = files[0];
  missing.name = "IMG_9999.JPG";
  const QString none = fDir.path() + "/none.jpg";
  EXPECT_NE(access.readFile(id, missing, none, nullptr), ICameraAccess::kOk);
  EXPECT_FALSE(QFileInfo::exists(none));
  // Cancelled before it starts: no file.
  std::atomic<bool> cancel{true};
  EXPECT_EQ(access.readFile(id, files[0], fDir.path() + "/cancelled.jpg", &cancel), ICameraAccess::kCancelled);
  EXPECT_FALSE(QFileInfo::exists(fDir.path() + "/cancelled.jpg"));
}

TEST_F(GPhotoCameras, ArrivalAndRemovalAreAnnouncedAfterTheFirstListing) {
  const QString later = fDir.path() + "/Pixel 8";
  Write(later + "/DCIM/Camera/PXL_1.jpg", "pixel");
  // Declared before the access: its detection thread may still call the listener until it ends.
  std::mutex lock;
  QStringList heard;
  QVGPhotoCameraAccess access(20, {fCamera, later});
  access.setListener([&](bool found, const CameraDevice& device) {
    std::lock_guard<std::mutex> hold(lock);
    heard << QString(found ? "found " : "removed ") + device.name;
  });
  ASSERT_TRUE(WaitFor([&] { return access.firstListingDone(); }));
  const QString id = access.cameras().value(0).id;
  QList<CameraItem> files;
  bool truncated = false;
  ASSERT_EQ(access.listFiles(id, 1000, files, truncated), ICameraAccess::kOk);

  Write(later + "/.present", {});
  ASSERT_TRUE(WaitFor([&] { return access.cameras().size() == 2; }));
  QFile::remove(fCamera + "/.present");
  ASSERT_TRUE(WaitFor([&] { return access.cameras().size() == 1; }));
  EXPECT_EQ(access.cameras()[0].name, "Pixel 8");
  // The list changes before the listener hears of it: wait for the second announcement.
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> hold(lock);
    return heard.size() >= 2;
  }));
  {
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(heard, (QStringList{"found Pixel 8", "removed EOS R8"}));
  }
  // The camera that went answers as gone (or unknown once forgotten), never with a file.
  const QString target = fDir.path() + "/after.jpg";
  const ICameraAccess::Status status = access.readFile(id, files[0], target, nullptr);
  EXPECT_TRUE(status == ICameraAccess::kGone || status == ICameraAccess::kUnknown) << status;
  EXPECT_FALSE(QFileInfo::exists(target));
}

}  // namespace
