// The toning-preset combo of the effects panes that offer built-in colour presets: fills the
// pane's combo with one entry per preset (swatch, name, the preset's values) and finds values in it.
#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

#include "QVColor.h"

class QByteArray;
class ZarvoComboBox;

class QVCoreStackPaneColorData {
 public:
  // The toning values of one preset; amounts are the stored percentages / 100.
  struct ColorData {
    float balance = 0.0f;
    float highlightAmount = 0.0f;
    QVColor highlightColor;
    float shadowAmount = 0.0f;
    QVColor shadowColor;

    bool operator==(const ColorData& other) const;
    bool operator!=(const ColorData& other) const { return !(*this == other); }
  };
  using KeyToDisplayNameMap = QList<QPair<QString, QString>>;

  static const QString kColorResourceUrlPrefix;        // "AntiqueStylePresets"
  static const QString kBWTonerTypeResourceUrlPrefix;  // "BWTonerStylePresets"
  static const KeyToDisplayNameMap& kColorKeyToDisplayNameMap();
  static const KeyToDisplayNameMap& kBWToneTypeKeyToDisplayNameMap();
  static QString iconPath(const QString& prefix, const QString& key);  // ":/prefix/key.png"
  static QString dataPath(const QString& prefix, const QString& key);  // ":/prefix/key.QVEffects"
  // The values of a preset file's bytes; false (values untouched) when they are not a property
  // list dictionary within the size limit.
  static bool colorDataFromPresetData(const QByteArray& bytes, ColorData& out);

  virtual ~QVCoreStackPaneColorData();
  virtual ZarvoComboBox* colorComboBox() const = 0;
  virtual QString resourceUrlPrefix() const;
  virtual KeyToDisplayNameMap colorKeyToDisplayNameMap();

  void populateComboBoxColorData();
  void releaseComboBoxColorData();
  int indexOfColorData(const ColorData& data);

  // Fills the combo with the presets in list order and selects the first; a preset whose file is
  // missing or damaged is left out with one log line.
  void populateColorComboBox(ZarvoComboBox* combo);
  void releaseColorComboBox(ZarvoComboBox* combo);
  // The first entry whose values equal data; -1 when none or without a combo.
  int indexOfColorData(ZarvoComboBox* combo, const ColorData& data);
};

Q_DECLARE_METATYPE(QVCoreStackPaneColorData::ColorData)
