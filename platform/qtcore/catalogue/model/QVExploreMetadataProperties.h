// The metadata record of one photo as the catalogue keeps it: a counted record whose fields each
// carry a present flag, read and written under its QVExploreMetadataLocker, with a JSON form.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>

#include "CBaseCore.h"
#include "QVExploreMetadataBlocks.h"
#include "QVDocumentTypes.h"
#include "QVImageFormatOptions.h"

// Each field: type, getter name, setter suffix, JSON key.
#define QV_EXPLORE_METADATA_FIELDS(X)                          \
  X(QString, make, Make, "make")                               \
  X(QString, model, Model, "model")                            \
  X(QString, lens, Lens, "lens")                               \
  X(QDateTime, captureDate, CaptureDate, "captureDate")        \
  X(int32_t, captureOffset, CaptureOffset, "captureOffset")    \
  X(QDateTime, editDate, EditDate, "editDate")                 \
  X(int32_t, iso, Iso, "iso")                                  \
  X(double, aperture, Aperture, "aperture")                    \
  X(double, shutter, Shutter, "shutter")                       \
  X(double, focalLength, FocalLength, "focalLength")           \
  X(double, exposureBias, ExposureBias, "exposureBias")        \
  X(double, gpsLatitude, GPSLatitude, "gpsLatitude")           \
  X(double, gpsLongitude, GPSLongitude, "gpsLongitude")        \
  X(double, gpsAltitude, GPSAltitude, "gpsAltitude")           \
  X(int32_t, width, Width, "width")                            \
  X(int32_t, height, Height, "height")                         \
  X(int32_t, orientation, Orientation, "orientation")          \
  X(QStringList, artists, Artists, "artists")                  \
  X(QString, title, Title, "title")                            \
  X(QString, description, Description, "description")          \
  X(int32_t, rating, Rating, "rating")                         \
  X(QString, label, Label, "label")                            \
  X(int32_t, userFlag, UserFlag, "userFlag")                   \
  X(int32_t, resolutionUnit, ResolutionUnit, "resolutionUnit") \
  X(double, xResolution, XResolution, "xResolution")           \
  X(double, yResolution, YResolution, "yResolution")                                   \
  X(QStringList, keywords, Keywords, "keywords")                                       \
  X(QStringList, hierarchicalKeywords, HierarchicalKeywords, "hierarchicalKeywords")   \
  X(QString, userComments, UserComments, "userComment")                                \
  X(QString, gps, GPS, "gps")                                                          \
  X(QString, gpsDirection, GPSDirection, "gpsDirection")                               \
  X(QString, jobTitle, JobTitle, "jobTitle")                                           \
  X(QString, contactAddress, ContactAddress, "contactAddress")                         \
  X(QString, contactCity, ContactCity, "contactCity")                                  \
  X(QString, contactState, ContactState, "contactState")                               \
  X(QString, contactPostalCode, ContactPostalCode, "contactPostalCode")                \
  X(QString, contactCountry, ContactCountry, "contactCountry")                         \
  X(QString, contactPhone, ContactPhone, "contactPhone")                               \
  X(QString, contactEmail, ContactEmail, "contactEmail")                               \
  X(QString, contactWebsite, ContactWebsite, "contactWebsite")                         \
  X(QString, headline, Headline, "headline")                                           \
  X(QString, subjectCode, SubjectCode, "subjectCode")                                  \
  X(QString, descriptionWriter, DescriptionWriter, "descriptionWriter")                \
  X(QString, intellectualGenre, IntellectualGenre, "intellectualGenre")                \
  X(QString, sceneCode, SceneCode, "sceneCode")                                        \
  X(QString, sublocation, Sublocation, "sublocation")                                  \
  X(QString, locationCity, LocationCity, "city")                                       \
  X(QString, locationState, LocationState, "state")                                    \
  X(QString, locationCountry, LocationCountry, "country")                              \
  X(QString, locationISOCountryCode, LocationISOCountryCode, "isoCountryCode")         \
  X(QString, jobIdentifier, JobIdentifier, "jobIdentifier")                            \
  X(QString, instructions, Instructions, "instructions")                               \
  X(QString, creditLine, CreditLine, "creditLine")                                     \
  X(QString, source, Source, "source")                                                 \
  X(QString, copyright, Copyright, "copyright")                                         \
  X(QString, usageTerms, UsageTerms, "usageTerms")                                     \
  X(QString, copyrightURL, CopyrightURL, "copyrightURL")                               \
  X(QString, copyrightStatus, CopyrightStatus, "copyrightStatus")                      \
  X(bool, rightsMarked, RightsMarked, "rightsMarked")                                  \
  X(QString, metadataTemplateGUID, MetadataTemplateGUID, "metadataTemplateGUID")       \
  X(uint32_t, metadataTemplateChecksum, MetadataTemplateChecksum, "metadataTemplateChecksum") \
  X(QString, colorSpace, ColorSpace, "colorSpace")                                     \
  X(QString, cameraSerial, CameraSerial, "cameraSerial")                               \
  X(int32_t, exposureProgram, ExposureProgram, "exposureProgram")                      \
  X(int32_t, flash, Flash, "flash")                                                    \
  X(int32_t, meteringMode, MeteringMode, "meteringMode")                               \
  X(int32_t, whiteBalance, WhiteBalance, "whiteBalance")                               \
  X(double, focusDistance, FocusDistance, "focusDistance")                             \
  X(QString, lensMake, LensMake, "lensMake")

