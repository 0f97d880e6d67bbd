// The import's camera browser over the scripted camera layer: the cameras of the first listing
// read, not announced; a camera coming or going later announced (found, then removed) with its
// id and name; nothing heard once the browser is gone; the layer's answers as result codes and
// messages.
#include <gtest/gtest.h>

#include <QStringList>

#include "BRImportCameraBrowser.h"
#include "QVFakeCameraAccess.h"

namespace {
const CameraDevice kCanon{"usb:001,004", "Canon EOS R8", "usb:001,004"};
const CameraDevice kPixel{"usb:001,009", "Pixel 8", "usb:001,009"};
}  // namespace

TEST(CameraBrowser, OnlyChangesAfterTheFirstListingAreAnnounced) {
  auto cameras = std::make_shared<QVFakeCameraAccess>();
  cameras->setFirstListingDone(false);
  QStringList heard;
  auto browser = std::make_unique<BRImportCameraBrowser>(cameras, [&](bool found, const CameraDevice& device) {
    heard << QString(found ? "found " : "removed ") + device.id + " " + device.name;
  });
  cameras->plug(kCanon, {});
  EXPECT_TRUE(heard.isEmpty()) << "part of the first listing";
  cameras->setFirstListingDone(true);
  ASSERT_EQ(browser->cameras().size(), 1);
  EXPECT_EQ(browser->cameras()[0].name, "Canon EOS R8");
  cameras->plug(kPixel, {});
  cameras->unplug(kCanon.id);
  EXPECT_EQ(heard, (QStringList{"found usb:001,009 Pixel 8", "removed usb:001,004 Canon EOS R8"}));
  browser.reset();
  cameras->unplug(kPixel.id);
  EXPECT_EQ(heard.size(), 2) << "nothing reaches a browser that went";
}

TEST(CameraBrowser, AnswersAsCodesAndMessages) {
  const struct {
    ICameraAccess::Status status;
    int code;
    const char* message;
  } rows[] = {
      {ICameraAccess::kOk, 0, ""},
      {ICameraAccess::kGone, 1080, "The device EOS R8 was disconnected."},
      {ICameraAccess::kClaimed, 1003,
       "The camera EOS R8 is in use by another program. Close the file manager's window for it and try again."},
      {ICameraAccess::kBusy, 1003, ""},
      {ICameraAccess::kFailed, 1003, ""},
      {ICameraAccess::kTooLong, 1003, ""},
      {ICameraAccess::kUnknown, 1016, ""},
      {ICameraAccess::kCancelled, 1007, ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(BRImportCameraBrowser::resultCode(row.status), row.code) << row.status;
    EXPECT_EQ(BRImportCameraBrowser::message(row.status, "EOS R8"), QString(row.message)) << row.status;
  }
}
