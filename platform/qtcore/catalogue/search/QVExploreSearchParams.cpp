// Search criteria: the setters, the emptiness tests and the checked JSON form.
#include "QVExploreSearchParams.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using QVExploreSearch::Field;

// Bounds for one criterion as fromJson reads it. The first limits the texts list and the ints list
// separately. The second counts UTF-8 bytes, not characters: 4096 ASCII letters pass, 2049
// two-byte letters (4098 bytes) do not. The setters do not apply either bound.
constexpr int kMaxTextsPerCriterion = 10000;
constexpr int kMaxTextBytes = 4096;

// The fields that read the metadata record rather than the catalogue's columns.
bool SearchFieldReadsRecord(int32_t field) {
  // A field missing from this list counts as a catalogue column, so requiresMetadata answers false
  // for it. A new field that needs the record has to be added here.
  switch (field) {
    case QVExploreSearch::kFieldAuthor:
    case QVExploreSearch::kFieldCameraModel:
    case QVExploreSearch::kFieldCameraMake:
    case QVExploreSearch::kFieldDescription:
    case QVExploreSearch::kFieldEverything:
    case QVExploreSearch::kFieldLabelText:
    case QVExploreSearch::kFieldCameraSerialNumber:
    case QVExploreSearch::kFieldExposureBias:
    case QVExploreSearch::kFieldFlash:
    case QVExploreSearch::kFieldExposureProgram:
    case QVExploreSearch::kFieldCountry:
    case QVExploreSearch::kFieldState:
    case QVExploreSearch::kFieldCity:
    case QVExploreSearch::kFieldSublocation:
    case QVExploreSearch::kFieldGPS:
    case QVExploreSearch::kFieldGPSAltitude:
    case QVExploreSearch::kFieldJobIdentifier:
    case QVExploreSearch::kFieldCopyrightStatus:
    case QVExploreSearch::kFieldStatusTitle:
    case QVExploreSearch::kFieldFocalLength:
    case QVExploreSearch::kFieldAperture:
    case QVExploreSearch::kFieldShutterSpeed:
      return true;
    default:
      return false;
  }
}

// Takes a single bit, not a mask: 8 gives its field, 12 (4 and 8 together) gives 0. Since each bit
// has its own field, criteria for several bits can stand side by side in one set.
int32_t SearchNdeField(int32_t bit) {
  switch (bit) {
    case 4: return QVExploreSearch::kFieldNdeAny;
    case 8: return QVExploreSearch::kFieldNdeDevelop;
    case 16: return QVExploreSearch::kFieldNdeEffects;
    case 32: return QVExploreSearch::kFieldNdePortrait;
    case 64: return QVExploreSearch::kFieldNdeCrop;
    case 128: return QVExploreSearch::kFieldNdeRetouching;
    case 256: return QVExploreSearch::kFieldNdeLocalAdjustments;
    case 512: return QVExploreSearch::kFieldNdeText;
    case 1024: return QVExploreSearch::kFieldNdeBit1024;
    case 2048: return QVExploreSearch::kFieldNdeBit2048;
    case 8192: return QVExploreSearch::kFieldNdeBit8192;
    default: return 0;
  }
}

// Dates are wrapped in an object with one member so that SearchJsonVariant can tell them from
// plain text. Types without a case of their own are written as their text.
QJsonValue SearchVariantJson(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
      return QJsonValue(QJsonValue::Null);
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      // JSON numbers are doubles, so whole numbers are exact up to 2^53.
      return double(value.toLongLong());
    case QMetaType::Double:
      return value.toDouble();
    case QMetaType::QDate:
      return QJsonObject{{"date", value.toDate().toString(Qt::ISODate)}};
    case QMetaType::QDateTime:
      // Only the day is written; the value comes back as a QDate without a time.
      return QJsonObject{{"date", value.toDateTime().date().toString(Qt::ISODate)}};
    default:
      return value.toString();
  }
}

