// The launcher helper as its clients meet it: a ZelkHelper process on a fresh home, its port
// file and token, the three commands and what it refuses, and its end on SIGTERM.
#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CBaseServerAPI.h"
#include "CHTTPMessage.h"
#include "QVHttpMessage.h"
#include "QVProduct.h"
#include "QVStream.h"
#include "QVUtilsDictionary.h"

// Each fixture test starts a real helper process, waits until its port file names that process,
// and sends requests over loopback with Ask. The application that launch_app starts is replaced by
// a shell script that records its arguments and process id under ZELK_HOME, so tests observe
// launches through those files. TearDown ends both the helper and the script. The last test runs
// outside the fixture because its helper must fail to start.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Null becomes an empty string, so a response without output can be compared like any other.
std::string Std(CFStringRef s) {
  if (!s) return {};
  char buffer[2048] = {};
  CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

// The caller owns the returned string and must release it.
CFStringRef Str(const std::string& s) { return CFStringCreateWithCString(nullptr, s.c_str(), kCFStringEncodingUTF8); }

// ZELK_HOME has to be set before the tests run, because a std::string cannot be built from a null
// pointer.
std::string Home() { return std::getenv("ZELK_HOME"); }

QVProductRef Product() { return QVProductGetProductNamed(CFSTR("Zelk Lumora")); }

std::string PortFile() {
  // Asks for the support folder with the same arguments as the helper's initializeLogging, so both
  // processes look in the same place.
  CFURLRef folder = nullptr;
  QVProductGetSupportURLCopy(Product(), true, kQVProductSupportData, nullptr, true, &folder);
  CFStringRef path = CFURLCopyFileSystemPath(folder, kCFURLPOSIXPathStyle);
  const std::string out = Std(path) + "/HelperServerData.plist";
  CFRelease(path);
  CFRelease(folder);
  return out;
}

// Tests the condition before the deadline, so it is checked at least once and a condition that
// already holds returns without sleeping.
template <class Pred>
bool WaitFor(Pred done, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Returns 0 on failure, which is why callers assert a result above 0. The first word must be a
// path, since posix_spawn does not search PATH. The argument pointers refer into words, which
// outlives the call.
pid_t Spawn(const std::vector<std::string>& words, char** env = environ) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env) != 0) return 0;
  return pid;
}

// Folds both kinds of ending into one number: a normal exit gives its status, death by a signal
// gives 128 plus its number (SIGTERM, 15, gives 143), and a failed wait gives -1. A helper that
// quit in order can thus be told from one that was killed.
int WaitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The application a launch starts: a script that records its arguments and id, then waits.
void InstallDummyApplication() {
  CFURLRef url = nullptr;
  ASSERT_EQ(QVProductGetLaunchURL(Product(), &url), 0);
  CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  const fs::path app = Std(path);
  CFRelease(path);
  fs::create_directories(app.parent_path());
  // The order of the script's steps matters: arguments go to a temporary file, then the id is
  // written, and only then does mv put dummy.args in place. Once dummy.args exists, both files are
  // complete. exec keeps the shell's process id, so the recorded id is that of the sleep.
  std::ofstream(app) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ZELK_HOME/dummy.args.tmp\"\n"
                        "echo $$ > \"$ZELK_HOME/dummy.pid\"\nmv \"$ZELK_HOME/dummy.args.tmp\" \"$ZELK_HOME/dummy.args\"\n"
                        "exec sleep 120\n";
  // The helper refuses to launch a file without execute permission.
  fs::permissions(app, fs::perms::owner_all);
}

