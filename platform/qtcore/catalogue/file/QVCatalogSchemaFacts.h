// The catalogue schema's version and the bits of an item's flags: what reads or writes the file
// outside the service (the command line's quick marks) needs of the schema, without Qt.
#pragma once

namespace QVCatalogSchema {

// The version this program reads and writes.
constexpr int kVersion = 14;

// What a pending_write row still has to write: the photo's file, its sidecar.
constexpr int kPendingFile = 0x1;
constexpr int kPendingSidecar = 0x2;

// Flag bits of item.flags.
constexpr int kFlagRemoved = 0x1;          // gone from the disk or removed; kept for its key
constexpr int kFlagVirtual = 0x2;          // stands for content the sync service holds
constexpr int kFlagNotCatalogued = 0x4;    // known by its path only (a key was asked for it)
constexpr int kFlagRoot = 0x8;             // a folder the user catalogued
constexpr int kFlagBadFile = 0x10;         // a file that crashed the application
constexpr int kFlagScanned = 0x20;         // a folder whose entries were catalogued
constexpr int kFlagTextIndexed = 0x40;     // its texts are in item_text (as its row gives them now)
constexpr int kFlagDateAlbum = 0x80;       // a smart album that is a date album
constexpr int kFlagFavorite = 0x100;       // a folder the user marked as a favourite
constexpr int kFlagRecordPending = 0x200;  // listed from its folder entry; its metadata is read later
constexpr int kFlagWatchedRoot = 0x400;    // a root whose folders are watched for changes on disk
constexpr int kFlagMissing = 0x800;        // listed, but its file was not on the disk when last looked for
// Catalogued before its record held the colour space, the lens maker and the camera's serial
// number and settings: those are read from its file once, at its folder's next cataloguing, the
// rest of its record kept.
constexpr int kFlagCameraFieldsPending = 0x1000;

}  // namespace QVCatalogSchema
