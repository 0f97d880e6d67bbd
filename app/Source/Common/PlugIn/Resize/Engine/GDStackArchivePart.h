// Which parts of a resize settings archive a document loads: 0, every part (the only one in use;
// an archive is always read whole).
#pragma once

#include <cstdint>

enum GDStackArchivePart : int32_t { GDStackArchivePartAll = 0 };
