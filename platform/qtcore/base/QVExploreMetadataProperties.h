// A metadata record to apply to photos (title, keywords, copyright, ...), kept as one JSON
// object whose fields belong to the catalogue.
#pragma once

#include <QJsonObject>

class QVExploreMetadataProperties {
 public:
  QVExploreMetadataProperties() = default;
  // The record as JSON; `forStorage` asks for the form that is kept on disk (the same here).
  QJsonObject toJson(bool forStorage) const {
    (void)forStorage;
    return fFields;
  }
  void fromJson(const QJsonObject& object) { fFields = object; }
  bool isEmpty() const { return fFields.isEmpty(); }

 private:
  QJsonObject fFields;
};
