// The search vocabulary as data: one entry per field, the operator and value lists, and the
// encodings that stored searches and smart albums depend on.
#include "BRSearchVocabulary.h"

#include <QCoreApplication>
#include <QStringList>

#include "QVExploreSearchTypes.h"

namespace BRSearchVocabulary {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("BRFilterSearchCriteriaEditor", text); }

// The order here is the order offered. These lists are filled during static initialisation, so
// fields() must not be called first from another file's static initialiser: it would keep entries
// with empty operator lists for good.
const QList<int32_t> kTextOps{kSearchOpContains, kSearchOpDoesNotContain, kSearchOpIs,       kSearchOpIsNot,
                              kSearchOpStartsWith, kSearchOpEndsWith,     kSearchOpIsEmpty,  kSearchOpIsNotEmpty};
const QList<int32_t> kNumberOps{kSearchOpIs,       kSearchOpIsNot,   kSearchOpGreaterThan,     kSearchOpGreaterThanOrEqual,
                                kSearchOpLessThan, kSearchOpLessThanOrEqual, kSearchOpInRange, kSearchOpIsEmpty,
                                kSearchOpIsNotEmpty};
// Mixes operators with two values (the range), one value (such as "in the last") and none (such as
// "today"); operatorArity tells them apart. Unlike numbers, dates offer neither "or equal"
// comparisons nor the empty tests.
const QList<int32_t> kDateOps{kSearchOpIs,        kSearchOpIsNot,         kSearchOpGreaterThan, kSearchOpLessThan,
                              kSearchOpInRange,   kSearchOpInTheLast,     kSearchOpNotInTheLast, kSearchOpToday,
                              kSearchOpYesterday, kSearchOpLastWeek,      kSearchOpLastMonth,   kSearchOpLastYear,
                              kSearchOpRepeatedAnnually};
const QList<int32_t> kOptionOps{kSearchOpIs, kSearchOpIsNot};
// The number operators without the two empty tests.
const QList<int32_t> kRatingOps{kSearchOpIs,       kSearchOpIsNot,           kSearchOpGreaterThan, kSearchOpGreaterThanOrEqual,
                                kSearchOpLessThan, kSearchOpLessThanOrEqual, kSearchOpInRange};
const QList<int32_t> kLabelOps{kSearchOpIs, kSearchOpIsNot, kSearchOpIsEmpty, kSearchOpIsNotEmpty};
// The text operators without "ends with", and with "is" first.
const QList<int32_t> kKeywordOps{kSearchOpIs, kSearchOpIsNot, kSearchOpContains, kSearchOpDoesNotContain,
                                 kSearchOpStartsWith, kSearchOpIsEmpty, kSearchOpIsNotEmpty};
// A single operator, because an edits field is asked as "is true" and has no opposite in its value
// list.
const QList<int32_t> kTrueOps{kSearchOpIs};

// Leaves minTextLength at 0 and inMenu at true; callers change those on the returned entry. The
// name, constant and units pointers are kept, not copied, so they must point to string literals or
// other text that lives as long as the table.
FieldEntry Make(int32_t field, const char* name, const char* constant, int32_t control, const QList<int32_t>& ops,
                int32_t defaultOp, const char* units = "", const QVariant& value = QVariant()) {
  FieldEntry e;
  e.field = field;
  e.name = name;
  e.constant = constant;
  e.control = control;
  e.operators = ops;
  e.defaultOperator = defaultOp;
  e.units = units;
  e.defaultValue = value;
  return e;
}

FieldEntry Text(int32_t field, const char* name, const char* constant) {
  FieldEntry e = Make(field, name, constant, kControlText, kTextOps, kSearchOpContains);
  // With a minimum of one character, an empty box is not reported as typed text.
  e.minTextLength = 1;
  return e;
}

FieldEntry Number(int32_t field, const char* name, const char* constant, int32_t control, const char* units = "") {
  return Make(field, name, constant, control, kNumberOps, kSearchOpIs, units);
}

// The value is a key of the field's own value list, not a position in it: Item Type passes 2,
// which is "Photo", the first entry of a list that starts at 2. Without a value the default stays
// an invalid QVariant.
FieldEntry Options(int32_t field, const char* name, const char* constant, const QVariant& value = QVariant()) {
  return Make(field, name, constant, kControlOptions, kOptionOps, kSearchOpIs, "", value);
}