// One argument per line, as the script prints them; a missing file gives an empty list.
std::vector<std::string> DummyArguments() {
  std::ifstream in(Home() + "/dummy.args");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Gives 0 when there is no id file. Check for that before signalling, because kill() with 0
// reaches the caller's whole process group.
int32_t DummyPID() {
  std::ifstream in(Home() + "/dummy.pid");
  int32_t pid = 0;
  in >> pid;
  return pid;
}

// status stays 0 when no response could be read. hasResult separates a response without "result"
// from one that carries 0, as ping does.
struct Answer {
  int status = 0;
  int32_t result = 0;
  std::string output;
  bool hasResult = false;
};

// One request on a fresh connection: "helper" and the command, the token unless told, the
// parameters (a repeated name is sent repeated).
Answer Ask(uint16_t port, CFStringRef token, const char* uri, const char* cmd,
           const std::vector<std::pair<std::string, std::string>>& params = {}) {
  Answer answer;
  QVStreamRef stream = nullptr;
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
  EXPECT_EQ(CBaseServerAPI::CreateLoopbackStream(port, &stream), 0);
  EXPECT_EQ(QVStreamOpen(stream), 0);
  CFStringRef u = Str(uri), c = Str(cmd);
  QVHttpMessageRef request = QVHttpMessageCreateRequest(u, c);
  CFRelease(u);
  CFRelease(c);
  if (token) QVHttpMessageAddParamString(request, kParamToken, token);
  // Values are collected by name first, so two host_arg entries become one array under a single
  // key. That is the case the helper sees as "several" arguments.
  std::map<std::string, std::vector<std::string>> grouped;
  for (const auto& [k, v] : params) grouped[k].push_back(v);
  for (const auto& [k, values] : grouped) {
    CFStringRef key = Str(k);
    CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const std::string& v : values) {
      CFStringRef value = Str(v);
      CFArrayAppendValue(array, value);
      // The array retains its values, so the local reference can be dropped here.
      CFRelease(value);
    }
    if (values.size() == 1)
      QVHttpMessageAddParamString(request, key, static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, 0)));
    else
      QVHttpMessageAddParams(request, key, array);
    CFRelease(array);
    CFRelease(key);
  }
  QVHttpMessageRef response = QVHttpMessageCreate();
  EXPECT_EQ(QVHttpMessageWrite(request, stream), 0);
  if (QVHttpMessageRead(response, stream) == 0) {
    answer.status = MessageOf(response)->GetStatusCode();
    if (CFDictionaryRef body = QVHttpMessageGetContent(response)) {
      answer.hasResult = CFDictionaryContainsKey(body, kBaseResponseResult);
      answer.result = QVUtilsCFDictionaryGetValueInt(body, kBaseResponseResult);
      answer.output = Std(QVUtilsCFDictionaryGetValueCFStringRef(body, CFSTR("Output: ")));
    }
  }
  QVHttpMessageRelease(request);
  QVHttpMessageRelease(response);
  QVStreamClose(stream);
  QVStreamRelease(stream);
  return answer;
}

class HelperProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove(Home() + "/dummy.args");
    fs::remove(Home() + "/dummy.pid");
    // A port file left by an earlier helper must go before the new one starts, or the wait below
    // could read old data.
    fs::remove(PortFile());
    InstallDummyApplication();
    helper = Spawn({ZELK_HELPER_PATH});
    ASSERT_GT(helper, 0);
    ASSERT_TRUE(WaitFor([&] {
      int32_t pid = 0;
      CFStringRef version = nullptr, t = nullptr;
      // The process id must match as well, so a port file written by another helper does not count
      // as ready.
      const bool ready = QVProductReadHelperServerDataCopy3(Product(), &port, &pid, &version, &t) == 0 &&
                         pid == helper && port != 0 && t;
      if (version) CFRelease(version);
      // The token copy is kept only from the successful read and released in TearDown; copies from
      // earlier attempts are released at once.
      if (ready) token = t;
      else if (t) CFRelease(t);
      return ready;
    }));
  }
  void TearDown() override {
    // A test that has already waited for the helper sets this to 0, so its id is not signalled
    // again.
    if (helper > 0) {
      kill(helper, SIGTERM);
      WaitExit(helper);
    }
    if (token) CFRelease(token);
    // The script sleeps for two minutes and does not end with the helper, so it is killed
    // separately.
    if (const int32_t dummy = DummyPID(); dummy > 0) kill(dummy, SIGKILL);
  }
  pid_t helper = 0;
  uint16_t port = 0;
  CFStringRef token = nullptr;
};

