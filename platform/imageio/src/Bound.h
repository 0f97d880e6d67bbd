// Calls into the decoder's bound library functions with the types their own headers declare
// (include the library's header first).
#pragma once

// The function `name` of a table of bound functions, as the library declares it.
#define IMAGEIO_BOUND(table, name) (reinterpret_cast<decltype(&::name)>((table).name))