// A value of the JSON form back: false for a form no criterion holds.
bool SearchJsonVariant(const QJsonValue& json, QVariant* out) {
  // An absent member reads as a null value, which matches toJson leaving null values out.
  if (json.isNull() || json.isUndefined()) {
    *out = QVariant();
    return true;
  }
  if (json.isBool()) {
    *out = json.toBool();
    return true;
  }
  if (json.isDouble()) {
    const double d = json.toDouble();
    // The range test comes first because casting a double outside qint64's range is undefined.
    // Within 9e15, just under 2^53, whole numbers are exact: 3.0 comes back as the integer 3,
    // while 2.5 stays a double.
    if (d > -9e15 && d < 9e15 && d == double(qint64(d)))
      *out = qint64(d);
    else
      *out = d;
    return true;
  }
  if (json.isString()) {
    if (json.toString().toUtf8().size() > kMaxTextBytes) return false;
    *out = json.toString();
    return true;
  }
  // Just the form SearchVariantJson writes for dates is taken: one member, and that a string. An
  // object with a second member is refused.
  if (json.isObject() && json.toObject().size() == 1 && json.toObject().value("date").isString()) {
    const QDate date = QDate::fromString(json.toObject().value("date").toString(), Qt::ISODate);
    // A day that does not exist, such as 2023-02-30, fails the whole read.
    if (!date.isValid()) return false;
    *out = date;
    return true;
  }
  return false;
}

bool SearchKnownOperator(int64_t op) { return op == 0 || (op >= 1 && op <= 25 && op != 2); }

}  // namespace

void QVExploreSearchParams::_Value::convertToMeters() {
  // Going through text lets numbers stored as strings convert too. The result is itself text with
  // up to ten significant digits: 100 becomes "30.48". A null value gives an empty text, which is
  // no number, and stays null. Nothing records the unit, so a second call converts again.
  for (QVariant* v : {&first, &second}) {
    bool ok = false;
    const double d = v->toString().toDouble(&ok);
    if (ok) *v = QString::number(d * 0.3048, 'g', 10);
  }
}

void QVExploreSearchParams::_Value::convertToFeet() {
  for (QVariant* v : {&first, &second}) {
    bool ok = false;
    const double d = v->toString().toDouble(&ok);
    // The reverse of convertToMeters: "30.48" becomes "100".
    if (ok) *v = QString::number(d / 0.3048, 'g', 10);
  }
}

// The map holds one criterion per field, so a second call for the same field replaces the first,
// operator included. An empty text is still stored, and has() then answers true; clearCriterion is
// what removes it.
void QVExploreSearchParams::setText(int32_t field, const QString& text, int32_t op) {
  Criterion c;
  c.field = field;
  c.op = op;
  c.value.first = text;
  fCriteria.insert(field, c);
}

// The key goes in as an integer and second stays null, so toJson writes it as a number under
// "first" alone.
void QVExploreSearchParams::setKey(int32_t field, int32_t key, int32_t op) {
  Criterion c;
  c.field = field;
  c.op = op;
  c.value.first = key;
  fCriteria.insert(field, c);
}

void QVExploreSearchParams::setNumber(int32_t field, const _Value& value, int32_t op) {
  Criterion c;
  c.field = field;
  c.op = op;
  c.value = value;
  fCriteria.insert(field, c);
}

void QVExploreSearchParams::setTypes(const QSet<int32_t>& types, int32_t op) {
  // An empty set of types lifts the restriction, unlike setLabels and setUserFlags, which store an
  // empty list as a criterion.
  if (types.isEmpty()) {
    fCriteria.remove(QVExploreSearch::kFieldTypes);
    return;
  }
  Criterion c;
  c.field = QVExploreSearch::kFieldTypes;
  c.op = op;
  c.ints = types.values();
  // QSet has no fixed order. Sorting makes equal sets compare equal in operator== and give the
  // same JSON text.
  std::sort(c.ints.begin(), c.ints.end());
  fCriteria.insert(c.field, c);
}

