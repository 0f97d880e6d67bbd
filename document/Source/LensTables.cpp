// Reading of the tab-separated lens and cipher tables, with every field checked: a file with
// one bad line is taken as damaged as a whole.
#include "LensTables.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <type_traits>

#include "CodecLibrary.h"
#include "QVLog.h"

namespace {

using LensFields = std::vector<std::string>;

// The data lines of a file ("#" lines are comments) split at tabs; false when the file cannot
// be read or a line does not have `columns` fields.
bool ReadLensFile(const std::string& path, size_t columns, std::vector<LensFields>* outLines) {
  // Binary mode leaves line ends as they are, so the carriage return of a CRLF file is removed by
  // hand below.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    LensFields fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t')) fields.push_back(field);
    // getline yields no field after a trailing tab, so "a, tab, b, tab" counts as 2 fields. A line
    // with an empty last column is therefore refused, while empty columns in the middle are kept
    // as empty strings.
    if (fields.size() != columns) return false;
    outLines->push_back(std::move(fields));
  }
  // The loop also ends on a read error. bad() tells that from the normal end of the file, so a
  // partly read table is not accepted.
  return !in.bad();
}

// A whole number (decimal or 0x hexadecimal) no larger than `max`.
bool LensUnsigned(const std::string& text, uint64_t max, uint64_t* out) {
  // strtoull would skip leading blanks and accept a sign, turning "-1" into a huge value, so these
  // are refused beforehand.
  if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
  errno = 0;
  char* end = nullptr;
  // Base 0 takes the base from the prefix: 0x1F is 31, and a leading 0 alone means octal, so 010
  // reads as 8.
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  // errno catches values beyond 64 bits and the end pointer catches leftover text, as in "12a".
  if (errno != 0 || *end != '\0' || v > max) return false;
  *out = v;
  return true;
}

bool LensDouble(const std::string& text, double* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The range is written as a negated "inside" test so that NaN, for which each comparison is
  // false, is refused too.
  if (errno != 0 || *end != '\0' || !(v >= 0 && v < 1000)) return false;
  *out = v;
  return true;
}

template <typename T>
bool LensNumber(const std::string& text, T* out) {
  uint64_t v = 0;
  // Derives the limit from the type: ~T(0) is computed as int -1 for small types, and casting back
  // gives 255 for uint8_t and 65535 for uint16_t. This works for unsigned types only.
  if (!LensUnsigned(text, static_cast<uint64_t>(static_cast<T>(~T(0))), &v)) return false;
  *out = static_cast<T>(v);
  return true;
}

// The row parsers index the fields without checking, relying on the column count that ReadLensFile
// enforced. They may leave some rows in the output when they return false, so callers pass a
// scratch vector.
bool ParseRangeRows(const std::vector<LensFields>& lines, uint64_t maxType, std::vector<LensRangeRow>* out) {
  for (const LensFields& f : lines) {
    LensRangeRow row;
    uint64_t type = 0;
    // Columns are type, make, shortest and longest focal length, the two apertures, and model. The
    // make may be empty, the model may not.
    if (!LensUnsigned(f[0], maxType, &type) || !LensNumber(f[2], &row.minFocal) || !LensNumber(f[3], &row.maxFocal) ||
        !LensDouble(f[4], &row.apertureShort) || !LensDouble(f[5], &row.apertureLong) || f[6].empty())
      return false;
    row.type = static_cast<uint32_t>(type);
    row.make = f[1];
    row.model = f[6];
    out->push_back(std::move(row));
  }
  return true;
}

bool ParseFixedRows(const std::vector<LensFields>& lines, std::vector<FixedLensRow>* out) {
  for (const LensFields& f : lines) {
    if (f[0].empty() || f[2].empty()) return false;
    out->push_back({f[0], f[1], f[2]});
  }
  return true;
}

bool ParseNikonRows(const std::vector<LensFields>& lines, std::vector<NikonLensRow>* out) {
  for (const LensFields& f : lines) {
    NikonLensRow row;
    if (!LensNumber(f[0], &row.lensID)) return false;
    // Columns 1 to 6 hold the lens bytes, each limited to 0-255. Column 0 is the lens ID, and the
    // type, flag, make and model follow in 7 to 10.
    for (size_t i = 0; i < 6; ++i)
      if (!LensNumber(f[1 + i], &row.bytes[i])) return false;
    uint64_t flag = 0;
    if (!LensNumber(f[7], &row.lensType) || !LensUnsigned(f[8], 1, &flag) || f[10].empty()) return false;
    row.newForm = static_cast<uint32_t>(flag);
    row.make = f[9];
    row.model = f[10];
    out->push_back(std::move(row));
  }
  return true;
}

