// Graphics cards from /sys/class/drm, the video memory rules, the version number and the
// dump file name.
#include "BaseSystemProbe.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

std::string ReadLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// "0x1002" -> "1002".
std::string HexId(const std::string& text) {
  std::string s = text.compare(0, 2, "0x") == 0 ? text.substr(2) : text;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The device's name in a PCI id list: vendor lines "1002  Name", device lines "\t73bf  Name".
std::string LookUpPCIName(const std::string& list, const std::string& vendor, const std::string& device) {
  std::ifstream in(list);
  std::string line;
  bool inVendor = false;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != '\t') {
      inVendor = line.size() > 6 && HexId(line.substr(0, 4)) == vendor;
      continue;
    }
    if (inVendor && line.size() > 7 && line[1] != '\t' && HexId(line.substr(1, 4)) == device) return line.substr(7);
  }
  return std::string();
}

std::string DefaultPCIList() {
  for (const char* p : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids", "/usr/share/pci.ids"}) {
    std::ifstream in(p);
    if (in) return p;
  }
  return std::string();
}

bool IsCardEntry(const std::string& name) {
  if (name.compare(0, 4, "card") != 0 || name.size() == 4) return false;
  return std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<BaseVideoCard> BaseSystemProbeReadCards(const std::string& drmRoot, const std::string& pciIDs) {
  std::vector<std::string> entries;
  if (DIR* dir = opendir(drmRoot.c_str())) {
    while (dirent* e = readdir(dir)) entries.emplace_back(e->d_name);
    closedir(dir);
  }
  std::sort(entries.begin(), entries.end());
  std::string list = pciIDs.empty() ? DefaultPCIList() : pciIDs;
  std::vector<BaseVideoCard> cards;
  for (const std::string& name : entries) {
    if (!IsCardEntry(name)) continue;
    std::string device = drmRoot + "/" + name + "/device";
    BaseVideoCard card;
    std::string vendor = HexId(ReadLine(device + "/vendor")), id = HexId(ReadLine(device + "/device"));
    if (!vendor.empty() && !id.empty()) {
      card.model = list.empty() ? std::string() : LookUpPCIName(list, vendor, id);
      if (card.model.empty()) card.model = "PCI device " + vendor + ":" + id;
    }
    // Connectors are the entries "cardN-<connector>" with a status of their own.
    for (const std::string& connector : entries)
      if (connector.compare(0, name.size() + 1, name + "-") == 0 &&
          ReadLine(drmRoot + "/" + connector + "/status") == "connected")
        card.hasDisplays = true;
    std::string total = ReadLine(device + "/mem_info_vram_total");
    if (!total.empty()) {
      unsigned long long bytes = std::strtoull(total.c_str(), nullptr, 10);
      const unsigned long long kGB = 1ull << 30, kMB = 1ull << 20;
      char text[64];
      if (bytes >= kGB && bytes % kGB == 0)
        std::snprintf(text, sizeof text, "%llu GB", bytes / kGB);
      else
        std::snprintf(text, sizeof text, "%llu MB", bytes / kMB);
      card.vramText = text;
    }
    cards.push_back(card);
  }
  return cards;
}

uint64_t BaseSystemProbeVRAMFromText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  uint64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + static_cast<uint64_t>(text[i] - '0');
    if (n > (1ull << 32)) break;  // beyond any card
  }
  bool gigabytes = text.find("GB") != std::string::npos;
  return n * (gigabytes ? 1073741824ull : 1048576ull);
}

BaseProbeResult BaseSystemProbeChoose(const std::vector<BaseVideoCard>& cards) {
  BaseProbeResult result;
  for (const BaseVideoCard& card : cards) {
    if (!card.hasDisplays) continue;
    result.name = card.model;
    if (!card.vramText.empty()) {
      result.vramBytes = BaseSystemProbeVRAMFromText(card.vramText);
      break;
    }
  }
  return result;
}

uint32_t BaseSystemProbeAvailableMB(uint64_t vramBytes) {
  uint64_t mb = vramBytes / 1048576ull;
  if (mb < 1024) mb = 1024;
  return mb > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(mb);
}

uint32_t BaseSystemOSVersionNumber(long major, long minor, long patch) {
  char text[96];
  std::snprintf(text, sizeof text, "%ld.%ld.%ld", major, minor, patch);
  std::string digits;
  for (const char* p = text; *p; ++p)
    if (*p != '.') digits.push_back(*p);
  return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
}

uint32_t BaseSystemOSVersionFromRelease(const std::string& release) {
  long parts[3] = {0, 0, 0};
  std::sscanf(release.c_str(), "%ld.%ld.%ld", &parts[0], &parts[1], &parts[2]);
  return BaseSystemOSVersionNumber(parts[0], parts[1], parts[2]);
}

std::string BaseSystemDumpFileName(const std::string* prefix, int32_t width, int32_t height, int32_t bits,
                                   int32_t channels) {
  std::string name;
  if (prefix) name = *prefix + "-";
  if (channels == 1) name += "GRAY";
  if (channels == 4) name += "CMYK";
  if (channels == 3) name += "RGB";
  char tail[64];
  std::snprintf(tail, sizeof tail, "%dx%dx%dbit.raw", width, height, bits);
  return name + tail;
}
