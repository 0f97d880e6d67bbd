// Stores what the cataloguer found of one file: its item row (new, or the known one brought up
// to date), its photo row from the metadata read, and its text index entry. Runs on the writer's
// connection inside its transaction.
#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

#include <cstdint>

#include "QVCatalogFileReader.h"

class QVCatalogStore;

namespace QVCatalogFileStore {

// One file found by a scan.
struct Found {
  QString folder;  // its folder's path
  QString name;
  int32_t type = 0;  // photo or video
  int64_t size = 0;
  int64_t mtime = 0;
  QByteArray guid;  // a new row's GUID when made ahead (a load's rows); empty: made when stored
  bool absent = false;  // known not to be in the catalogue (the caller knows its folder's rows): not looked up
  // The file's rating and label replace the catalogue's (the user asked for the file's metadata
  // again); otherwise they are taken from the file only when the row is made.
  bool marksFromFile = false;
};

struct Outcome {
  int64_t id = 0;
  bool isNew = false;    // the catalogue did not hold it as a photo or video (or held it removed)
  bool written = false;  // its rows were written (new, changed, or forced)
  // Written over a photo or video the catalogue held, whose file is another now: its size or
  // time differs, or the write was forced for new content (not for its metadata read again).
  // A held row whose metadata was only now read (listed from its directory entry) is not.
  bool fileChanged = false;
  bool firstRead = false;  // a held row listed from its directory entry whose metadata was only now read
  QStringList newKeywords;  // the keywords its record brought that the catalogue made now
};

// Whether a file's raw + JPEG partner is looked up in the catalogue when its rows are written, or
// known to be absent (its folder was walked whole and holds no file of the other kind with the
// same base name: a raw then only loses a partner it had), or left to one pass over the catalogue
// at the end of a bulk load (QVCatalogBulkIndexes::finish).
enum class Pairing { kLookUp, kNoPartner, kLater };

// Whether the file's rows need writing: it is not held as a catalogued photo or video, its
// metadata is still to be read, or its size or modification time differ. SQLite's result.
int needsWrite(sqlite3* db, int64_t folderId, const Found& found, bool* outNeeded);
// Stores the file found in folderId when it is new or changed (always when force); record is its
// metadata (read false: only what the directory entry gave). batch: when given, what several
// files of one writer job share (see Batch), and finish must end the job. With recordLater only a
// file the catalogue does not hold yet is written, from its directory entry, marked for its
// metadata to be read later (the next store of it, whose rating and label then come from the
// file). SQLite's result.
struct Batch {
  QList<int64_t> text;               // items whose text index entries finish adds together
  QHash<QString, int64_t> keywords;  // keyword ids by path, made or found in this job
  QHash<QString, int64_t> names;     // dictionary ids by kind and text, made or found in this job
  bool idsRead = false;              // the highest id was read in this job: the next ones follow it
  bool idsToWrite = false;           // ids were handed out that meta does not hold yet
};
int store(sqlite3* db, QVCatalogStore* store, int64_t folderId, const Found& found, const QVCatalogFileRecord& record,
          bool force, Outcome* outcome, Batch* batch = nullptr, bool recordLater = false,
          Pairing pairing = Pairing::kLookUp);
// Adds the batch's text index entries (QVCatalogText::addMany), records the highest id handed
// out, and empties it. SQLite's result.
int finish(sqlite3* db, QVCatalogStore* store, Batch* batch);

}  // namespace QVCatalogFileStore