void QVExploreSearchParams::setLabels(const QStringList& names, int32_t op) {
  Criterion c;
  c.field = QVExploreSearch::kFieldLabels;
  c.op = op;
  c.texts = names;
  fCriteria.insert(c.field, c);
}

void QVExploreSearchParams::setSeason(int32_t season, int32_t op) {
  // Season 3 goes to the first field and 6 to the second, each keeping its number, so one season
  // of each set can be held at once. A value such as 9 is stored as 0 in the first field and
  // leaves the second untouched.
  if (season < 1 || season > 8) season = 0;
  const int32_t field = season >= 5 ? QVExploreSearch::kFieldSeason2 : QVExploreSearch::kFieldSeason;
  setKey(field, season, op);
}

void QVExploreSearchParams::setUserFlags(const QList<int32_t>& flags, int32_t op) {
  Criterion c;
  c.field = QVExploreSearch::kFieldUserFlags;
  c.op = op;
  c.ints = flags;
  fCriteria.insert(c.field, c);
}

void QVExploreSearchParams::addHierarchicalKeyword(const QString& keyword, int32_t op) {
  // operator[] creates the criterion on the first keyword; later calls extend it instead of
  // replacing it as the other setters do.
  Criterion& c = fCriteria[QVExploreSearch::kFieldHierarchicalKeyword];
  c.field = QVExploreSearch::kFieldHierarchicalKeyword;
  // The first keyword's operator also becomes the one for the whole list, unless one is already
  // set. Adding "a" with 4 and then "b" with 5 gives op 4 and ints 4, 5.
  if (c.op == 0) c.op = op;
  c.texts.append(keyword);
  // texts and ints grow together, so the operator at an index belongs to the keyword at the same
  // index.
  c.ints.append(op);
}

// Works before or after the keywords are added. Called first, it creates a criterion without
// texts, and addHierarchicalKeyword then keeps a nonzero operator set here.
void QVExploreSearchParams::setHierarchicalKeywordOperator(int32_t op) {
  Criterion& c = fCriteria[QVExploreSearch::kFieldHierarchicalKeyword];
  c.field = QVExploreSearch::kFieldHierarchicalKeyword;
  c.op = op;
}

void QVExploreSearchParams::setNdeSettings(int32_t bit, int32_t op) {
  const int32_t field = SearchNdeField(bit);
  if (!field) return;
  Criterion c;
  c.field = field;
  c.op = op;
  c.value.first = bit;
  fCriteria.insert(field, c);
}

// Checks the field number only; operator and values are stored as given.
bool QVExploreSearchParams::setCriterion(const Criterion& criterion) {
  if (criterion.field < 1 || criterion.field > QVExploreSearch::kFieldLast) return false;
  if (criterion.field == QVExploreSearch::kFieldNdeSettings) return false;
  // This field is never stored under its own number: its operator is written into the keyword
  // criterion, and the values passed with it are not used.
  if (criterion.field == QVExploreSearch::kFieldHierarchicalKeywordOperator) {
    setHierarchicalKeywordOperator(criterion.op);
    return true;
  }
  fCriteria.insert(criterion.field, criterion);
  return true;
}

// The pointer leads into the map, so it must not be kept across a call that changes the criteria.
const QVExploreSearchParams::Criterion* QVExploreSearchParams::criterion(int32_t field) const {
  auto it = fCriteria.constFind(field);
  return it == fCriteria.constEnd() ? nullptr : &it.value();
}

