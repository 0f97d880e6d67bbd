// The colour tables' parser, their cache of read files and their look on a pixel.
#include "QVStackColorTable.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <list>

#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVStackColour.h"
#include "QVStackTrilinear.h"

namespace stackcolortable {

namespace {

// The lines of a text, each without its comment ("#" on) and surrounding blanks; empty lines
// dropped.
std::vector<QByteArray> TableLines(const QByteArray& text) {
  std::vector<QByteArray> lines;
  for (QByteArray line : text.split('\n')) {
    // The comment is cut before the trim, so a line holding nothing but a comment ends up empty
    // and is dropped. The trim also takes the carriage return that a CRLF file leaves at the end
    // of each line.
    const qsizetype hash = line.indexOf('#');
    if (hash >= 0) line.truncate(hash);
    line = line.trimmed();
    if (!line.isEmpty()) lines.push_back(line);
  }
  return lines;
}

// The line's blank-separated words read as count numbers (locale-free); false for another count
// or a word that is not a finite number.
bool Numbers(const QByteArray& line, float* out, int count) {
  // Simplifying folds tabs and runs of blanks into single spaces, so the split yields no empty
  // words between numbers. Empty text still gives one empty word, which from_chars refuses below.
  const QList<QByteArray> words = line.simplified().split(' ');
  if (words.size() != count) return false;
  // On a refusal the numbers before the bad word are already in out, so a caller must not use out
  // after false.
  for (int i = 0; i < count; ++i) {
    const QByteArray& w = words[i];
    const char* first = w.constData();
    const char* last = first + w.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over by hand.
    if (first != last && *first == '+') ++first;
    float v = 0;
    const auto [end, error] = std::from_chars(first, last, v);
    // Checking end against last refuses trailing characters, as in "0.5x". The finite check is
    // needed because from_chars reads "inf" and "nan" without an error.
    if (error != std::errc() || end != last || !std::isfinite(v)) return false;
    out[i] = v;
  }
  return true;
}

// Returns the error code so that a caller can record the reason and leave in one statement; why
// may be null.
int Refuse(QString* why, const QString& text) {
  if (why) *why = text;
  return kQVResultBadParam;
}

// The table is built in a local and moved to out at the very end, so a refusal leaves out as it
// was.
int ParseCube(const std::vector<QByteArray>& lines, QVStackColorTable& out, QString* why) {
  QVStackColorTable table;
  size_t row = 0;
  for (; row < lines.size(); ++row) {
    const QByteArray& line = lines[row];
    const char c = line.at(0);
    // Keywords start with a letter, so a digit, sign or point ends the header, and row stays on
    // that first sample. From there on each line must be a sample. Reading the first character is
    // valid because TableLines drops empty lines.
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') break;  // the first sample
    const QByteArray word = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' '));
    const QByteArray rest = line.mid(word.size()).trimmed();
    if (word == "TITLE") continue;
    if (word == "LUT_3D_SIZE") {
      bool ok = false;
      const int n = rest.toInt(&ok);
      // The lower bound gives Lookup the two samples a side it interpolates between; the upper one
      // holds a table to 65^3 = 274625 samples.
      if (!ok || n < 2 || n > kMaxSize) return Refuse(why, QStringLiteral("a size of %1 (2 to %2)").arg(QString::fromLatin1(rest)).arg(kMaxSize));
      table.size = n;
    } else if (word == "LUT_1D_SIZE") {
      return Refuse(why, QStringLiteral("a 1D table"));
    } else if (word == "DOMAIN_MIN" || word == "DOMAIN_MAX") {
      float v[3];
      if (!Numbers(rest, v, 3)) return Refuse(why, QStringLiteral("a domain that does not read"));
      std::copy(v, v + 3, (word == "DOMAIN_MIN" ? table.domainMin : table.domainMax).begin());
    } else {
      return Refuse(why, QStringLiteral("an unknown line \"%1\"").arg(QString::fromUtf8(word.left(40))));
    }
  }
  if (table.size == 0) return Refuse(why, QStringLiteral("no LUT_3D_SIZE"));
  // Lookup divides by the width of the domain, so each channel's maximum must lie strictly above
  // its minimum.
  for (int k = 0; k < 3; ++k)
    if (!(table.domainMax[size_t(k)] > table.domainMin[size_t(k)])) return Refuse(why, QStringLiteral("an empty domain"));
  const size_t count = size_t(table.size) * size_t(table.size) * size_t(table.size);
  // The exact count is checked before the entries are allocated, so a short file with a large
  // stated size costs no memory. A size of 33 asks for 35937 rows.
  if (lines.size() - row != count)
    return Refuse(why, QStringLiteral("%1 samples where the size asks for %2").arg(lines.size() - row).arg(count));
  table.entries.resize(3 * count);
  // The rows already come red fastest, which is the order of entries, so row i lands at 3 * i
  // without reordering.
  for (size_t i = 0; i < count; ++i)
    if (!Numbers(lines[row + i], &table.entries[3 * i], 3))
      return Refuse(why, QStringLiteral("sample %1 does not read as three finite numbers").arg(i + 1));
  out = std::move(table);
  return 0;
}