// A new date row starts as "is in the last" 30. The number is given as a string here, whereas the
// option fields use integers.
FieldEntry Date(int32_t field, const char* name, const char* constant) {
  return Make(field, name, constant, kControlDate, kDateOps, kSearchOpInTheLast, "", QStringLiteral("30"));
}

// The value 1 is the one key valueListFor offers for kControlTrue. Which edit is meant follows
// from the field number, through ndeBit.
FieldEntry Edits(int32_t field, const char* name, const char* constant) {
  return Make(field, name, constant, kControlTrue, kTrueOps, kSearchOpIs, "", 1);
}

// Entries must be appended in field number order without gaps, since fieldData looks for field n
// at index n - 1. An entry left out or swapped would make fieldData return null for the fields
// whose place has shifted. A new field therefore goes at the end, with the next number.
QList<FieldEntry> MakeFields() {
  using namespace QVExploreSearch;
  QList<FieldEntry> list;
  list << Text(kFieldAuthor, "Author", "Author") << Text(kFieldCameraModel, "Camera Model", "CameraModel")
       << Text(kFieldDescription, "Description", "Description") << Text(kFieldEverything, "Everything", "Everything")
       << Text(kFieldName, "Filename", "Name") << Text(kFieldFilePath, "File Path", "FilePath")
       << Options(kFieldFileType, "File Type", "FileType", 1) << Options(kFieldTimeOfDay, "Time of Day", "TimeOfDay", 1)
       << Options(kFieldTypes, "Item Type", "Types", 2);
  FieldEntry nde = Options(kFieldNdeSettings, "Edit Settings", "NdeSettings");
  nde.inMenu = false;  // the edits are offered one field per setting (47..57)
  list << nde;
  FieldEntry published = Options(kFieldPublishedToService, "Shared To", "PublishedToService", 0);
  // Replaces the pair from Options, so this field offers "is" without "is not".
  published.operators = {kSearchOpIs};
  list << published;
  // Color labels start without a default value, while a rating row starts as "is greater than or
  // equal" 3.
  list << Make(kFieldLabels, "Color Label", "Labels", kControlColorLabels, kLabelOps, kSearchOpIs)
       << Text(kFieldLabelText, "Label Text", "LabelText")
       << Make(kFieldRating, "Rating", "Rating", kControlRating, kRatingOps, kSearchOpGreaterThanOrEqual, "", 3) << Text(kFieldAlbum, "Album", "Album") << Date(kFieldEditDate, "Edit Date", "EditDate")
       << Text(kFieldCameraSerialNumber, "Camera Serial Number", "CameraSerialNumber")
       << Number(kFieldExposureBias, "Exposure Bias", "ExposureBias", kControlDecimal, "EV")
       << Options(kFieldFlash, "Flash", "Flash", 1) << Options(kFieldExposureProgram, "Exposure Program", "ExposureProgram", 1)
       << Text(kFieldCountry, "Country", "Country") << Text(kFieldState, "State/Province", "State")
       << Text(kFieldCity, "City", "City") << Text(kFieldSublocation, "Sublocation", "Sublocation")
       << Text(kFieldGPS, "GPS", "GPS") << Number(kFieldGPSAltitude, "GPS Altitude", "GPSAltitude", kControlDecimal, "meters")
       << Text(kFieldJobIdentifier, "Job Identifier", "JobIdentifier")
       << Options(kFieldCopyrightStatus, "Copyright Status", "CopyrightStatus", 0)
       << Text(kFieldStatusTitle, "Status Title", "StatusTitle")
       << Number(kFieldLayerCount, "Layer Count", "LayerCount", kControlInteger)
       << Number(kFieldLongEdge, "Long Edge", "LongEdge", kControlInteger, "pixels")
       << Number(kFieldShortEdge, "Short Edge", "ShortEdge", kControlInteger, "pixels")
       << Number(kFieldMegapixels, "Megapixels", "Megapixels", kControlDecimal, "MP")
       << Number(kFieldFileSize, "File Size", "FileSize", kControlInteger, "bytes")
       << Options(kFieldSeason, "Season", "Season", 0);
  // Shares its value list with the field before it; only the field number decides whether Winter,
  // key 0, is stored as 1 or as 5.
  FieldEntry season2 = Options(kFieldSeason2, "Season (Southern)", "Season2", 0);
  list << season2;
  list << Make(kFieldUserFlags, "Like", "UserFlags", kControlUserFlags, kOptionOps, kSearchOpIs) << Options(kFieldSync, "Sync", "Sync", 0) << Date(kFieldCaptureDate, "Capture Date", "CaptureDate")
       << Text(kFieldLens, "Lens", "Lens") << Number(kFieldFocalLength, "Focal Length", "FocalLength", kControlDecimal, "mm")
       << Number(kFieldAperture, "Aperture", "Aperture", kControlDecimal, "f/")
       << Number(kFieldShutterSpeed, "Shutter Speed", "ShutterSpeed", kControlDecimal, "sec")
       << Number(kFieldISO, "ISO", "ISO", kControlInteger);
  // Starts from a text field and so keeps the text control and the one-character minimum; just the
  // operators change, with "is" as the default in place of "contains".
  FieldEntry keyword = Text(kFieldHierarchicalKeyword, "Keyword", "HierarchicalKeyword");
  keyword.operators = kKeywordOps;
  keyword.defaultOperator = kSearchOpIs;
  list << keyword;
  // Has no control and no operators, but must stay in the list: it fills place 46, and without it
  // every later field would sit one index too low.
  FieldEntry keywordOp = Make(kFieldHierarchicalKeywordOperator, "Keyword Operator", "HierarchicalKeywordOperator",
                              kControlNone, {}, kSearchOpNone);
  keywordOp.inMenu = false;
  list << keywordOp << Edits(kFieldNdeAny, "Edited", "NdeAny") << Edits(kFieldNdeCrop, "Edited: Crop", "NdeCrop")
       << Edits(kFieldNdeText, "Edited: Text", "NdeText") << Edits(kFieldNdeDevelop, "Edited: Develop", "NdeDevelop")
       << Edits(kFieldNdeEffects, "Edited: Effects", "NdeEffects")
       << Edits(kFieldNdePortrait, "Edited: Portrait", "NdePortrait")
       << Edits(kFieldNdeLocalAdjustments, "Edited: Local Adjustments", "NdeLocalAdjustments")
       << Edits(kFieldNdeRetouching, "Edited: Retouching", "NdeRetouching");
  // The constant doubles as the display name. The order matters here too, because these three
  // fields match the last three places of the table in ndeBit.
  for (auto [field, constant] : {std::pair{kFieldNdeBit1024, "NdeBit1024"}, std::pair{kFieldNdeBit2048, "NdeBit2048"},
                                 std::pair{kFieldNdeBit8192, "NdeBit8192"}}) {
    FieldEntry bit = Edits(field, constant, constant);
    bit.inMenu = false;  // bits the catalogue keeps for itself
    list << bit;
  }
  list << Number(kFieldWidth, "Width", "Width", kControlInteger, "pixels")
       << Number(kFieldHeight, "Height", "Height", kControlInteger, "pixels")
       << Options(kFieldOrientation, "Orientation", "Orientation", 1) << Text(kFieldCameraMake, "Camera Make", "CameraMake")
       << Number(kFieldFaceCount, "Face Count", "FaceCount", kControlInteger)
       << Options(kFieldFaceGender, "Face Gender", "FaceGender", 1) << Options(kFieldFaceAge, "Face Age", "FaceAge", 1)
       << Text(kFieldAIClass, "Recognised Subject", "AIClass");
  return list;
}

}  // namespace

