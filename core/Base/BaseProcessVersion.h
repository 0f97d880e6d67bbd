// The application version as one number: the first three parts of "M.m.b" weighted
// 100, 10 and 1 (17.2.1 gives 1721).
#pragma once

#include <CoreFoundation/CFBase.h>

#include <cstdint>

// Logs a part that is not an integer (the sum so far stands) and a result of 0.
uint32_t BaseProcessVersionNumber(CFStringRef version);
