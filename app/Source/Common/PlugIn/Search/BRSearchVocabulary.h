// The words a search is written in: every search field with its control, operators and defaults,
// the operator labels, the fixed value lists, and the season and copyright encodings of the catalogue.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace BRSearchVocabulary {

// The kind of value widget a field has.
enum ControlType : int32_t {
  kControlNone = 0,
  kControlText = 1,
  kControlInteger = 2,
  kControlDecimal = 3,
  kControlDateAlt = 4,
  kControlDate = 5,
  kControlTrue = 6,
  kControlTrueFalse = 7,
  kControlOptions = 8,
  kControlRating = 9,
  kControlUserFlags = 10,
  kControlColorLabels = 11,
};

// One search field as the rows offer it.
struct FieldEntry {
  int32_t field = 0;
  const char* name = "";      // display name (translated in "BRFilterSearchCriteriaEditor")
  const char* constant = "";  // the catalogue constant's name without its prefix, as the command line spells it
  int32_t control = kControlNone;
  QList<int32_t> operators;   // in the order offered
  int minTextLength = 0;      // typed text is reported from this many characters on
  const char* units = "";
  int32_t defaultOperator = 0;
  QVariant defaultValue;
  bool inMenu = true;         // offered in the field menu
};

// Every field 1..65 in number order.
const QList<FieldEntry>& fields();
// The entry of a field; null for a number without one.
const FieldEntry* fieldData(int32_t field);
QString nameFromField(int32_t field);
// The field of a constant's name ("Name", "Rating", ...); 0 when none.
int32_t fieldFromConstant(const QString& constant);

// The operator list: key 0 with an empty label, then every operator that has a label (23 in all).
const QMap<int32_t, QString>& createOperatorMap();
// The label of an operator; empty for one without an entry.
QString operatorLabel(int32_t op);
// The operator constant's name without its prefix ("Contains"); empty for none.
QString operatorConstant(int32_t op);
// How many values an operator takes: 0, 1, or 2 (a range).
int operatorArity(int32_t op);

// The fixed value lists (ascending keys).
QMap<int32_t, QString> createFileTypeMap();
QMap<int32_t, QString> createOrientationTypeMap();
QMap<int32_t, QString> createExploreTypeMap();
QMap<int32_t, QString> createPublishedMap();
QMap<int32_t, QString> createNDESettingsMap();
QMap<int32_t, QString> createTrueFalseSettingsMap();
QMap<int32_t, QString> createTimeOfDayMap();
QMap<int32_t, QString> createLabelMap();
QMap<int32_t, QString> createFlashMap();
QMap<int32_t, QString> createCopyrightMap();
QMap<int32_t, QString> createSeasonsMap();
QMap<int32_t, QString> createFaceGenderTypeMap();
QMap<int32_t, QString> createAgeBinsMap();
QMap<int32_t, QString> createExposureProgramMap();
QMap<int32_t, QString> createSyncMap();
// The value list of a field (empty for one without).
QMap<int32_t, QString> valueListFor(int32_t field);

// The edit-settings bit of fields 47..57; 0 for any other field.
int32_t ndeBit(int32_t field);

// Seasons: list key 0..3 to the catalogue's season of field 35 (1..4) or 36 (5..8); a key outside
// 0..3 becomes 0. Back: the field and key a stored season belongs to.
int32_t seasonToCatalogue(int32_t field, int32_t key);
void seasonFromCatalogue(int32_t season, int32_t* outField, int32_t* outKey);

// Copyright status: list key to the full code (empty for a key without one); back: the key of a
// code compared exactly, -1 for none.
const QMap<int32_t, QString>& copyrightStatusMap();
QString copyrightCode(int32_t key);
int32_t copyrightKey(const QString& code);

// The colour label names in the buttons' order: "None", "Red", "Yellow", "Green", "Blue", "Purple".
const QStringList& colorLabelNames();

}  // namespace BRSearchVocabulary
