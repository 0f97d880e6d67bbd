// The user's imported camera profiles: folder, names, checked copy and colour matrix.
#include "QVCameraProfileFiles.h"

#include <fcntl.h>
#include <lcms2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "QVProduct.h"
#include "QVQtPathUtils.h"
#include "render/QVStackProfileTable.h"

namespace {

std::mutex& FolderLock() {
  static std::mutex lock;
  return lock;
}
QString& FolderOverride() {
  static QString folder;
  return folder;
}

// A file name the folder may hold: its own last component (no separator, not "." or "..", no
// leading dot, no control character) ending in ".icc" or ".icm" in either case.
bool LegalName(const QString& name) {
  if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.'))) return false;
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return name.endsWith(QLatin1String(".icc"), Qt::CaseInsensitive) ||
         name.endsWith(QLatin1String(".icm"), Qt::CaseInsensitive);
}

// Reads a regular file (never through a link, never a FIFO or device) of at most the cap: 0, or
// the errno code, or kNotValid for one too large.
int ReadCapped(const QString& path, QByteArray& out, struct stat* outStat = nullptr) {
  out.clear();
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0)
    err = errno;
  else if (!S_ISREG(st.st_mode))
    err = EINVAL;
  else if (st.st_size > QVCameraProfileFiles::kMaxProfileBytes)
    err = QVCameraProfileFiles::kNotValid;
  if (err == 0) {
    out.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    while (done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, size_t(out.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        err = n < 0 ? errno : EIO;
        break;
      }
      done += n;
    }
  }
  ::close(fd);
  if (err != 0) out.clear();
  if (outStat) *outStat = st;
  return err;
}

// Little CMS without its messages (a damaged file is an answer here, not a log line).
cmsContext QuietContext() {
  static cmsContext context = [] {
    cmsContext made = cmsCreateContext(nullptr, nullptr);
    cmsSetLogErrorHandlerTHR(made, [](cmsContext, cmsUInt32Number, const char*) {});
    return made;
  }();
  return context;
}

uint32_t BigEndian32(const unsigned char* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

// Whether the file's own lengths and offsets hold: the header's size is what was read (a
// truncated or padded file is damaged), its signature is there, the tag table fits after the
// header, and every tag's data (at least its type and reserved word) lies after the table and
// inside the file. Little CMS passes over a tag that points outside; here the file is refused.
bool LayoutHolds(const QByteArray& bytes) {
  constexpr int64_t kHeader = 128, kEntry = 12, kSmallestTag = 8;
  const int64_t size = bytes.size();
  if (size < kHeader + 4) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (int64_t(BigEndian32(b)) != size || std::memcmp(b + 36, "acsp", 4) != 0) return false;
  const int64_t count = BigEndian32(b + kHeader);
  if (count == 0 || count > (size - kHeader - 4) / kEntry) return false;
  const int64_t tableEnd = kHeader + 4 + count * kEntry;
  for (int64_t i = 0; i < count; ++i) {
    const unsigned char* entry = b + kHeader + 4 + i * kEntry;
    const int64_t offset = BigEndian32(entry + 4), length = BigEndian32(entry + 8);
    if (length < kSmallestTag || offset < tableEnd || offset + length > size) return false;
  }
  return true;
}

// An open profile of the bytes when they are a whole RGB profile, else null.
cmsHPROFILE OpenRGB(const QByteArray& bytes) {
  if (!LayoutHolds(bytes)) return nullptr;
  cmsHPROFILE profile = cmsOpenProfileFromMemTHR(QuietContext(), bytes.constData(), cmsUInt32Number(bytes.size()));
  if (!profile) return nullptr;
  if (cmsGetColorSpace(profile) != cmsSigRgbData ||
      (cmsGetPCS(profile) != cmsSigXYZData && cmsGetPCS(profile) != cmsSigLabData)) {
    cmsCloseProfile(profile);
    return nullptr;
  }
  return profile;
}

}  // namespace

QString QVCameraProfileFiles::folder() {
  {
    std::lock_guard<std::mutex> lock(FolderLock());
    if (!FolderOverride().isEmpty()) return FolderOverride();
  }
  const QString data = QVQtPathUtils::getUserAppDataPathForProduct(QVProductGetProductByID(1, nullptr)).path();
  if (data.isEmpty()) return QString();
  return QDir(data).filePath(QStringLiteral("CameraProfiles"));
}

void QVCameraProfileFiles::setFolder(const QString& path) {
  std::lock_guard<std::mutex> lock(FolderLock());
  FolderOverride() = path;
}

QStringList QVCameraProfileFiles::names() {
  const QString where = folder();
  if (where.isEmpty()) return {};
  QStringList out;
  const QFileInfoList entries = QDir(where).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
  for (const QFileInfo& entry : entries)
    if (LegalName(entry.fileName())) out << entry.fileName();
  return out;
}

int QVCameraProfileFiles::checkProfile(const QByteArray& bytes) {
  cmsHPROFILE profile = OpenRGB(bytes);
  if (!profile) return kNotValid;
  const cmsProfileClassSignature kind = cmsGetDeviceClass(profile);
  if (kind != cmsSigInputClass && kind != cmsSigDisplayClass) {
    cmsCloseProfile(profile);
    return kNotInputOrDisplay;
  }
  // The develop reads it through a transform to XYZ: a profile whose tags give none (missing
  // or unreadable colorants and curves) is as good as damaged.
  cmsHPROFILE xyz = cmsCreateXYZProfileTHR(QuietContext());
  cmsHTRANSFORM transform =
      xyz ? cmsCreateTransformTHR(QuietContext(), profile, TYPE_RGB_DBL, xyz, TYPE_XYZ_DBL,
                                  INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE)
          : nullptr;
  if (transform) cmsDeleteTransform(transform);
  if (xyz) cmsCloseProfile(xyz);
  cmsCloseProfile(profile);
  return transform ? 0 : kNotValid;
}

