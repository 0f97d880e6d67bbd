// One watermark of an export preset: a logo file or a text, with its size, inset, opacity,
// place on the three-by-three grid, repetition, font, colours and text style.
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include "CBaseCore.h"
#include "QVQtPath.h"

class HMExportWatermarkEntry : public CBaseCore {
 public:
  // 0 is a new entry's, before its pane sets one of the two.
  enum Type { kNone = 0, kText = 1, kImage = 2 };
  // The text style's flags (the renderer's).
  enum TextStyle { kBold = 2, kItalic = 4, kUnderline = 8 };

  HMExportWatermarkEntry() = default;
  // A new entry with every field but the dirty flag (one reference for the caller).
  HMExportWatermarkEntry* copy() const;
  // "type", "expanded", the place and the logo's keys always; the text's keys for a text entry.
  QJsonObject toJson() const;
  // Missing keys read 0 for size, inset and opacity and 6 for the location; a text entry's
  // keys only for type 1 (other types keep their text fields). Older records' keys are read
  // too ("logoName", "logoUser", "fontFamily", "textColor", "fillColor", "alignment", "style").
  // Always 0.
  int fromJson(const QJsonObject& object);
  // The same place, size, inset and opacity, then a logo's file and repetition or a text's words,
  // font, colour, alignment, style and (when enabled) its fill; expanded and dirty never count.
  bool operator==(const HMExportWatermarkEntry& other) const;
  bool operator!=(const HMExportWatermarkEntry& other) const { return !(*this == other); }

  // Changed since the flag was last cleared (each setter of a new value sets it).
  bool dirty() const { return fDirty; }
  void setDirty(bool dirty) { fDirty = dirty; }
  bool expanded() const { return fExpanded; }
  void setExpanded(bool expanded) { fExpanded = expanded; }

  int type() const { return fType; }
  void setType(int type) { change(fType, type); }
  // The logo: a file name in the user's (or the program's) watermark folder, or a full path.
  const QString& logoName() const { return fLogoName; }
  bool logoUser() const { return !fFileFactory; }
  bool fileFactory() const { return fFileFactory; }
  void setLogo(const QString& name, bool user) {
    change(fLogoName, name);
    change(fFileFactory, !user);
  }
  void setWatermarkFile(const QString& name, bool factory) { setLogo(name, !factory); }
  // The logo file's full path: a full path as it is; else the file's path inside the watermark
  // extras of the extras manager (the program's when fileFactory, else the user's), a bare name
  // of an earlier record also found in the watermark preset's folder. Empty without a name or
  // for a path with an empty, "." or ".." step.
  QVQtPath logoFullPath() const;

  int size() const { return fSize; }
  void setSize(int size) { change(fSize, size); }
  int inset() const { return fInset; }
  void setInset(int inset) { change(fInset, inset); }
  int opacity() const { return fOpacity; }
  void setOpacity(int opacity) { change(fOpacity, opacity); }
  int location() const { return fLocation; }
  void setLocation(int location) { change(fLocation, location); }
  bool repeat() const { return fRepeat; }
  void setRepeat(bool repeat) { change(fRepeat, repeat); }
  const QString& text() const { return fText; }
  void setText(const QString& text) { change(fText, text); }
  const QString& fontFamily() const { return fFontFamily; }
  void setFontFamily(const QString& family) { change(fFontFamily, family); }
  void setTextFont(const QString& family) { setFontFamily(family); }
  const QColor& textColor() const { return fTextColor; }
  void setTextColor(const QColor& color) { change(fTextColor, color); }
  // The box behind the text, drawn only while it is enabled.
  const QColor& fillColor() const { return fFillColor; }
  void setFillColor(const QColor& color) { change(fFillColor, color); }
  bool fillEnabled() const { return fFillEnabled; }
  void setFillEnabled(bool enabled) { change(fFillEnabled, enabled); }
  int alignment() const { return fAlignment; }
  void setAlignment(int alignment) { change(fAlignment, alignment); }
  // The renderer's text style: kBold, kItalic and kUnderline added (0 plain).
  int style() const { return fStyle; }
  void setStyle(int style) { change(fStyle, style & (kBold | kItalic | kUnderline)); }
  bool bold() const { return fStyle & kBold; }
  bool italic() const { return fStyle & kItalic; }
  bool underline() const { return fStyle & kUnderline; }
  int toWatermarkTextStyle() const { return fStyle; }

 protected:
  ~HMExportWatermarkEntry() override = default;

 private:
  template <typename T>
  void change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    fDirty = true;
  }

  bool fDirty = false;
  bool fExpanded = false;
  int fType = kNone;
  QString fLogoName;
  bool fFileFactory = false;
  int fSize = 10;
  int fInset = 5;
  int fOpacity = 100;
  int fLocation = 6;
  bool fRepeat = false;
  QString fText;
  QString fFontFamily = QStringLiteral("Arial");
  QColor fTextColor = QColor(Qt::white);
  QColor fFillColor;
  bool fFillEnabled = false;
  int fAlignment = 0;
  int fStyle = 0;
};
