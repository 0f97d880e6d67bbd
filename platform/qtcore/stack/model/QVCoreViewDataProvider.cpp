// The data-provider interface's anchor, and the check of a viewer's cheap calls.
#include "QVCoreViewDataProvider.h"

#include <cstdio>
#include <cstdlib>

#include <atomic>

namespace {
thread_local int tCheapDepth = 0;
std::atomic<int> sHeavyWork{0};
#ifdef NDEBUG
std::atomic<bool> sArmed{false};
#else
std::atomic<bool> sArmed{true};
#endif
}  // namespace

QVCoreViewDataProvider::~QVCoreViewDataProvider() = default;

QVCoreViewDataProvider::CheapCall::CheapCall() { ++tCheapDepth; }

QVCoreViewDataProvider::CheapCall::~CheapCall() { --tCheapDepth; }

void QVCoreViewDataProvider::noteHeavyWork(const char* what) {
  if (tCheapDepth <= 0) return;
  sHeavyWork.fetch_add(1);
  if (!sArmed.load()) return;
  std::fprintf(stderr, "a data provider's createImage did heavy work on the viewer's thread: %s\n", what ? what : "?");
  std::abort();
}

void QVCoreViewDataProvider::setHeavyWorkCheckArmed(bool armed) { sArmed.store(armed); }

bool QVCoreViewDataProvider::heavyWorkCheckArmed() { return sArmed.load(); }

int QVCoreViewDataProvider::heavyWorkCount() { return sHeavyWork.load(); }
