// The single-instance test: the lock file, the forward of a second start's arguments to a fake
// running instance (a local server of the core), the answers that count as delivered, and the
// lock's life across SIGKILL and child processes.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <atomic>
#include <mutex>

#include "HMServerRouting.h"
#include "HMSingleInstance.h"
#include "LaunchTestSupport.h"
#include "QVHttpMessage.h"
#include "QVQtCF.h"
#include "QVServer.h"
#include "QVUtilsServerData.h"

namespace {

CFStringRef Key() { return HMHostConfig::sharedInstance()->productKey(); }

// What the fake instance saw and how it answers.
struct FakeInstanceState {
  std::mutex lock;
  QList<QStringList> requests;  // the "arg" values of each "instance" request
  QStringList commands;
  int answerResult = 0;  // the "result" it answers with
};
FakeInstanceState* gFake = nullptr;

int FakeInstanceRequest(QVServerConnectionRef, QVHttpMessageRef request, void*) {
  // The paths as the window reads them: the "arg" parameters, then the body's "arg" array.
  const QStringList arguments = HMServerRouting::instancePaths(request);
  int result = 0;
  {
    std::lock_guard<std::mutex> hold(gFake->lock);
    gFake->requests.append(arguments);
    gFake->commands.append(QVQtCF::toQString(QVHttpMessageGetUri(request)) + "/" +
                           QVQtCF::toQString(QVHttpMessageGetParamCmd(request)));
    result = gFake->answerResult;
  }
  if (result != 0) return result;  // the server answers with that "result"
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  QVHttpMessageSetContentInt(response, kBaseResponseResult, 0);
  int rc = QVHttpMessageSendResponse(request, response);
  QVHttpMessageRelease(response);
  return rc;
}

int FakeInstanceConnection(QVServerConnectionRef connection, QVHttpMessageRef, void*) {
  QVServerConnectionCallbacks callbacks{nullptr, FakeInstanceRequest, nullptr};
  return QVServerConnectionSetCallbacks(connection, &callbacks, nullptr);
}

// A running instance as far as a second start sees it: a local server with a token.
class FakeInstance {
 public:
  explicit FakeInstance(CFStringRef token) {
    gFake = &state;
    server = QVServerCreate();
    EXPECT_EQ(QVServerInitialize(server), 0);
    QVServerSetConnectionCreateCB(server, FakeInstanceConnection, nullptr);
    QVServerSetToken(server, token);
    EXPECT_EQ(QVServerStartListening(server, kQVServerListenLoopback, 0), 0);
    port = QVServerGetListeningPort(server);
  }
  ~FakeInstance() {
    QVServerShutdown(server);
    QVServerRelease(server);
    QVServerSetConnectionCreateCB(nullptr, nullptr, nullptr);
    gFake = nullptr;
  }
  FakeInstanceState state;
  QVServerRef server;
  uint16_t port;
};

CFArrayRef Arguments(const QStringList& texts) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (const QString& text : texts) {
    QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(text));
    CFArrayAppendValue(array, value.get());
  }
  return array;
}

class Instance : public launchtest::LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    ConfigureEdition();
    HMSingleInstance::setForwardLimits(400, 1);
  }
  void TearDown() override {
    HMSingleInstance::setForwardLimits(15000, 10);
    if (fHeldLock >= 0) close(fHeldLock);
  }

  QString LockPath() {
    HMSingleInstance probe(kMutexTest);
    QVQtCF::Ref<CFArrayRef> none(Arguments({}));
    // The first test takes the lock and tells where it lies; it is given up again at once.
    EXPECT_FALSE(probe.isAppRunning(Key(), none.get()));
    return probe.lockPath();
  }
  // Holds the lock as a running instance with this pid would.
  void HoldLock(pid_t pid) {
    const QByteArray path = QFile::encodeName(LockPath());
    fHeldLock = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fHeldLock, 0);
    ASSERT_EQ(flock(fHeldLock, LOCK_EX | LOCK_NB), 0);
    const QByteArray text = QByteArray::number(qint64(pid)) + '\n';
    ASSERT_EQ(pwrite(fHeldLock, text.constData(), size_t(text.size()), 0), text.size());
  }
  // A second start with these arguments: {running, delivered}.
  std::pair<bool, bool> SecondStart(const QStringList& arguments) {
    HMSingleInstance second(kMutexTest);
    QVQtCF::Ref<CFArrayRef> args(Arguments(arguments));
    const bool running = second.isAppRunning(Key(), args.get());
    return {running, second.delivered()};
  }

  int fHeldLock = -1;
};

