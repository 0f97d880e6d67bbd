// qvtool layers: what the document framework reads from layered files (status, layers with
// their fields, channels and masks, the image resources present, the composite) as JSON, and
// each layer channel and composite plane as a PGM file.
#include <CoreFoundation/CoreFoundation.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "Files.h"
#include "ImageCommands.h"
#include "JsonText.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVToolCommands.h"

namespace {

// Four integers of up to 11 characters and 8 characters of punctuation make at most 52, so the
// buffer cannot cut the text.
std::string Rect(_QVRect r) {
  char text[96];
  std::snprintf(text, sizeof text, "[%d, %d, %d, %d]", int(r.x), int(r.y), int(r.width), int(r.height));
  return text;
}

// Takes the highest byte first, so 0x6D756C20 becomes the four characters "mul ", with its
// trailing space kept.
std::string Key(uint32_t code) {
  std::string key;
  for (int shift = 24; shift >= 0; shift -= 8) key += char((code >> shift) & 0xFF);
  return key;
}

// The ids of the image resources in the file (read from its resource section).
std::vector<int> ResourceIDs(const std::string& path) {
  // Any failure to open, seek or read below returns this list as it stands, so the JSON then shows
  // an empty resource array instead of an error.
  std::vector<int> ids;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(qvtool::OpenRegularFile(path), &std::fclose);
  if (!file) return ids;
  auto read = [&](void* into, size_t count) { return std::fread(into, 1, count, file.get()) == count; };
  std::vector<uint8_t> head(34);
  if (!read(head.data(), 34)) return ids;
  auto u32 = [](const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  };
  // The colour mode data's big-endian length is at byte 26 and its content starts at 30, so the
  // resource section follows at 30 plus that length: at 798 for a length of 768.
  uint32_t modeLength = u32(&head[26]);
  if (fseeko(file.get(), off_t(30) + off_t(modeLength), SEEK_SET) != 0) return ids;
  uint8_t lengthBytes[4];
  if (!read(lengthBytes, 4)) return ids;
  uint32_t length = u32(lengthBytes);
  // Limits the allocation, since the length comes straight from the file; a section above 64 MiB
  // is reported as having no resources.
  if (length > (64u << 20)) return ids;
  std::vector<uint8_t> section(length);
  if (!read(section.data(), length)) return ids;
  size_t at = 0;
  // A record is 4 bytes of signature, which is not compared, a 2-byte id, a padded name, a 4-byte
  // size and the data. With an empty name and no data that makes 12 bytes, the least worth
  // reading.
  while (at + 12 <= section.size()) {
    int id = (section[at + 4] << 8) | section[at + 5];
    // The name has a length byte in front, and both together are padded to an even count: a length
    // of 0 takes 2 bytes, 3 takes 4 and 4 takes 6.
    size_t name = (size_t(section[at + 6]) + 2) & ~size_t(1);
    // A long name can reach past the section, so this is checked before the size behind it is
    // read.
    if (at + 6 + name + 4 > section.size()) break;
    uint32_t size = u32(&section[at + 6 + name]);
    ids.push_back(id);
    // Odd-sized data has one padding byte: with an empty name and 5 bytes of data the step is 6 +
    // 2 + 4 + 5 + 1 = 18. A size reaching past the section simply ends the loop, with the id
    // already listed.
    at += 6 + name + 4 + size + (size & 1);
  }
  return ids;
}

// The layered-file id of a channel type: -1 transparency, -2 mask; colour channels (0 and up)
// are numbered in their order by the caller.
int ChannelID(int32_t psType) {
  // LayersOne uses just the sign of the result: a negative id is kept, and anything else is
  // replaced by a running number. The default of 0 therefore makes an unlisted type count as a
  // colour channel.
  switch (psType) {
    case 1:
    case 4:
      return 0;
    case 2:
    case 5:
      return 1;
    case 3:
    case 6:
      return 2;
    case 7:
      return 3;
    case 16:
      return -1;
    case 17:
      return -2;
    default:
      return 0;
  }
}

// One plane as a grey map: PGM for 8 and 16-bit samples (16-bit big-endian), and for 32-bit
// floating-point samples a grey PFM ("Pf", big-endian samples, rows from the bottom up).
bool WritePGM(QVImageRef image, int32_t plane, const std::string& path) {
  const int32_t width = QVImageGetWidth(image), height = QVImageGetHeight(image);
  const int32_t depth = QVImageGetDepth(image);
  // Refuses empty images and other depths before the buffer is sized; the caller counts that as a
  // plane that was not written.
  if (width <= 0 || height <= 0 || (depth != 8 && depth != 16 && depth != 32)) return false;
  const int32_t sampleBytes = depth / 8;
  const size_t rowBytes = size_t(width) * size_t(sampleBytes);
  std::vector<uint8_t> bytes(rowBytes * size_t(height));
  // The plane is passed as both first and last, which selects it alone. 16-bit samples are swapped
  // during the read because PGM wants the high byte first; 32-bit ones are swapped in the buffer
  // below.
  if (QVImageRead2(image, {0, 0, width, height}, plane, plane, bytes.data(), int64_t(rowBytes),
                   depth == 16 ? kQVImageIOByteSwap : 0))
    return false;
  std::ofstream out(path, std::ios::binary);
  if (depth == 32) {
    // In a PFM header a positive scale marks big-endian samples, so the 1.0 and the byte swap
    // below belong together.
    out << "Pf\n" << width << " " << height << "\n1.0\n";
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
      uint32_t sample;
      std::memcpy(&sample, &bytes[i], 4);
      sample = __builtin_bswap32(sample);
      std::memcpy(&bytes[i], &sample, 4);
    }
    // PFM stores the bottom row first, so the rows are written in reverse.
    for (int32_t row = height - 1; row >= 0; --row)
      out.write(reinterpret_cast<const char*>(bytes.data() + size_t(row) * rowBytes), std::streamsize(rowBytes));
    return bool(out);
  }
  // A maximum above 255 is what tells a PGM reader that each sample takes two bytes.
  out << "P5\n" << width << " " << height << "\n" << (depth == 16 ? 65535 : 255) << "\n";
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

// One file: its JSON line, and its planes into dumpDir when that is not empty; 0 or 1.
int LayersOne(const qvtool::Invocation& call, const std::string& path, const std::string& dumpDir) {
  const std::string prefix = call.prefix();
  CFURLRef url = qvtool::CreateFileURL(path);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetThreadCount(options, int32_t(call.integer("--threads")));
  QVImageFormatOptionsSetAlwaysLoadComposite(options, 1);
  QVDocRef doc = nullptr;
  int err = QVImageFormatCreateDocFromFile(url, nullptr, options, &doc);
  // The options and the URL are released before the error test, so both outcomes free them.
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  if (err) {
    // A file that fails still gets its line on standard output, which keeps the lines in step with
    // the files; the readable reason goes to standard error.
    std::printf("{\"error\": %d}\n", err);
    std::fprintf(stderr, "%scannot read %s: %s\n", prefix.c_str(), path.c_str(), qvtool::ResultText(err).c_str());
    return 1;
  }
  std::string json = "{\"status\": " + std::to_string(QVDocGetStatus(doc));
  _QVRect bounds = QVDocGetBounds(doc);
  json += ", \"width\": " + std::to_string(bounds.width) + ", \"height\": " + std::to_string(bounds.height);
  json += ", \"depth\": " + std::to_string(QVDocGetOriginalDepth(doc));
  json += ", \"colorSpace\": " + std::to_string(QVDocGetColorSpaceType(doc));
  json += ", \"resources\": [";
  // Opens the file a second time by its path; this runs only after the framework has read the
  // document successfully.
  std::vector<int> ids = ResourceIDs(path);
  for (size_t i = 0; i < ids.size(); ++i) json += (i ? ", " : "") + std::to_string(ids[i]);
  json += "], \"layers\": [";
  // File order: the bottom layer first.
  CFArrayRef layers = QVDocGetLayers(doc);
  const CFIndex count = layers ? CFArrayGetCount(layers) : 0;
  bool dumpFailed = false;
  for (CFIndex n = 0; n < count; ++n) {
    // The array runs from top to bottom, so it is read from its end: with 3 layers, n = 0 takes
    // index 2 and n = 2 takes index 0. The N in the dumped file names is this n, so layer0 is the
    // bottom layer.
    auto layer = static_cast<QVLayerRef>(const_cast<void*>(CFArrayGetValueAtIndex(layers, count - 1 - n)));
    json += n ? ", " : "";
    json += "{\"name\": " + qvtool::JsonQuoted(qvtool::Utf8Text(QVLayerGetName(layer)));
    json += ", \"bounds\": " + Rect(QVLayerGetBounds(layer));
    json += ", \"opacity\": " + std::to_string(QVLayerGetOpacity(layer));
    json += std::string(", \"visible\": ") + (QVLayerGetVisible(layer) > 0 ? "true" : "false");
    json += ", \"blend\": " + qvtool::JsonQuoted(Key(QVLayerGetBlend(layer)));
    json += ", \"channels\": [";
    CFArrayRef channels = QVLayerGetChannels(layer);
    QVImageRef image = QVLayerGetImage(layer);
    // Starts again for each layer and advances only on colour channels: types 16, 1, 2, 3 give the
    // ids -1, 0, 1, 2.
    int colour = 0;
    for (CFIndex c = 0, m = channels ? CFArrayGetCount(channels) : 0; c < m; ++c) {
      auto channel = static_cast<QVChannelRef>(const_cast<void*>(CFArrayGetValueAtIndex(channels, c)));
      const int type = ChannelID(QVChannelGetPSType(channel));
      const int id = type < 0 ? type : colour++;
      json += (c ? ", " : "") + std::to_string(id);
      // The channel's position c, not its id, selects the image plane. A channel without a
      // matching plane is listed in the JSON but not dumped, and that does not count as a failure.
      if (!dumpDir.empty() && image && c < QVImageGetNumPlanes(image) &&
          !WritePGM(image, int32_t(c), dumpDir + "/layer" + std::to_string(n) + "_ch" + std::to_string(id) + ".pgm"))
        dumpFailed = true;
    }
    json += "]";
    if (QVMaskRef mask = QVLayerGetLayerMask(layer)) {
      json += ", \"mask\": {\"rect\": " + Rect(QVMaskGetBounds(mask));
      json += std::string(", \"enabled\": ") + (QVMaskGetEnabled(mask) ? "true" : "false");
      json += std::string(", \"inverted\": ") + (QVMaskGetInverted(mask) ? "true" : "false");
      json += ", \"defaultColor\": " + std::to_string(QVMaskGetDefaultColor(mask)) + "}";
      // The mask has an image of its own, and its plane 0 is written under the id -2.
      if (!dumpDir.empty() && QVMaskGetImage(mask) &&
          !WritePGM(QVMaskGetImage(mask), 0, dumpDir + "/layer" + std::to_string(n) + "_ch-2.pgm"))
        dumpFailed = true;
    } else {
      json += ", \"mask\": null";
    }
    CFArrayRef items = QVLayerGetSmartItems(layer);
    json += ", \"smartItems\": " + std::to_string(items ? CFArrayGetCount(items) : 0);
    json += std::string(", \"linear\": ") + (QVLayerGetLinearImageInfo(layer) ? "true" : "false");
    json += std::string(", \"cfa\": ") + (QVLayerGetCFAImageInfo(layer) ? "true" : "false");
    json += ", \"origRect100\": " + Rect(QVLayerGetOrigRect100(layer));
    json += "}";
  }
  json += "], \"composite\": ";
  QVImageRef composite = QVDocGetCompositeImage(doc);
  if (composite) {
    json += "{\"width\": " + std::to_string(QVImageGetWidth(composite)) +
            ", \"height\": " + std::to_string(QVImageGetHeight(composite)) +
            ", \"planes\": " + std::to_string(QVImageGetNumPlanes(composite)) + "}";
    // The directory test sits in the loop condition, so without a dump no plane is visited. After
    // a failed write the remaining planes are still tried.
    for (int32_t plane = 0; !dumpDir.empty() && plane < QVImageGetNumPlanes(composite); ++plane)
      if (!WritePGM(composite, plane, dumpDir + "/composite_" + std::to_string(plane) + ".pgm")) dumpFailed = true;
  } else {
    json += "null";
  }
  json += "}";
  // Without a dump directory the JSON is the command's only result and is printed regardless; with
  // one, it has to be asked for.
  if (call.flag("--json") || dumpDir.empty()) std::printf("%s\n", json.c_str());
  QVDocRelease(doc);
  // Reported once at the end, after the JSON and the planes that could be written.
  if (dumpFailed) {
    std::fprintf(stderr, "%scannot write every plane into %s\n", prefix.c_str(), dumpDir.c_str());
    return 1;
  }
  return 0;
}

// Each file in turn, one JSON line each; with several files, the planes of the Nth (from 1) go
// into DIR/N, made here. A file that cannot be read does not stop the others.
int Layers(const qvtool::Invocation& call) {
  // Set once, before the first file, and applied to all of them; without the option the library's
  // own setting is left alone.
  if (call.given("--budget-mb")) QVImageSetCacheMemAbsolute(double(call.integer("--budget-mb")) * 1024.0 * 1024.0);
  const std::string dumpDir = call.given("--dump") ? call.text("--dump") : "";
  const size_t files = call.args().size();
  int status = 0;
  for (size_t i = 0; i < files; ++i) {
    std::string folder = dumpDir;
    // With a single file the planes go straight into DIR, which is not created here. With several,
    // the third file's planes go into DIR/3.
    if (files > 1 && !dumpDir.empty()) {
      folder += '/';
      folder += std::to_string(i + 1);
      // An existing folder is accepted, so a repeated run writes into the same places. If the
      // folder cannot be made, that file is skipped without being read and the loop goes on.
      if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "%scannot make %s: %s\n", call.prefix().c_str(), folder.c_str(), std::strerror(errno));
        status = 1;
        continue;
      }
    }
    // Once set to 1 the status stays there, so one failed file marks the whole run.
    if (LayersOne(call, call.arg(i), folder) != 0) status = 1;
  }
  return status;
}

}  // namespace

// Takes one file or more with no upper limit. The budget has no default, which is why Layers asks
// whether it was given, while the thread count falls back to 1.
QVTOOL_COMMAND("layers", "FILE...",
               "Reads a layered file (PSD, PSB, layered photo document) and prints its status, layers (name, "
               "bounds, opacity, visibility, blend key, channel ids, mask, smart items, linear and sensor "
               "information, original rectangle), the image resources it holds and its composite as JSON; "
               "--dump writes each layer channel and composite plane as a PGM file. Several files are read in "
               "one process, one JSON line each; their planes go into DIR/1, DIR/2 ... in the files' order.",
               {{"--json", qvtool::OptionKind::kFlag, nullptr, "print the JSON (also without --dump)", nullptr},
                {"--dump", qvtool::OptionKind::kText, "DIR", "write layerN_chID.pgm and composite_P.pgm into DIR",
                 nullptr},
                {"--threads", qvtool::OptionKind::kInt, "N", "threads decoding layer channels", "1", 1, 64},
                {"--budget-mb", qvtool::OptionKind::kInt, "M", "the images' paging budget in megabytes", nullptr, 1,
                 1 << 20}},
               1, SIZE_MAX, Layers);
