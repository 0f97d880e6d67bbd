// The gradient-position presets of the effect panes whose effect has a position: their combo
// box filled with the 25 built-in positions (swatch, name, angle/distance/transition) and looked up.
#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

class ZarvoComboBox;

class QVCoreStackPanePositionData {
 public:
  // One entry's values: the angle in degrees, distance and transition as fractions (the file's
  // percentages divided by 100).
  struct PositionData {
    int32_t angle = 0;
    float distance = 0.0f;
    float transition = 0.0f;
  };
  using KeyToDisplayName = QList<QPair<QString, QString>>;

  // The resource folder and the (file key, translated name) list, in the combo box's order.
  static const char* const kPositionResourceUrlPrefix;  // "PhotoFilterPresets"
  static const KeyToDisplayName& kPositionKeyToDisplayNameMap();

  virtual ~QVCoreStackPanePositionData();
  virtual ZarvoComboBox* positionComboBox() const = 0;
  virtual QString resourceUrlPrefix() const;
  virtual const KeyToDisplayName& positionKeyToDisplayNameMap() const;

  // The pane's own combo box (positionComboBox()).
  void populateComboBoxPositionData();
  void releaseComboBoxPositionData();
  int indexOfPositionData(const PositionData& data) const;

  // Fills the box quietly (no change signal), entry 0 selected. A preset whose data file is
  // missing or does not read is left out with one log line.
  void populatePositionComboBox(ZarvoComboBox* box) const;
  // Reads one preset file (a resource or any file); false with one log line when it does not
  // read as a dictionary property list. A missing key reads as 0.
  static bool readPreset(const QString& path, PositionData* out);
  // Empties every entry's data; entries, icons and texts stay.
  static void releasePositionComboBox(ZarvoComboBox* box);
  // The first entry whose angle equals and whose two fractions compare exactly equal, or -1.
  static int indexOfPositionData(const ZarvoComboBox* box, const PositionData& data);
};

Q_DECLARE_METATYPE(QVCoreStackPanePositionData::PositionData)
