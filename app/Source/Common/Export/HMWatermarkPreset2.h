// The watermark preset: its stored JSON form as the print settings keep it, the watermark
// folders, and the rendering of a logo or text watermark onto a photo's pixels: placed on the
// three-by-three grid with its size, inset and opacity, a logo repeated along its row on request.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include "QVCoreTypes.h"
#include "QVQtPath.h"

// One image of the watermark folders: its file name and whether it lies in the user's folder.
struct HMWatermarkImage {
  QString name;
  bool user = false;
  bool operator==(const HMWatermarkImage&) const = default;
};

class HMWatermarkPreset2 {
 public:
  HMWatermarkPreset2() = default;
  // A copy carries the stored fields only (size, inset, opacity, location, image, user flag,
  // style id); the logging, repetition and text settings keep their defaults, or the assigned
  // record's own.
  HMWatermarkPreset2(const HMWatermarkPreset2& other) { copyStored(other); }
  HMWatermarkPreset2& operator=(const HMWatermarkPreset2& other) {
    copyStored(other);
    return *this;
  }

  // The JSON description: "version" 1, "image_name", "user", "opacity", "size", "inset",
  // "location", and with includeStyleID a non-empty "style_id". 0.
  int createInfo(bool includeStyleID, QByteArray& out) const;
  // Reads a description: 1005 (logged) for text that does not parse, the preset unchanged; the
  // keys "version" to "location" are required in that order, the first missing one ends the read
  // with 1016 (logged) keeping what was read; a "style_id" that is missing keeps the held one.
  int loadInfo(const QByteArray& info);
  // The defaults of the stored fields; the others stay.
  void initDefaults();

  // The image (a file name in the user's or the shared watermark folder).
  void setImage(bool user, const QString& imageName) {
    fUser = user;
    fImageName = imageName;
  }
  const QString& imageName() const { return fImageName; }
  bool user() const { return fUser; }
  QString styleID() const { return fStyleID; }
  void setStyleID(const QString& styleID) { fStyleID = styleID; }
  bool isValid() const { return !fImageName.isEmpty(); }
  bool isEqualNoStyleID(const HMWatermarkPreset2& other) const {
    return fSize == other.fSize && fInset == other.fInset && fOpacity == other.fOpacity &&
           fLocation == other.fLocation && fImageName == other.fImageName && fUser == other.fUser;
  }
  bool operator==(const HMWatermarkPreset2& other) const { return isEqualNoStyleID(other) && fStyleID == other.fStyleID; }
  bool operator!=(const HMWatermarkPreset2& other) const { return !(*this == other); }
  bool isWatermarkImageEqual(const HMWatermarkPreset2& other) const {
    return fImageName == other.fImageName && fLocation == other.fLocation;
  }

  // ---- placement and rendering (not part of the description) ----
  void setLogging(int logging) { fLogging = logging; }
  void setSize(int percent) { fSize = percent; }
  int size() const { return fSize; }
  void setInset(int percent) { fInset = percent; }
  int inset() const { return fInset; }
  void setOpacity(int percent) { fOpacity = percent; }
  int opacity() const { return fOpacity; }
  // 0 top-left ... 8 bottom-right, rows from the top; another value: the photo's origin.
  void setLocation(int location) { fLocation = location; }
  int location() const { return fLocation; }
  void setRepeat(bool repeat) { fRepeat = repeat; }
  void setText(const QString& text) { fText = text; }
  void setFontFamily(const QString& family) { fFontFamily = family; }
  void setTextColor(const QColor& color) { fTextColor = color; }
  void setTextFillColor(const QColor& color) {
    fTextFillColor = color;
    fHasFillColor = color.isValid();
  }
  // 0 left, 1 centre, 2 right.
  void setTextAlignment(int alignment) { fTextAlignment = alignment; }
  // Bits: 2 bold, 4 italic, 8 underlined.
  void setTextStyle(int style) { fTextStyle = style; }

  // The cell a location reaches when the photo turns 90 degrees clockwise.
  static int watermarkLocationRotate90Clockwise(int location);
  // Where a logo of the watermark's size goes on the photo (relative to its origin).
  _QVRect createWatermarkFrame(const _QVRect& photo, bool rotate, const _QVRect& watermark) const;
  // The photo with the logo drawn into its frame (repeated to the right along the row on
  // request) at opacity (0 to 1). 1005 for a null photo or logo.
  int createImage(QImage& photo, const QImage& logo, const _QVRect& frame, float opacity) const;
  // The photo with the text drawn in its box at opacity (0 to 1). 1002 when the text layer
  // cannot be made.
  int createTextWatermark(QImage& photo, float opacity) const;
  // The text alone over a transparent picture of width by height. 1002 for no picture.
  int renderTextImage(QImage& target) const;

  // The watermark folder "Watermarks/Zelk" of the user's (or the shared) extras, made on
  // request: 0, or 1002 when there is none.
  static int watermarkPath(bool user, bool create, QVQtPath& out);
  // The images of the shared folder, then of the user's (folders that are not there are passed
  // over), each folder's files that are not hidden sorted by name without regard to case. 0.
  static int loadImageList(QList<HMWatermarkImage>& out);
  static void loadImageListUser(const QVQtPath& folder, bool user, QList<HMWatermarkImage>& out);
  // Copies the file (a regular file of at most kMaxWatermarkFileBytes) into the user's folder
  // (made when missing) under its own name, or under name when one is given, through the save
  // writer, 0600: 0, 1005 for no such file, 1003 when it cannot be stored (a file of that name
  // already there is kept; a link there is replaced as a name, never written through; a FIFO or
  // device there is refused).
  static constexpr qint64 kMaxWatermarkFileBytes = 256 << 20;
  static int importWatermarkImage(const QVQtPath& path, const QString& name = QString());

 private:
  void copyStored(const HMWatermarkPreset2& other) {
    fSize = other.fSize;
    fInset = other.fInset;
    fOpacity = other.fOpacity;
    fLocation = other.fLocation;
    fImageName = other.fImageName;
    fUser = other.fUser;
    fStyleID = other.fStyleID;
  }

  QString fImageName;
  bool fUser = true;
  QString fStyleID;
  int fLogging = 0;
  int fSize = 50;
  int fInset = 0;
  int fOpacity = 100;
  int fLocation = 4;
  bool fRepeat = false;
  QString fText;
  QString fFontFamily;
  QColor fTextColor;
  QColor fTextFillColor;
  bool fHasFillColor = false;
  int fTextAlignment = 0;
  int fTextStyle = 0;
};
