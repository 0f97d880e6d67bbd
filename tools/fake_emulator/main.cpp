// fake_emulator: the filter emulator the application launches for a filter plug-in run. It
// asks the application's local server for the run, reads every tile of layer 0, applies the
// action the plug-in's descriptor names ("invert", "blur:R", "fail", "hang") and writes the
// tiles back, then reports the run's result.
//
//   fake_emulator --url http://127.0.0.1:PORT --token TOKEN|- --run RUNTOKEN|-
//                 [--tile N] [--omit-result] [--exit-before-completion]
//
// "-" reads the value from standard input (the server's token first, then the run's, a line
// each): the application hands its secrets on a pipe, never on a command line.
#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <sys/prctl.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "QVHttpMessage.h"
#include "QVSocket.h"
#include "QVStream.h"

namespace {

// The command line's values. main accepts a tile side of 16 to 4096 pixels and replaces a "-"
// token with its line from standard input.
struct Options {
  QString url;
  QString token;
  QString run;
  int tile = 512;
  bool omitResult = false;
  bool exitEarly = false;
};

// The caller releases the string.
CFStringRef NewString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(utf8.constData()), utf8.size(),
                                 kCFStringEncodingUTF8, false);
}

// A null or a value of another type gives an empty QString, so callers can pass a dictionary
// lookup straight in and test only for empty.
QString ToQString(CFTypeRef value) {
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return QString();
  auto string = static_cast<CFStringRef>(value);
  const CFIndex length = CFStringGetLength(string);
  std::vector<char> buffer(size_t(CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1));
  if (!CFStringGetCString(string, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingUTF8)) return QString();
  return QString::fromUtf8(buffer.data());
}

// The fallback comes back for a null dictionary, a missing key or a value that is no number. With
// the default of -1, main's range checks catch all three at once.
int IntValue(CFDictionaryRef dictionary, const char* key, int fallback = -1) {
  CFStringRef name = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, name) : nullptr;
  CFRelease(name);
  int number = fallback;
  if (value && CFGetTypeID(value) == CFNumberGetTypeID())
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &number);
  return number;
}

// The dictionaries main makes retain their keys and values, so both references are dropped here.
void SetInt(CFMutableDictionaryRef dictionary, const char* key, int value) {
  CFStringRef name = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberIntType, &value);
  CFDictionarySetValue(dictionary, name, number);
  CFRelease(number);
  CFRelease(name);
}

// The exchanges with the application over one kept connection (opened again once when the
// application closed it): the server's and the run's tokens, the command, optional parameters
// and body. The response (the caller releases it), or null when the exchange failed.
class Client {
 public:
  // Only the port of the URL is used, as open() connects to the loopback address. A URL without a
  // port gives 0, which valid() reports.
  explicit Client(const Options& options) : fOptions(options) {
    const QUrl url(options.url);
    fPort = uint16_t(url.port(0));
  }
  ~Client() { close(); }
  // The destructor releases the stream and the socket, so a copy would release them a second time.
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  bool valid() const { return fPort != 0; }

  // Builds the request once and tries it at most twice. Each request carries both tokens.
  QVHttpMessageRef send(const char* cmd, CFDictionaryRef body = nullptr,
                        const std::vector<std::pair<const char*, int>>& ints = {}) {
    CFStringRef command = CFStringCreateWithCString(nullptr, cmd, kCFStringEncodingUTF8);
    QVHttpMessageRef request = QVHttpMessageCreateRequest(CFSTR("run_photoshop_plugin"), command);
    CFRelease(command);
    CFStringRef token = NewString(fOptions.token), run = NewString(fOptions.run);
    QVHttpMessageAddParamString(request, kParamToken, token);
    QVHttpMessageAddParamString(request, CFSTR("run_token"), run);
    CFRelease(token);
    CFRelease(run);
    for (const auto& [name, value] : ints) {
      CFStringRef key = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
      QVHttpMessageAddParamInt(request, key, value);
      CFRelease(key);
    }
    if (body) QVHttpMessageSetContent(request, body);
    QVHttpMessageRef response = nullptr;
    // The first try uses the kept connection. If writing or reading fails, close() clears fStream
    // and the second try opens a new one. The application may then get the same command twice, so
    // a command added here must bear repeating; a tile write does, as it carries the complete
    // pixels. When the connection cannot be opened there is no further try.
    for (int attempt = 0; attempt < 2 && !response; ++attempt) {
      if (!fStream && !open()) break;
      // Each try gets its own response, so nothing half read from a broken connection is carried
      // over.
      response = QVHttpMessageCreateResponse();
      if (QVHttpMessageWrite(request, fStream) != 0 || QVHttpMessageRead(response, fStream) != 0) {
        QVHttpMessageRelease(response);
        response = nullptr;
        close();
      }
    }
    QVHttpMessageRelease(request);
    return response;
  }

