// Crash reports: the async-signal-safe handler and the crash reporter's start-up.
#include "HMCrashReport.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HMBadFileTracker.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "QVCrashReport.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {

std::atomic_flag gCrashHandlerLock = ATOMIC_FLAG_INIT;

// The main thread's alternate signal stack: static, so nothing is allocated while handling.
alignas(16) char gCrashAltStack[64 * 1024];

void InstallCrashAltStack() {
  stack_t current;
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  stack_t stack;
  std::memset(&stack, 0, sizeof stack);
  stack.ss_sp = gCrashAltStack;
  stack.ss_size = sizeof gCrashAltStack;
  sigaltstack(&stack, nullptr);
}

}  // namespace

void installMacCrashHandler(HMCrashSignalHandler handler) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  if (handler) {
    InstallCrashAltStack();
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  } else {
    action.sa_handler = SIG_DFL;
  }
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGBUS, &action, nullptr);
}

void osxCrashHandler(int signal, siginfo_t*, void*) {
  if (gCrashHandlerLock.test_and_set(std::memory_order_acquire)) return;
  installMacCrashHandler(nullptr);
  HMBadFileTracker::writeBadFilesToLog(uint64_t(syscall(SYS_gettid)));
  // Blocked while the handler runs, delivered with the default action as it returns.
  raise(signal);
}

void HMCrashInitializeReporting() {
  HMSettings* settings = HMSettings::sharedInstance();
  const QString name = settings->crashReportUserName();
  const QString email = settings->crashReportUserEmail();
  QVCrashReportSetUserName(name.isEmpty() ? QString() : name);
  QVCrashReportSetUserEmail(email.isEmpty() ? QString() : email);
  const QString usageID = settings->analyticsUUID();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QVCrashReportStartup(usageID, QVQtCF::toQString(config->productKey()), config->mode(), config->editionType(),
                       settings->analyticsPrivacyState() == 0);
  // The log may be attached to a support request: the name and e-mail are not written into it.
  if (!usageID.isEmpty()) {
    QVQtCF::Ref<CFStringRef> id(QVQtCF::createString(usageID));
    QVLogWithParams(3, CFSTR("CrashReport"), 0, CFSTR("User ID: %@"), id.get());
  }
  if (!name.isEmpty()) QVLogWithParams(3, CFSTR("CrashReport"), 0, CFSTR("User Name: set"));
  if (!email.isEmpty()) QVLogWithParams(3, CFSTR("CrashReport"), 0, CFSTR("User Email: set"));
}

void HMCrashSaveUserInfo(const QString& userName, const QString& userEmail) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setCrashReportUserName(userName.isEmpty() ? QString() : userName);
  settings->setCrashReportUserEmail(userEmail.isEmpty() ? QString() : userEmail);
}
