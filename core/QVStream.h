/* Byte streams over files, memory buffers and TCP sockets: positioned reads and writes,
   integers in a chosen byte order, lines, length-prefixed blocks, strings and property lists. */
#ifndef QVCORE_QVSTREAM_H
#define QVCORE_QVSTREAM_H

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFPropertyList.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <stddef.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVStream* QVStreamRef;
typedef struct __QVSocket* QVSocketRef;

/* The order of every integer read and write. Only big-endian converts on this
   (little-endian) host; the other values take the bytes as they lie in memory. */
typedef int32_t QVStreamByteOrder;
enum { kQVStreamByteOrderHost = 0, kQVStreamByteOrderBigEndian = 1, kQVStreamByteOrderLittleEndian = 2 };

/* Default cap on a length that a socket stream reads from its peer (block lengths,
   string counts, QVStreamReadDataCopy counts); longer ones are refused with 1006. */
#define kQVStreamDefaultSocketReadLimit ((uint64_t)256 * 1024 * 1024)

/* ---- creation and lifetime ---- */
/* An unopened file stream; mode is an fopen mode ("r", "w", "a", "r+" ...; "b" is always added).
   Null when url or mode is null. It opens only a regular file (or makes a new one): a FIFO, a
   device or a folder at the path fails QVStreamOpen at once (EINVAL, EISDIR), untouched. */
QV_EXPORT QVStreamRef QVStreamCreateForFile(CFURLRef url, CFStringRef mode);
/* A memory stream over data (held, not copied), position 0. Writing needs a mutable data
   object; writes overwrite, then append. Data given here never grows by positioning:
   QVStreamSetPos or QVStreamSkip beyond its end fails with -1 and leaves the length and the
   position as they were, so an offset read from a file cannot commit memory. With null,
   QVStreamOpen makes an empty mutable buffer of the stream's own, and only such a buffer grows
   (zero-filled) when the position is set beyond its end: the writers need that. */
QV_EXPORT QVStreamRef QVStreamCreateForData(CFDataRef data);
/* A socket stream holding the socket. Null when socket is null. */
QV_EXPORT QVStreamRef QVStreamCreateForSocket(QVSocketRef socket);
/* A new memory stream holding a copy of up to size bytes from offset; the source's position
   is kept. 1005 for size 0. */
QV_EXPORT int QVStreamCreateSubStream(QVStreamRef stream, uint64_t offset, uint64_t size, QVStreamRef* outStream);
/* The same bytes as a new mutable data object. */
QV_EXPORT int QVStreamCreateCFData(QVStreamRef stream, uint64_t offset, uint64_t size, CFMutableDataRef* outData);
/* A second stream over the same file or data at the same position; 1025 for socket streams. */
QV_EXPORT int QVStreamCreateCopy(QVStreamRef stream, QVStreamRef* outCopy);
QV_EXPORT void QVStreamRetain(QVStreamRef stream);
QV_EXPORT void QVStreamRelease(QVStreamRef stream);

QV_EXPORT int QVStreamOpen(QVStreamRef stream);
/* 0, or the error of writing what the stream still buffered (a file stream); closing twice is
   harmless. */
QV_EXPORT int QVStreamClose(QVStreamRef stream);

QV_EXPORT void QVStreamSetByteOrder(QVStreamRef stream, QVStreamByteOrder order);
QV_EXPORT QVStreamByteOrder QVStreamGetByteOrder(QVStreamRef stream);
/* Read-only also stops a memory stream with its own buffer from growing by positioning. */
QV_EXPORT void QVStreamSetReadOnly(QVStreamRef stream, bool readOnly);
QV_EXPORT bool QVStreamGetReadOnly(QVStreamRef stream);
/* The cap on lengths a socket stream reads from its peer (kQVStreamDefaultSocketReadLimit). */
QV_EXPORT void QVStreamSetReadLimit(QVStreamRef stream, uint64_t limit);

/* ---- raw bytes ---- */
/* Reads up to count bytes (a socket waits for all of them); countRead may be null. */
QV_EXPORT int QVStreamRead(QVStreamRef stream, void* buffer, uint64_t count, uint64_t* countRead);
QV_EXPORT int QVStreamWrite(QVStreamRef stream, const void* bytes, uint64_t count);
/* count zero bytes. */
QV_EXPORT int QVStreamWritePad(QVStreamRef stream, uint64_t count);
/* Reads one line ended by CR LF into *buffer (malloc'd; may be replaced by a larger one,
   *capacity updated; the caller frees it). The line excludes the CR LF and is NUL-terminated;
   a lone CR or LF stays in the line. Capacity 0 reads nothing and returns 0. A failure
   (-1 at the end of a file or memory stream) leaves a partial, unterminated line. */
QV_EXPORT int QVStreamReadLine(QVStreamRef stream, char** buffer, size_t* capacity);
/* The UTF-8 bytes of the string, no terminator, no length. */
QV_EXPORT int QVStreamWriteString(QVStreamRef stream, CFStringRef string);
QV_EXPORT int QVStreamWriteStringParams(QVStreamRef stream, CFStringRef format, ...);

/* ---- typed values (in the stream's byte order; floats always in host order) ---- */
/* A read takes the whole value or nothing: with fewer bytes left than the value needs (the end
   of a file or memory stream, a socket closed part way), it fails with -1, the value is left
   untouched and a file or memory stream keeps its position. Parsers may loop until a read
   fails. Any other failure is the stream's error, with the value untouched too. */
