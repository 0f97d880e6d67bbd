// A fixed table of the files being read, beside the guarded list, that a crash handler can read
// without locks or allocation: 64 slots, each free, being written or ready.
#pragma once

#include <cstdint>
#include <string>

// Claims a free slot for path read by thread; a path over 1024 bytes or a full table is not
// recorded (the first full table is logged).
void DocInProgressSlotClaim(const std::string& path, uint64_t thread);
// Frees the first ready slot of that thread and path.
void DocInProgressSlotFree(const std::string& path, uint64_t thread);
// Async-signal-safe: the ready slots of thread (0: of every thread).
int32_t DocInProgressSlotCount(uint64_t thread);
// Async-signal-safe: writes each ready slot's path of thread (0: every thread) to fd as the path
// and "\r\n" in one write; a slot being written or changed meanwhile is skipped. The number of
// paths written, or -1 when a write fails.
int32_t DocInProgressSlotWrite(int fd, uint64_t thread);