int QVCameraProfileFiles::importFile(const QString& path, QString& outName) {
  outName.clear();
  const QString name = QFileInfo(path).fileName();
  if (!LegalName(name)) return kNotInputOrDisplay;
  QByteArray bytes;
  if (const int err = ReadCapped(path, bytes)) return err;
  if (const int err = checkProfile(bytes)) return err;

  const QString where = folder();
  if (where.isEmpty()) return ENOENT;
  if (!QDir().mkpath(where)) return errno ? errno : EACCES;
  const QByteArray dir = QFile::encodeName(where);
  struct stat st {};
  if (::lstat(dir.constData(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::chmod(dir.constData(), 0700) != 0) return errno;

  // Written whole under a temporary name, then linked under its own: a name the folder holds is
  // never replaced, and no half-written profile is ever listed.
  QByteArray temporary = dir + "/.import-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return errno;
  int err = ::fchmod(fd, 0600) != 0 ? errno : 0;
  for (qsizetype done = 0; err == 0 && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      err = n < 0 ? errno : EIO;
    else
      done += n;
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  const QByteArray target = dir + '/' + QFile::encodeName(name);
  if (err == 0 && ::link(temporary.constData(), target.constData()) != 0) err = errno;
  ::unlink(temporary.constData());
  if (err == 0) outName = name;
  return err;
}

bool QVCameraProfileFiles::cameraToXYZ(const QString& name, std::array<double, 9>& outMatrix,
                                       std::shared_ptr<const QVStackProfileTable>* outTable) {
  if (outTable) outTable->reset();
  if (!LegalName(name)) return false;
  const QString path = QDir(folder()).filePath(name);
  // The same file (its change time and size) gives the same matrix and table: a render reads the
  // file once.
  struct Made {
    int64_t changed = 0, size = 0;
    std::array<double, 9> matrix{};
    std::shared_ptr<const QVStackProfileTable> table;
  };
  static std::mutex cacheLock;
  static std::map<QString, Made> cache;
  QByteArray bytes;
  struct stat st {};
  {
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0) return false;
    std::lock_guard<std::mutex> lock(cacheLock);
    auto hit = cache.find(path);
    if (hit != cache.end() && hit->second.changed == int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec &&
        hit->second.size == int64_t(st.st_size)) {
      outMatrix = hit->second.matrix;
      if (outTable) *outTable = hit->second.table;
      return true;
    }
  }
  if (ReadCapped(path, bytes, &st) != 0 || checkProfile(bytes) != 0) return false;
  cmsHPROFILE camera = OpenRGB(bytes);
  cmsHPROFILE xyz = cmsCreateXYZProfileTHR(QuietContext());
  cmsHTRANSFORM transform =
      camera && xyz ? cmsCreateTransformTHR(QuietContext(), camera, TYPE_RGB_DBL, xyz, TYPE_XYZ_DBL,
                                            INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE)
                    : nullptr;
  Made made;
  bool ok = false;
  if (transform) {
    const double primaries[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double columns[9] = {};
    cmsDoTransform(transform, primaries, columns, 3);
    // Column c of the matrix is what primary c gives.
    for (int row = 0; row < 3; ++row)
      for (int c = 0; c < 3; ++c) made.matrix[size_t(row * 3 + c)] = columns[c * 3 + row];
    // The whole transform on the cube; kept only where the matrix alone would differ.
    constexpr int32_t n = QVStackProfileTable::kSide;
    std::vector<double> in(size_t(n) * n * n * 3), out(in.size());
    for (int32_t b = 0, i = 0; b < n; ++b)
      for (int32_t g = 0; g < n; ++g)
        for (int32_t r = 0; r < n; ++r, i += 3) {
          in[size_t(i)] = double(r) / (n - 1);
          in[size_t(i) + 1] = double(g) / (n - 1);
          in[size_t(i) + 2] = double(b) / (n - 1);
        }
    cmsDoTransform(transform, in.data(), out.data(), cmsUInt32Number(n) * n * n);
    auto table = std::make_shared<QVStackProfileTable>();
    bool bent = false;
    for (size_t i = 0; i < in.size(); i += 3)
      for (int row = 0; row < 3; ++row) {
        const double* m = made.matrix.data() + row * 3;
        const double linear = m[0] * in[i] + m[1] * in[i + 1] + m[2] * in[i + 2];
        bent = bent || std::abs(out[i + size_t(row)] - linear) > 1e-4;
        table->xyz[i + size_t(row)] = float(out[i + size_t(row)]);
      }
    if (bent) made.table = std::move(table);
    ok = true;
    cmsDeleteTransform(transform);
  }
  if (xyz) cmsCloseProfile(xyz);
  if (camera) cmsCloseProfile(camera);
  if (!ok) return false;
  made.changed = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  made.size = int64_t(st.st_size);
  outMatrix = made.matrix;
  if (outTable) *outTable = made.table;
  std::lock_guard<std::mutex> lock(cacheLock);
  cache[path] = std::move(made);
  return true;
}
