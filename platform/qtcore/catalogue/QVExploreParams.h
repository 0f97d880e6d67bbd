// The catalogue service's start-up parameters: named values in the order they were set, and the
// two callbacks the service calls back into the application with.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class QVExploreParams {
 public:
  static constexpr const char* kIgnoreMetadataPaths = "IgnoreMetadataPaths";
  static constexpr const char* kEnableWatchedFolders = "EnableWatchedFolders";
  static constexpr const char* kKeywordAI_UseGPS = "KeywordAI_UseGPS";
  static constexpr const char* kKeywordAI_AddSeasons = "KeywordAI_AddSeasons";
  static constexpr const char* kKeywordAI_HomeHemisphere = "KeywordAI_HomeHemisphere";
  static constexpr const char* kKeywordAI_ScanPhotographicProperties = "KeywordAI_ScanPhotographicProperties";
  static constexpr const char* kKeywordAI_ScanFaces = "KeywordAI_ScanFaces";
  static constexpr const char* kKeywordAI_ScanHistogramProperties = "KeywordAI_ScanHistogramProperties";
  static constexpr const char* kKeywordAI_ScanObjects = "KeywordAI_ScanObjects";
  static constexpr const char* kKeywordAI_EstimateAge = "KeywordAI_EstimateAge";
  static constexpr const char* kKeywordAI_EstimateGender = "KeywordAI_EstimateGender";
  static constexpr const char* kKeywordAI_ScanFolderNames = "KeywordAI_ScanFolderNames";
  static constexpr const char* kKeywordAI_AddRelatedTerms = "KeywordAI_AddRelatedTerms";
  static constexpr const char* kKeywordAI_AddResultsToStandardKeywords = "KeywordAI_AddResultsToStandardKeywords";
  static constexpr const char* kTimeBetweenWatchedFolderScanMS = "TimeBetweenWatchedFolderScanMS";
  static constexpr const char* kDatastore = "Datastore";
  static constexpr const char* kDatastoreType = "DatastoreType";
  static constexpr const char* kRunConsistencyCheck = "RunConsistencyCheck";
  static constexpr const char* kMetadataFileExtensions = "MetadataFileExtensions";
  static constexpr const char* kDatastoreLocation = "DatastoreLocation";  // a QVQtPath

  // Sets name's value; a name set again keeps its first place.
  void set(const QString& name, const QVariant& value);
  // The value, invalid when never set.
  QVariant value(const QString& name) const;
  // The names in the order they were first set.
  QStringList names() const;

  // Asked when the catalogue's database is found damaged: true to recover (the damaged file is
  // put aside and a new one made), false to give up the start. Empty: recover without asking.
  std::function<bool()> fDamagedDatabaseCallback;
  // Asked to bring a photo's edit settings up to date from its sidecar (path, out-flag) → code.
  std::function<int(const QString& path, bool& changed)> fSidecarUpdateCallback;

 private:
  QList<QPair<QString, QVariant>> fValues;
};
