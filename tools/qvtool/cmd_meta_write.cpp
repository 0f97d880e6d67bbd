// qvtool meta-write: sets metadata fields of an image and writes them into the JPEG file in
// place, or with --sidecar into its XMP sidecar (the image's name with ".xmp"), the way a raw
// file's metadata is kept.
#include <CoreFoundation/CoreFoundation.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QVFileMgr.h"
#include "QVMetaData.h"
#include "QVMetaDataJpeg.h"
#include "QVMetaDataSidecar.h"
#include "QVToolCommands.h"

namespace {

// Splits the operands into files and FIELD=VALUE pairs, resolves each pair to a setter from one
// table, then, for each file, applies the setters to fresh metadata and writes that out. The pairs
// are resolved before the first file is touched, so an unknown field name stops the command with
// nothing written. A value is judged later, by its setter, but still before the write of the file
// in hand. Core Foundation references sit in a small owner that releases them at scope end; it
// stays a named local, since a copy would release the same reference again.
struct CF {
  explicit CF(CFTypeRef r) : ref(r) {}
  ~CF() {
    if (ref) CFRelease(ref);
  }
  CFTypeRef ref;
};

// The caller owns the result. It is null when the bytes are not valid UTF-8, which SetText and
// List test for.
CFStringRef Text(const std::string& value) {
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(value.data()), CFIndex(value.size()),
                                 kCFStringEncodingUTF8, false);
}

