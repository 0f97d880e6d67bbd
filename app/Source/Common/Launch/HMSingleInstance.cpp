// The single-instance test: the lock file of the running instance and the forward of a second
// start's arguments to it.
#include "HMSingleInstance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <atomic>

#include "HMConstants.h"
#include "QVFileMgr.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

// Finds out whether another instance of the product runs and, if so, hands it this start's
// arguments. isAppRunning sets fProduct, which the later steps need, and picks one of two tests.
// The lock test holds an flock on a file in the runtime folder for as long as the object lives;
// the TCP test simply takes an answered request as proof. Both send through openTcpConnection
// followed by SendRequest, and fDelivered records whether the other side reported success.
HMSingleInstance* gSingleInstance = nullptr;

namespace {

constexpr int kForwardPollMs = 100;
// Paths whose UTF-8 bytes together stay within this go as "arg" parameters on the request line
// (escaped, at most three times as long: well inside the server's 64 KiB line); more go in the
// request's body as one "arg" array.
constexpr qsizetype kForwardArgumentsInLineBytes = 16 * 1024;
std::atomic<int> gForwardWaitMs{15000};
std::atomic<int> gForwardSocketSeconds{10};

// The pid the lock's holder wrote into the file; 0 while it has written none.
long ReadHolderPid(int fd) {
  char text[32] = {};
  // pread leaves the file offset alone, and reading one byte less than the buffer keeps a
  // terminating zero for strtol.
  ssize_t length = pread(fd, text, sizeof text - 1, 0);
  if (length <= 0) return 0;
  char* end = nullptr;
  long pid = strtol(text, &end, 10);
  return end != text && pid > 0 ? pid : 0;
}

bool AnswerHoldsResultZero(QVHttpMessageRef response) {
  CFDictionaryRef content = QVHttpMessageGetContent(response);
  if (!content) return false;
  CFTypeRef value = CFDictionaryGetValue(content, kBaseResponseResult);
  int result = -1;
  // A missing result or one that is not a number counts as a refusal, not as zero.
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &result))
    return false;
  return result == 0;
}

}  // namespace

HMSingleInstance::HMSingleInstance(EInstanceTestMethod method) : fSocket(QVSocketCreate()), fMethod(method) {}

HMSingleInstance::~HMSingleInstance() {
  CloseConnection();
  if (fSocket) QVSocketRelease(fSocket);
  if (fToken) CFRelease(fToken);
  // The flock lasts as long as the descriptor is open, so the object must live as long as the
  // instance should count as running.
  if (fLockFd >= 0) close(fLockFd);  // frees the lock
}

void HMSingleInstance::setForwardLimits(int waitMs, int socketSeconds) {
  gForwardWaitMs.store(waitMs);
  gForwardSocketSeconds.store(socketSeconds);
}

// The socket is closed but not released, so openTcpConnection can use it again. Clearing fStream
// makes a second call harmless.
void HMSingleInstance::CloseConnection() {
  if (fStream) {
    QVStreamRelease(fStream);
    fStream = nullptr;
  }
  if (fSocket) QVSocketClose(fSocket);
}

// The version is part of the key, so two versions lock different files and can run side by side.
QString HMSingleInstance::instanceKey(CFStringRef productKey, CFStringRef version) {
  return QStringLiteral("zelk.%1.%2").arg(QVQtCF::toQString(productKey), QVQtCF::toQString(version));
}

QString HMSingleInstance::lockPath() const {
  if (!fProduct) return QString();
  const QString folder = QVQtPathUtils::getFolderPath(kQVFolderRuntime).path();
  if (folder.isEmpty()) return QString();
  const QString key = instanceKey(QVProductGetName(fProduct), QVProductGetVersion(fProduct));
  return QDir(folder).filePath(key + QStringLiteral(".lock"));
}