// Built on the first call and constant afterwards, so the pointers fieldData returns stay valid
// while the program runs.
const QList<FieldEntry>& fields() {
  static const QList<FieldEntry> kFields = MakeFields();
  return kFields;
}

// Field 14 is read at index 13 and is the rating entry; 0 and 66 fall outside the range and give
// null. The final comparison turns a misplaced entry into null instead of returning another
// field's data.
const FieldEntry* fieldData(int32_t field) {
  const QList<FieldEntry>& all = fields();
  if (field < 1 || field > all.size()) return nullptr;
  const FieldEntry& entry = all[field - 1];
  return entry.field == field ? &entry : nullptr;
}

QString nameFromField(int32_t field) {
  const FieldEntry* entry = fieldData(field);
  return entry ? Tr(entry->name) : QString();
}

// The match is exact and case-sensitive: "Rating" gives 14, "rating" gives 0. Since field numbers
// start at 1, 0 cannot be mistaken for a field.
int32_t fieldFromConstant(const QString& constant) {
  for (const FieldEntry& entry : fields())
    if (constant == QLatin1String(entry.constant)) return entry.field;
  return 0;
}

namespace {

// One row answers three questions about an operator: its label, its constant's name and its number
// of values. A null label and an empty one differ: null keeps the operator out of the list, empty
// gives a blank entry.
struct OperatorEntry {
  int32_t op;
  const char* label;  // null: no entry in the operator list
  const char* constant;
  int arity;
};

// IsTrue and IsFalse have no label, so they are not offered, yet their constant names and arity
// can still be looked up. Row order has no effect on the list, as the label map sorts by operator
// number.
const OperatorEntry kOperators[] = {
    {kSearchOpNone, "", "None", 0},
    {kSearchOpIs, "is", "Is", 1},
    {kSearchOpIsNot, "is not", "IsNot", 1},
    {kSearchOpIsTrue, nullptr, "IsTrue", 0},
    {kSearchOpIsFalse, nullptr, "IsFalse", 0},
    {kSearchOpIsEmpty, "is empty", "IsEmpty", 0},
    {kSearchOpIsNotEmpty, "is not empty", "IsNotEmpty", 0},
    {kSearchOpIsValid, "is valid", "IsValid", 0},
    {kSearchOpContains, "contains", "Contains", 1},
    {kSearchOpDoesNotContain, "does not contain", "DoesNotContain", 1},
    {kSearchOpStartsWith, "starts with", "StartsWith", 1},
    {kSearchOpEndsWith, "ends with", "EndsWith", 1},
    {kSearchOpGreaterThan, "is greater than", "GreaterThan", 1},
    {kSearchOpGreaterThanOrEqual, "is greater than or equal", "GreaterThanOrEqual", 1},
    {kSearchOpLessThan, "is less than", "LessThan", 1},
    {kSearchOpLessThanOrEqual, "is less than or equal", "LessThanOrEqual", 1},
    {kSearchOpInRange, "is in the range", "InRange", 2},
    {kSearchOpInTheLast, "is in the last", "InTheLast", 1},
    {kSearchOpNotInTheLast, "is not in the last", "NotInTheLast", 1},
    {kSearchOpToday, "is today", "Today", 0},
    {kSearchOpYesterday, "is yesterday", "Yesterday", 0},
    {kSearchOpLastWeek, "is in the last week", "LastWeek", 0},
    {kSearchOpLastMonth, "is in the last month", "LastMonth", 0},
    {kSearchOpLastYear, "is in the last year", "LastYear", 0},
    {kSearchOpRepeatedAnnually, "is repeated annually", "RepeatedAnnually", 1},
};

const OperatorEntry* OperatorOf(int32_t op) {
  for (const OperatorEntry& entry : kOperators)
    if (entry.op == op) return &entry;
  return nullptr;
}

}  // namespace

