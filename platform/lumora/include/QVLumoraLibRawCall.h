/* One call into LibRaw whatever it throws: some of its C functions let its exceptions out (a read
   past the end of the file, an allocation that failed), so every caller goes through this. */
#ifndef QVLUMORA_QVLUMORALIBRAWCALL_H
#define QVLUMORA_QVLUMORALIBRAWCALL_H

#ifdef __cplusplus

#include <libraw/libraw_const.h>

#include <cstdio>
#include <new>

/* What LibRaw throws as the result it would have answered. */
inline int QVLumoraLibRawResultOf(LibRaw_exceptions thrown) {
  switch (thrown) {
    case LIBRAW_EXCEPTION_ALLOC:
    case LIBRAW_EXCEPTION_MEMPOOL:
    case LIBRAW_EXCEPTION_TOOBIG:
      return LIBRAW_UNSUFFICIENT_MEMORY;
    case LIBRAW_EXCEPTION_CANCELLED_BY_CALLBACK:
      return LIBRAW_CANCELLED_BY_CALLBACK;
    case LIBRAW_EXCEPTION_IO_EOF:
    case LIBRAW_EXCEPTION_IO_CORRUPT:
    case LIBRAW_EXCEPTION_IO_BADFILE:
      return LIBRAW_IO_ERROR;
    default:
      return LIBRAW_DATA_ERROR;
  }
}

/* LibRaw's data-error callback naming the file: data is its path (a string that outlives the
   handle). LibRaw's own names the file it opened, and it opens a checked file by its descriptor's
   entry under /proc, which tells the user nothing. */
inline void QVLumoraLibRawDataError(void* data, const char* file, const int offset) {
  const char* path = data ? static_cast<const char*>(data) : file;
  if (offset < 0)
    std::fprintf(stderr, "%s: Unexpected end of file\n", path ? path : "raw file");
  else
    std::fprintf(stderr, "%s: data corrupted at %d\n", path ? path : "raw file", offset);
}

/* Runs call (answering a LibRaw result, or a void function's 0) and gives its result, or that of
   what it threw: nothing it throws goes further. */
template <class F>
int QVLumoraLibRawCall(F&& call) noexcept {
  try {
    return call();
  } catch (LibRaw_exceptions thrown) {
    return QVLumoraLibRawResultOf(thrown);
  } catch (const std::bad_alloc&) {
    return LIBRAW_UNSUFFICIENT_MEMORY;
  } catch (...) {
    return LIBRAW_UNSPECIFIED_ERROR;
  }
}

#endif /* __cplusplus */

#endif
