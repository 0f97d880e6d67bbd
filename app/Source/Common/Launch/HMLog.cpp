// The application log: the cut to the newest bytes, the launch and screen lines, Qt's messages.
#include "HMLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <vector>

#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtSysInfo.h"

namespace {

bool LogPathOfURL(CFURLRef url, std::vector<char>* path) {
  if (!url) return false;
  path->assign(4096, '\0');
  return CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path->data()), CFIndex(path->size()));
}

// Moves the newest keep bytes of the open file to its start and cuts it there.
void LogKeepNewest(int fd, qint64 keep) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= keep) return;
  const off_t from = st.st_size - keep;
  std::vector<char> chunk(1 << 20);
  off_t done = 0;
  while (done < keep) {
    const size_t want = size_t(std::min<off_t>(off_t(chunk.size()), keep - done));
    const ssize_t got = pread(fd, chunk.data(), want, from + done);
    if (got <= 0) break;  // the file shrank or cannot be read: keep what was moved
    ssize_t written = 0;
    while (written < got) {
      const ssize_t n = pwrite(fd, chunk.data() + written, size_t(got - written), done + written);
      if (n <= 0) return;  // left as it is: cutting now would lose the newest lines
      written += n;
    }
    done += got;
  }
  fsync(fd);
  if (ftruncate(fd, done) != 0) std::perror("log cut");
}

}  // namespace

int HMLogTruncateFile(CFURLRef url) {
  std::vector<char> path;
  if (!LogPathOfURL(url, &path)) return 0;
  const int fd = open(path.data(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return 0;  // the sink has its own checks; there is nothing to cut here
  LogKeepNewest(fd, kHMLogKeepBytes);
  close(fd);
  return 0;
}

void HMLogInitialize(QVProductRef product) {
  CFURLRef url = nullptr;
  const int err = QVProductGetLogFilePathCopy(product, &url);
  if (err != 0 || !url) {
    std::fprintf(stderr, "Could not initialize logging, QVProductGetLogFilePathCopy returned: %d\n", err);
    if (url) CFRelease(url);
    return;
  }
  HMLogTruncateFile(url);
  // The cut above keeps the newest 20,000,000 bytes; the sink must not start such a file afresh.
  QVLogAddFileLoggerKeeping(url, kHMLogKeepBytes);

  QVLog(CFSTR("\n"));
  QVLog(CFSTR("Starting build: %@"), QVProcessGetBuildString());
  QVQtCF::Ref<CFStringRef> libRaw(QVImageFormatGetLibRawVersion());
  QVLog(CFSTR("LibRaw: %@"), libRaw.get());
  const QByteArray os = (QVQtSysInfo::osName() + ' ' + QVQtSysInfo::osBuildVersion()).toUtf8();
  QVLogUTF8("OS: %s", os.constData());
  const QByteArray model = (QVQtSysInfo::hwManufacture() + " -- " + QVQtSysInfo::hwModel()).toUtf8();
  QVLogUTF8("Model: %s", model.constData());
  QString cpu;
  if (QVQtSysInfo::cpuDescription(cpu) == 0) QVLogUTF8("CPU 0: %s", cpu.toUtf8().constData());
  CFRelease(url);
}

void HMLogScreenInfo() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QVLogWithParams(3, CFSTR("ScreenInfo"), 0, CFSTR("Number of screens: %d"), int(screens.size()));
  for (int i = 0; i < screens.size(); ++i) {
    QScreen* screen = screens[i];
    if (!screen) {
      QVLogEvent(1026, __FILE__, __LINE__);
      continue;
    }
    const QSize size = screen->size();
    QVLogWithParams(3, CFSTR("ScreenInfo"), 0,
                    CFSTR("[%d] %s, size: %dx%d, devicePixelRatio: %g, logical DPI: %g, physical DPI: %g"), i,
                    screen->name().toLocal8Bit().constData(), size.width(), size.height(), screen->devicePixelRatio(),
                    screen->logicalDotsPerInch(), screen->physicalDotsPerInch());
  }
}

void QDebugMessageOutput(QtMsgType, const QMessageLogContext&, const QString& message) {
  // The text is the argument of "%s", so its "%" signs are never read as directives and reach
  // the log as they were.
  const QByteArray text = message.toLocal8Bit();
  QVLogWithParams(3, QVQtSysInfo::isReleaseBuild() ? CFSTR("Zelk*") : CFSTR("Debug"), 0, CFSTR("%s"), text.constData());
}
