// System probes: the video memory rules and card choice, cards read from a DRM folder, the
// system version number, pixel dumps and opening a location through xdg-open.
#include <algorithm>
#include <chrono>
#include <thread>

#include "BaseCF.h"
#include "BaseSystemProbe.h"
#include "FileTestSupport.h"
#include "QVSystem.h"

using namespace filetest;

namespace {

// Feeds the probe functions made-up memory texts, card lists and a DRM folder built from plain
// files, so the rules can be checked without particular hardware. Calls that ask the running
// machine are held only to bounds and to agreement with each other. The message box, dump and
// launch tests look at what comes out instead: captured standard error, files on disk and the
// arguments a script received. The message box handler and PATH are shared by the whole process,
// so the tests that change them set them back.
TEST(SystemProbe, VideoMemoryTextsAndTheFloor) {
  // Units are powers of two: 1536 * 1024 * 1024 = 1610612736.
  EXPECT_EQ(BaseSystemProbeVRAMFromText("1536 MB"), 1610612736ull);
  EXPECT_EQ(BaseSystemProbeAvailableMB(BaseSystemProbeVRAMFromText("1536 MB")), 1536u);
  EXPECT_EQ(BaseSystemProbeAvailableMB(BaseSystemProbeVRAMFromText("8 GB")), 8192u);
  EXPECT_EQ(BaseSystemProbeVRAMFromText("no number"), 0u);
  // Unknown memory, read as 0, is raised to the same 1024 MB floor as a small card with 512 MB.
  EXPECT_EQ(BaseSystemProbeAvailableMB(0), 1024u);
  EXPECT_EQ(BaseSystemProbeAvailableMB(BaseSystemProbeVRAMFromText("512 MB")), 1024u);
}

TEST(SystemProbe, CardsWithDisplaysNameTheCardTheFirstWithMemoryEndsTheSearch) {
  std::vector<BaseVideoCard> cards = {
      {"Headless", false, "16 GB"},
      {"First", true, ""},
      {"Second", true, "4 GB"},
      {"Third", true, "8 GB"},
  };
  // Headless is passed over despite having the most memory, as it has no displays. First has
  // displays but no memory text, so the search goes on and ends at Second; Third is not
  // considered.
  BaseProbeResult r = BaseSystemProbeChoose(cards);
  EXPECT_EQ(r.name, "Second");
  EXPECT_EQ(r.vramBytes, 4ull << 30);
  BaseProbeResult none = BaseSystemProbeChoose({{"Headless", false, "16 GB"}});
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none.vramBytes, 0u);
}

class SystemProbeFiles : public TempHome {};

TEST_F(SystemProbeFiles, CardsAreReadFromTheDRMFolder) {
  std::string drm = MakeDir("drm");
  // Parents come before children because MakeDir makes one level. The connector folders and
  // renderD128 lie beside the cards and must not be counted as cards.
  for (const char* d : {"drm/card0", "drm/card0/device", "drm/card0-HDMI-A-1", "drm/card0-DP-1", "drm/card1",
                        "drm/card1/device", "drm/renderD128"})
    MakeDir(d);
  Make("drm/card0/device/vendor", "0x1002\n");
  Make("drm/card0/device/device", "0x73BF\n");
  // 17163091968 / 1048576 = 16368, the figure expected in vramText.
  Make("drm/card0/device/mem_info_vram_total", "17163091968\n");  // 16 GB less a little
  Make("drm/card0-HDMI-A-1/status", "disconnected\n");
  // One connected output is enough for hasDisplays, even though the HDMI one is disconnected.
  Make("drm/card0-DP-1/status", "connected\n");
  Make("drm/card1/device/vendor", "0x8086\n");
  Make("drm/card1/device/device", "0x46a6\n");
  // Vendors start at the margin, devices after one tab and subsystems after two. The lookup
  // ignores case, so 0x73BF finds 73bf; Intel has no device line here, so card1 gets a name made
  // from its two numbers.
  std::string ids = Make("pci.ids",
                         "# comment\n1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
                         "\t73bf  Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]\n"
                         "\t\t1002 0e3a  Radeon RX 6900 XT\n8086  Intel Corporation\n");
  std::vector<BaseVideoCard> cards = BaseSystemProbeReadCards(drm, ids);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].model, "Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]");
  EXPECT_TRUE(cards[0].hasDisplays);
  EXPECT_EQ(cards[0].vramText, "16368 MB");
  EXPECT_EQ(cards[1].model, "PCI device 8086:46a6");
  EXPECT_FALSE(cards[1].hasDisplays);
  EXPECT_EQ(BaseSystemProbeChoose(cards).vramBytes, 16368ull << 20);
}

