// What the running build and platform are: a debug build (no NDEBUG) and never macOS here.
// Tests may force either answer.
#pragma once

namespace QVQtSysInfo {

bool isDebugBuild();
bool isMacPlatform();
// Forces the answers for tests: -1 back to the build's own answer, 0 false, 1 true.
void forceDebugBuild(int state);
void forceMacPlatform(int state);

}  // namespace QVQtSysInfo
