// Start-up and shutdown of the vector code: the processor capability mask,
// the vector alignment, aligned blocks and the choice of dot products.
#include "QVAccelerate.h"

#include <cpuid.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "BlitThreads.h"
#include "IppBlitter.h"
#include "QVAccelerateDot.h"
#include "QVLog.h"

namespace {

// Written by QVAccelerateInit (every run writes the same values), read anywhere.
std::atomic<uint64_t> sCPUCapabilities{0};
std::atomic<uint8_t> sAlignmentPower{0};

struct CpuidBit {
  unsigned maskBit;
  unsigned reg;  // 0 EAX, 1 EBX, 2 ECX, 3 EDX
  unsigned bit;
};

// Leaf 1: MMX .. SSE4.2, AVX, FMA, AES, RDRAND.
constexpr CpuidBit kLeaf1[] = {{0, 3, 23}, {1, 3, 25}, {2, 3, 26},  {3, 2, 0},   {4, 2, 9},  {5, 2, 19},
                               {6, 2, 20}, {8, 2, 28}, {19, 2, 12}, {23, 2, 25}, {24, 2, 30}};
// Leaf 7, sub-leaf 0: AVX2, the AVX-512 family, BMI, ADX, SHA, PREFETCHWT1.
constexpr CpuidBit kLeaf7[] = {{9, 1, 5},   {10, 1, 16}, {11, 1, 28}, {12, 1, 26}, {13, 1, 27},
                               {14, 1, 31}, {15, 1, 30}, {16, 1, 17}, {17, 1, 21}, {18, 2, 1},
                               {25, 1, 3},  {26, 1, 8},  {27, 1, 19}, {28, 1, 29}, {29, 2, 0}};
// Leaf 0x80000001: SSE4a, FMA4, XOP, LZCNT, long mode.
constexpr CpuidBit kLeafExt[] = {{7, 2, 6}, {20, 2, 16}, {21, 2, 11}, {22, 2, 5}, {30, 3, 29}};

template <size_t N>
uint64_t Collect(const unsigned (&regs)[4], const CpuidBit (&bits)[N]) {
  uint64_t mask = 0;
  for (const CpuidBit& b : bits)
    if (regs[b.reg] & (1u << b.bit)) mask |= uint64_t{1} << b.maskBit;
  return mask;
}

uint64_t ReadCapabilities() {
  uint64_t mask = 0;
  unsigned r[4];
  const unsigned maxLeaf = __get_cpuid_max(0, nullptr);
  const unsigned maxExt = __get_cpuid_max(0x80000000u, nullptr);
  if (maxLeaf != 0) {
    __cpuid_count(1, 0, r[0], r[1], r[2], r[3]);
    mask |= Collect(r, kLeaf1);
    if (maxLeaf >= 7) {
      __cpuid_count(7, 0, r[0], r[1], r[2], r[3]);
      mask |= Collect(r, kLeaf7);
    }
  }
  if (maxExt >= 0x80000001u) {
    __cpuid_count(0x80000001u, 0, r[0], r[1], r[2], r[3]);
    mask |= Collect(r, kLeafExt);
  }
  return mask;
}

// The operating system must save the YMM registers before AVX code may run.
bool OSSavesYMM() {
  unsigned r[4];
  if (__get_cpuid_max(0, nullptr) < 1) return false;
  __cpuid_count(1, 0, r[0], r[1], r[2], r[3]);
  if (!(r[2] & (1u << 27))) return false;  // OSXSAVE
  unsigned lo, hi;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (lo & 0x6) == 0x6;
}

}  // namespace

extern "C" {

QVAccelerateDotProc QVAccelerateDot = dot_cpp;
QVAccelerateDot4Proc QVAccelerateDot4 = dot4_cpp;

int QVAccelerateInit(void) {
  sCPUCapabilities = ReadCapabilities();
  sAlignmentPower = (sCPUCapabilities.load() & kQVCPUCapabilityAVX) ? 1 : 0;
  int err = QVAccelerateDSPInit();
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  err = CIppBlitter::libraryLoaded(nullptr);
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  return 0;
}

int QVAccelerateShutdown(void) {
  const int err = CIppBlitter::libraryUnloaded(nullptr);
  QV_LOG_EVENT(err);
  return err;
}

uint64_t QVAccelerateCPUCapabilities(void) { return sCPUCapabilities.load(std::memory_order_relaxed); }

uint32_t QVAccelerateAlignment(void) { return 16u << sAlignmentPower.load(std::memory_order_relaxed); }

uint64_t QVAccelerateAlignBytes(uint64_t size) {
  const uint64_t a = QVAccelerateAlignment();
  return (size + a - 1) & ~(a - 1);
}

void* QVAccelerateAlloc(uint64_t size) {
  const uint64_t a = QVAccelerateAlignment();
  if (size > UINT64_MAX - a) return nullptr;  // the rounded size would wrap
  const uint64_t bytes = QVAccelerateAlignBytes(size);
  void* block = nullptr;
  if (posix_memalign(&block, a, bytes) != 0) return nullptr;
  if (block) std::memset(block, 0, bytes);
  return block;
}

void QVAccelerateFree(void* block) { std::free(block); }

int QVAccelerateDSPInit(void) {
  if (QVAccelerateCPUCapabilities() & kQVCPUCapabilitySSE2) {
    QVAccelerateDot = dot_sse2;
    QVAccelerateDot4 = dot4_sse2;
  }
  return 0;
}

}  // extern "C"

bool QVAccelerateCanUseAVX2() {
  static const bool osYMM = OSSavesYMM();
  return (QVAccelerateCPUCapabilities() & kQVCPUCapabilityAVX2) && osYMM;
}

void QVAccelerateSetBlitThreads(int32_t threads) { BlitThreadsSetLimit(threads); }