TEST(SystemProbe, VersionNumbersReadTheDigitsAsHexadecimal) {
  EXPECT_EQ(BaseSystemOSVersionNumber(10, 8, 1), 0x1081u);
  // The decimal digits are strung together and read as hexadecimal: 10, 15 and 7 give 0x10157.
  EXPECT_EQ(BaseSystemOSVersionNumber(10, 15, 7), 0x10157u);
  EXPECT_EQ(BaseSystemOSVersionNumber(14, 2, 1), 0x1421u);
  EXPECT_EQ(BaseSystemOSVersionNumber(11, 6, 0), 0x1160u);
  EXPECT_EQ(BaseSystemOSVersionFromRelease("6.1.0-18-amd64"), 0x610u);
  // Only the first three numbers of a release count, so ".1-generic" is dropped.
  EXPECT_EQ(BaseSystemOSVersionFromRelease("5.15.133.1-generic"), 0x515133u);
  EXPECT_NE(QVUtilsGetOSVersion(), 0u);
  EXPECT_GE(QVUtilsGetVRAMAvaliableInMB(), 1024u);
  // After the probe: what was found, with the floor only on the available figure.
  EXPECT_EQ(QVUtilsGetVRAMAvaliableInMB(), std::max(1024u, QVUtilsGetVRAMDedicatedVideoMemoryInMB()));
  EXPECT_EQ(QVUtilsGetVRAMDedicatedSystemMemoryInMB(), 0u);
  EXPECT_EQ(QVUtilsGetVRAMSharedSystemMemoryInMB(), 0u);
  CFHolder<CFStringRef> card(QVUtilsGetVideoCardCopy());
  // A machine without a readable card gives null, which is allowed; an empty name is not.
  if (card.get()) {
    EXPECT_GT(CFStringGetLength(card.get()), 0);
  }
}

TEST(SystemProbe, MessageBoxWithoutAWindowGoesToStandardError) {
  testing::internal::CaptureStderr();
  QVUtilsMessageBoxOK(CFSTR("Import failed"), CFSTR("%d of %@ files could not be read"), 3, CFSTR("12"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Import failed\n3 of 12 files could not be read\n");
}

TEST(SystemProbe, MessageBoxGoesToTheRegisteredHandlerUntilItIsRemoved) {
  struct Seen {
    int calls = 0;
    std::string title, text;
  } seen;
  // The lambda captures nothing, so it can serve as a plain function pointer, and its state
  // travels through the context pointer. seen must therefore outlive the registration.
  QVUtilsSetMessageBoxHandler(
      [](void* context, CFStringRef title, CFStringRef text) {
        auto* s = static_cast<Seen*>(context);
        ++s->calls;
        s->title = BaseUTF8(title);
        s->text = BaseUTF8(text);
      },
      &seen);
  testing::internal::CaptureStderr();
  QVUtilsMessageBoxOK(CFSTR("Export failed"), CFSTR("%d%% of %@"), 40, CFSTR("x.psd"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a registered handler replaces standard error";
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.title, "Export failed");
  EXPECT_EQ(seen.text, "40% of x.psd");

  // A null handler removes the registration whatever the context is. Without this, later message
  // boxes would write to seen after it is gone.
  QVUtilsSetMessageBoxHandler(nullptr, &seen);
  testing::internal::CaptureStderr();
  QVUtilsMessageBoxOK(CFSTR("T"), CFSTR("back"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "T\nback\n");
  EXPECT_EQ(seen.calls, 1);
}

TEST_F(SystemProbeFiles, DumpsWriteTheRawBytesUnderADescriptiveName) {
  std::vector<uint8_t> pixels(100 * 50 * 3, 7);
  CFHolder<CFURLRef> folder(FileURL(home, true));
  // The channel count picks the name, 3 for RGB, 1 for GRAY and 4 for CMYK, and the size is 100 *
  // 50 * 3 = 15000 bytes.
  QVUtilsDumpMemoryAsImage(pixels.data(), 100, 50, 8, 3, CFSTR("pre"), folder.get());
  std::string path = home + "/pre-RGB100x50x8bit.raw";
  EXPECT_EQ(ReadFile(path).size(), 15000u);
  EXPECT_EQ(Mode(path), 0600u);
  // 10 * 2 pixels of 2 bytes make 40 bytes. With a null prefix the dash goes as well.
  QVUtilsDumpMemoryAsImageUTF8(pixels.data(), 10, 2, 16, 1, nullptr, home.c_str());
  EXPECT_EQ(ReadFile(home + "/GRAY10x2x16bit.raw").size(), 40u);
  // A prefix cannot lead out of the folder.
  QVUtilsDumpMemoryAsImage(pixels.data(), 1, 1, 8, 4, CFSTR("../x"), folder.get());
  // The slash in the prefix becomes a blank, so ".." is just part of a file name.
  EXPECT_TRUE(Exists(home + "/.. x-CMYK1x1x8bit.raw"));
}

TEST_F(SystemProbeFiles, LocationsOpenThroughXdgOpenWithoutAShell) {
  std::string bin = MakeDir("bin");
  // This script takes the place of xdg-open and records its argument count and arguments. It
  // writes to args.tmp and renames it, so the wait below cannot see a half-written args file.
  std::string script = Make("bin/xdg-open",
                            "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$ZELK_HOME/args.tmp\"\n"
                            "mv \"$ZELK_HOME/args.tmp\" \"$ZELK_HOME/args\"\n");
  chmod(script.c_str(), 0700);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  std::string target = MakeDir("My Folder; rm -rf x");
  CFHolder<CFURLRef> url(FileURL(target, true));
  EXPECT_EQ(QVUtilsLaunchFileBrowserAtLocation(url.get()), 0);
  setenv("PATH", oldPath.c_str(), 1);
  // The launch may return before the script has run, so this waits up to 200 * 20 ms, about 4
  // seconds.
  for (int i = 0; i < 200 && !Exists(home + "/args"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // One argument: the URL text, with the blanks escaped and the ";" passed on as data.
  CFHolder<CFURLRef> absolute(CFURLCopyAbsoluteURL(url.get()));
  std::string text = Text(CFURLGetString(absolute.get()));
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_EQ(ReadFile(home + "/args"), "1\n" + text + "\n");
  EXPECT_EQ(QVUtilsLaunchFileBrowserAtLocation(nullptr), kQVResultBadParam);
}

}  // namespace
