// One watermark of an export preset: a logo file or a text, with its size, inset, opacity,
// place on the three-by-three grid, repetition, font and colours.
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include "CBaseCore.h"
#include "QVQtPath.h"

class HMExportWatermarkEntry : public CBaseCore {
 public:
  enum Type { kText = 1, kImage = 2 };

  HMExportWatermarkEntry() = default;
  // A new entry with every field (one reference for the caller).
  HMExportWatermarkEntry* copy() const;
  QJsonObject toJson() const;
  // Each key with the new entry's value when missing or of another type. Always 0.
  int fromJson(const QJsonObject& object);

  int type() const { return fType; }
  void setType(int type) { fType = type; }
  // The logo: a file name in the user's (or the shared) watermark folder, or a full path.
  const QString& logoName() const { return fLogoName; }
  bool logoUser() const { return fLogoUser; }
  void setLogo(const QString& name, bool user) {
    fLogoName = name;
    fLogoUser = user;
  }
  // The logo file's full path (empty without a name or for a name that is no single file name
  // and no full path).
  QVQtPath logoFullPath() const;

  int size() const { return fSize; }
  void setSize(int size) { fSize = size; }
  int inset() const { return fInset; }
  void setInset(int inset) { fInset = inset; }
  int opacity() const { return fOpacity; }
  void setOpacity(int opacity) { fOpacity = opacity; }
  int location() const { return fLocation; }
  void setLocation(int location) { fLocation = location; }
  bool repeat() const { return fRepeat; }
  void setRepeat(bool repeat) { fRepeat = repeat; }
  const QString& text() const { return fText; }
  void setText(const QString& text) { fText = text; }
  const QString& fontFamily() const { return fFontFamily; }
  void setFontFamily(const QString& family) { fFontFamily = family; }
  const QColor& textColor() const { return fTextColor; }
  void setTextColor(const QColor& color) { fTextColor = color; }
  // The box behind the text (invalid: none).
  const QColor& fillColor() const { return fFillColor; }
  void setFillColor(const QColor& color) { fFillColor = color; }
  int alignment() const { return fAlignment; }
  void setAlignment(int alignment) { fAlignment = alignment; }
  int style() const { return fStyle; }
  void setStyle(int style) { fStyle = style; }

 protected:
  ~HMExportWatermarkEntry() override = default;

 private:
  int fType = kText;
  QString fLogoName;
  bool fLogoUser = true;
  int fSize = 50;
  int fInset = 0;
  int fOpacity = 100;
  int fLocation = 4;
  bool fRepeat = false;
  QString fText;
  QString fFontFamily;
  QColor fTextColor = QColor(Qt::white);
  QColor fFillColor;
  int fAlignment = 0;
  int fStyle = 0;
};
