/* Zip archive reading from C: the unzip handle walks an archive entry by entry,
   reads the current entry or extracts it safely into a folder or to a file. */
#ifndef QVCORE_QVZIP_H
#define QVCORE_QVZIP_H

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVUnzip* QVUnzipRef;

/* Result codes of the archive functions (the zip library's own codes). */
enum {
  kQVZipEndOfList = -100,     /* no entry after the last one; a name the archive does not hold */
  kQVZipParamError = -102,    /* no archive open, no current entry, or a bad argument */
  kQVZipBadZipFile = -103,    /* the archive does not hold together */
  kQVZipInternalError = -104, /* internal failure or no memory */
  kQVZipCRCError = -105       /* the entry's bytes do not match its checksum */
};

/* A new reader, reference count 1; null only when memory runs out. */
QV_EXPORT QVUnzipRef QVUnzipCreate(void);
QV_EXPORT void QVUnzipRetain(QVUnzipRef unzip);
QV_EXPORT void QVUnzipRelease(QVUnzipRef unzip);

/* Opens the archive at a file URL: 0 when open, -1 otherwise (also for an archive whose
   entries overlap one another, which no archiver writes). */
QV_EXPORT int QVUnzipOpen(QVUnzipRef unzip, CFURLRef url);

/* Make an entry current (and open it for reading): 0, -100 after the last entry or
   for a name the archive does not hold (names compare case-sensitively). */
QV_EXPORT int QVUnzipSetFirstFileCurrent(QVUnzipRef unzip);
QV_EXPORT int QVUnzipSetNextFileCurrent(QVUnzipRef unzip);
QV_EXPORT int QVUnzipSetFileCurrent(QVUnzipRef unzip, CFStringRef name);

/* The current entry's name (UTF-8), a new string the caller releases; null without one. */
QV_EXPORT CFStringRef QVUnzipGetCurrentFileNameCopy(QVUnzipRef unzip);
/* The current entry's uncompressed size: 0, or -1 with size 0 without a current entry. */
QV_EXPORT int QVUnzipCurrentFileUncompressedSize(QVUnzipRef unzip, uint64_t* outSize);
/* The current entry's stored (compressed) size and the Unix mode bits its archiver recorded
   (0 when the archiver was not a Unix one; S_IFLNK marks a symbolic link): 0, or -1 with both 0
   without a current entry. */
QV_EXPORT int QVUnzipCurrentFileAttributes(QVUnzipRef unzip, uint64_t* outCompressedSize, uint32_t* outUnixMode);

/* Reads up to length bytes of the current entry: 0 with *outCount the bytes read
   (0 at the end of the entry), or -1 with *outCount 0 on any read error. */
QV_EXPORT int QVUnzipReadCurrentFile(QVUnzipRef unzip, void* buffer, int32_t length, int32_t* outCount);

/* Extracts the current entry under its own name into a folder, the one extraction
   every caller uses. Names that are absolute, hold ".." or "." components, empty
   components or backslashes are refused (1026), as is any folder on the way that is
   a symbolic link or not a folder. Each component then goes through the legal-name
   rule of QVFileMgrCreateLegalFileName (":" becomes " ", trailing "." go); one that
   is not UTF-8 or comes out empty is refused. Missing folders are made inside the target only;
   the file is written to a temporary name beside its destination and renamed over
   it, so a symbolic link at the destination is replaced, never followed. At most
   the entry's declared size is written; an entry whose bytes do not match its
   declared size gives -103, a checksum mismatch -105. A folder entry (name ending
   in "/") makes the folder. Other file-system failures answer the system's error
   number. */
QV_EXPORT int QVUnzipExtractCurrentFileInto(QVUnzipRef unzip, CFURLRef folder);

/* The most bytes the extractions after an open may write in all (kept across opens); 0
   puts back the default, 64 times the archive's size and at least 1 GiB. An entry whose
   declared size would pass the limit is refused with EFBIG, one that would leave less than
   64 MiB free on the disk with ENOSPC; the files and folders extracted since the open are
   then removed. */
QV_EXPORT int QVUnzipSetWriteLimit(QVUnzipRef unzip, uint64_t bytes);

/* Extracts the current entry to the given file URL, whose folder must exist; the same
   checked writing as QVUnzipExtractCurrentFileInto, with the caller choosing the name. */
QV_EXPORT int QVUnzipExtractCurrentFile(QVUnzipRef unzip, CFURLRef url);

QV_EXTERN_C_END

#endif
