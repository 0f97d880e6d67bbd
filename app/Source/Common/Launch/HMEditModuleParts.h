// The edit module's parts that its controller makes through the makers it declares (its view, its
// menu bar, its personas): installed once by the program's start and by the test binaries' hook.
#pragma once

namespace HMEditModuleParts {

void install();

}  // namespace HMEditModuleParts
