// Volumes: the mount table, network file systems and the volume identity forms.
#include <unistd.h>

#include "BaseVolumes.h"
#include "FileTestSupport.h"
#include "QVFileMgr.h"

using namespace filetest;

namespace {

// Passes fixed mount table text, paths, numbers and a digest to the BaseVolumes functions, so
// those results do not depend on what is mounted. The identity tests use a temporary folder: one
// builds its own by-uuid links, while the other asks about the real volume and can check only the
// form of the answer.
TEST(Volumes, MountInfoLinesParseWithEscapesAndOptionalFields) {
  // The number of fields before the lone "-" varies, here from none to two, so the type and source
  // must be found from the dash. \040 is the octal escape for a blank.
  const std::string text =
      "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n"
      "40 28 8:17 / /media/u/My\\040Disk rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw\n"
      "41 28 0:55 / /mnt/share rw - cifs //server/photos rw\n"
      "garbage line\n";
  std::vector<BaseMount> m = BaseVolumesParseMountInfo(text);
  // The garbage line is dropped without costing the valid ones.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].mountPoint, "/mnt/parent");
  EXPECT_EQ(m[0].major, 98u);
  EXPECT_EQ(m[1].mountPoint, "/media/u/My Disk");
  EXPECT_EQ(m[1].fsType, "vfat");
  EXPECT_EQ(m[1].source, "/dev/sdb1");
  EXPECT_EQ(m[1].minor, 17u);
  EXPECT_EQ(m[2].source, "//server/photos");
  EXPECT_TRUE(BaseVolumesIsNetworkFSType(m[2].fsType));
  EXPECT_FALSE(BaseVolumesIsNetworkFSType(m[1].fsType));
}

TEST(Volumes, MountRootsAndNetworkMagics) {
  EXPECT_TRUE(BaseVolumesIsUnderMountRoot("/media/usb/a.jpg"));
  EXPECT_TRUE(BaseVolumesIsUnderMountRoot("/run/media/u/disk"));
  EXPECT_TRUE(BaseVolumesIsUnderMountRoot("/mnt"));
  EXPECT_FALSE(BaseVolumesIsUnderMountRoot("/MEDIA/usb"));  // the roots compare exactly
  // A root matches only as a whole path component, so /media does not cover /mediadata.
  EXPECT_FALSE(BaseVolumesIsUnderMountRoot("/mediadata/x"));
  EXPECT_TRUE(BaseVolumesIsSMBMagic(0xFF534D42));
  EXPECT_TRUE(BaseVolumesIsNetworkMagic(0x6969));
  EXPECT_FALSE(BaseVolumesIsNetworkMagic(0xEF53));  // ext4
}

TEST(Volumes, DigestBytesAreWrittenWithoutLeadingZeros) {
  uint8_t digest[16] = {0x0a, 0x10, 0x00, 0xff, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xab};
  // Each byte is written on its own: 0x0a gives "a", 0x10 "10", 0x00 "0" and 0xff "ff". The length
  // therefore varies, here 19 characters instead of 32.
  EXPECT_EQ(BaseVolumesFormatDigest(digest), "a100ff123456789abab");
}

class VolumeIdentity : public TempHome {};

TEST_F(VolumeIdentity, UUIDComesFromTheByUUIDLinkOfTheDevice) {
  std::string device = Make("sdz1", "");
  std::string byUUID = MakeDir("by-uuid");
  // This link leads to another device and its target does not exist, so the search must pass over
  // it.
  symlink("../sdz0", (byUUID + "/0000-1111").c_str());
  symlink(device.c_str(), (byUUID + "/6f1c2b3a-0d4e-4f5a-8b9c-0123456789ab").c_str());
  // The UUID is the name of the matching link, put into upper case.
  EXPECT_EQ(BaseVolumesUUIDForDevice(device, byUUID), "6F1C2B3A-0D4E-4F5A-8B9C-0123456789AB");
  EXPECT_EQ(BaseVolumesUUIDForDevice(home + "/other", byUUID), "");
  EXPECT_EQ(BaseVolumesUUIDForDevice("//server/share", byUUID), "");
}

TEST_F(VolumeIdentity, LocalVolumeWithoutUUIDHasNoIdentity) {
  // The temporary folder lies on a local volume; whatever its identity, it is either an
  // upper-case UUID from the system's by-uuid folder or nothing.
  CFHolder<CFURLRef> url(FileURL(home, true));
  CFHolder<CFStringRef> id(QVFileMgrGetVolumeUUIDCopy(url.get()));
  if (id.get()) {
    std::string s = Text(id.get());
    for (char c : s) EXPECT_FALSE(c >= 'a' && c <= 'z') << s;
  }
  EXPECT_EQ(QVFileMgrGetVolumeUUIDCopy(nullptr), nullptr);
  // The trailing slash is ignored and the last component becomes the name.
  CFHolder<CFStringRef> name(QVFileMgrGetVolumeDisplayNameCopy(CFSTR("/media/u/My Disk/")));
  EXPECT_EQ(Text(name.get()), "My Disk");
}

}  // namespace