QVExploreSearchParams::_Value QVExploreSearchParams::rating() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldRating);
  return c ? c->value : _Value();
}
// 0 stands both for no criterion and for one stored with operator 0; has() tells them apart. The
// same goes for the other operator getters.
int32_t QVExploreSearchParams::ratingOperator() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldRating);
  return c ? c->op : 0;
}
QStringList QVExploreSearchParams::labels() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldLabels);
  return c ? c->texts : QStringList();
}
int32_t QVExploreSearchParams::labelsOperator() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldLabels);
  return c ? c->op : 0;
}
QList<int32_t> QVExploreSearchParams::userFlags() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldUserFlags);
  return c ? c->ints : QList<int32_t>();
}
int32_t QVExploreSearchParams::userFlagsOperator() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldUserFlags);
  return c ? c->op : 0;
}
QString QVExploreSearchParams::everything() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldEverything);
  return c ? c->value.first.toString() : QString();
}
QStringList QVExploreSearchParams::hierarchicalKeywords() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldHierarchicalKeyword);
  return c ? c->texts : QStringList();
}
int32_t QVExploreSearchParams::hierarchicalKeywordOperator() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldHierarchicalKeyword);
  return c ? c->op : 0;
}
QSet<int32_t> QVExploreSearchParams::types() const {
  const Criterion* c = criterion(QVExploreSearch::kFieldTypes);
  return c ? QSet<int32_t>(c->ints.begin(), c->ints.end()) : QSet<int32_t>();
}

void QVExploreSearchParams::setParent(const QVExploreKey& key) {
  // The old parents go first, so an invalid key leaves the set without any.
  fParents.clear();
  if (key.isValid()) fParents.append(key);
}

void QVExploreSearchParams::addParent(const QVExploreKey& key) {
  if (key.isValid() && !fParents.contains(key)) fParents.append(key);
}

// Tests fItemsSet and not the list, since an empty item list still restricts the search. A sync
// state counts only with an operator. The recursive and raw grouping switches are not counted.
bool QVExploreSearchParams::rootCriteriaEmpty() const {
  return fParents.isEmpty() && !fAlbumKey.isValid() && !fCatalog && !fCatalogKey.isValid() && fSyncStateOp == 0 &&
         !fItemsSet;
}

bool QVExploreSearchParams::userCriteriaEmpty() const {
  return ratingEmpty() && labelsEmpty() && userFlagsEmpty() && everythingEmpty();
}

// The four fields skipped here are the ones userCriteriaEmpty tests. Keep both in step, so that
// each stored criterion makes exactly one of the two tests fail.
bool QVExploreSearchParams::fileCriteriaEmpty() const {
  for (auto it = fCriteria.constBegin(); it != fCriteria.constEnd(); ++it) {
    switch (it.key()) {
      case QVExploreSearch::kFieldRating:
      case QVExploreSearch::kFieldLabels:
      case QVExploreSearch::kFieldUserFlags:
      case QVExploreSearch::kFieldEverything:
        continue;
      default:
        return false;
    }
  }
  return true;
}

// Goes by the field alone: a criterion with operator 0 or an empty text counts too.
bool QVExploreSearchParams::requiresMetadata() const {
  for (auto it = fCriteria.constBegin(); it != fCriteria.constEnd(); ++it)
    if (SearchFieldReadsRecord(it.key())) return true;
  return false;
}