int Parse3DL(const std::vector<QByteArray>& lines, QVStackColorTable& out, QString* why) {
  if (lines.empty()) return Refuse(why, QStringLiteral("an empty file"));
  // The first row: the input positions, one per sample a side.
  const QList<QByteArray> mesh = lines[0].simplified().split(' ');
  // The words of the first row are counted, not read as numbers: 17 words mean 17 samples a side
  // and 4913 rows after it.
  const int n = int(mesh.size());
  if (n < 2 || n > kMaxSize) return Refuse(why, QStringLiteral("a size of %1 (2 to %2)").arg(n).arg(kMaxSize));
  const size_t count = size_t(n) * size_t(n) * size_t(n);
  if (lines.size() - 1 != count)
    return Refuse(why, QStringLiteral("%1 samples where the size asks for %2").arg(lines.size() - 1).arg(count));
  // The samples are held in file order first, because the divisor is not known until the largest
  // of them has been seen.
  std::vector<float> blueFastest(3 * count);
  float top = 0;
  for (size_t i = 0; i < count; ++i) {
    float* v = &blueFastest[3 * i];
    if (!Numbers(lines[1 + i], v, 3)) return Refuse(why, QStringLiteral("sample %1 does not read as three numbers").arg(i + 1));
    for (int k = 0; k < 3; ++k) {
      if (v[k] < 0 || v[k] != std::floor(v[k])) return Refuse(why, QStringLiteral("sample %1 is not whole and positive").arg(i + 1));
      top = std::max(top, v[k]);
    }
  }
  // The largest sample picks the divisor: 1023 gives 1023, 1024 gives 4095 and 5000 gives 65535. A
  // table of zeros gets 1023, so 0 is left free to mean that no range fits.
  const float scale = top <= 1023.0f ? 1023.0f : top <= 4095.0f ? 4095.0f : top <= 65535.0f ? 65535.0f : 0.0f;
  if (scale == 0.0f) return Refuse(why, QStringLiteral("a sample above 65535"));
  QVStackColorTable table;
  table.size = n;
  table.entries.resize(3 * count);
  const size_t side = size_t(n);
  // Turns the file's blue-fastest order into the red-fastest order that Lookup reads. With 17 a
  // side, the sample at r = 1, g = 0, b = 0 is read from row 289 and stored as entry 1.
  for (size_t r = 0; r < side; ++r)
    for (size_t g = 0; g < side; ++g)
      for (size_t b = 0; b < side; ++b)
        for (size_t k = 0; k < 3; ++k)
          table.entries[3 * ((b * side + g) * side + r) + k] = blueFastest[3 * ((r * side + g) * side + b) + k] / scale;
  out = std::move(table);
  return 0;
}

// One read of a file, good or refused. Path, size and time together are the key, so an edited file
// misses its old entry, which stays until newer ones push it out.
struct Cached {
  QString path;
  qint64 size = 0;
  qint64 modified = 0;
  std::shared_ptr<const QVStackColorTable> table;  // null: refused, for the reason
  QString reason;
};
// Guards gTableCache. It is held for the search and for the insertion but not while a file is read
// and parsed, so a slow file does not hold up other callers.
QMutex gTableCacheLock;
std::list<Cached> gTableCache;  // the latest first
constexpr size_t kTableCacheSize = 4;

// The sRGB transfer curve and, below it, its inverse. Both are linear near black, and the two
// pieces meet at linear 0.0031308, which encodes to about 0.04045.
float Encode(float v) { return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f; }
float Decode(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

std::array<float, 9> Floats(const stackcolour::Mat3& m) {
  std::array<float, 9> f{};
  for (size_t i = 0; i < 9; ++i) f[i] = float(m[i]);
  return f;
}

}  // namespace

int Parse(const QByteArray& text, bool threeDL, QVStackColorTable& out, QString* why) {
  const std::vector<QByteArray> lines = TableLines(text);
  return threeDL ? Parse3DL(lines, out, why) : ParseCube(lines, out, why);
}

