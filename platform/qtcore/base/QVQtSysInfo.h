// What the running build, platform and machine are: debug or release build, never macOS or
// Windows here, and the texts the application log names the system and hardware with.
#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QString>

namespace QVQtSysInfo {

bool isDebugBuild();
bool isReleaseBuild();  // the opposite of isDebugBuild()
bool isMacPlatform();
bool isWinPlatform();  // always false
// The window's own full screen (F11) and minimising it (Ctrl+M), as Linux desktops bind them.
QKeySequence fullScreenKeySequence();
QKeySequence minimizeScreenKeySequence();
// Whether widgets can be drawn over others with see-through parts (not on the offscreen or
// minimal platforms, which draw no windows).
bool windowOpacitySupported();
// Forces the answers for tests: -1 back to the build's own answer, 0 false, 1 true.
void forceDebugBuild(int state);
void forceMacPlatform(int state);

// The distribution's PRETTY_NAME from os-release ("Debian GNU/Linux 12 (bookworm)"), else
// "Linux".
QString osName();
// The kernel release (uname -r), else "".
QString osBuildVersion();
// The machine's maker and product from the firmware tables, each "Unknown" when it cannot be read.
QString hwManufacture();
QString hwModel();
// The first processor's "model name": 0 and the text, or kQVResultMissingEntry (1016) with
// text untouched when there is none (some architectures name no model).
int cpuDescription(QString& text);

// The parsers behind them, over the files' bytes: PRETTY_NAME's value with shell quoting
// undone, and the first "model name" value; "" when absent.
QString prettyNameFromOsRelease(const QByteArray& osRelease);
QString modelNameFromCpuInfo(const QByteArray& cpuInfo);

}  // namespace QVQtSysInfo
