/* Bounds on the structures read from files before a parsing library or our own walkers see them:
   XMP packets, raw containers, layered files and TIFF directories. No real file reaches them. */
#ifndef QVCORE_QVSTRUCTURELIMITS_H
#define QVCORE_QVSTRUCTURELIMITS_H

/* XMP packets, checked in one pass over the text before the XMP toolkit parses it; a packet past
   any bound is dropped (its file reads without it). */
/* Bytes of one packet (a sidecar file, a TIFF tag, a JPEG's main and extended packets). */
#define kQVXMPMaxPacketBytes (16 * 1024 * 1024)
/* Elements open at once: the toolkit's parser recurses once per level. */
#define kQVXMPMaxDepth 100
/* Namespace declarations (xmlns attributes) in all. */
#define kQVXMPMaxNamespaces 4096
/* Elements and attributes in all, array items included. */
#define kQVXMPMaxProperties 100000
/* Comparisons of named properties (attributes and child elements other than array items) with
   their earlier siblings, summed over the packet: the toolkit finds each property among its
   siblings by name, so one element of n costs n(n-1)/2. The properties of all top-level
   descriptions count as siblings. The bound allows about 2800 on one element. */
#define kQVXMPMaxSiblingSearches 4000000

/* Raw containers, checked before a file goes to the raw engine or LibRaw: every box, directory or
   heap lies inside the file and inside its parent. */
/* Boxes, heaps or directories nested inside one another. */
#define kQVContainerMaxDepth 16
/* Boxes, heap records or directories visited in one file. */
#define kQVContainerMaxItems 100000

/* Layer records of one layered file (PSD, PSB). */
#define kQVPSDMaxLayers 10000

/* Sub-directory pointers (tag 330) of one TIFF directory. */
#define kQVTiffMaxSubIFDs 64

#endif
