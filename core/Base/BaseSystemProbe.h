// The machine probes behind the system functions: graphics cards from the DRM folder of
// sysfs, the video memory rules, the system version number and the dump file name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BaseVideoCard {
  std::string model;  // empty when unknown
  bool hasDisplays = false;
  std::string vramText;  // "8 GB", "1536 MB"; empty when the card does not say
};

struct BaseProbeResult {
  std::string name;  // empty: no name
  uint64_t vramBytes = 0;
};

// The cards of a DRM folder (card0, card1 ... with device/vendor, device/device and, where
// the driver has it, device/mem_info_vram_total); names from a PCI id list when one is found.
std::vector<BaseVideoCard> BaseSystemProbeReadCards(const std::string& drmRoot = "/sys/class/drm",
                                                    const std::string& pciIDs = std::string());

// Leading integer n of text (0 when none): n GB when the text contains "GB", else n MB.
uint64_t BaseSystemProbeVRAMFromText(const std::string& text);

// Cards with displays set the name in turn; the first that offers a memory text ends the
// search with that memory.
BaseProbeResult BaseSystemProbeChoose(const std::vector<BaseVideoCard>& cards);

// bytes / 1 MiB, but never less than 1024.
uint32_t BaseSystemProbeAvailableMB(uint64_t vramBytes);

// The dotted version as one hexadecimal number: 10.8.1 gives 0x1081, 14.2.1 gives 0x1421.
uint32_t BaseSystemOSVersionNumber(long major, long minor, long patch);
// The same from a kernel release text such as "6.1.0-18-amd64".
uint32_t BaseSystemOSVersionFromRelease(const std::string& release);

// "<prefix>-" (with a prefix), GRAY, RGB or CMYK for 1, 3 or 4 channels, then
// "%dx%dx%dbit.raw" with width, height and bits per channel.
std::string BaseSystemDumpFileName(const std::string* prefix, int32_t width, int32_t height, int32_t bits,
                                   int32_t channels);