bool ParsePentaxRows(const std::vector<LensFields>& lines, std::vector<PentaxLensRow>* out) {
  for (const LensFields& f : lines) {
    PentaxLensRow row;
    if (!LensNumber(f[0], &row.type0) || !LensNumber(f[1], &row.type1) || f[2].empty()) return false;
    row.name = f[2];
    out->push_back(std::move(row));
  }
  return true;
}

bool ParseOlympusRows(const std::vector<LensFields>& lines, std::vector<OlympusLensRow>* out) {
  for (const LensFields& f : lines) {
    OlympusLensRow row;
    uint64_t key = 0;
    // The limit keeps the key within the three bytes it is built from: bytes 1, 2 and 3 give
    // 0x010203.
    if (!LensUnsigned(f[0], 0xFFFFFF, &key) || f[1].empty() || f[2].empty()) return false;
    row.key = static_cast<uint32_t>(key);
    row.make = f[1];
    row.model = f[2];
    out->push_back(std::move(row));
  }
  return true;
}

bool ParsePanasonicRows(const std::vector<LensFields>& lines, std::vector<PanasonicLensRow>* out) {
  for (const LensFields& f : lines) {
    // The make in the middle column is not tested, since an empty one is allowed.
    if (f[0].empty() || f[2].empty()) return false;
    out->push_back({f[0], f[1], f[2]});
  }
  return true;
}

bool ParsePanasonicFixedRows(const std::vector<LensFields>& lines, std::vector<PanasonicFixedLensRow>* out) {
  for (const LensFields& f : lines) {
    uint64_t sets = 0;
    // The flag must be 0 or 1; any other number damages the file instead of counting as true.
    if (f[0].empty() || f[1].empty() || !LensUnsigned(f[2], 1, &sets) || f[3].empty()) return false;
    out->push_back({f[0], f[1], sets == 1, f[3]});
  }
  return true;
}

bool ParseFujiSizes(const std::vector<LensFields>& lines, std::vector<FujiSizeRow>* out) {
  for (const LensFields& f : lines) {
    uint64_t w = 0, h = 0;
    // The limit of 65535 makes the casts to int32_t below lossless. A size of 0 is accepted.
    if (f[0].empty() || !LensUnsigned(f[1], 65535, &w) || !LensUnsigned(f[2], 65535, &h)) return false;
    out->push_back({f[0], int32_t(w), int32_t(h)});
  }
  return true;
}

bool ParseSerialKeys(const std::vector<LensFields>& lines, std::vector<NikonSerialKeyRow>* out) {
  for (const LensFields& f : lines) {
    NikonSerialKeyRow row;
    // The key is a single byte, so it can index the 256 entries of nikonSerialCipher without a
    // range check.
    if (f[0].empty() || !LensNumber(f[1], &row.key)) return false;
    row.cameraModel = f[0];
    out->push_back(std::move(row));
  }
  return true;
}

// A byte table of exactly N one-value lines.
template <size_t N>
bool ParseByteTable(const std::vector<LensFields>& lines, std::array<uint8_t, N>* out) {
  // The position of a data line is its index in the table, so a missing or extra line would make
  // the table wrong as a whole. Comments and blank lines were dropped before and do not count.
  if (lines.size() != N) return false;
  for (size_t i = 0; i < N; ++i)
    if (!LensNumber(lines[i][0], &(*out)[i])) return false;
  return true;
}

// Reads one file into its table with `parse`; a failure logs and leaves the table as it was.
template <typename Parse>
bool LoadLensFile(const std::string& folder, const char* name, size_t columns, Parse parse) {
  std::vector<LensFields> lines;
  const std::string path = folder + "/" + name;
  // The parser runs only if the file was read in full, so it can count on the number of columns.
  if (ReadLensFile(path, columns, &lines) && parse(lines)) return true;
  QVLogUTF8("Lens tables: %s is missing or damaged; its lens names stay empty\n", path.c_str());
  return false;
}

}  // namespace