TEST_F(Instance, TheFirstStartHoldsAPrivateLockNamedAfterProductAndVersion) {
  HMSingleInstance first(kMutexTest);
  QVQtCF::Ref<CFArrayRef> none(Arguments({}));
  EXPECT_FALSE(first.isAppRunning(Key(), none.get()));
  const QString path = first.lockPath();
  EXPECT_EQ(QFileInfo(path).fileName(), "zelk.Zelk Lumora.2023.lock");
  EXPECT_EQ(QFileInfo(path).path(), QDir(QString::fromStdString(fHome.Path())).filePath(".run"));
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().trimmed().toLongLong(), qint64(getpid()));
  // While it runs, a second start finds it (nobody answers here: not delivered).
  EXPECT_EQ(SecondStart({}), std::make_pair(true, false));
  EXPECT_EQ(HMSingleInstance::instanceKey(CFSTR("Zelk Lumora"), CFSTR("2024")), "zelk.Zelk Lumora.2024");
}

TEST_F(Instance, ALinkPlantedAsTheLockIsNotFollowed) {
  const QString path = LockPath();
  const std::string target = fHome.File("target");
  ASSERT_EQ(QFile::remove(path), true);
  ASSERT_EQ(symlink(target.c_str(), QFile::encodeName(path).constData()), 0);
  HMSingleInstance first(kMutexTest);
  QVQtCF::Ref<CFArrayRef> none(Arguments({}));
  EXPECT_FALSE(first.isAppRunning(Key(), none.get()));  // no lock to be had: runs, logged
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target)));
}

// Three file arguments travel in one request, in order, made absolute, with the token; only an
// answer holding "result" 0 counts as delivered.
TEST_F(Instance, ForwardCarriesTheArgumentsAndTheToken) {
  FakeInstance instance(CFSTR("0123456789abcdef0123456789abcdef"));
  HoldLock(getpid());
  ASSERT_EQ(QVUtilsWriteServerData2(Key(), instance.port, CFSTR("0123456789abcdef0123456789abcdef")), 0);
  EXPECT_EQ(SecondStart({"a.jpg", "/photos/b.nef", "--german", "sub/c.tif"}), std::make_pair(true, true));
  ASSERT_EQ(instance.state.requests.size(), 1);
  const QString here = QDir::currentPath();
  EXPECT_EQ(instance.state.requests[0],
            QStringList({here + "/a.jpg", "/photos/b.nef", "--german", here + "/sub/c.tif"}));
  EXPECT_EQ(instance.state.commands, QStringList({"layers/instance"}));
}

// Any number of paths arrive, in order: those too long for one request line travel in the body.
TEST_F(Instance, TenThousandPathsArriveInOrder) {
  HMSingleInstance::setForwardLimits(400, 20);  // reading 10,000 paths under the sanitizers takes its time
  FakeInstance instance(CFSTR("0123456789abcdef0123456789abcdef"));
  HoldLock(getpid());
  ASSERT_EQ(QVUtilsWriteServerData2(Key(), instance.port, CFSTR("0123456789abcdef0123456789abcdef")), 0);
  QStringList paths;
  for (int i = 0; i < 10000; ++i) paths << QStringLiteral("/photos/2026/shoot/image-%1.jpg").arg(i, 5, 10, QChar('0'));
  QVQtCF::Ref<CFArrayRef> forward(Arguments(paths));
  EXPECT_TRUE(HMSingleInstance::forwardsInBody(forward.get()));
  QVQtCF::Ref<CFArrayRef> few(Arguments(paths.mid(0, 3)));
  EXPECT_FALSE(HMSingleInstance::forwardsInBody(few.get()));
  EXPECT_EQ(SecondStart(paths), std::make_pair(true, true));
  ASSERT_EQ(instance.state.requests.size(), 1);
  EXPECT_EQ(instance.state.requests[0], paths);
}

TEST_F(Instance, AnswersThatAreNotDelivered) {
  struct Case {
    const char* name;
    CFStringRef portFileToken;
    int answerResult;
  };
  const Case cases[] = {
      {"wrong token (403)", CFSTR("ffffffffffffffffffffffffffffffff"), 0},
      {"no token in the port file", nullptr, 0},
      {"refused with 1025", CFSTR("0123456789abcdef0123456789abcdef"), 1025},
  };
  for (const Case& c : cases) {
    FakeInstance instance(CFSTR("0123456789abcdef0123456789abcdef"));
    instance.state.answerResult = c.answerResult;
    if (fHeldLock < 0) HoldLock(getpid());
    ASSERT_EQ(QVUtilsWriteServerData2(Key(), instance.port, c.portFileToken), 0);
    EXPECT_EQ(SecondStart({"a.jpg"}), std::make_pair(true, false)) << c.name;
  }
}