// The labels are translated once, on the first call, so a language change after that does not
// reach them. Field names and value lists, by contrast, are translated each time they are asked
// for.
const QMap<int32_t, QString>& createOperatorMap() {
  static const QMap<int32_t, QString> kMap = [] {
    QMap<int32_t, QString> map;
    // The entry for no operator is kept with an empty string and skips translation; rows with a
    // null label are passed over.
    for (const OperatorEntry& entry : kOperators)
      if (entry.label) map.insert(entry.op, entry.op == kSearchOpNone ? QString() : Tr(entry.label));
    return map;
  }();
  return kMap;
}

// An operator without a label, such as IsTrue, gives the same empty string as an unknown number.
QString operatorLabel(int32_t op) { return createOperatorMap().value(op); }

// kSearchOpNone gives an empty string although its row says "None", so callers can treat empty as
// no operator.
QString operatorConstant(int32_t op) {
  const OperatorEntry* entry = OperatorOf(op);
  return entry && op != kSearchOpNone ? QLatin1String(entry->constant) : QString();
}

// An unknown operator gives 0, the same as "is today", so 0 does not prove that the operator
// exists.
int operatorArity(int32_t op) {
  const OperatorEntry* entry = OperatorOf(op);
  return entry ? entry->arity : 0;
}