 private:
  // Leaves both members set on success and both null on failure, which is what send() tests.
  bool open() {
    fSocket = QVSocketCreate();
    QVSocketSetAddressLoopback(fSocket, fPort);
    fStream = QVStreamCreateForSocket(fSocket);
    if (QVStreamOpen(fStream) == 0) return true;
    close();
    return false;
  }
  // The stream goes before the socket it was made for. Clearing both lets close() run again, as it
  // does when the destructor follows a failed exchange.
  void close() {
    if (fStream) QVStreamRelease(fStream);
    if (fSocket) QVSocketRelease(fSocket);
    fStream = nullptr;
    fSocket = nullptr;
  }
  // A reference: the Options must outlive the client, and the tokens are read at each send.
  const Options& fOptions;
  uint16_t fPort = 0;
  QVSocketRef fSocket = nullptr;
  QVStreamRef fStream = nullptr;
};

// The pixels of one tile, row after row, samples of `bytes` bytes.
void Invert(std::vector<uint8_t>& pixels, int depth, int planes, bool alphaKept) {
  const int bytes = depth / 8;
  const size_t samples = pixels.size() / size_t(bytes);
  for (size_t i = 0; i < samples; ++i) {
    // With four planes every fourth sample is the alpha and stays; with any other number of planes
    // all samples are inverted.
    if (alphaKept && planes == 4 && i % 4 == 3) continue;
    if (bytes == 1) {
      pixels[i] = uint8_t(255 - pixels[i]);
    } else {
      uint16_t value;
      // memcpy reads the 16-bit sample without an aligned pointer into the byte vector. At depth
      // 16 a value of 1000 becomes 64535.
      std::memcpy(&value, &pixels[i * 2], 2);
      value = uint16_t((depth == 16 ? 65535 : 32768) - value);
      std::memcpy(&pixels[i * 2], &value, 2);
    }
  }
}

// A box blur of radius r over the whole layer, 8 or 16 bits, every plane.
void Blur(std::vector<uint8_t>& pixels, int width, int height, int planes, int depth, int r) {
  // A radius of 0, which is also what toInt() makes of text that is no number, leaves the pixels
  // as they were.
  if (r <= 0) return;
  const int bytes = depth / 8;
  auto get = [&](int x, int y, int p) -> double {
    const size_t at = (size_t(y) * width + x) * planes + p;
    if (bytes == 1) return pixels[at];
    uint16_t v;
    std::memcpy(&v, &pixels[at * 2], 2);
    return v;
  };
  // The averages go to a separate buffer, since writing them in place would feed blurred samples
  // into their neighbours' sums.
  std::vector<double> out(size_t(width) * height * planes);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int p = 0; p < planes; ++p) {
        double sum = 0;
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) {
            // Beyond the border the nearest edge pixel is repeated, so n is the full (2r+1)²
            // everywhere. For r = 1 the corner pixel counts 4 times among its 9 samples.
            const int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
            sum += get(sx, sy, p);
            ++n;
          }
        out[(size_t(y) * width + x) * planes + p] = sum / n;
      }
  for (size_t i = 0; i < out.size(); ++i) {
    if (bytes == 1) {
      // Adding 0.5 rounds to the nearest value, 99.6 to 100. An average cannot exceed its largest
      // sample, so the result fits the type.
      pixels[i] = uint8_t(out[i] + 0.5);
    } else {
      const uint16_t v = uint16_t(out[i] + 0.5);
      std::memcpy(&pixels[i * 2], &v, 2);
    }
  }
}

// Exit code 2 marks a bad command line; Fail gives 1, and --exit-before-completion ends with 3.
int Usage() {
  std::fprintf(stderr,
               "usage: fake_emulator --url http://127.0.0.1:PORT --token TOKEN|- --run RUNTOKEN|- [--tile N]\n"
               "                     [--omit-result] [--exit-before-completion]\n");
  return 2;
}