int Load(const QString& path, std::shared_ptr<const QVStackColorTable>& out, QString* why) {
  // Cleared first, so that a caller reusing its pointer does not keep an earlier table after a
  // refusal.
  out.reset();
  QString reason;
  const QFileInfo info(path);
  const QString suffix = info.suffix().toLower();
  int err = 0;
  if (path.isEmpty() || !info.exists()) {
    err = Refuse(&reason, QStringLiteral("the file is missing"));
  } else if (!info.isFile()) {
    err = Refuse(&reason, QStringLiteral("not a regular file"));
  } else if (suffix != QLatin1String("cube") && suffix != QLatin1String("3dl")) {
    err = Refuse(&reason, QStringLiteral("not a .cube or .3dl file"));
  } else if (info.size() > kMaxFileBytes) {
    err = Refuse(&reason, QStringLiteral("larger than 16 MB"));
  }
  if (err == 0) {
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    {
      // The inner block ends the lock before the file is opened. Two threads that miss together
      // may therefore both read the same file.
      QMutexLocker hold(&gTableCacheLock);
      for (auto it = gTableCache.begin(); it != gTableCache.end(); ++it)
        if (it->path == path && it->size == info.size() && it->modified == modified) {
          // A file refused before is refused again without another log line.
          gTableCache.splice(gTableCache.begin(), gTableCache, it);
          // The splice has moved the found entry to the front without copying it, which keeps the
          // list ordered by last use. A null table here marks a remembered refusal.
          out = gTableCache.front().table;
          if (out) return 0;
          if (why) *why = gTableCache.front().reason;
          return kQVResultBadParam;
        }
    }
    QFile file(path);
    QByteArray text;
    if (!file.open(QIODevice::ReadOnly)) {
      err = Refuse(&reason, QStringLiteral("the file does not open"));
    } else {
      // Read at most one byte past the limit, whatever the file claimed to hold.
      text = file.read(kMaxFileBytes + 1);
      if (text.size() > kMaxFileBytes) err = Refuse(&reason, QStringLiteral("larger than 16 MB"));
    }
    auto table = std::make_shared<QVStackColorTable>();
    if (err == 0) err = Parse(text, suffix == QLatin1String("3dl"), *table, &reason);
    QMutexLocker hold(&gTableCacheLock);
    // Refusals are stored as well, with a null table and their reason, so an unchanged bad file is
    // not parsed again while its entry lasts.
    gTableCache.push_front({path, info.size(), modified, err == 0 ? table : nullptr, reason});
    // Dropping the oldest entry releases the cache's share alone; a plan that still holds the
    // table keeps it alive.
    if (gTableCache.size() > kTableCacheSize) gTableCache.pop_back();
    if (err == 0) {
      out = table;
      return 0;
    }
  }
  // Reached by fresh refusals, since remembered ones have returned above. The cache lock was
  // released with the block, so logging happens outside it.
  QVLogUTF8("QVStackColorTable: %s is refused (%d): %s", qPrintable(path), err, qPrintable(reason));
  if (why) *why = reason;
  return err;
}

void Lookup(const QVStackColorTable& table, const float rgb[3], float out[3]) {
  const int32_t n = table.size;
  int32_t i0[3];
  float f[3];
  for (int k = 0; k < 3; ++k) {
    const float lo = table.domainMin[size_t(k)], hi = table.domainMax[size_t(k)];
    float u = (rgb[k] - lo) / (hi - lo);
    // A NaN or infinite position becomes 0, because converting such a value to an integer index
    // would be undefined.
    u = std::isfinite(u) ? std::clamp(u, 0.0f, 1.0f) : 0.0f;
    const float x = u * float(n - 1);
    // The cell index stops at n - 2 so that its upper neighbour exists. With n = 33, u = 1 gives x
    // = 32, index 31 and fraction 1, which is exactly the last sample.
    i0[k] = std::min(int32_t(x), n - 2);
    f[k] = x - float(i0[k]);
  }
  stacktrilinear::Read(table.entries.data(), size_t(n), i0, f, out);
}

void Apply(const QVStackColorTablePlan& plan, float* px) {
  // Converted to float once, on the first call; the initialisation of local statics is
  // thread-safe.
  static const std::array<float, 9> toSRGB = Floats(stackcolour::kProPhotoToSRGB);
  static const std::array<float, 9> fromSRGB = Floats(stackcolour::kSRGBToProPhoto);
  if (!plan.table) return;
  float s[3], c[3], e[3], t[3];
  for (int k = 0; k < 3; ++k) {
    const float* m = &toSRGB[size_t(3 * k)];
    s[k] = m[0] * px[0] + m[1] * px[1] + m[2] * px[2];
    // The unclipped s is kept beside the clipped c, because the difference between them is put
    // back at the end.
    c[k] = std::isfinite(s[k]) ? std::clamp(s[k], 0.0f, 1.0f) : 0.0f;
    e[k] = Encode(c[k]);
  }
  Lookup(*plan.table, e, t);
  float d[3];
  // Contrast turns about encoded 0.5: t = 0.75 becomes 1 at contrast 1 and 0.5 at contrast -1. The
  // clamp keeps Decode's input within 0..1.
  for (int k = 0; k < 3; ++k) d[k] = Decode(std::clamp(0.5f + (t[k] - 0.5f) * (1.0f + plan.contrast), 0.0f, 1.0f));
  if (plan.saturation != 0.0f) {
    const float y = 0.2126f * d[0] + 0.7152f * d[1] + 0.0722f * d[2];
    // The weights sum to one, so the luminance y is kept. At saturation -1 each channel becomes y;
    // above 0 a channel may leave 0..1 and is not clipped.
    for (float& v : d) v = y + (v - y) * (1.0f + plan.saturation);
  }
  float o[3];
  // Adds the table's change to the unclipped value. For s = 1.5, c = 1 and a result d = 0.9, the
  // output is 1.4, so detail above white survives.
  for (int k = 0; k < 3; ++k) o[k] = s[k] + (d[k] - c[k]);
  for (int k = 0; k < 3; ++k) {
    const float* m = &fromSRGB[size_t(3 * k)];
    px[k] = m[0] * o[0] + m[1] * o[1] + m[2] * o[2];
  }
}

}  // namespace stackcolortable