QJsonObject QVExploreSearchParams::toJson() const {
  QJsonObject out;
  QJsonArray criteria;
  // QMap walks in ascending field order, so the array does not depend on the order in which the
  // setters were called.
  for (const Criterion& c : fCriteria) {
    QJsonObject o{{"field", c.field}, {"op", c.op}};
    if (!c.value.first.isNull()) o.insert("first", SearchVariantJson(c.value.first));
    if (!c.value.second.isNull()) o.insert("second", SearchVariantJson(c.value.second));
    if (!c.texts.isEmpty()) o.insert("texts", QJsonArray::fromStringList(c.texts));
    if (!c.ints.isEmpty()) {
      QJsonArray ints;
      for (int32_t v : c.ints) ints.append(v);
      o.insert("ints", ints);
    }
    criteria.append(o);
  }
  if (!criteria.isEmpty()) out.insert("criteria", criteria);
  if (!fParents.isEmpty()) {
    QJsonArray parents;
    for (const QVExploreKey& k : fParents) parents.append(k.toJsonObject());
    out.insert("parents", parents);
  }
  // Written even when empty, because fromJson takes the presence of the member as the restriction
  // itself.
  if (fItemsSet) {
    QJsonArray items;
    for (const QVExploreKey& k : fItems) items.append(k.toJsonObject());
    out.insert("items", items);
  }
  if (fRecursive) out.insert("recursive", true);
  if (fAlbumKey.isValid()) out.insert("album", fAlbumKey.toJsonObject());
  if (fCatalog) out.insert("catalog", true);
  if (fCatalogKey.isValid()) out.insert("catalogKey", fCatalogKey.toJsonObject());
  // The pair is written together, as fromJson reads the state only when the operator is present.
  if (fSyncStateOp) {
    out.insert("syncState", fSyncState);
    out.insert("syncStateOp", fSyncStateOp);
  }
  if (fGroupRawPlusJpg) out.insert("groupRawJpg", true);
  return out;
}

namespace {

bool SearchJsonInt(const QJsonValue& v, int64_t low, int64_t high, int32_t* out) {
  if (!v.isDouble()) return false;
  const double d = v.toDouble();
  // The range test precedes the cast, which is undefined for doubles too large for int64_t. It is
  // phrased so that a NaN fails as well. Fractions such as 2.5 are refused, not rounded. The
  // bounds passed in must lie within int32_t.
  if (!(d >= double(low) && d <= double(high)) || d != double(int64_t(d))) return false;
  *out = int32_t(d);
  return true;
}

bool SearchJsonKey(const QJsonValue& v, QVExploreKey* out) {
  if (!v.isObject()) return false;
  *out = QVExploreKey::fromJson(v.toObject());
  return out->isValid();
}

}  // namespace