class QVExploreMetadataProperties : public CBaseCore {
 public:
  // A rating that is not set.
  static constexpr int32_t kInvalidRating = -1;

  QVExploreMetadataProperties() = default;
  // A new record with the same fields, one reference for the caller.
  QVExploreMetadataProperties* copy() const;

#define QV_EXPLORE_METADATA_ACCESSORS(Type, name, Name, key) \
  Type name() const { return f##Name; }                      \
  bool has##Name() const { return fHas##Name; }              \
  void set##Name(const Type& value, bool present = true) {   \
    f##Name = value;                                         \
    fHas##Name = present;                                    \
  }
  QV_EXPLORE_METADATA_FIELDS(QV_EXPLORE_METADATA_ACCESSORS)
#undef QV_EXPLORE_METADATA_ACCESSORS

  void setLabelToNull() { setLabel(QString(), false); }
  void clearArtists() { setArtists(QStringList(), false); }
  void clearRightsMarked() { setRightsMarked(false, false); }
  // Copies the fields of the chosen blocks that from holds (present ones only) into this record,
  // under both records' locks; the fields of other blocks are left as they are. 0, or 1005 for a
  // null from.
  int copyBlocks(const QVExploreMetadataProperties* from, const QVExploreMetadataBlocks& blocks);
  // The block a field of this record belongs to by its JSON key: its index in
  // QVExploreMetadataBlocks, or -1 for a field of no block (the preset reference).
  static int blockOfKey(const QString& key);
  // Whether other holds the keywords this record holds (flat and hierarchical lists compared as
  // sets); a record with neither list present matches any other.
  bool keywordsEqual(const QVExploreMetadataProperties* other) const;
  // "make model" (the model alone when it starts with the make); empty when neither is present.
  QString camera() const;
  // The lens-correction record of the photo (one reference for the caller): camera make and
  // model, the lens, and the F-number, focal length and 35 mm equivalent (the focal length
  // itself: the record keeps no crop factor). 0 and no record without a lens, an aperture or a
  // focal length; an error of the record's making otherwise (logged there).
  int createLensCorrectionData(QVImageFormatLensDataRef& out) const;

  // The present fields as JSON (the capture and edit dates as "yyyy-MM-ddTHH:mm:ss", wall clock),
  // with the fields of other kinds this record was read with kept as they came. forStorage: the
  // form kept on disk (the same here).
  QJsonObject toJson(bool forStorage) const;
  // Reads a record: a field of the wrong kind or out of its range is left not present; names
  // this record does not know are kept for toJson.
  void fromJson(const QJsonObject& object);
  // Fills the record from the document framework's metadata (only what it holds).
  void fromQVMetadata(QVMetaDataRef metadata);
  // Whether no field is present.
  bool isEmpty() const;
  // Copies the fields present in from into this record under both records' locks; with
  // replaceAll every field is copied, present or not. keepOther is unused (the catalogue's
  // other kinds of field stay as this record holds them).
  void mergeLocked(const QVExploreMetadataProperties* from, bool replaceAll, bool keepOther);
  // Copies the fields present in from that this record lacks, under both records' locks; the
  // fields this record holds stay as they are. Whether any field was copied.
  bool populateEmptyFields(const QVExploreMetadataProperties* from);

  // The lock QVExploreMetadataLocker takes.
  std::recursive_mutex& recordMutex() const { return fMutex; }

  ~QVExploreMetadataProperties() override = default;

 private:
#define QV_EXPLORE_METADATA_MEMBERS(Type, name, Name, key) \
  Type f##Name{};                                          \
  bool fHas##Name = false;
  QV_EXPLORE_METADATA_FIELDS(QV_EXPLORE_METADATA_MEMBERS)
#undef QV_EXPLORE_METADATA_MEMBERS
  QJsonObject fOther;  // fields of other kinds, kept as read
  mutable std::recursive_mutex fMutex;
};
