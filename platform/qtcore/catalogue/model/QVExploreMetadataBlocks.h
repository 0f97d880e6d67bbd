// The groups of metadata fields a metadata preset keeps (and an export's metadata filter passes):
// one flag per group, in the order the block selection pane lists them.
#pragma once

#include <QJsonObject>
#include <QJsonValue>

struct QVExploreMetadataBlocks {
  bool keywords = false;
  bool descriptions = false;
  bool ratingsLabels = false;
  bool EXIF_UserComments = false;
  bool EXIF_GPS = false;
  bool IPTC_Contact = false;
  bool IPTC_Content = false;
  bool IPTC_Image = false;
  bool IPTC_Status = false;
  bool IPTC_Copyright = false;
  bool cameraInfo = false;

  static constexpr int kCount = 11;
  // Every block chosen (or none).
  static QVExploreMetadataBlocks all(bool chosen = true) {
    QVExploreMetadataBlocks b;
    for (int i = 0; i < kCount; ++i) b.flag(i) = chosen;
    return b;
  }
  // The block of index (0 to kCount - 1, the order above); out-of-range indexes give keywords.
  bool& flag(int index) {
    switch (index) {
      case 1: return descriptions;
      case 2: return ratingsLabels;
      case 3: return EXIF_UserComments;
      case 4: return EXIF_GPS;
      case 5: return IPTC_Contact;
      case 6: return IPTC_Content;
      case 7: return IPTC_Image;
      case 8: return IPTC_Status;
      case 9: return IPTC_Copyright;
      case 10: return cameraInfo;
      default: return keywords;
    }
  }
  bool flag(int index) const { return const_cast<QVExploreMetadataBlocks*>(this)->flag(index); }
  // How many blocks are chosen.
  int count() const {
    int n = 0;
    for (int i = 0; i < kCount; ++i) n += flag(i) ? 1 : 0;
    return n;
  }
  bool operator==(const QVExploreMetadataBlocks&) const = default;

  // The JSON key of the block of index (the field's own name).
  static const char* key(int index) {
    static const char* const kKeys[kCount] = {"keywords",     "descriptions", "ratingsLabels", "EXIF_UserComments",
                                              "EXIF_GPS",     "IPTC_Contact", "IPTC_Content",  "IPTC_Image",
                                              "IPTC_Status",  "IPTC_Copyright", "cameraInfo"};
    return index >= 0 && index < kCount ? kKeys[index] : kKeys[0];
  }
  // The block object: every block under its key.
  QJsonObject toJson() const {
    QJsonObject object;
    for (int i = 0; i < kCount; ++i) object.insert(QLatin1String(key(i)), flag(i));
    return object;
  }
  // Each block from its key; a missing key or one of another type reads false. Always 0.
  int fromJson(const QJsonObject& object) {
    for (int i = 0; i < kCount; ++i) {
      const QJsonValue value = object.value(QLatin1String(key(i)));
      flag(i) = value.isBool() && value.toBool();
    }
    return 0;
  }
};