// budget is a count shared with the caller, and each criterion, parent and item takes one from it.
// With 2 left, two entries pass and the third brings it to -1 and fails. What was taken is not
// given back on failure.
bool QVExploreSearchParams::fromJson(const QJsonObject& object, int* budget) {
  // Everything is read into a fresh set that replaces this one only at the end. A failure
  // therefore leaves this set unchanged, and members absent from the object end up at their
  // defaults.
  QVExploreSearchParams read;
  static const QStringList kKnown{"criteria", "parents",  "recursive",   "album",      "catalog",
                                  "catalogKey", "syncState", "syncStateOp", "groupRawJpg", "items"};
  // One unknown member fails the whole read, so a member added to toJson must also be added to
  // kKnown.
  for (auto it = object.constBegin(); it != object.constEnd(); ++it)
    if (!kKnown.contains(it.key())) return false;
  const QJsonValue criteria = object.value("criteria");
  if (!criteria.isUndefined()) {
    if (!criteria.isArray()) return false;
    for (const QJsonValue& cv : criteria.toArray()) {
      if (--*budget < 0 || !cv.isObject()) return false;
      const QJsonObject o = cv.toObject();
      Criterion c;
      int32_t op = 0;
      // Unknown field and operator numbers are kept as numbers (the search ignores them);
      // only the types are checked here.
      if (!SearchJsonInt(o.value("field"), INT32_MIN, INT32_MAX, &c.field)) return false;
      if (!SearchJsonInt(o.value("op"), INT32_MIN, INT32_MAX, &op)) return false;
      c.op = op;
      if (!SearchJsonVariant(o.value("first"), &c.value.first)) return false;
      if (!SearchJsonVariant(o.value("second"), &c.value.second)) return false;
      const QJsonValue texts = o.value("texts");
      if (!texts.isUndefined()) {
        // The texts do not draw on the budget, so this bound is what limits them; the ints below
        // are held to the same one.
        if (!texts.isArray() || texts.toArray().size() > kMaxTextsPerCriterion) return false;
        for (const QJsonValue& t : texts.toArray()) {
          if (!t.isString() || t.toString().toUtf8().size() > kMaxTextBytes) return false;
          c.texts.append(t.toString());
        }
      }
      const QJsonValue ints = o.value("ints");
      if (!ints.isUndefined()) {
        if (!ints.isArray() || ints.toArray().size() > kMaxTextsPerCriterion) return false;
        for (const QJsonValue& t : ints.toArray()) {
          int32_t v = 0;
          if (!SearchJsonInt(t, INT32_MIN, INT32_MAX, &v)) return false;
          c.ints.append(v);
        }
      }
      // If a field occurs twice, the later entry wins, though both were taken from the budget.
      read.fCriteria.insert(c.field, c);
    }
  }
  const QJsonValue parents = object.value("parents");
  if (!parents.isUndefined()) {
    if (!parents.isArray()) return false;
    for (const QJsonValue& p : parents.toArray()) {
      QVExploreKey key;
      if (--*budget < 0 || !SearchJsonKey(p, &key)) return false;
      read.fParents.append(key);
    }
  }
  const QJsonValue items = object.value("items");
  if (!items.isUndefined()) {
    if (!items.isArray()) return false;
    // Set before the loop, so that an empty array still reads back as a restriction to no items.
    read.fItemsSet = true;
    for (const QJsonValue& p : items.toArray()) {
      QVExploreKey key;
      if (--*budget < 0 || !SearchJsonKey(p, &key)) return false;
      read.fItems.append(key);
    }
  }
  // An absent switch keeps its default and counts as success; a present one must be a real
  // boolean, so 1 or "true" fails the read.
  auto readBool = [&](const char* name, bool* out) {
    const QJsonValue v = object.value(QLatin1String(name));
    if (v.isUndefined()) return true;
    if (!v.isBool()) return false;
    *out = v.toBool();
    return true;
  };
  if (!readBool("recursive", &read.fRecursive) || !readBool("catalog", &read.fCatalog) ||
      !readBool("groupRawJpg", &read.fGroupRawPlusJpg))
    return false;
  if (object.contains("album") && !SearchJsonKey(object.value("album"), &read.fAlbumKey)) return false;
  if (object.contains("catalogKey") && !SearchJsonKey(object.value("catalogKey"), &read.fCatalogKey)) return false;
  if (object.contains("syncStateOp")) {
    // Once the operator is present the state is required: without it, SearchJsonInt sees an
    // undefined value and the read fails.
    if (!SearchJsonInt(object.value("syncStateOp"), 0, 25, &read.fSyncStateOp)) return false;
    if (!SearchJsonInt(object.value("syncState"), INT32_MIN, INT32_MAX, &read.fSyncState)) return false;
    // A number in range but unknown, which is 2, drops the sync restriction instead of failing the
    // read.
    if (!SearchKnownOperator(read.fSyncStateOp)) read.fSyncStateOp = 0;
  }
  *this = read;
  return true;
}

// QJsonObject keeps its members sorted by name, so equal sets give equal text.
QString QVExploreSearchParams::toString() const {
  return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

// Lists compare in order: the same parents, labels or items in another sequence make two sets
// differ.
bool QVExploreSearchParams::operator==(const QVExploreSearchParams& other) const {
  return fCriteria == other.fCriteria && fParents == other.fParents && fRecursive == other.fRecursive &&
         fAlbumKey == other.fAlbumKey && fCatalog == other.fCatalog && fCatalogKey == other.fCatalogKey &&
         fSyncState == other.fSyncState && fSyncStateOp == other.fSyncStateOp &&
         fGroupRawPlusJpg == other.fGroupRawPlusJpg && fItemsSet == other.fItemsSet && fItems == other.fItems;
}
