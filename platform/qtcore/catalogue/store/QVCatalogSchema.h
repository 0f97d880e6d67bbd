// The catalogue's schema: the creation script of its first version and the ordered steps that
// bring a catalogue from one version to the next. A new catalogue is the first version brought
// up to date in one transaction, so a new file and an upgraded one are made by the same text.
#pragma once

#include <QList>

#include "QVCatalogSchemaFacts.h"

namespace QVCatalogSchema {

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