TEST_F(HelperProtocol, PingAnswersPongAndOtherURIsMinusOne) {
  const Answer ping = Ask(port, token, "helper", "ping");
  EXPECT_EQ(ping.status, 200);
  EXPECT_EQ(ping.result, 0);
  EXPECT_EQ(ping.output, "Pong");
  // Either a wrong URI or an unknown command leaves HandleRequest's initial -1 in place.
  EXPECT_EQ(Ask(port, token, "camera", "ping").result, -1);
  EXPECT_EQ(Ask(port, token, "helper", "reboot").result, -1);
}

TEST_F(HelperProtocol, AFirstRequestWithoutTheTokenIsRefused) {
  // HandleRequest itself checks no token; this refusal comes from the server that was given the
  // token at start-up.
  const Answer refused = Ask(port, nullptr, "helper", "ping");
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.result, 1025);
}

TEST_F(HelperProtocol, LaunchStartsTheApplicationWithTheFixedArgumentsAndOneHostArgument) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::string> arguments;
  } const cases[] = {
      {{{"product_id", "Zelk Lumora"}}, {"--plugin=com.tesquali.emptyplugin", "--one-plugin"}},
      {{{"product_id", "Zelk Lumora"}, {"host_arg", "--host=photos"}},
       {"--plugin=com.tesquali.emptyplugin", "--one-plugin", "--host=photos"}},
  };
  for (const Case& c : cases) {
    // Without this the second case would find the first case's file and compare the wrong
    // arguments.
    fs::remove(Home() + "/dummy.args");
    const Answer launched = Ask(port, token, "helper", "launch_app", c.params);
    EXPECT_EQ(launched.status, 200);
    // A successful launch sends no "result" at all.
    EXPECT_FALSE(launched.hasResult);
    ASSERT_TRUE(WaitFor([] { return fs::exists(Home() + "/dummy.args"); }));
    EXPECT_EQ(DummyArguments(), c.arguments);
    // The next launch overwrites dummy.pid, so each script has to be killed while its id is still
    // on record.
    kill(DummyPID(), SIGKILL);
  }
}

TEST_F(HelperProtocol, LaunchRefusesWhatTheApplicationMustNotBeGiven) {
  // The cases cover foreign options, an allowed host with extra text behind it, a repeated host,
  // an unknown product, a product with nothing to launch, and no parameters.
  const std::vector<std::vector<std::pair<std::string, std::string>>> refused = {
      {{"product_id", "Zelk Lumora"}, {"host_arg", "--rawtest=/x"}},
      {{"product_id", "Zelk Lumora"}, {"host_arg", "--plugin=com.tesquali.other"}},
      {{"product_id", "Zelk Lumora"}, {"host_arg", "--host=photos --rawtest=/x"}},
      {{"product_id", "Zelk Lumora"}, {"host_arg", "--host=photos"}, {"host_arg", "--host=photoshop"}},
      {{"product_id", "No Such Product"}},
      {{"product_id", "Zelk Capture"}},  // a product without its application here
      {},
  };
  for (const auto& params : refused) EXPECT_EQ(Ask(port, token, "helper", "launch_app", params).result, 1006);
  // A refusal code alone does not prove that nothing started, so a wrongly launched script gets
  // time to leave its files.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(Home() + "/dummy.args"));
  EXPECT_FALSE(fs::exists(Home() + "/dummy.pid"));
}