std::unique_ptr<LensTables> LensTables::Load(const std::string& folder) {
  // A file that fails does not stop the others, and the result is never null, even when no table
  // could be loaded.
  auto t = std::make_unique<LensTables>();
  // Each table is parsed into a scratch copy so that a damaged file leaves it empty.
  auto rangeTable = [&](const char* name, uint64_t maxType, std::vector<LensRangeRow>* table) {
    LoadLensFile(folder, name, 7, [&](const std::vector<LensFields>& l) {
      std::vector<LensRangeRow> rows;
      // Rows reach the table only after the last line has passed; a failure halfway leaves it
      // empty.
      if (!ParseRangeRows(l, maxType, &rows)) return false;
      *table = std::move(rows);
      return true;
    });
  };
  // Canon types may use all 32 bits, the other makers' 16. For the PEF table the type joins two
  // bytes: 4 and 2 give 4 << 8 | 2 = 1026.
  rangeTable("canon_lenses.tsv", 0xFFFFFFFFu, &t->canonLenses);
  rangeTable("sony_lenses_a.tsv", 0xFFFF, &t->sonyLensesA);
  rangeTable("sony_lenses_e.tsv", 0xFFFF, &t->sonyLensesE);
  rangeTable("pentax_pef_lenses.tsv", 0xFFFF, &t->pentaxPefLenses);
  rangeTable("samsung_lenses.tsv", 0xFFFF, &t->samsungLenses);
  LoadLensFile(folder, "canon_fixed_lenses.tsv", 3, [&](const std::vector<LensFields>& l) {
    std::vector<FixedLensRow> rows;
    if (!ParseFixedRows(l, &rows)) return false;
    t->canonFixedLenses = std::move(rows);
    return true;
  });
  LoadLensFile(folder, "nikon_lenses.tsv", 11, [&](const std::vector<LensFields>& l) {
    std::vector<NikonLensRow> rows;
    if (!ParseNikonRows(l, &rows)) return false;
    t->nikonLenses = std::move(rows);
    return true;
  });
  LoadLensFile(folder, "nikon_serial_keys.tsv", 2, [&](const std::vector<LensFields>& l) {
    std::vector<NikonSerialKeyRow> rows;
    if (!ParseSerialKeys(l, &rows)) return false;
    t->nikonSerialKeys = std::move(rows);
    return true;
  });
  std::array<uint8_t, 256> serial{}, count{};
  const bool serialOK = LoadLensFile(folder, "nikon_decipher_serial.tsv", 1,
                                     [&](const std::vector<LensFields>& l) { return ParseByteTable(l, &serial); });
  const bool countOK = LoadLensFile(folder, "nikon_decipher_count.tsv", 1,
                                    [&](const std::vector<LensFields>& l) { return ParseByteTable(l, &count); });
  // The two Nikon tables are useful only as a pair, so they are read into locals and stored
  // together. If one file is damaged, both stay zero and the flag stays false.
  if (serialOK && countOK) {
    t->nikonSerialCipher = serial;
    t->nikonCountCipher = count;
    t->nikonCipherLoaded = true;
  }
  // The flag comes straight from the load, so it is true only when all 249 values were read. Code
  // using the table must test it and keep its index below 249.
  t->sonyCipherLoaded = LoadLensFile(folder, "sony_decipher.tsv", 1, [&](const std::vector<LensFields>& l) {
    std::array<uint8_t, 249> table{};
    if (!ParseByteTable(l, &table)) return false;
    t->sonyDecipher = table;
    return true;
  });
  LoadLensFile(folder, "pentax_lenses.tsv", 3, [&](const std::vector<LensFields>& l) {
    std::vector<PentaxLensRow> rows;
    if (!ParsePentaxRows(l, &rows)) return false;
    t->pentaxLenses = std::move(rows);
    return true;
  });
  // The tables of the makers read rows of one kind each: parsed into a scratch copy, kept whole.
  auto rows = [&](const char* name, size_t columns, auto parse, auto* table) {
    LoadLensFile(folder, name, columns, [&](const std::vector<LensFields>& l) {
      // Dereferencing the pointer yields a reference type, so the reference is stripped to declare
      // a vector of the table's own kind.
      std::remove_reference_t<decltype(*table)> scratch;
      if (!parse(l, &scratch)) return false;
      *table = std::move(scratch);
      return true;
    });
  };
  // Uses the same row format and parser as canon_fixed_lenses.tsv, but fills a table of its own.
  rows("canon_cr3_fixed_lenses.tsv", 3, ParseFixedRows, &t->canonCR3FixedLenses);
  rows("olympus_lenses.tsv", 3, ParseOlympusRows, &t->olympusLenses);
  rows("panasonic_lenses.tsv", 3, ParsePanasonicRows, &t->panasonicLenses);
  rows("panasonic_fixed_lenses.tsv", 4, ParsePanasonicFixedRows, &t->panasonicFixedLenses);
  rows("fuji_sizes.tsv", 3, ParseFujiSizes, &t->fujiSizes);
  return t;
}

std::string LensTables::DefaultFolder() {
  std::string folder = CodecLibrary::PrivateFolder();
  if (folder.empty()) {
    // A program that holds the framework's code itself and was started by a relative name:
    // the private folder lies beside the program.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the folder stays empty and no exception is thrown, because the
    // error code overload is used.
    if (!error) folder = (self.parent_path() / "qvdocument17").string();
  }
  // An empty folder is passed on as empty; adding the suffix would turn it into "/lens" at the
  // root of the file system.
  return folder.empty() ? std::string() : folder + "/lens";
}

const LensTables& LensTables::Shared() {
  static std::once_flag once;
  static std::unique_ptr<LensTables> shared;
  // Threads that arrive during the first load wait for it to finish, so the pointer is set when it
  // is dereferenced. Files changed later are not read again in the same process.
  std::call_once(once, [] { shared = Load(DefaultFolder()); });
  return *shared;
}
