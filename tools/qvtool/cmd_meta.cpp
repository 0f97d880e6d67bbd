// qvtool meta --json FILE: the metadata the document framework reads from an image, as JSON:
// each namespace an object of its fields with typed values (rationals as numbers, GPS triples
// as three numbers, lists as arrays), then "ICCProfileMD5" of the document's profile and
// "XMPLength" of the raw XMP packet. An EXIF block or an XMP sidecar is read on its own.
#include <CoreFoundation/CoreFoundation.h>

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "Files.h"
#include "JsonText.h"
#include "MetaDataModel.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVMetaData.h"
#include "QVMetaDataSidecar.h"
#include "QVToolCommands.h"
#include "QVUtilsHash.h"
#include "QVUtilsString.h"

namespace {

std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Rational(QVRational r) { return r.denominator ? Number(double(r.numerator) / r.denominator) : "null"; }

std::string Value(const MetaDataEntry* entry) {
  switch (entry->GetKind()) {
    case 1:
    case 3:
    case MetaDataEntry::kInt32:
      return std::to_string(entry->GetInt32());
    case 7:
    case 8:
      return std::to_string(static_cast<uint32_t>(entry->GetInt32()));
    case MetaDataEntry::kRational:
      return Rational(entry->GetRational());
    case MetaDataEntry::kDate:
      return qvtool::JsonDate(entry->GetDate());
    case MetaDataEntry::kString:
      return entry->GetString() ? qvtool::JsonQuoted(QVUtilsCFStringToStdString(entry->GetString())) : "null";
    case MetaDataEntry::kFloat:
      return Number(entry->GetFloat());
    case MetaDataEntry::kGPSCoordinate: {
      const _QVGPSCoordinate g = entry->GetGPSCoordinate();
      std::string out = "[";
      for (const QVRational* part : {&g.degrees, &g.minutes, &g.seconds}) {
        if (part != &g.degrees) out += ", ";
        out += Rational(*part);
      }
      out += "]";
      return out;
    }
    case MetaDataEntry::kList: {
      std::string out = "[";
      for (CFIndex i = 0; i < entry->GetListCount(); ++i) {
        const MetaDataEntry* item = entry->GetListItem(i);
        if (i) out += ", ";
        out += item ? Value(item) : std::string("null");
      }
      out += "]";
      return out;
    }
    case MetaDataEntry::kData:
      return std::string("{\"dataLength\": ")
          .append(std::to_string(entry->GetData() ? CFDataGetLength(entry->GetData()) : 0))
          .append("}");
    default:
      return "null";
  }
}

std::string ProfileMD5(QVDocRef doc) {
  QVColorProfileRef profile = QVDocGetColorProfile(doc);
  CFDataRef icc = profile ? QVColorProfileCreateICCData(profile) : nullptr;
  uint8_t digest[16];
  const bool hashed = icc && QVUtilsCalculateMD5(icc, digest) == 0;
  if (icc) CFRelease(icc);
  if (!hashed) return "null";
  std::string hex;
  char byte[3];
  for (uint8_t b : digest) {
    std::snprintf(byte, sizeof byte, "%02x", b);
    hex += byte;
  }
  return qvtool::JsonQuoted(hex);
}

// The fields of the metadata, then the document's profile digest (null without a document).
std::string Json(QVMetaDataRef meta, QVDocRef doc) {
  // Namespace name -> field name -> value, both in byte order.
  std::map<std::string, std::map<std::string, std::string>> fields;
  if (meta) {
    const MetaDataModel* model = QVMetaDataGetFieldModel(meta);
    for (const MetaDataModel::Key& key : model->GetKeys()) {
      CFStringRef name = CFStringCreateWithCString(nullptr, key.first.c_str(), kCFStringEncodingUTF8);
      const MetaDataEntry* entry = name ? model->FindEntry(key.second, name) : nullptr;
      if (name) CFRelease(name);
      if (!entry) continue;
      CFStringRef space = QVMetaDataGetNamespaceStringCopy(key.second);
      fields[QVUtilsCFStringToStdString(space)][key.first] = Value(entry);
      CFRelease(space);
    }
  }
  std::string out = "{\n";
  for (const auto& [space, values] : fields) {
    out += "  " + qvtool::JsonQuoted(space) + ": {\n";
    size_t n = 0;
    for (const auto& [name, value] : values)
      out += "    " + qvtool::JsonQuoted(name) + ": " + value + (++n < values.size() ? ",\n" : "\n");
    out += "  },\n";
  }
  CFDataRef xmp = meta ? QVMetaDataGetRawXMP(meta) : nullptr;
  out += "  \"ICCProfileMD5\": " + (doc ? ProfileMD5(doc) : std::string("null")) + ",\n";
  out += "  \"XMPLength\": " + std::to_string(xmp ? CFDataGetLength(xmp) : 0) + "\n}\n";
  return out;
}

bool HasExtension(const std::string& path, const char* extension) {
  const size_t n = std::strlen(extension);
  if (path.size() <= n) return false;
  return strcasecmp(path.c_str() + path.size() - n, extension) == 0;
}

// An EXIF block file ("Exif" and two zero bytes first, or the TIFF structure alone) or an
// XMP sidecar, read into a new metadata object and reconciled as an image read does.
int ReadMetaDataFile(const std::string& path, CFURLRef url, QVMetaDataRef* outMeta) {
  QVMetaDataRef meta = QVMetaDataCreate();
  int err = 0;
  if (HasExtension(path, ".exif")) {
    std::FILE* file = qvtool::OpenRegularFile(path);
    if (!file) {
      QVMetaDataRelease(meta);
      return errno;
    }
    std::string bytes;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    CFDataRef block = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
    err = QVMetaDataLoadData(meta, block, kQVMetaDataNameSpaceEXIF, false);
    CFRelease(block);
  } else {
    bool found = false;
    err = QVMetaDataReadXMPSidecar(meta, url, nullptr, 0, &found);
  }
  if (err == 0) err = QVMetaDataReconcile(meta);
  if (err != 0) {
    QVMetaDataRelease(meta);
    return err;
  }
  *outMeta = meta;
  return 0;
}

// One file's metadata as JSON into *outJson; 0, else the reader's code (reported).
int MetaJson(const qvtool::Invocation& call, const std::string& path, std::string* outJson) {
  CFStringRef text = CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8);
  if (!text) throw qvtool::UsageError("the file name is not UTF-8");
  CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, text, kCFURLPOSIXPathStyle, false);
  CFRelease(text);
  QVDocRef doc = nullptr;
  QVMetaDataRef meta = nullptr;
  int err = 0;
  if (HasExtension(path, ".exif") || HasExtension(path, ".xmp")) {
    err = ReadMetaDataFile(path, url, &meta);
  } else {
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetMetaDataOnly(options, 1);
    err = QVImageFormatCreateDocFromFile(url, nullptr, options, &doc);
    QVImageFormatOptionsRelease(options);
    if (err == 0 && !doc) err = kQVResultInvalidRequest;
  }
  CFRelease(url);
  if (err != 0) {
    std::fprintf(stderr, "%scannot read %s (%d)\n", call.prefix().c_str(), path.c_str(), err);
    return err;
  }
  *outJson = Json(doc ? QVDocGetMetaData(doc) : meta, doc);
  if (doc) QVDocRelease(doc);
  if (meta) QVMetaDataRelease(meta);
  return 0;
}