QV_EXPORT int QVStreamReadInt16(QVStreamRef stream, int16_t* value);
QV_EXPORT int QVStreamReadUInt16(QVStreamRef stream, uint16_t* value);
QV_EXPORT int QVStreamReadInt32(QVStreamRef stream, int32_t* value);
QV_EXPORT int QVStreamReadUInt32(QVStreamRef stream, uint32_t* value);
QV_EXPORT int QVStreamReadInt64(QVStreamRef stream, int64_t* value);
QV_EXPORT int QVStreamReadUInt64(QVStreamRef stream, uint64_t* value);
QV_EXPORT int QVStreamReadFloat32(QVStreamRef stream, float* value);
QV_EXPORT int QVStreamWriteInt16(QVStreamRef stream, int16_t value);
QV_EXPORT int QVStreamWriteUInt16(QVStreamRef stream, uint16_t value);
QV_EXPORT int QVStreamWriteInt32(QVStreamRef stream, int32_t value);
QV_EXPORT int QVStreamWriteUInt32(QVStreamRef stream, uint32_t value);
QV_EXPORT int QVStreamWriteInt64(QVStreamRef stream, int64_t value);
QV_EXPORT int QVStreamWriteUInt64(QVStreamRef stream, uint64_t value);
QV_EXPORT int QVStreamWriteFloat32(QVStreamRef stream, float value);

/* ---- data, blocks, strings, dates, property lists ---- */
/* count bytes as a new data object. A count beyond the bytes left in a file or memory stream
   (or beyond a socket stream's read limit) is refused with 1006 before anything is allocated.
   A file stream keeps the file's length between calls (measured again only when a write may
   have changed it, or when a count seems to reach past it), so many small reads cost no
   seeks. */
QV_EXPORT int QVStreamReadDataCopy(QVStreamRef stream, uint64_t count, CFMutableDataRef* outData);
/* Block = unsigned 64-bit length, then the bytes. A length of 0 succeeds with *outData null;
   a length beyond the bytes left is refused with 1006. */
QV_EXPORT int QVStreamReadBlockCopy(QVStreamRef stream, CFMutableDataRef* outData);
/* data may be null (length 0). */
QV_EXPORT int QVStreamWriteBlock(QVStreamRef stream, CFDataRef data);
/* Unsigned 32-bit count of UTF-16 units, then the units as unsigned 16-bit values. */
QV_EXPORT int QVStreamReadUnicodeStringWithLenCopy(QVStreamRef stream, CFStringRef* outString);
QV_EXPORT int QVStreamWriteUnicodeStringWithLen(QVStreamRef stream, CFStringRef string);
/* A property list serialised in the given format, written as a block. */
QV_EXPORT int QVStreamWritePropertyList(QVStreamRef stream, CFPropertyListRef list, CFPropertyListFormat format);
QV_EXPORT int QVStreamReadPropertyListCopy(QVStreamRef stream, CFOptionFlags options, CFPropertyListRef* outList);

/* ---- position ---- */
/* Hand out the value (0 when the operation fails) and return the result; -1 where the stream
   kind has no position (sockets). */
QV_EXPORT int QVStreamGetPos(QVStreamRef stream, uint64_t* outPos);
QV_EXPORT int QVStreamGetLength(QVStreamRef stream, uint64_t* outLength);
/* The same, but the caller's variable is left as it was when the operation fails. */
QV_EXPORT int QVStreamGetPos2(QVStreamRef stream, uint64_t* pos);
QV_EXPORT int QVStreamGetLength2(QVStreamRef stream, uint64_t* length);
/* Beyond the end of a memory stream: zero-filled growth for a stream with its own buffer
   (opened without data) unless read-only; -1 with nothing changed for data given to the
   stream (see QVStreamCreateForData). */
QV_EXPORT int QVStreamSetPos(QVStreamRef stream, uint64_t pos);
QV_EXPORT int QVStreamSetPos2(QVStreamRef stream, uint64_t pos);
QV_EXPORT int QVStreamSkip(QVStreamRef stream, uint64_t count);
QV_EXPORT int QVStreamSkip2(QVStreamRef stream, uint64_t count);

/* File streams only (-1 elsewhere): unbuffered C file; caching and read-ahead advice. */
QV_EXPORT int QVStreamSetBuffer(QVStreamRef stream, CFDataRef unused);
QV_EXPORT int QVStreamSetCaching(QVStreamRef stream, bool caching);
/* File streams only (-1 elsewhere): how the file is about to be read, as advice to the kernel's
   read-ahead. Sequential: onwards to the end (a whole-file decode; the read-ahead widens);
   random: at scattered offsets (a reader that seeks; the read-ahead is off). */
typedef enum { kQVStreamReadSequential = 1, kQVStreamReadRandom = 2 } QVStreamReadPattern;
QV_EXPORT int QVStreamSetReadPattern(QVStreamRef stream, QVStreamReadPattern pattern);
/* The data object of a memory stream (borrowed); null for other kinds and after close. */
QV_EXPORT CFDataRef QVStreamGetData(QVStreamRef stream);

QV_EXTERN_C_END

#endif
