// One set of search criteria: each criterion a field, an operator and a value in the forms the
// criterion rows give them, plus the source restrictions (parents, album, catalogue, sync state,
// item types). All criteria of one set must hold together.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

#include "QVExploreKey.h"
#include "QVExploreSearchTypes.h"

class QVExploreSearchParams {
 public:
  using SearchFieldType = int32_t;

  // Two values of one criterion: the value, or the ends of a range.
  struct _Value {
    QVariant first;
    QVariant second;
    _Value() = default;
    _Value(const QVariant& a, const QVariant& b = QVariant()) : first(a), second(b) {}
    bool isNull() const { return first.isNull() && second.isNull(); }
    // Feet to metres and back, both members in place (members that are no number stay).
    void convertToMeters();
    void convertToFeet();
    bool operator==(const _Value& other) const { return first == other.first && second == other.second; }
  };

  // One criterion as stored.
  struct Criterion {
    int32_t field = 0;
    int32_t op = 0;
    _Value value;
    QStringList texts;    // colour label names, keywords (in the order given)
    QList<int32_t> ints;  // like flags, item types, the keywords' own operators
    bool operator==(const Criterion& other) const {
      return field == other.field && op == other.op && value == other.value && texts == other.texts &&
             ints == other.ints;
    }
  };

