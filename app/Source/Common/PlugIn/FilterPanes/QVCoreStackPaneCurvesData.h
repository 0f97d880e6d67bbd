// The colour-curve presets of the effect panes that offer them: their combo box filled with sets of
// four tone curves read from the built-in preset files, looked up by curves, and given back.
#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

class QVBezierCurve;
class ZarvoComboBox;

class QVCoreStackPaneCurvesData {
 public:
  // The four curves of one entry. The entry holds one reference of each; copies share them
  // without references, and releasing the box gives the references back.
  struct CurvesData {
    QVBezierCurve* composite = nullptr;
    QVBezierCurve* red = nullptr;
    QVBezierCurve* green = nullptr;
    QVBezierCurve* blue = nullptr;
  };
  // Keys in case-sensitive order, each with its translated name.
  using KeyToDisplayName = QList<QPair<QString, QString>>;

  static const char* const kCurvesResourceUrlPrefix;        // "CurvesStylePresets"
  static const char* const kCrossProcessResourceUrlPrefix;  // "CrossProcessStylePresets"
  static const KeyToDisplayName& kCurvesKeyToDisplayNameMap();
  static const KeyToDisplayName& kCrossProcessKeyToDisplayNameMap();
  // The most control-point slots a preset curve may have.
  static constexpr int kMaxPresetControlPoints = 11;

  virtual ~QVCoreStackPaneCurvesData();
  virtual ZarvoComboBox* curvesComboBox() const = 0;
  virtual QString resourceUrlPrefix() const;
  virtual const KeyToDisplayName& curvesKeyToDisplayNameMap() const;

  void populateComboBoxCurvesData();
  void releaseComboBoxCurvesData();
  int indexOfCurvesData(const CurvesData& data) const;

  // Fills the box quietly, entry 0 selected. A preset whose file does not read, lacks a curve,
  // has more than 11 slots or a point outside 0..1 is left out with one log line.
  void populateCurvesComboBox(ZarvoComboBox* box) const;
  // Reads one preset file (a resource or any file) into four new curves, one reference each.
  // False with one log line, and no curves, when the file does not read, lacks a curve, has
  // more than 11 slots or a point outside 0..1.
  static bool readPreset(const QString& path, CurvesData* out);
  // Gives back each entry's curve references and empties its data; a second call frees nothing.
  static void releaseCurvesComboBox(ZarvoComboBox* box);
  // The first entry whose four curves equal data's (composite, red, green, blue), or -1.
  static int indexOfCurvesData(const ZarvoComboBox* box, const CurvesData& data);
};

Q_DECLARE_METATYPE(QVCoreStackPaneCurvesData::CurvesData)