// The items of a comma-separated list.
CFArrayRef List(const std::string& value) {
  // The array retains what is appended, so the CF around each item can drop its own reference at
  // the end of the block.
  CFMutableArrayRef items = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  size_t start = 0;
  // After a trailing comma, start equals the size: for "a," the second pass starts at 2, finds no
  // comma, gets an empty item from substr and leaves through the break.
  while (start <= value.size()) {
    size_t comma = value.find(',', start);
    std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Empty items are dropped but blanks are kept: "a,, b" gives "a" and " b".
    if (!item.empty()) {
      CF text(Text(item));
      if (text.ref) CFArrayAppendValue(items, text.ref);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

using Setter = std::function<int(QVMetaDataRef, const std::string&)>;

// Adapts a string setter to the command line. Text that is not UTF-8 gives 1005 without calling
// the setter, and WriteOne takes a nonzero result as a refusal.
int SetText(int (*set)(QVMetaDataRef, CFStringRef), QVMetaDataRef meta, const std::string& value) {
  CF text(Text(value));
  return text.ref ? set(meta, static_cast<CFStringRef>(text.ref)) : 1005;
}

// The range is checked in 64 bits first, so the cast to int32_t cannot change the number:
// 2147483648 gives 1005 and the setter is not called.
int SetNumber(int (*set)(QVMetaDataRef, int32_t), QVMetaDataRef meta, const std::string& value) {
  int64_t number = 0;
  if (!qvtool::ParseInt(value, INT32_MIN, INT32_MAX, number)) return 1005;
  return set(meta, int32_t(number));
}

// Built on the first call and kept until the process ends. Every call returns the same map, so an
// end() from one call can be compared with a find() from another, as RunMetaWrite does. Names
// match exactly, including case.
const std::map<std::string, Setter>& Fields() {
  static const std::map<std::string, Setter> fields = {
      {"Title", [](QVMetaDataRef m, const std::string& v) { return SetText(QVMetaDataSetTitle, m, v); }},
      {"Description",
       [](QVMetaDataRef m, const std::string& v) {
         CF text(Text(v));
         QVMetaDataSetDescription(m, static_cast<CFStringRef>(text.ref));
         return 0;
       }},
      {"Headline", [](QVMetaDataRef m, const std::string& v) { return SetText(QVMetaDataSetHeadline, m, v); }},
      {"City", [](QVMetaDataRef m, const std::string& v) { return SetText(QVMetaDataSetCity, m, v); }},
      {"State", [](QVMetaDataRef m, const std::string& v) { return SetText(QVMetaDataSetState, m, v); }},
      {"Country", [](QVMetaDataRef m, const std::string& v) { return SetText(QVMetaDataSetCountry, m, v); }},
      {"Copyright", [](QVMetaDataRef m, const std::string& v) { return SetText(QVMetaDataSetCopyright, m, v); }},
      {"Label", [](QVMetaDataRef m, const std::string& v) { return SetText(QVMetaDataSetLabel, m, v); }},
      {"Rating", [](QVMetaDataRef m, const std::string& v) { return SetNumber(QVMetaDataSetRating, m, v); }},
      {"Orientation", [](QVMetaDataRef m, const std::string& v) { return SetNumber(QVMetaDataSetOrientation, m, v); }},
      {"Keywords",
       [](QVMetaDataRef m, const std::string& v) {
         CF items(List(v));
         return QVMetaDataSetKeywords(m, static_cast<CFArrayRef>(items.ref));
       }},
      {"Artist",
       [](QVMetaDataRef m, const std::string& v) {
         CF items(List(v));
         return QVMetaDataSetArtists(m, static_cast<CFArrayRef>(items.ref));
       }},
  };
  return fields;
}

// One FIELD=VALUE of the command line: its setter, the argument and the value.
struct FieldArg {
  Setter set;
  // The whole FIELD=VALUE text, kept for the message when the setter refuses the value.
  std::string arg;
  std::string value;
};

// Sets the fields on new metadata and writes them into one file (or its sidecar); 0 or 1.
int WriteOne(const qvtool::Invocation& call, const std::string& path, const std::vector<FieldArg>& fields,
             bool toSidecar) {
  CF image(QVFileMgrCreateFileSystemRepresentation(path.c_str(), false));
  CFURLRef sidecarURL = nullptr;
  // The sidecar path is asked for only with --sidecar, and only once the image has a URL to derive
  // it from.
  if (!image.ref ||
      (toSidecar && QVFileMgrCreateSidecarPathForImage(static_cast<CFURLRef>(image.ref), &sidecarURL) != 0)) {
    std::fprintf(stderr, "%sno path for %s\n", call.prefix().c_str(), path.c_str());
    return 1;
  }
  // Takes over the sidecar URL. It stays null when the JPEG itself is written, which the
  // destructor of CF allows.
  CF sidecar(sidecarURL);
  CF extension(QVFileMgrGetNormalizedExtCopy(static_cast<CFURLRef>(image.ref)));
  QVMetaDataRef meta = QVMetaDataCreate();
  int result = 0;
  for (const FieldArg& field : fields) {
    // Setters run in command-line order on the same object. The first refusal returns before
    // either writer is called, so this file keeps its contents.
    if ((result = field.set(meta, field.value))) {
      std::fprintf(stderr, "%s%s refused (%d)\n", call.prefix().c_str(), field.arg.c_str(), result);
      QVMetaDataRelease(meta);
      return 1;
    }
  }
  CFIndex bytes = 0;
  if (toSidecar)
    result =
        QVMetaDataWriteXMPSidecar2(meta, static_cast<CFURLRef>(sidecar.ref), static_cast<CFStringRef>(extension.ref),
                                   kQVMetaDataSidecarMergeExisting, &bytes);
  else
    result = QVMetaDataWriteJpeg(static_cast<CFURLRef>(image.ref), meta);
  QVMetaDataRelease(meta);
  if (result) {
    std::fprintf(stderr, "%scould not write %s of %s (%d)\n", call.prefix().c_str(),
                 toSidecar ? "the sidecar" : "the file", path.c_str(), result);
    return 1;
  }
  if (toSidecar) std::printf("%ld bytes\n", long(bytes));
  return 0;
}

int RunMetaWrite(const qvtool::Invocation& call) {
  const qvtool::Args& args = call.args();
  const bool toSidecar = call.flag("--sidecar");
  // The files come first, then the fields: every argument from the first "=" on is a field.
  size_t firstField = 1;
  while (firstField < args.size() && args[firstField].find('=') == std::string::npos) ++firstField;
  std::vector<FieldArg> fields;
  for (size_t i = firstField; i < args.size(); ++i) {
    // Only the first "=" separates, so "Title=a=b" sets Title to "a=b", and "Title=" passes an
    // empty value.
    size_t eq = args[i].find('=');
    auto field = eq == std::string::npos ? Fields().end() : Fields().find(args[i].substr(0, eq));
    if (field == Fields().end()) throw qvtool::UsageError("not a field=value the command knows: " + args[i]);
    fields.push_back({field->second, args[i], args[i].substr(eq + 1)});
  }
  if (fields.empty()) throw qvtool::UsageError("no field=value to write");
  int status = 0;
  // A failed file does not stop the ones after it; one failure is enough to make the exit status
  // 1.
  for (size_t i = 0; i < firstField; ++i) status |= WriteOne(call, args[i], fields, toSidecar);
  return status;
}

}  // namespace

// The lower limit of two operands is what lets RunMetaWrite take the first one as a file without
// checking that it exists.
QVTOOL_COMMAND("meta-write", "FILE... FIELD=VALUE... [--sidecar]",
               "Sets metadata fields of each JPEG file FILE and rewrites its metadata in place (the image data is "
               "kept), or with --sidecar writes them into FILE's XMP sidecar (FILE's name with \".xmp\"), "
               "keeping the sidecar's other properties. Fields: Title, Description, Headline, City, State, "
               "Country, Copyright, Label, Rating, Orientation, and the comma-separated lists Keywords and Artist.",
               {{"--sidecar", qvtool::OptionKind::kFlag, nullptr, "write the XMP sidecar instead of the file",
                 nullptr}},
               2, 100000, RunMetaWrite);