namespace {

// The result is ordered by key, whatever order the entries are written in; if a key were given
// twice, the later text would win.
QMap<int32_t, QString> Translated(std::initializer_list<std::pair<int32_t, const char*>> entries) {
  QMap<int32_t, QString> map;
  for (const auto& [key, text] : entries) map.insert(key, Tr(text));
  return map;
}

}  // namespace

QMap<int32_t, QString> createFileTypeMap() {
  QMap<int32_t, QString> map;
  const char* const kTypes[] = {"RAW", "TIFF", "PNG", "JPEG", "PSB", "PSD", "DNG", "QVPHOTO",
                                "M4V", "MOV",  "AVI", "WMV",  "MPEG", "MTS", "HEIC"};
  // Keys are places in the array counted from 1: RAW is 1, JPEG is 4, HEIC is 15. Stored searches
  // hold these keys, so a new type belongs at the end; inserting one earlier would change what
  // they mean. The names are not translated.
  int32_t key = 1;
  for (const char* type : kTypes) map.insert(key++, QLatin1String(type));
  return map;
}

QMap<int32_t, QString> createOrientationTypeMap() { return Translated({{1, "Landscape"}, {2, "Portrait"}, {3, "Square"}}); }
// The keys jump from 2 to 6, so a choice must be stored by its key and not by its row.
QMap<int32_t, QString> createExploreTypeMap() { return Translated({{2, "Photo"}, {6, "Version"}, {7, "Video"}}); }
QMap<int32_t, QString> createPublishedMap() { return Translated({{0, "Not Shared"}, {1, "SmugMug"}}); }
// The keys are single bits, not a running count. From 4 to 512 they are the same values ndeBit
// gives for the fields of the separate edits: Crop is 64 in both.
QMap<int32_t, QString> createNDESettingsMap() {
  return Translated({{2, "None"}, {4, "Any"}, {8, "Develop"}, {16, "Effects"}, {32, "Portrait"}, {64, "Crop"},
                     {128, "Retouching"}, {256, "Local Adjustments"}, {512, "Text"}});
}
QMap<int32_t, QString> createTrueFalseSettingsMap() { return Translated({{0, "False"}, {1, "True"}}); }
QMap<int32_t, QString> createTimeOfDayMap() {
  return Translated({{1, "Morning (6:00-11:59am)"}, {2, "Afternoon (12:00-5:59pm)"}, {3, "Evening (6:00-11:59pm)"},
                     {4, "Night (12:00-5:59am)"}});
}
// Keys 1 to 5 are also the indexes of these colours in colorLabelNames, where index 0 is "None".
QMap<int32_t, QString> createLabelMap() {
  return Translated({{1, "Red"}, {2, "Yellow"}, {3, "Green"}, {4, "Blue"}, {5, "Purple"}});
}
QMap<int32_t, QString> createFlashMap() { return Translated({{0, "Unknown"}, {1, "Did Fire"}, {2, "Didn't Fire"}}); }
QMap<int32_t, QString> createCopyrightMap() {
  return Translated({{0, "Copyrighted"}, {1, "Public Domain"}, {2, "Unknown"}});
}
// Keys count from 0, while the catalogue counts seasons from 1; seasonToCatalogue makes the shift.
QMap<int32_t, QString> createSeasonsMap() { return Translated({{0, "Winter"}, {1, "Spring"}, {2, "Summer"}, {3, "Autumn"}}); }
QMap<int32_t, QString> createFaceGenderTypeMap() { return Translated({{1, "Male"}, {2, "Female"}}); }
QMap<int32_t, QString> createAgeBinsMap() {
  return Translated({{1, "Baby/Toddler"}, {2, "Child"}, {3, "Teenager/Young Adult"}, {4, "Adult"}, {5, "Elderly"}});
}
QMap<int32_t, QString> createExposureProgramMap() {
  return Translated({{0, "Not Defined"}, {1, "Manual"}, {3, "Aperture Priority AE"}, {4, "Shutter Priority AE"},
                     {5, "Creative (Slow Speed)"}, {6, "Action (High Speed)"}, {7, "Portrait"}, {8, "Landscape"},
                     {9, "Bulb"}});
}
QMap<int32_t, QString> createSyncMap() {
  return Translated({{0, "Not Published"}, {1, "Published Locally"}, {2, "Published Remotely"}});
}

