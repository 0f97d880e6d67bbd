// The system decoder's libraries (LibRaw and libjpeg) bound at run time by soname for the
// camera-raw fallback, so that only a process reading a camera file through it loads them.
#pragma once

#include "QVImageIOSource.h"

// Binds both libraries (tried again on every call until it succeeds): 0 and the functions,
// or -1 (logged) and none.
int ImageIOBindLibraries(const imageio::Libraries** outLibraries);