TEST_F(Instance, StaleOrSilentInstancesAreNotDelivered) {
  HoldLock(getpid());
  // A port nobody listens on.
  uint16_t deadPort = 0;
  {
    FakeInstance gone(CFSTR("0123456789abcdef0123456789abcdef"));
    deadPort = gone.port;
  }
  ASSERT_EQ(QVUtilsWriteServerData2(Key(), deadPort, CFSTR("0123456789abcdef0123456789abcdef")), 0);
  EXPECT_EQ(SecondStart({"a.jpg"}), std::make_pair(true, false));

  // A server that accepts and never answers: the receive limit ends the wait.
  QVSocketRef silent = QVSocketCreate();
  ASSERT_EQ(QVSocketListen(silent, 0, 4), 0);
  ASSERT_EQ(QVUtilsWriteServerData2(Key(), uint16_t(QVSocketGetPort(silent)), nullptr), 0);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(SecondStart({"a.jpg"}), std::make_pair(true, false));
  EXPECT_LT(clock.elapsed(), 5000);
  QVSocketRelease(silent);
}

// A port file left by another process than the lock's holder is not the holder's server: the
// forward waits for the right one and gives up after the limit.
TEST_F(Instance, PortFileOfAnotherProcessIsWaitedOut) {
  FakeInstance instance(CFSTR("0123456789abcdef0123456789abcdef"));
  HoldLock(getpid() + 1);
  ASSERT_EQ(QVUtilsWriteServerData2(Key(), instance.port, CFSTR("0123456789abcdef0123456789abcdef")), 0);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(SecondStart({"a.jpg"}), std::make_pair(true, false));
  EXPECT_GE(clock.elapsed(), 400);
  EXPECT_TRUE(instance.state.requests.isEmpty());
}

// Runs a holder in a child process: it takes the lock, optionally starts a program that
// outlives it, reports the program's pid on the pipe and then waits or ends.
pid_t StartHolder(bool spawnAndExit, pid_t* outGrandchild) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    HMSingleInstance holder(kMutexTest);
    CFArrayRef none = CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks);
    if (holder.isAppRunning(Key(), none)) _exit(3);
    pid_t grandchild = 0;
    if (spawnAndExit) {
      grandchild = fork();
      if (grandchild == 0) {
        execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
      }
    }
    ssize_t ignored = write(fds[1], &grandchild, sizeof grandchild);
    (void)ignored;
    if (spawnAndExit) _exit(0);
    pause();
    _exit(0);
  }
  close(fds[1]);
  pid_t grandchild = 0;
  if (read(fds[0], &grandchild, sizeof grandchild) != sizeof grandchild) grandchild = -1;
  close(fds[0]);
  if (outGrandchild) *outGrandchild = grandchild;
  return child;
}

TEST_F(Instance, SigkillOfTheHolderFreesTheLock) {
  LockPath();
  pid_t holder = StartHolder(false, nullptr);
  ASSERT_GT(holder, 0);
  EXPECT_TRUE(SecondStart({}).first);
  kill(holder, SIGKILL);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(SecondStart({}), std::make_pair(false, false));
}

TEST_F(Instance, AChildOfTheHolderDoesNotKeepTheLock) {
  const QString lock = LockPath();
  pid_t grandchild = 0;
  pid_t holder = StartHolder(true, &grandchild);
  ASSERT_GT(holder, 0);
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_GT(grandchild, 0);
  EXPECT_EQ(kill(grandchild, 0), 0);  // the program still runs
  // Until its exec the forked program shares the holder's descriptor (close-on-exec closes it
  // only then): wait until it runs "sleep", so that what is checked is the started program.
  const std::string exe = "/proc/" + std::to_string(grandchild) + "/exe";
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    char target[4096] = {};
    const ssize_t n = readlink(exe.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, size_t(n)).ends_with("/sleep")) break;
    ASSERT_LT(waited.elapsed(), 60000) << "the program never started";
    usleep(10000);
  }
  // A descriptor closed at exec lets go of its lock only once the program next runs in user
  // space, which a busy machine can delay: wait until the kernel's lock table no longer lists
  // the file (a descriptor the program kept would keep it listed).
  struct stat lockStat {};
  ASSERT_EQ(stat(QFile::encodeName(lock).constData(), &lockStat), 0);
  const QByteArray inode = ':' + QByteArray::number(qulonglong(lockStat.st_ino));
  for (;;) {
    QFile table(QStringLiteral("/proc/locks"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    bool listed = false;
    for (const QByteArray& line : table.readAll().split('\n')) {
      const QList<QByteArray> columns = line.simplified().split(' ');
      listed = listed || (columns.size() > 5 && columns[1] == "FLOCK" && columns[5].endsWith(inode));
    }
    if (!listed) break;
    ASSERT_LT(waited.elapsed(), 60000) << "the started program keeps the lock";
    usleep(10000);
  }
  EXPECT_EQ(SecondStart({}), std::make_pair(false, false));
  kill(grandchild, SIGKILL);
}

}  // namespace