// One file: its object. Several (read in this one process): an array of their objects, each
// with "SourceFile" first; a file that cannot be read is reported and left out.
int RunMeta(const qvtool::Invocation& call) {
  if (!call.flag("--json")) throw qvtool::UsageError("--json is the only output form");
  if (call.args().size() == 1) {
    std::string json;
    if (MetaJson(call, call.arg(0), &json) != 0) return 1;
    std::fputs(json.c_str(), stdout);
    return 0;
  }
  int status = 0;
  bool first = true;
  std::fputs("[\n", stdout);
  for (const std::string& path : call.args()) {
    std::string json;
    if (MetaJson(call, path, &json) != 0) {
      status = 1;
      continue;
    }
    json.insert(1, "\n  \"SourceFile\": " + qvtool::JsonQuoted(path) + ",");
    std::fputs(first ? "" : ",\n", stdout);
    std::fputs(json.c_str(), stdout);
    first = false;
  }
  std::fputs("]\n", stdout);
  return status;
}

QVTOOL_COMMAND(
    "meta", "--json FILE|BLOCK.exif|SIDECAR.xmp...",
    "Reads an image's metadata (or an EXIF block's or an XMP sidecar's, reconciled as a read of an "
    "image does) through the document framework and prints it as JSON: one object "
    "per namespace with each field's value (rationals as numbers, GPS triples as three numbers, "
    "lists as arrays, dates as \"YYYY:MM:DD HH:MM:SS\"), then the MD5 of the document's colour "
    "profile as \"ICCProfileMD5\" and the raw XMP packet's length as \"XMPLength\". Several files are read in "
    "one process and printed as an array of such objects, each with its \"SourceFile\".",
    {{"--json", qvtool::OptionKind::kFlag, nullptr, "print JSON (the only form)", nullptr}}, 1, SIZE_MAX, RunMeta);

}  // namespace