int Fail(const char* what) {
  std::fprintf(stderr, "fake_emulator: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Ends with the application that launched it.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  Options options;
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // value() gives an empty string past the end, so this is harmless for the last argument. The
    // bounds test in each branch then sends an option that lacks its value to Usage().
    const QString value = args.value(i + 1);
    if (a == QLatin1String("--url") && i + 1 < args.size()) options.url = value, ++i;
    else if (a == QLatin1String("--token") && i + 1 < args.size()) options.token = value, ++i;
    else if (a == QLatin1String("--run") && i + 1 < args.size()) options.run = value, ++i;
    else if (a == QLatin1String("--tile") && i + 1 < args.size()) options.tile = value.toInt(), ++i;
    else if (a == QLatin1String("--omit-result")) options.omitResult = true;
    else if (a == QLatin1String("--exit-before-completion")) options.exitEarly = true;
    else return Usage();
  }
  // The order of this list is the order of the lines on standard input. A token given on the
  // command line takes no line: with only --run as "-", the first line is the run's.
  for (QString* secret : {&options.token, &options.run})
    if (*secret == QLatin1String("-")) {
      std::string line;
      if (!std::getline(std::cin, line)) return Fail("no token on standard input");
      *secret = QString::fromStdString(line).trimmed();
    }
  // Text that is no number becomes 0 and is refused here. A step of 0 would also keep the tile
  // loops below from ever advancing.
  if (options.tile < 16 || options.tile > 4096) return Usage();
  Client client(options);
  if (!client.valid()) return Usage();

  // The run: which plug-in, and its descriptor's action.
  QVHttpMessageRef info = client.send("get_run_info");
  if (!info) return Fail("get_run_info failed");
  CFDictionaryRef runInfo = QVHttpMessageGetContent(info);
  // The dictionary belongs to the response, so the path is copied out before the release.
  const QString pluginPath = ToQString(runInfo ? CFDictionaryGetValue(runInfo, CFSTR("plugin_path")) : nullptr);
  QVHttpMessageRelease(info);
  if (pluginPath.isEmpty()) return Fail("no run");
  QFile descriptor(pluginPath);
  QString action;
  // The plug-in file is itself the descriptor, a JSON object of which at most 64 KiB are read. If
  // it cannot be opened or parsed the action stays empty, and an empty or unknown action inverts.
  if (descriptor.open(QIODevice::ReadOnly))
    action = QJsonDocument::fromJson(descriptor.read(64 * 1024)).object().value(QStringLiteral("action")).toString();
  // Never reports and never returns: the process stays until a signal ends it.
  if (action == QLatin1String("hang"))
    for (;;) QThread::sleep(60);

  // The document: its size, and layer 0's depth and channels.
  QVHttpMessageRef doc = client.send("get_doc_info");
  // A failed exchange needs no branch of its own: every number stays -1 and the check below ends
  // the run.
  CFDictionaryRef docInfo = doc ? QVHttpMessageGetContent(doc) : nullptr;
  const int width = IntValue(docInfo, "width"), height = IntValue(docInfo, "height");
  int depth = -1, planes = -1;
  CFTypeRef layers = docInfo ? CFDictionaryGetValue(docInfo, CFSTR("layers")) : nullptr;
  if (layers && CFGetTypeID(layers) == CFArrayGetTypeID() && CFArrayGetCount(static_cast<CFArrayRef>(layers)) > 0) {
    auto layer = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(layers), 0));
    depth = IntValue(layer, "depth");
    CFTypeRef channels = CFDictionaryGetValue(layer, CFSTR("channels"));
    // The number of planes is the number of channels listed for the layer.
    if (channels && CFGetTypeID(channels) == CFArrayGetTypeID()) planes = int(CFArrayGetCount(static_cast<CFArrayRef>(channels)));
  }
  if (doc) QVHttpMessageRelease(doc);
  if (width <= 0 || height <= 0 || (depth != 8 && depth != 16) || planes <= 0) return Fail("no document");
  // The profile is asked for and dropped; a failure here does not stop the run.
  if (QVHttpMessageRef profile = client.send("get_color_profile")) QVHttpMessageRelease(profile);

  // A failing run still reads every tile, but writes none and reports -1 at the end.
  const bool fails = action == QLatin1String("fail");
  const bool blur = action.startsWith(QLatin1String("blur:"));
  const int bytes = depth / 8;
  // A blur needs its neighbours: the whole layer is read first; an invert goes tile by tile.
  std::vector<uint8_t> whole;
  // A 4000 x 3000 layer of 4 planes at 16 bits takes 96,000,000 bytes here.
  if (blur) whole.resize(size_t(width) * height * planes * bytes);
  // Describes a tile for both reading and writing, with rows packed without padding: 512 pixels of
  // 4 planes at 16 bits give colbytes 8 and rowbytes 4096. The caller releases it.
  auto tileDict = [&](int x, int y, int w, int h) {
    CFMutableDictionaryRef d =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    SetInt(d, "tile_x", x);
    SetInt(d, "tile_y", y);
    SetInt(d, "tile_width", w);
    SetInt(d, "tile_height", h);
    SetInt(d, "depth", depth);
    SetInt(d, "colbytes", planes * bytes);
    SetInt(d, "rowbytes", w * planes * bytes);
    return d;
  };
  // The caller sizes `pixels` first, as that size decides how much is needed: shorter data fails
  // the read, longer data is cut. The bytes are copied before the response that owns them is
  // released.
  auto readTile = [&](int x, int y, int w, int h, std::vector<uint8_t>& pixels) {
    CFMutableDictionaryRef wanted = tileDict(x, y, w, h);
    QVHttpMessageRef got = client.send("get_image_tile", wanted);
    CFRelease(wanted);
    CFDictionaryRef content = got ? QVHttpMessageGetContent(got) : nullptr;
    CFTypeRef raw = content ? CFDictionaryGetValue(content, CFSTR("raw")) : nullptr;
    const bool ok = raw && CFGetTypeID(raw) == CFDataGetTypeID() &&
                    size_t(CFDataGetLength(static_cast<CFDataRef>(raw))) >= pixels.size();
    if (ok) std::memcpy(pixels.data(), CFDataGetBytePtr(static_cast<CFDataRef>(raw)), pixels.size());
    if (got) QVHttpMessageRelease(got);
    return ok;
  };
  // True means that a response came; its content is not looked at.
  auto writeTile = [&](int x, int y, int w, int h, const std::vector<uint8_t>& pixels) {
    CFMutableDictionaryRef out = tileDict(x, y, w, h);
    CFDataRef data = CFDataCreate(nullptr, pixels.data(), CFIndex(pixels.size()));
    CFDictionarySetValue(out, CFSTR("raw"), data);
    CFRelease(data);
    QVHttpMessageRef answered = client.send("set_image_tile", out);
    CFRelease(out);
    if (answered) QVHttpMessageRelease(answered);
    return answered != nullptr;
  };
  // A tile of the whole layer in and out of `whole` (the blur's copy).
  const size_t wholeRow = size_t(width) * planes * bytes;
  // `in` copies the tile into `whole`, otherwise out of it. It goes row by row because a row of
  // the layer is longer than a row of the tile: at 4 planes of 8 bits, a tile at x = 512 starts
  // 2048 bytes into each layer row.
  auto copyTile = [&](int x, int y, int w, int h, std::vector<uint8_t>& pixels, bool in) {
    const size_t rowBytes = size_t(w) * planes * bytes;
    for (int row = 0; row < h; ++row) {
      uint8_t* at = whole.data() + (size_t(y) + row) * wholeRow + size_t(x) * planes * bytes;
      if (in)
        std::memcpy(at, pixels.data() + row * rowBytes, rowBytes);
      else
        std::memcpy(pixels.data() + row * rowBytes, at, rowBytes);
    }
  };
  // Invert and fail need one pass. A blur reads all tiles in pass 0 and writes them in pass 1.
  for (int pass = 0; pass < (blur ? 2 : 1); ++pass) {
    // Runs once, before the first tile of pass 1 is written and after the last one was read.
    // mid(5) skips "blur:", so "blur:3" has radius 3.
    if (pass == 1) Blur(whole, width, height, planes, depth, action.mid(5).toInt());
    for (int y = 0; y < height; y += options.tile)
      for (int x = 0; x < width; x += options.tile) {
        // Tiles at the right and bottom edges are cut to the layer: a width of 1200 in tiles of
        // 512 gives 512, 512 and 176.
        const int w = std::min(options.tile, width - x), h = std::min(options.tile, height - y);
        std::vector<uint8_t> pixels(size_t(w) * planes * bytes * h);
        if (pass == 1) {
          copyTile(x, y, w, h, pixels, false);
          if (!writeTile(x, y, w, h, pixels)) return Fail("a tile did not go");
          continue;
        }
        if (!readTile(x, y, w, h, pixels)) return Fail("a tile did not come");
        if (fails) continue;
        if (blur) {
          copyTile(x, y, w, h, pixels, true);
          continue;
        }
        Invert(pixels, depth, planes, true);
        if (!writeTile(x, y, w, h, pixels)) return Fail("a tile did not go");
      }
  }
  // All the tiles have been handled by now, but run_completed is not sent: the application sees
  // the process end with code 3 and no report.
  if (options.exitEarly) return 3;
  std::vector<std::pair<const char*, int>> result;
  // With --omit-result the list stays empty, so run_completed goes out without a run_result.
  if (!options.omitResult) result.push_back({"run_result", fails ? -1 : 0});
  QVHttpMessageRef done = client.send("run_completed", nullptr, result);
  if (!done) return Fail("run_completed failed");
  QVHttpMessageRelease(done);
  // A run with the "fail" action also ends with 0: its failure is told in run_result, not by the
  // exit code.
  return 0;
}
