// qvtool doc: builds a sample document and writes its information dictionary, or rebuilds
// a document from a dictionary and writes the dictionary of the rebuilt document.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <CoreFoundation/CoreFoundation.h>

#include "Files.h"
#include "QVDoc.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVToolCommands.h"
#include "QVUtilsPlist.h"

namespace {

// Returns false both when no XML data could be made and when the file could not be opened or
// written. An existing file is truncated, so a failed write may leave a partial one.
bool WriteXML(const std::string& path, CFDictionaryRef info) {
  CFDataRef xml = QVUtilsCreateXMLData(nullptr, info);
  if (!xml) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(CFDataGetBytePtr(xml)), static_cast<std::streamsize>(CFDataGetLength(xml)));
  // Closing flushes the stream's buffer, so an error that shows up only then, such as a full disk,
  // is still seen by fail() below.
  out.close();
  CFRelease(xml);
  return !out.fail();
}

// Three layers (the middle one with a layer mask and a transparency channel), an alpha
// group of two channels and a selection.
QVDocRef BuildDemo() {
  const _QVRect canvas = {0, 0, 640, 480};
  QVDocRef doc = QVDocCreateWithParams(canvas, 2, 8, 3, 1, 300.0, 300.0);
  QVDocSetName(doc, CFSTR("demo"));
  QVDocSetFilterRect(doc, {10, 20, 100, 50});
  QVDocAddLayerParams(doc, CFSTR("Background"), canvas, false, 0, 0, -1);
  // Rectangles are x, y, width, height: this layer covers x 40 to 360 and y 30 to 270, inside the
  // 640 x 480 canvas.
  QVLayerRef masked = QVDocAddLayerParams(doc, CFSTR("Masked"), {40, 30, 320, 240}, true, 1, 0, 0);
  QVLayerSetOpacity(masked, 128);
  QVLayerSetBlend(masked, 0x6D756C20);  // 'mul '
  QVLayerCreateLayerMask(masked);
  QVLayerRef top = QVDocAddLayerParams(doc, CFSTR("Top"), {0, 0, 64, 64}, false, 1, 0, 0);
  QVLayerSetPSLayerID(top, 7);
  QVAlphaRef alpha = QVAlphaCreateWithParams(canvas, 8, 2);
  QVDocSetAlphaGroup(doc, alpha);
  // The reference from the create call is given up once the object has been handed over; the
  // channel and the selection below follow the same pattern. The layer handles, in contrast, are
  // used without a release here.
  QVAlphaRelease(alpha);
  QVSelectionRef selection = QVSelectionCreate();
  QVChannelRef channel = QVChannelCreate();
  QVChannelSetName(channel, CFSTR("Selection"));
  QVChannelSetBounds(channel, {5, 5, 200, 100});
  QVChannelSetDepth(channel, 8);
  QVChannelSetTileSize(channel, {512, 512});
  QVChannelSetPSType(channel, 19);
  QVChannelSetType(channel, 2);
  // The channel gets its name, bounds, depth, tile size and types before it joins the selection,
  // and the selection has its channel before it goes to the document.
  QVSelectionAddChannel(selection, channel);
  QVChannelRelease(channel);
  QVDocSetSelection(doc, selection);
  QVSelectionRelease(selection);
  return doc;
}