  // ---- one setter per field, with its operator ----
  void setAuthor(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldAuthor, text, op); }
  void setCameraModel(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldCameraModel, text, op); }
  void setDescription(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldDescription, text, op); }
  void setEverything(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldEverything, text, op); }
  void setName(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldName, text, op); }
  void setFilePath(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldFilePath, text, op); }
  void setFileType(int32_t key, int32_t op) { setKey(QVExploreSearch::kFieldFileType, key, op); }
  void setTimeOfDay(int32_t key, int32_t op) { setKey(QVExploreSearch::kFieldTimeOfDay, key, op); }
  void setTypes(const QSet<int32_t>& types, int32_t op = kSearchOpIs);
  void setPublishedToService(int32_t service) { setKey(QVExploreSearch::kFieldPublishedToService, service, kSearchOpIs); }
  void setLabels(const QStringList& names, int32_t op);
  void setLabelText(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldLabelText, text, op); }
  void setRating(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldRating, value, op); }
  void setAlbum(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldAlbum, text, op); }
  void setEditDate(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldEditDate, value, op); }
  void setCameraSerialNumber(const QString& text, int32_t op) {
    setText(QVExploreSearch::kFieldCameraSerialNumber, text, op);
  }
  void setExposureBias(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldExposureBias, value, op); }
  void setFlash(int32_t key, int32_t op) { setKey(QVExploreSearch::kFieldFlash, key, op); }
  void setExposureProgram(int32_t key, int32_t op) { setKey(QVExploreSearch::kFieldExposureProgram, key, op); }
  void setCountry(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldCountry, text, op); }
  void setState(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldState, text, op); }
  void setCity(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldCity, text, op); }
  void setSublocation(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldSublocation, text, op); }
  void setGPS(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldGPS, text, op); }
  void setGPSAltitude(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldGPSAltitude, value, op); }
  void setJobIdentifier(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldJobIdentifier, text, op); }
  void setCopyrightStatus(const QString& code, int32_t op) { setText(QVExploreSearch::kFieldCopyrightStatus, code, op); }
  void setStatusTitle(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldStatusTitle, text, op); }
  void setLayerCount(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldLayerCount, value, op); }
  void setLongEdge(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldLongEdge, value, op); }
  void setShortEdge(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldShortEdge, value, op); }
  void setMegapixels(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldMegapixels, value, op); }
  void setFileSize(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldFileSize, value, op); }
  // Catalogue season 1-4 (first set) or 5-8 (second set); any other value is season 0.
  void setSeason(int32_t season, int32_t op);
  void setUserFlags(const QList<int32_t>& flags, int32_t op);
  void setSync(int32_t key, int32_t op) { setKey(QVExploreSearch::kFieldSync, key, op); }
  void setCaptureDate(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldCaptureDate, value, op); }
  void setLens(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldLens, text, op); }
  void setFocalLength(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldFocalLength, value, op); }
  void setAperture(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldAperture, value, op); }
  void setShutterSpeed(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldShutterSpeed, value, op); }
  void setISO(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldISO, value, op); }
  void addHierarchicalKeyword(const QString& keyword, int32_t op);
  void setHierarchicalKeywordOperator(int32_t op);
  // One edit-settings bit (4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 8192); others are ignored.
  void setNdeSettings(int32_t bit, int32_t op);
  void setWidth(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldWidth, value, op); }
  void setHeight(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldHeight, value, op); }
  void setOrientation(int32_t key, int32_t op) { setKey(QVExploreSearch::kFieldOrientation, key, op); }
  void setCameraMake(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldCameraMake, text, op); }
  void setFaceCount(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldFaceCount, value, op); }
  void setFaceGender(const _Value& value, int32_t op) { setNumber(QVExploreSearch::kFieldFaceGender, value, op); }
  void setFaceAge(int32_t key, int32_t op) { setKey(QVExploreSearch::kFieldFaceAge, key, op); }
  void setAIClass(const QString& text, int32_t op) { setText(QVExploreSearch::kFieldAIClass, text, op); }
  // Any field by number (the command line, stored searches): the text or record as the field's
  // setter takes it. False for a field number it does not know.
  bool setCriterion(const Criterion& criterion);

  // ---- what is set ----
  bool has(int32_t field) const { return fCriteria.contains(field); }
  const Criterion* criterion(int32_t field) const;
  QList<Criterion> criteria() const { return fCriteria.values(); }
  void clearCriterion(int32_t field) { fCriteria.remove(field); }
  _Value rating() const;
  int32_t ratingOperator() const;
  QStringList labels() const;
  int32_t labelsOperator() const;
  QList<int32_t> userFlags() const;
  int32_t userFlagsOperator() const;
  QString everything() const;
  QStringList hierarchicalKeywords() const;
  int32_t hierarchicalKeywordOperator() const;
  QSet<int32_t> types() const;

  // ---- source restrictions ----
  void setParent(const QVExploreKey& key);
  void addParent(const QVExploreKey& key);
  void clearParents() { fParents.clear(); }
  QList<QVExploreKey> parents() const { return fParents; }
  void setRecursive(bool value) { fRecursive = value; }
  bool recursive() const { return fRecursive; }
  void setAlbumKey(const QVExploreKey& key) { fAlbumKey = key; }
  QVExploreKey albumKey() const { return fAlbumKey; }
  void setCatalog(bool value) { fCatalog = value; }
  bool catalog() const { return fCatalog; }
  // The one catalogued root to search (invalid: every one).
  void setCatalogKey(const QVExploreKey& key) { fCatalogKey = key; }
  QVExploreKey catalogKey() const { return fCatalogKey; }
  void setSyncState(int32_t state, int32_t op) {
    fSyncState = state;
    fSyncStateOp = op;
  }
  int32_t syncState() const { return fSyncState; }
  int32_t syncStateOperator() const { return fSyncStateOp; }
  // The items themselves, whatever folder holds them (an overview's entries: folders included).
  // Set with an empty list the search finds nothing; clearItems lifts the restriction.
  void setItems(const QList<QVExploreKey>& keys) {
    fItems = keys;
    fItemsSet = true;
  }
  void clearItems() {
    fItems.clear();
    fItemsSet = false;
  }
  bool hasItems() const { return fItemsSet; }
  QList<QVExploreKey> items() const { return fItems; }
  void setGroupRawPlusJpg(bool value) { fGroupRawPlusJpg = value; }
  bool groupRawPlusJpg() const { return fGroupRawPlusJpg; }

  // The three emptiness tests: no source restriction; no rating, label, flag or text; no other
  // criterion. isEmpty: all three.
  bool rootCriteriaEmpty() const;
  bool userCriteriaEmpty() const;
  bool fileCriteriaEmpty() const;
  bool isEmpty() const { return rootCriteriaEmpty() && userCriteriaEmpty() && fileCriteriaEmpty(); }
  bool ratingEmpty() const { return !has(QVExploreSearch::kFieldRating); }
  bool labelsEmpty() const { return !has(QVExploreSearch::kFieldLabels); }
  bool userFlagsEmpty() const { return !has(QVExploreSearch::kFieldUserFlags); }
  bool everythingEmpty() const { return !has(QVExploreSearch::kFieldEverything); }
  // Whether a criterion reads the metadata record (not only the catalogue's columns).
  bool requiresMetadata() const;

  // JSON form; fromJson checks every value's type and answers false (and sets nothing it could
  // not check) for a malformed object.
  QJsonObject toJson() const;
  bool fromJson(const QJsonObject& object, int* budget);
  QString toString() const;

  bool operator==(const QVExploreSearchParams& other) const;

 private:
  void setText(int32_t field, const QString& text, int32_t op);
  void setKey(int32_t field, int32_t key, int32_t op);
  void setNumber(int32_t field, const _Value& value, int32_t op);

  QMap<int32_t, Criterion> fCriteria;
  QList<QVExploreKey> fParents;
  bool fRecursive = false;
  QVExploreKey fAlbumKey;
  bool fCatalog = false;
  QVExploreKey fCatalogKey;
  int32_t fSyncState = -1;
  int32_t fSyncStateOp = 0;
  bool fGroupRawPlusJpg = false;
  QList<QVExploreKey> fItems;
  bool fItemsSet = false;
};