TEST_F(HelperProtocol, KillEndsOnlyTheApplicationItLaunched) {
  const pid_t foreign = Spawn({"/bin/sleep", "60"});
  ASSERT_GT(foreign, 0);
  // None of these ids came from a launch: 0 and -1 would address groups of processes, the others
  // are a sleep started by the test and the test process itself.
  for (const int32_t pid : {0, static_cast<int32_t>(foreign), static_cast<int32_t>(getpid()), -1})
    EXPECT_EQ(Ask(port, token, "helper", "kill_app", {{"process_id", std::to_string(pid)}}).result, 1006) << pid;
  EXPECT_EQ(Ask(port, token, "helper", "kill_app").result, 1006);
  EXPECT_EQ(kill(foreign, 0), 0);  // still running
  kill(foreign, SIGKILL);
  WaitExit(foreign);

  ASSERT_FALSE(Ask(port, token, "helper", "launch_app", {{"product_id", "Zelk Lumora"}}).hasResult);
  ASSERT_TRUE(WaitFor([] { return fs::exists(Home() + "/dummy.args"); }));
  const int32_t dummy = DummyPID();
  ASSERT_GT(dummy, 0);
  const Answer killed = Ask(port, token, "helper", "kill_app", {{"process_id", std::to_string(dummy)}});
  EXPECT_EQ(killed.status, 200);
  EXPECT_FALSE(killed.hasResult);
  // The id must disappear altogether, which for a child process includes being reaped by its
  // parent.
  EXPECT_TRUE(WaitFor([&] { return kill(dummy, 0) != 0; }));
  // Refused even if the waiting thread has not yet erased the id, because terminateLaunched also
  // checks whether the process has ended.
  EXPECT_EQ(Ask(port, token, "helper", "kill_app", {{"process_id", std::to_string(dummy)}}).result, 1006);
}

TEST_F(HelperProtocol, ThePortFileIsPrivateWhileServingAndGoneAfterSIGTERM) {
  struct stat info {};
  ASSERT_EQ(stat(PortFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Listening on 127.0.0.1 only: the kernel's table names the loopback address for the port.
  std::ifstream tcp("/proc/net/tcp");
  std::string line, want;
  char hexPort[8];
  // The kernel's table writes ports as four upper-case hex digits, so port 8080 is searched for as
  // 1F90.
  std::snprintf(hexPort, sizeof hexPort, "%04X", port);
  bool listed = false;
  while (std::getline(tcp, line))
    if (line.find(std::string(":") + hexPort + " 00000000:0000 0A") != std::string::npos) {
      listed = true;
      EXPECT_NE(line.find(std::string("0100007F:") + hexPort), std::string::npos) << line;
    }
  // Without a matching line the address check above would never have run.
  EXPECT_TRUE(listed);
  kill(helper, SIGTERM);
  // Status 0 shows that the signal went through the event loop; dying from SIGTERM itself would
  // give 143.
  EXPECT_EQ(WaitExit(helper), 0);
  helper = 0;
  EXPECT_FALSE(fs::exists(PortFile()));
}

TEST(HelperStartup, AFailedStartUpEndsTheHelperWithANonZeroStatus) {
  // A home that is a file: no support folder, no log, no port file can be made.
  const std::string file = Home() + "/not-a-folder";
  // Directories cannot be created beneath a regular file, so the support folder is out of reach.
  std::ofstream(file) << "x";
  const std::string home = "ZELK_HOME=" + file;
  std::vector<char*> env;
  // The inherited ZELK_HOME is dropped before the new one is added, so the helper finds just one;
  // 10 is the length of "ZELK_HOME=".
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ZELK_HOME=", 10) != 0) env.push_back(*e);
  env.push_back(const_cast<char*>(home.c_str()));
  env.push_back(nullptr);
  const pid_t helper = Spawn({ZELK_HELPER_PATH}, env.data());
  ASSERT_GT(helper, 0);
  EXPECT_NE(WaitExit(helper), 0);
}

}  // namespace