// The form's own name counts as args[0], so one file means a size of two and the path is args[1].
int Demo(const qvtool::Args& args) {
  if (args.size() != 2) throw qvtool::UsageError("demo takes one file: OUT.plist");
  QVDocRef doc = BuildDemo();
  // The dictionary is a reference of its own that this function must release, so the document can
  // go before the file is written.
  CFDictionaryRef info = QVDocGetInfoCopy(doc);
  QVDocRelease(doc);
  bool written = info && WriteXML(args[1], info);
  if (info) CFRelease(info);
  if (!written) {
    std::fprintf(stderr, "qvtool doc demo: cannot write %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}

// Counts the refusals (event 1006) logged while a document is rebuilt.
struct RefusalCounter {
  // Stays 0 when the dictionary is accepted; RoundTrip turns any other value into exit status 1.
  int refusals = 0;
  // Static, so that it fits a plain callback pointer; the counter comes back through context, the
  // third argument of QVLoggerSetProcs.
  static void OnLog(void* context, CFStringRef line) {
    char text[512] = {};
    CFStringGetCString(line, text, sizeof text, kCFStringEncodingUTF8);
    if (std::strstr(text, "Event (1006)")) ++static_cast<RefusalCounter*>(context)->refusals;
  }
};

// Reads IN, rebuilds the document and writes its dictionary to OUT. A refusal is noticed through
// the log, not through the result of QVDocCreateWithInfo.
int RoundTrip(const qvtool::Args& args) {
  if (args.size() != 3) throw qvtool::UsageError("roundtrip takes two files: IN.plist OUT.plist");
  std::string bytes;
  if (!qvtool::ReadWholeFile(args[1], bytes)) {
    std::fprintf(stderr, "qvtool doc roundtrip: cannot read %s\n", args[1].c_str());
    return 1;
  }
  CFPropertyListRef list = nullptr;
  int rc = QVUtilsCreatePropertyList(reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()),
                                     kCFPropertyListImmutable, &list);
  // The result code is tested first, so CFGetTypeID is not called on the null that list starts
  // with when parsing failed.
  if (rc != 0 || CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    std::fprintf(stderr, "qvtool doc roundtrip: %s is not a property-list dictionary\n", args[1].c_str());
    // A list that parsed but has another type, such as an array at the top, arrives here non-null
    // and has to be released.
    if (list) CFRelease(list);
    return 1;
  }
  RefusalCounter counter;
  QVLoggerRef sink = QVLoggerCreate();
  QVLoggerProcs procs{&RefusalCounter::OnLog, nullptr, nullptr};
  QVLoggerSetProcs(sink, &procs, &counter);
  // The sink is registered just around the rebuild, so events logged before or after it are not
  // counted. It points to a local counter and must be removed before this function returns.
  QVLogAddLogger(sink);
  QVDocRef doc = QVDocCreateWithInfo(static_cast<CFDictionaryRef>(list));
  QVLogRemoveLogger(sink);
  QVLoggerRelease(sink);
  CFRelease(list);
  CFDictionaryRef info = QVDocGetInfoCopy(doc);
  QVDocRelease(doc);
  bool written = info && WriteXML(args[2], info);
  if (info) CFRelease(info);
  if (!written) {
    std::fprintf(stderr, "qvtool doc roundtrip: cannot write %s\n", args[2].c_str());
    return 1;
  }
  // Checked after the write, so OUT exists even when the dictionary was refused. The code goes to
  // standard output, while the other failures here report on standard error.
  if (counter.refusals > 0) {
    std::printf("%d\n", kQVResultInconsistent);
    return 1;
  }
  return 0;
}

// args[0] can be read without a check because the command is registered with at least two
// arguments. The range of two to three covers both forms together, so each form checks its own
// exact count.
int RunDoc(const qvtool::Invocation& call) {
  const qvtool::Args& args = call.args();
  if (args[0] == "demo") return Demo(args);
  if (args[0] == "roundtrip") return RoundTrip(args);
  throw qvtool::UsageError("unknown form '" + args[0] + "'");
}

}  // namespace

QVTOOL_COMMAND("doc", "demo OUT.plist\nroundtrip IN.plist OUT.plist",
               "Writes the information dictionary of a sample document (three layers, one with a layer mask and "
               "a transparency channel, two alpha channels and a selection), or rebuilds a document from a "
               "dictionary (XML or binary) and writes the rebuilt document's dictionary as XML; a refused "
               "dictionary prints 1006 and exits with 1.",
               {}, 2, 3, RunDoc);
