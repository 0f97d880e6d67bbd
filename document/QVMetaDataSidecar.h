/* XMP sidecar files of the metadata object: which sidecar belongs to an image, reading one into
   the metadata, writing the metadata as one, and when one may be deleted. */
#ifndef QVDOCUMENT_QVMETADATASIDECAR_H
#define QVDOCUMENT_QVMETADATASIDECAR_H

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "QVDocumentTypes.h"
#include "QVStructureLimits.h"

QV_EXTERN_C_BEGIN

/* Sidecar files and XMP packets above this size are refused with 1025. */
enum { kQVMetaDataXMPMaxBytes = kQVXMPMaxPacketBytes };
/* QVMetaDataWriteXMPSidecar2 flag: without a held raw packet, the sidecar on disk is the base. */
enum { kQVMetaDataSidecarMergeExisting = 2 };

/* A new reference to the Photoshop "SidecarForExtension" field, or NULL. */
QV_EXPORT CFStringRef QVMetaDataGetSidecarForExtension(QVMetaDataRef metaData);
/* Reads the image's own sidecar (its extension replaced by ".xmp"); an image without an
   extension answers 0 without reading. flags must be 0. */
QV_EXPORT int QVMetaDataReadXMPSidecarForImage(QVMetaDataRef metaData, CFURLRef imageURL, int32_t flags,
                                               bool* outFound);
/* Reads a sidecar file. *outFound tells whether it belonged to the image (its
   "SidecarForExtension" absent, empty or imageExtension, case ignored); only then are its
   fields read and the packet kept as the raw XMP. A missing file answers the file system's
   error; an empty one 0 with nothing found; one above the size limit or not a regular file
   1025. flags must be 0. */
QV_EXPORT int QVMetaDataReadXMPSidecar(QVMetaDataRef metaData, CFURLRef sidecarURL, CFStringRef imageExtension,
                                       int32_t flags, bool* outFound);
/* Whether the image's sidecar with that extension may be deleted: it exists, it does not
   belong to another extension (by the metadata given, which may be NULL, and by the file
   itself), and no other file of the folder shares the image's name without extension (so a
   raw and JPEG pair keeps its sidecar). Sidecar files ("xmp", "zelk", "zelkx") do not count. */
QV_EXPORT bool QVMetaDataCanRemoveSidecarForImage(QVMetaDataRef metaData, CFURLRef imageURL,
                                                  CFStringRef sidecarExtension);
/* Deletes the image's XMP sidecar when that is allowed; 0 when it is not. flags must be 0. */
QV_EXPORT int QVMetaDataRemoveXMPSidecarForImage(QVMetaDataRef metaData, CFURLRef imageURL, int32_t flags);
/* QVMetaDataWriteXMPSidecar2 without an image extension; flags must be 0. */
QV_EXPORT int QVMetaDataWriteXMPSidecar(QVMetaDataRef metaData, CFURLRef sidecarURL, int32_t flags);
/* Writes the changed fields as the sidecar (a temporary file beside it, synced and renamed over
   it, keeping its mode). With an image extension the packet records it, and a sidecar that
   belongs to another extension is not overwritten (1025). 1030 when no field was written
   (the file stays as it was). *outBytes (may be NULL) is the packet's size. */
QV_EXPORT int QVMetaDataWriteXMPSidecar2(QVMetaDataRef metaData, CFURLRef sidecarURL, CFStringRef imageExtension,
                                         int32_t flags, CFIndex* outBytes);
/* Puts an XMP packet (a sidecar's bytes) into a DNG file in place, through the DNG library; the
   file is replaced by a complete copy. 1005 (logged) for a missing URL or packet. */
QV_EXPORT int QVMetaDataMergeDng(CFURLRef dngURL, CFDataRef packet);

QV_EXTERN_C_END

#endif
