// libtiff bound at run time by soname: the functions the TIFF reader and writer call, typed
// from libtiff's own header, looked up by name once per process.
#pragma once

#include <tiffio.h>

// The library functions bound, in lookup order; every one must be found.
#define TIFF_LIBRARY_FUNCTIONS(X) \
  X(TIFFOpen)                     \
  X(TIFFClientOpen)               \
  X(TIFFStripSize)                \
  X(TIFFReadEncodedStrip)         \
  X(TIFFWriteEncodedStrip)        \
  X(TIFFWriteRawStrip)            \
  X(TIFFClose)                    \
  X(TIFFNumberOfStrips)           \
  X(TIFFGetField)                 \
  X(TIFFGetFieldDefaulted)        \
  X(TIFFSetField)                 \
  X(TIFFUnsetField)               \
  X(TIFFReadDirectory)            \
  X(TIFFCreateDirectory)          \
  X(TIFFLastDirectory)            \
  X(TIFFNumberOfDirectories)      \
  X(TIFFSetDirectory)             \
  X(TIFFWriteDirectory)           \
  X(TIFFIsBigEndian)              \
  X(_TIFFmalloc)                  \
  X(_TIFFfree)                    \
  X(TIFFWriteScanline)            \
  X(TIFFReadScanline)             \
  X(TIFFSetWarningHandler)        \
  X(TIFFReadEXIFDirectory)        \
  X(TIFFScanlineSize)             \
  X(TIFFFieldWithTag)             \
  X(TIFFSetErrorHandler)          \
  X(TIFFMergeFieldInfo)           \
  X(TIFFSetTagExtender)           \
  X(TIFFNumberOfTiles)            \
  X(TIFFReadEncodedTile)          \
  X(TIFFReadTile)                 \
  X(TIFFTileSize)                 \
  X(TIFFIsTiled)                  \
  X(TIFFIsBigTIFF)                \
  X(TIFFCurrentDirOffset)         \
  X(TIFFClientdata)               \
  X(TIFFGetReadProc)              \
  X(TIFFGetSeekProc)              \
  X(TIFFGetSizeProc)

// One typed pointer per bound function, named as the function.
struct TiffLibrary {
#define TIFF_LIBRARY_FIELD(name) decltype(&::name) name;
  TIFF_LIBRARY_FUNCTIONS(TIFF_LIBRARY_FIELD)
#undef TIFF_LIBRARY_FIELD
};

// Binds the library (tried again on every call until it succeeds) and installs the handler
// that silences libtiff's warnings and errors. 0 and the table, or -1 (logged) and none.
int TiffBindLibrary(const TiffLibrary** outLibrary);
