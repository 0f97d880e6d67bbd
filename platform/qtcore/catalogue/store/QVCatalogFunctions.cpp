// The catalogue's SQL functions over the SQLite C interface.
#include "QVCatalogFunctions.h"

#include <QFileInfo>
#include <QHash>

#include "QVCatalogHits.h"
#include "QVCatalogKeywordLists.h"
#include "QVCatalogVolumes.h"

namespace QVCatalogFunctions {

namespace {

// Keeps SQL NULL apart from empty text: NULL becomes a null QString, which join takes as a
// folder's own path.
QString FunctionText(sqlite3_value* value) {
  if (sqlite3_value_type(value) == SQLITE_NULL) return QString();
  // The text is asked for before its byte count, because this call may convert the value to UTF-8
  // and the count must be that of the converted text.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return QString::fromUtf8(bytes, sqlite3_value_bytes(value));
}

// A null QString ends up as empty text here, not as SQL NULL, so functions that must answer NULL
// do so before they get here.
void FunctionResult(sqlite3_context* context, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  // SQLite has to copy the bytes, since the array is gone when this function returns.
  sqlite3_result_text(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// Text of ASCII letters, digits and signs only folds to its lower case (case folding maps A-Z
// and nothing else below 0x80): folded in place of a copy, without the text's trip through
// UTF-16. Most names, paths and keywords are such text, and a search folds one per row.
bool FunctionFoldAscii(sqlite3_context* context, sqlite3_value* value) {
  const auto* bytes = sqlite3_value_text(value);
  const int size = sqlite3_value_bytes(value);
  if (!bytes) return false;
  for (int k = 0; k < size; ++k)
    if (bytes[k] >= 0x80) return false;
  // Taken from SQLite's allocator because the result call below hands the buffer over with
  // sqlite3_free as its destructor.
  auto* folded = static_cast<char*>(sqlite3_malloc(size + 1));
  if (!folded) {
    sqlite3_result_error_nomem(context);
    return true;
  }
  for (int k = 0; k < size; ++k) {
    const unsigned char c = bytes[k];
    folded[k] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  folded[size] = 0;
  sqlite3_result_text(context, folded, size, sqlite3_free);
  return true;
}

void FunctionFold(sqlite3_context* context, int, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // True means the result, or an out-of-memory error, is already set. False means nothing was set
  // and the full folding has to run.
  if (FunctionFoldAscii(context, values[0])) return;
  FunctionResult(context, fold(FunctionText(values[0])));
}

// A NULL name gives 0, as a name without a dot does.
void FunctionFileType(sqlite3_context* context, int, sqlite3_value** values) {
  sqlite3_result_int(context, fileType(FunctionText(values[0])));
}

// Only a NULL mount makes the result NULL. A NULL name gives the folder's path.
void FunctionJoin(sqlite3_context* context, int, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  FunctionResult(context, join(FunctionText(values[0]), FunctionText(values[1]), FunctionText(values[2])));
}

}  // namespace

// Stops at the first registration that fails and returns its code.
int install(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int rc = sqlite3_create_function(db, "qv_fold", 1, flags, nullptr, FunctionFold, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function(db, "qv_file_type", 1, flags, nullptr, FunctionFileType, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_create_function(db, "qv_join", 3, flags, nullptr, FunctionJoin, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = QVCatalogKeywordLists::install(db);
  if (rc == SQLITE_OK) rc = QVCatalogHits::install(db);
  return rc;
}

// The ASCII shortcut in FunctionFoldAscii has to give the same result as this for plain text, or
// SQL and C++ comparisons would differ.
QString fold(const QString& text) { return text.toCaseFolded(); }

int fileType(const QString& name) {
  static const QHash<QString, int> kTypes{
      {"jpg", 4},  {"jpeg", 4}, {"jpe", 4},  {"tif", 2},  {"tiff", 2}, {"png", 3},  {"psb", 5},  {"psd", 6},
      {"dng", 7},  {"qvphoto", 8}, {"m4v", 9}, {"mov", 10}, {"avi", 11}, {"wmv", 12}, {"mpg", 13}, {"mpeg", 13},
      {"mts", 14}, {"m2ts", 14}, {"heic", 15}, {"heif", 15}, {"cr2", 1}, {"cr3", 1},  {"crw", 1},  {"nef", 1},
      {"nrw", 1},  {"arw", 1},  {"srf", 1},  {"sr2", 1},  {"orf", 1},  {"rw2", 1},  {"raf", 1},  {"pef", 1},
      {"srw", 1},  {"x3f", 1},  {"3fr", 1},  {"erf", 1},  {"kdc", 1},  {"mrw", 1},  {"raw", 1},  {"rwl", 1},
      {"iiq", 1},  {"mef", 1},  {"mos", 1},  {"dcr", 1}};
  // Only what follows the last dot counts, in any case: "a.b.CR2" gives "cr2" and so 1, while
  // "photo" and "photo." give 0. The RAW+JPEG pairing at the end of a bulk load selects its raw
  // files by that 1.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return 0;
  return kTypes.value(name.mid(dot + 1).toLower(), 0);
}

QString join(const QString& mount, const QString& relative, const QString& name) {
  const QString folder = QVCatalogVolumes::join(mount, relative);
  if (name.isNull()) return folder;
  // The root already ends in a slash: "/" and "a.jpg" make "/a.jpg", not "//a.jpg".
  return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace QVCatalogFunctions
