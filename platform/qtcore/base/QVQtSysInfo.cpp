// Build, platform and machine queries.
#include "QVQtSysInfo.h"

#include <sys/utsname.h>

#include <QFile>
#include <QGuiApplication>
#include <QList>

#include <atomic>

#include "QVCoreTypes.h"

namespace {

// Answers come from three places: two atomics that can force a result, fixed constants, and system
// text read afresh at each call, with nothing cached. File text flows from readSysInfoFile through
// a parser that takes plain bytes, so the parsers work without the real files. A failed read
// travels on as empty bytes and then as an empty string, which the public functions turn into a
// fallback text or an error code.
std::atomic<int> sDebug{-1};
std::atomic<int> sMac{-1};

// The system files read here are small; /proc and /sys report no size, so read up to a cap.
constexpr qint64 kSysInfoFileCap = 1 << 20;

// A file that cannot be opened and an empty one both give empty bytes, so callers cannot tell them
// apart; content past the cap is cut off.
QByteArray readSysInfoFile(const char* path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(kSysInfoFileCap);
}

QString firstLineOfSysFile(const char* path) {
  QByteArray bytes = readSysInfoFile(path);
  int end = bytes.indexOf('\n');
  return QString::fromUtf8(end < 0 ? bytes : bytes.left(end)).trimmed();
}

QString orUnknown(const QString& text) { return text.isEmpty() ? QStringLiteral("Unknown") : text; }

// os-release values follow shell quoting: "…" with backslash escapes, or '…' literally.
QString unquoteOsReleaseValue(const QByteArray& value) {
  // The size test keeps a lone quote character from counting as both the opening and the closing
  // one.
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
    return QString::fromUtf8(value.mid(1, value.size() - 2));
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return QString::fromUtf8(value);
  QByteArray out;
  // The bounds leave out both outer quotes. The bytes "a\"b" (six with the quotes) give a"b: the
  // backslash at index 2 is skipped and the quote at 3 is kept. A backslash right before the
  // closing quote has nothing inside to escape and stays.
  for (qsizetype i = 1; i + 1 < value.size(); ++i) {
    if (value[i] == '\\' && i + 2 < value.size()) ++i;
    out.append(value[i]);
  }
  return QString::fromUtf8(out);
}

}  // namespace

bool QVQtSysInfo::isDebugBuild() {
  int forced = sDebug.load();
  if (forced >= 0) return forced != 0;
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

bool QVQtSysInfo::isReleaseBuild() { return !isDebugBuild(); }

bool QVQtSysInfo::isMacPlatform() {
  int forced = sMac.load();
  // Unlike in isDebugBuild, -1 and 0 mean the same here, since there is no build answer to go back
  // to.
  return forced > 0;
}

bool QVQtSysInfo::isWinPlatform() { return false; }

QKeySequence QVQtSysInfo::fullScreenKeySequence() { return QKeySequence(Qt::Key_F11); }
QKeySequence QVQtSysInfo::minimizeScreenKeySequence() { return QKeySequence(Qt::CTRL | Qt::Key_M); }

bool QVQtSysInfo::windowOpacitySupported() {
  const QString platform = QGuiApplication::platformName();
  // The name is empty while no QGuiApplication has been built, which counts as unsupported.
  return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void QVQtSysInfo::forceDebugBuild(int state) { sDebug.store(state); }
void QVQtSysInfo::forceMacPlatform(int state) { sMac.store(state); }

QString QVQtSysInfo::prettyNameFromOsRelease(const QByteArray& osRelease) {
  const QList<QByteArray> lines = osRelease.split('\n');
  for (const QByteArray& line : lines) {
    QByteArray trimmed = line.trimmed();
    // 12 is the length of "PRETTY_NAME=". The first such line decides, even with an empty value,
    // and osName then answers "Linux".
    if (trimmed.startsWith("PRETTY_NAME=")) return unquoteOsReleaseValue(trimmed.mid(12)).trimmed();
  }
  return {};
}

QString QVQtSysInfo::modelNameFromCpuInfo(const QByteArray& cpuInfo) {
  const QList<QByteArray> lines = cpuInfo.split('\n');
  for (const QByteArray& line : lines) {
    int colon = line.indexOf(':');
    // The key is trimmed because a tab pads it before the colon. Only the first colon splits, so
    // "model name : A: B" gives "A: B".
    if (colon < 0 || line.left(colon).trimmed() != "model name") continue;
    return QString::fromUtf8(line.mid(colon + 1)).trimmed();
  }
  return {};
}

QString QVQtSysInfo::osName() {
  QByteArray bytes = readSysInfoFile("/etc/os-release");
  if (bytes.isEmpty()) bytes = readSysInfoFile("/usr/lib/os-release");
  QString name = prettyNameFromOsRelease(bytes);
  return name.isEmpty() ? QStringLiteral("Linux") : name;
}

QString QVQtSysInfo::osBuildVersion() {
  struct utsname names {};
  if (uname(&names) != 0) return {};
  return QString::fromUtf8(names.release);
}

QString QVQtSysInfo::hwManufacture() { return orUnknown(firstLineOfSysFile("/sys/class/dmi/id/sys_vendor")); }

QString QVQtSysInfo::hwModel() { return orUnknown(firstLineOfSysFile("/sys/class/dmi/id/product_name")); }

int QVQtSysInfo::cpuDescription(QString& text) {
  QString model = modelNameFromCpuInfo(readSysInfoFile("/proc/cpuinfo"));
  // Returning before the assignment is what leaves the caller's text untouched.
  if (model.isEmpty()) return kQVResultMissingEntry;
  text = model;
  return kQVResultOK;
}
