// The blend modes the renderer draws, as the panes offer them: their untranslated names and the
// four-character codes the model and layered files keep ('norm' = 0x6E6F726D).
#pragma once

#include <QString>

namespace QVCoreStackBlendModes {
int count();
// The untranslated name of the mode at an index (empty outside).
const char* name(int index);
// The mode's code at an index ('norm' outside).
int code(int index);
// The index of a code; -1 for a code the renderer does not draw.
int indexOfCode(int code);
}  // namespace QVCoreStackBlendModes