// Named fields come first; the rest are decided by their control. That covers the edits fields
// without listing them, and leaves text, number, date and rating fields with an empty map.
QMap<int32_t, QString> valueListFor(int32_t field) {
  using namespace QVExploreSearch;
  switch (field) {
    case kFieldFileType: return createFileTypeMap();
    case kFieldTimeOfDay: return createTimeOfDayMap();
    case kFieldTypes: return createExploreTypeMap();
    case kFieldNdeSettings: return createNDESettingsMap();
    case kFieldPublishedToService: return createPublishedMap();
    case kFieldLabels: return createLabelMap();
    case kFieldFlash: return createFlashMap();
    case kFieldExposureProgram: return createExposureProgramMap();
    case kFieldCopyrightStatus: return createCopyrightMap();
    case kFieldSeason:
    case kFieldSeason2: return createSeasonsMap();
    case kFieldSync: return createSyncMap();
    case kFieldOrientation: return createOrientationTypeMap();
    case kFieldFaceGender: return createFaceGenderTypeMap();
    case kFieldFaceAge: return createAgeBinsMap();
    default: break;
  }
  const FieldEntry* entry = fieldData(field);
  if (entry && entry->control == kControlTrue) return {{1, Tr("True")}};
  if (entry && entry->control == kControlTrueFalse) return createTrueFalseSettingsMap();
  return {};
}

// The table follows the field numbers, not the size of the bits: 47 (any edit) gives 4, 48 (crop)
// gives 64, 54 (retouching) gives 128. Reordering the fields means reordering it. The range test
// comes before the index, so other fields never reach the array.
int32_t ndeBit(int32_t field) {
  static const int32_t kBits[] = {4, 64, 512, 8, 16, 32, 256, 128, 1024, 2048, 8192};
  return field >= QVExploreSearch::kFieldNdeAny && field <= QVExploreSearch::kFieldNdeBit8192
             ? kBits[field - QVExploreSearch::kFieldNdeAny]
             : 0;
}

// Summer, key 2, becomes 3 for field 35 and 7 for field 36. Any field other than 36 is treated
// like 35.
int32_t seasonToCatalogue(int32_t field, int32_t key) {
  if (key < 0 || key > 3) return 0;
  return field == QVExploreSearch::kFieldSeason2 ? key + 5 : key + 1;
}

// Writes both results in every case, so neither pointer may be null. Season 6 gives field 36 with
// key 1, Spring. A number outside 1 to 8, including the 0 that seasonToCatalogue returns for a bad
// key, comes back as field 35 with key 0, Winter.
void seasonFromCatalogue(int32_t season, int32_t* outField, int32_t* outKey) {
  if (season >= 5 && season <= 8) {
    *outField = QVExploreSearch::kFieldSeason2;
    *outKey = season - 5;
  } else {
    *outField = QVExploreSearch::kFieldSeason;
    *outKey = season >= 1 && season <= 4 ? season - 1 : 0;
  }
}

const QMap<int32_t, QString>& copyrightStatusMap() {
  static const QMap<int32_t, QString> kMap{{0, QStringLiteral("http://ns.useplus.org/ldf/vocab/CS-PRO")},
                                           {1, QStringLiteral("http://ns.useplus.org/ldf/vocab/CS-PUB")},
                                           {2, QStringLiteral("http://ns.useplus.org/ldf/vocab/CS-UNK")}};
  return kMap;
}

QString copyrightCode(int32_t key) { return copyrightStatusMap().value(key); }

int32_t copyrightKey(const QString& code) {
  for (auto it = copyrightStatusMap().cbegin(); it != copyrightStatusMap().cend(); ++it)
    if (it.value() == code) return it.key();
  return -1;
}

const QStringList& colorLabelNames() {
  static const QStringList kNames{QStringLiteral("None"),  QStringLiteral("Red"),  QStringLiteral("Yellow"),
                                  QStringLiteral("Green"), QStringLiteral("Blue"), QStringLiteral("Purple")};
  return kNames;
}

}  // namespace BRSearchVocabulary