// Paths are made absolute because the running instance may have another working folder: "../a.jpg"
// given in /home/u/pics becomes "/home/u/a.jpg". Text starting with "-" and empty text pass
// unchanged, and items that are not strings are dropped. The caller releases the array.
CFArrayRef HMSingleInstance::createForwardArguments(CFArrayRef arguments) {
  CFMutableArrayRef result = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  const CFIndex count = arguments ? CFArrayGetCount(arguments) : 0;
  const QDir here = QDir::current();
  for (CFIndex i = 0; i < count; ++i) {
    CFTypeRef item = CFArrayGetValueAtIndex(arguments, i);
    if (!item || CFGetTypeID(item) != CFStringGetTypeID()) continue;
    QString argument = QVQtCF::toQString(item);
    if (!argument.startsWith(QLatin1Char('-')) && !argument.isEmpty())
      argument = QDir::cleanPath(here.absoluteFilePath(argument));
    CFStringRef text = QVQtCF::createString(argument);
    if (text) {
      CFArrayAppendValue(result, text);
      CFRelease(text);
    }
  }
  return result;
}

bool HMSingleInstance::forwardsInBody(CFArrayRef forward) {
  qsizetype bytes = 0;
  const CFIndex count = forward ? CFArrayGetCount(forward) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    // One byte is added per argument, so a single path of 16383 bytes still goes on the request
    // line and one of 16384 goes in the body.
    bytes += QVQtCF::toQString(CFArrayGetValueAtIndex(forward, i)).toUtf8().size() + 1;
    if (bytes > kForwardArgumentsInLineBytes) return true;
  }
  return false;
}

bool HMSingleInstance::isAppRunning(CFStringRef productKey, CFArrayRef arguments) {
  fDelivered = false;
  fProduct = productKey ? QVProductGetProduct(productKey, nullptr) : nullptr;
  return fMethod == kTcpTest ? isAppRunningTcpTest(productKey, arguments)
                             : isAppRunningMutexTest(productKey, arguments);
}

int HMSingleInstance::openTcpConnection() {
  int result = QVSocketInitialize();
  if (result != 0) return result;
  if (!fProduct || !fSocket) return -1;
  CloseConnection();
  fStream = QVStreamCreateForSocket(fSocket);
  if (!fStream) return kQVResultNotCreated;
  uint32_t pid = 0;
  // The token of an earlier attempt is released first, as the call below writes a new one into the
  // same field.
  if (fToken) {
    CFRelease(fToken);
    fToken = nullptr;
  }
  result = QVProductGetIPCPort3(fProduct, kQVProductIPCPortFile, &pid, &fPort, &fToken);
  if (result != 0) return result;
  result = QVSocketSetAddressLoopback(fSocket, fPort);
  if (result != 0) return result;
  // A running instance that accepts but never answers must not hold this start forever.
  const int seconds = gForwardSocketSeconds.load();
  QVSocketSetTimeouts(fSocket, seconds, seconds);
  return QVSocketOpen(fSocket);
}

// Needs the stream that openTcpConnection made and closes it at the end, so each request needs a
// new connection. With wantResult the answer must hold result 0; without it, any answer with
// content is enough.
bool HMSingleInstance::SendRequest(CFArrayRef arguments, bool wantResult) {
  QVHttpMessageRef request = QVHttpMessageCreateRequest(HMConstants::kLayerCmdUri, HMConstants::kLayerCmdInstance);
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  bool answered = false;
  if (request && response) {
    if (fToken) QVHttpMessageAddParamString(request, kParamToken, fToken);
    CFArrayRef forward = createForwardArguments(arguments);
    if (forwardsInBody(forward))
      QVHttpMessageSetContentValue(request, HMConstants::kLayerParamArg, forward);
    else if (CFArrayGetCount(forward) > 0)
      QVHttpMessageAddParams(request, HMConstants::kLayerParamArg, forward);
    CFRelease(forward);
    if (QVHttpMessageWrite(request, fStream) == 0 && QVHttpMessageRead(response, fStream) == 0) {
      answered = QVHttpMessageGetContent(response) != nullptr;
      fDelivered = AnswerHoldsResultZero(response);
    }
  }
  if (request) QVHttpMessageRelease(request);
  if (response) QVHttpMessageRelease(response);
  CloseConnection();
  return wantResult ? fDelivered : answered;
}

