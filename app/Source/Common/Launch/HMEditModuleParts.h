// The edit module's parts that its controller makes through the makers it declares (its menu
// bar): installed once by the program's start and by the test binaries' hook, before any module.
#pragma once

namespace HMEditModuleParts {

void install();

}  // namespace HMEditModuleParts
