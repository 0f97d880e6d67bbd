// The catalogue's schema: the creation script of its first version and the ordered steps that
// bring a catalogue from one version to the next. A new catalogue is the first version brought
// up to date in one transaction, so a new file and an upgraded one are made by the same text.
#pragma once

#include <QList>

namespace QVCatalogSchema {

// The version this program reads and writes.
constexpr int kVersion = 14;

// What a pending_write row still has to write: the photo's file, its sidecar.
constexpr int kPendingFile = 0x1;
constexpr int kPendingSidecar = 0x2;

// Flag bits of item.flags.
constexpr int kFlagRemoved = 0x1;        // gone from the disk or removed; kept for its key
constexpr int kFlagVirtual = 0x2;        // stands for content the sync service holds
constexpr int kFlagNotCatalogued = 0x4;  // known by its path only (a key was asked for it)
constexpr int kFlagRoot = 0x8;           // a folder the user catalogued
constexpr int kFlagBadFile = 0x10;       // a file that crashed the application
constexpr int kFlagScanned = 0x20;       // a folder whose entries were catalogued
constexpr int kFlagTextIndexed = 0x40;   // its texts are in item_text (as its row gives them now)
constexpr int kFlagDateAlbum = 0x80;     // a smart album that is a date album
constexpr int kFlagFavorite = 0x100;     // a folder the user marked as a favourite
constexpr int kFlagRecordPending = 0x200;  // listed from its folder entry; its metadata is read later
constexpr int kFlagWatchedRoot = 0x400;    // a root whose folders are watched for changes on disk
constexpr int kFlagMissing = 0x800;        // listed, but its file was not on the disk when last looked for
// Catalogued before its record held the colour space, the lens maker and the camera's serial
// number and settings: those are read from its file once, at its folder's next cataloguing, the
// rest of its record kept.
constexpr int kFlagCameraFieldsPending = 0x1000;

// The record's keys that a photo flagged kFlagCameraFieldsPending takes from its file.
inline constexpr const char* kCameraFieldKeys[] = {"colorSpace",   "cameraSerial", "exposureProgram", "flash",
                                                   "meteringMode", "whiteBalance", "focusDistance",   "lensMake"};

// The dictionary's kind of a photo's place (photo.place_id): the city its record names.
constexpr int kDictPlace = 4;

// The record's texts a photo row also holds, each as a dictionary entry of its own kind in a
// column of its own (what a text search on it reads through that column's index, which holds the
// capture date and rating beside it): the text value of key in the record's JSON, as SQLite reads it, when
// not empty; else null.
struct RecordText {
  const char* key;     // in the record's JSON
  const char* column;  // of the photo table
  int kind;            // of the dictionary
};
inline constexpr RecordText kRecordTexts[] = {
    {"city", "place_id", kDictPlace},     {"country", "country_id", 5}, {"state", "state_id", 6},
    {"sublocation", "sublocation_id", 7}, {"make", "make_id", 8},       {"model", "model_id", 9},
};
inline constexpr int kRecordTextCount = int(sizeof(kRecordTexts) / sizeof(kRecordTexts[0]));

// The meta table and its three keys, as the first version made them; %1 the GUID.
const char* createVersion1();

// One step from version `from` to from + 1: plain SQL compiled in, run in one transaction that
// also sets schema_version.
struct Step {
  int from;
  const char* sql;
};
const QList<Step>& steps();

// Of each set of files of one folder under one name, the most recently changed item kept with the
// others' places in albums, keywords, orders, publishing records, versions and pairs, the others
// removed: what the step to one item per path does before it makes its unique index. Plain SQL,
// inside the caller's transaction.
const char* mergeSamePaths();

}  // namespace QVCatalogSchema
