// What the navigator's info tab shows: one photo's summary from an open document or a file
// with its metadata, the display texts of sizes, dimensions and colour spaces, and the develop
// settings list. Static operations without state, user-interface thread only.
#pragma once

#include <QString>

#include "InfoNavigatorData.h"
#include "QVColorProfile.h"
#include "QVDocumentTypes.h"

class QVCoreStackPresetSettingModel;
class QVExploreBaseItem;
class QVExploreKey;
class QVQtPath;
class ZarvoInfoNavigator;

class HMInfoNavigator {
 public:
  // The byte count in decimal megabytes with one decimal ("2.5 MB"), under 0.1 MB in kilobytes
  // ("45.0 KB"), under 1 KB in bytes ("512 bytes").
  static QString formatFileSize(long bytes);
  // The uncompressed size by 1024 steps ("bytes", "KB", "MB", "GB") with " (N-bit)" unless the
  // bits are -1; empty when the product is -1.
  static QString makeFileSize(int width, int height, int bitsPerSample, int samplesPerPixel, int fallbackChannels,
                              int fallbackBytesPerSample, bool log);
  // "W x H"; empty when a side is 0.
  static QString makePixelsAndResolution(int width, int height);
  // "WxH" and " @ R ppi" unless the resolution is -1; empty when a side is 0.
  static QString makePixelsAndResolution(int width, int height, int resolution);
  static QString makeColorSpaceName(QVColorProfileStandardProfile profile);
  // The file type label of a name: its upper-case suffix, "MOV" for a video, "RAW" for any
  // suffix that is not one of the editable formats.
  static QString fileTypeLabel(const QString& fileName);
  // The camera line from make and model.
  static QString cameraText(const QString& make, const QString& model);
  static void setInfoNavigator(const InfoNavigatorData& data, ZarvoInfoNavigator* widget);
  // The widget's settings list gets the model, or without one a default (empty) model.
  static void setDisplaySettings(QVCoreStackPresetSettingModel* model, ZarvoInfoNavigator* widget);
  // An open document at a path with its settings model (none: the default).
  static void loadInfoNavigator(const QVQtPath& path, QVDocRef doc, QVCoreStackPresetSettingModel* model,
                                ZarvoInfoNavigator* widget, bool log);
  // The sync-origin text of a catalogue item: "Original Photo", "Version", and the sync
  // service's preview of a photo of another device.
  static QString makeCloudStatus(QVExploreBaseItem* item);
  // The settings list of a catalogued photo.
  static void loadDisplaySettings(const QVExploreKey& key, ZarvoInfoNavigator* widget);
  // A catalogued photo from its stored record (no file is read); log has no effect.
  static void loadInfoNavigator(const QVExploreKey& key, ZarvoInfoNavigator* widget, bool log);
  // A file with its metadata and colour profile (or none).
  static void loadInfoNavigator(const QVQtPath& path, QVMetaDataRef metadata, QVColorProfileRef profile,
                                ZarvoInfoNavigator* widget, bool log);
};