bool HMSingleInstance::isAppRunningTcpTest(CFStringRef productKey, CFArrayRef arguments) {
  (void)productKey;
  if (openTcpConnection() != 0) {
    CloseConnection();
    return false;
  }
  return SendRequest(arguments, false);
}

bool HMSingleInstance::WaitForHolderServer() {
  const int waitMs = gForwardWaitMs.load();
  for (int waited = 0;; waited += kForwardPollMs) {
    // Read anew in each round: the holder takes the lock before it writes its pid, so the file may
    // be empty at first.
    const long holder = fLockFd >= 0 ? ReadHolderPid(fLockFd) : 0;
    uint32_t pid = 0;
    uint16_t port = 0;
    CFStringRef token = nullptr;
    const int result = fProduct ? QVProductGetIPCPort3(fProduct, kQVProductIPCPortFile, &pid, &port, &token) : -1;
    if (token) CFRelease(token);
    // The pid published with the port must be the lock holder's. A port file left by an earlier
    // instance names another pid, and the wait goes on.
    if (result == 0 && holder != 0 && long(pid) == holder) return true;
    // Tested after the look, so a limit of 0 still looks once; the default 15000 allows 151 looks
    // with 150 pauses between them.
    if (waited >= waitMs) return false;
    QThread::msleep(kForwardPollMs);
  }
}

bool HMSingleInstance::isAppRunningMutexTest(CFStringRef productKey, CFArrayRef arguments) {
  const QString path = lockPath();
  if (path.isEmpty()) {
    QVLogUTF8("single instance: no runtime folder for the lock file\n");
    return false;
  }
  const QByteArray native = QFile::encodeName(path);
  // O_CLOEXEC keeps the descriptor out of programs this one starts, which would otherwise hold the
  // lock after it has quit.
  if (fLockFd < 0) fLockFd = open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fLockFd < 0) {
    QVLogUTF8("single instance: cannot open the lock file %s (%d); starting as the only instance\n", native.constData(),
              errno);
    return false;
  }
  if (flock(fLockFd, LOCK_EX | LOCK_NB) == 0) {
    fchmod(fLockFd, 0600);
    const QByteArray pid = QByteArray::number(qint64(getpid())) + '\n';
    // Emptied first, so no digits of a longer old pid remain. A failed write is only logged: the
    // lock, not the pid, makes this the running instance.
    if (ftruncate(fLockFd, 0) != 0 || pwrite(fLockFd, pid.constData(), size_t(pid.size()), 0) != pid.size())
      QVLogUTF8("single instance: cannot write the pid into the lock file (%d)\n", errno);
    return false;
  }
  // EWOULDBLOCK means another process holds the lock. Any other error says nothing about a second
  // instance, so the program starts.
  if (errno != EWOULDBLOCK) {
    QVLogUTF8("single instance: cannot lock %s (%d); starting as the only instance\n", native.constData(), errno);
    close(fLockFd);
    fLockFd = -1;
    return false;
  }
  // The result is not used: a held lock means another instance runs even when the arguments did
  // not reach it, and fDelivered keeps that difference.
  sendFileOpenRequestToRunningInstance(productKey, arguments);
  // This process does not run: the holder keeps the lock, this one lets go of the file.
  close(fLockFd);
  fLockFd = -1;
  return true;
}

bool HMSingleInstance::sendFileOpenRequestToRunningInstance(CFStringRef productKey, CFArrayRef arguments) {
  (void)productKey;
  fDelivered = false;
  if (!WaitForHolderServer()) return false;
  if (openTcpConnection() != 0) {
    CloseConnection();
    return false;
  }
  return SendRequest(arguments, true);
}
