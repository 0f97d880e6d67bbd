// The effect panes' preset mixins: the 25 gradient positions and the curve sets read from the
// built-in resources into a combo box, looked up, and released; preset files that are not ours
// (too many slots, points outside the unit square, entity declarations) are refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "QVBezierCurve.h"
#include "QVCoreStackPaneCurvesData.h"
#include "QVCoreStackPanePositionData.h"
#include "ZarvoComboBox.h"

namespace {

// Supplies the combo box that the mixin fills and reads. The box has no parent widget, so the
// destructor has to delete it.
class PositionPane : public QVCoreStackPanePositionData {
 public:
  ZarvoComboBox* positionComboBox() const override { return box; }
  ZarvoComboBox* box = new ZarvoComboBox;
  ~PositionPane() override { delete box; }
};

// One class serves both preset tables: the flag switches the resource prefix and the name map
// together, which must match for the keys to lead to existing files.
class CurvesPane : public QVCoreStackPaneCurvesData {
 public:
  explicit CurvesPane(bool crossProcess = false) : fCross(crossProcess) {}
  ~CurvesPane() override {
    // The items hold plain curve pointers, each owning one reference that deleting the box would
    // not give back, so the release has to come first. Done in this destructor, virtual calls
    // still reach the overrides of this class. It also runs after tests that have already
    // released, which is fine because a second release finds no data left.
    releaseComboBoxCurvesData();
    delete box;
  }
  ZarvoComboBox* curvesComboBox() const override { return box; }
  QString resourceUrlPrefix() const override {
    return fCross ? QString::fromLatin1(kCrossProcessResourceUrlPrefix) : QVCoreStackPaneCurvesData::resourceUrlPrefix();
  }
  const KeyToDisplayName& curvesKeyToDisplayNameMap() const override {
    return fCross ? kCrossProcessKeyToDisplayNameMap() : QVCoreStackPaneCurvesData::curvesKeyToDisplayNameMap();
  }
  ZarvoComboBox* box = new ZarvoComboBox;

 private:
  bool fCross;
};

QStringList texts(const ZarvoComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// Collects the warnings a fill logs.
QStringList* gWarnings = nullptr;
// Qt takes a plain function as its message handler, which cannot capture anything, so the target
// list is reached through the global pointer. While installed, it drops messages that are not
// warnings.
void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (gWarnings && type == QtWarningMsg) *gWarnings << text;
}

}  // namespace

TEST(PositionPresets, FillsTheTwentyFivePresetsInListOrderQuietly) {
  PositionPane pane;
  // The spy is attached before the fill. Going from an empty box to row 0 would normally emit
  // currentIndexChanged, so a count of zero shows that filling does not look like a user's choice.
  QSignalSpy changed(pane.box, &QComboBox::currentIndexChanged);
  pane.populateComboBoxPositionData();
  ASSERT_EQ(pane.box->count(), 25);
  EXPECT_EQ(pane.box->currentIndex(), 0);
  EXPECT_EQ(changed.count(), 0);
  // The popup is sized to show all the presets without scrolling.
  EXPECT_EQ(pane.box->maxVisibleItems(), 25);
  EXPECT_EQ(pane.box->iconSize(), QSize(16, 16));
  // "All" comes first, then 4 sides times 3 spans times 2 speeds, 24 names, which makes 25. The
  // loops run in alphabetical order, giving "Bottom Half Fast" at row 1 and "Top Two Thirds Slow"
  // at row 24.
  QStringList expected{"All"};
  for (const char* side : {"Bottom", "Left", "Right", "Top"}) {
    for (const char* span : {"Half", "Third", "Two Thirds"}) {
      for (const char* speed : {"Fast", "Slow"}) expected << QStringLiteral("%1 %2 %3").arg(side, span, speed);
    }
  }
  EXPECT_EQ(texts(pane.box), expected);
  for (int i = 0; i < pane.box->count(); ++i) EXPECT_FALSE(pane.box->itemIcon(i).isNull()) << i;
}

TEST(PositionPresets, EntriesCarryTheFileValuesAsFractions) {
  PositionPane pane;
  pane.populateComboBoxPositionData();
  // The sampled rows cover the four sides and the three spans: a half has distance 0, a third 0.35
  // and two thirds -0.35. Fast goes with a transition of 0.05 and slow with 0.15.
  struct Row {
    const char* name;
    int angle;
    float distance, transition;
  } rows[] = {{"All", -90, -1.0f, 0.0f},
              {"Left Third Slow", 180, 0.35f, 0.15f},
              {"Bottom Two Thirds Fast", 90, -0.35f, 0.05f},
              {"Right Half Slow", 0, 0.0f, 0.15f},
              {"Top Third Fast", -90, 0.35f, 0.05f}};
  for (const Row& row : rows) {
    const int i = pane.box->findText(row.name);
    // findText gives -1 for a missing name; stopping here keeps the checks below from reading the
    // data of a row that does not exist.
    ASSERT_GE(i, 0) << row.name;
    const auto data = pane.box->itemData(i).value<QVCoreStackPanePositionData::PositionData>();
    EXPECT_EQ(data.angle, row.angle) << row.name;
    EXPECT_FLOAT_EQ(data.distance, row.distance) << row.name;
    EXPECT_FLOAT_EQ(data.transition, row.transition) << row.name;
    // The round trip, from row to data and back, must land on the same row, so no earlier preset
    // may hold an equal triple.
    EXPECT_EQ(pane.indexOfPositionData(data), i) << row.name;
  }
}

TEST(PositionPresets, LookupIsExactAndReleaseEmptiesOnlyTheData) {
  PositionPane pane;
  pane.populateComboBoxPositionData();
  // The triple (90, 0, 0.05) is "Bottom Half Fast" at row 1. Changing the transition to 0.06 or
  // the angle to 45 gives -1, as no nearest preset is chosen.
  struct Row {
    int angle;
    float distance, transition;
    int index;
  } rows[] = {{90, 0.0f, 0.05f, 1}, {90, 0.0f, 0.06f, -1}, {-90, -1.0f, 0.0f, 0}, {45, 0.0f, 0.05f, -1}};
  for (const Row& row : rows) {
    EXPECT_EQ(pane.indexOfPositionData({row.angle, row.distance, row.transition}), row.index) << row.angle << " " << row.transition;
  }
  const QStringList before = texts(pane.box);
  // Releasing clears the data but keeps rows, texts and icons, so the list looks the same to the
  // user afterwards.
  pane.releaseComboBoxPositionData();
  EXPECT_EQ(texts(pane.box), before);
  for (int i = 0; i < pane.box->count(); ++i) {
    EXPECT_FALSE(pane.box->itemData(i).isValid()) << i;
    EXPECT_FALSE(pane.box->itemIcon(i).isNull()) << i;
  }
  // Entries without data count as (0, 0, 0): the first of them answers that triple only.
  EXPECT_EQ(pane.indexOfPositionData({90, 0.0f, 0.05f}), -1);
  EXPECT_EQ(pane.indexOfPositionData({0, 0.0f, 0.0f}), 0);
}

TEST(CurvesPresets, FillsBothTablesInKeyOrderQuietly) {
  // The order of the names is the expected row order, and the length of the list is also the
  // expected popup height: 10 for the style table, 6 for cross process.
  struct Row {
    bool cross;
    QStringList names;
  } rows[] = {{false, {"Cool", "Earth", "Iris", "Lavender", "Oatmeal", "Ocean", "Slurpee", "Split Pea", "Teal", "Warm"}},
              {true, {"Blue", "Blue Strong", "Green", "Green Strong", "Yellow", "Yellow Strong"}}};
  for (const Row& row : rows) {
    CurvesPane pane(row.cross);
    QSignalSpy changed(pane.box, &QComboBox::currentIndexChanged);
    pane.populateComboBoxCurvesData();
    EXPECT_EQ(texts(pane.box), row.names);
    EXPECT_EQ(pane.box->currentIndex(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(pane.box->maxVisibleItems(), row.names.size());
    for (int i = 0; i < pane.box->count(); ++i) {
      const auto data = pane.box->itemData(i).value<QVCoreStackPaneCurvesData::CurvesData>();
      ASSERT_TRUE(data.composite && data.red && data.green && data.blue) << i;
      // The ids tell the channels apart: 0 composite, 1 red, 2 green, 3 blue. Curves that a test
      // builds for comparison use the same numbering.
      EXPECT_EQ(data.composite->id(), 0);
      EXPECT_EQ(data.red->id(), 1);
      EXPECT_EQ(data.green->id(), 2);
      EXPECT_EQ(data.blue->id(), 3);
      EXPECT_EQ(data.blue->controlPointCount(), 11);
      EXPECT_EQ(data.blue->sampleCount(), 210);
      // Every entry's own curves find it; each preset is unlike the others.
      EXPECT_EQ(pane.indexOfCurvesData(data), i) << row.names[i].toStdString();
      EXPECT_FALSE(pane.box->itemIcon(i).isNull()) << i;
    }
  }
}

TEST(CurvesPresets, CoolMovesOnlyTheBlueEndPointsAndUnchangedCurvesMatchNothing) {
  CurvesPane pane;
  pane.populateComboBoxCurvesData();
  // Row 0 is Cool, the first key of the style table. The copy holds plain pointers and no
  // references of its own, so it is good while the pane keeps its data.
  const auto cool = pane.box->itemData(0).value<QVCoreStackPaneCurvesData::CurvesData>();
  ASSERT_TRUE(cool.blue);
  // The first and last of the 11 slots hold the end points, so blue falls from about 0.80 at the
  // dark end to about 0.20 at the bright end.
  EXPECT_FLOAT_EQ(cool.blue->pointAt(0).x, 0.0078431377f);
  EXPECT_FLOAT_EQ(cool.blue->pointAt(0).y, 0.79607844f);
  EXPECT_FLOAT_EQ(cool.blue->pointAt(10).x, 1.0f);
  EXPECT_FLOAT_EQ(cool.blue->pointAt(10).y, 0.19607843f);
  // Slots 1 to 9 lie between the end points and are unused. They hold points that fail the
  // validity check, which is how an empty slot is told from a real one.
  for (int slot = 1; slot < 10; ++slot) EXPECT_FALSE(QVBezierCurve::isValidControlPoint(cool.blue->pointAt(slot))) << slot;

  // Reference curves built with the presets' own sizes, 210 samples and 11 points, and reset to
  // the default shape, so that a difference found below comes from the points.
  QVBezierCurve composite(0, 210, 11), red(1, 210, 11), green(2, 210, 11), blue(3, 210, 11);
  for (QVBezierCurve* c : {&composite, &red, &green, &blue}) {
    c->reset();
    c->calculateCurve();
  }
  EXPECT_TRUE(*cool.composite == composite);
  EXPECT_TRUE(*cool.red == red);
  EXPECT_FALSE(*cool.blue == blue);
  // Composite and red equal those of Cool, but blue does not, and the lookup answers -1: a partial
  // match is not enough.
  EXPECT_EQ(pane.indexOfCurvesData({&composite, &red, &green, &blue}), -1);
  CurvesPane cross(true);
  cross.populateComboBoxCurvesData();
  EXPECT_EQ(cross.indexOfCurvesData({&composite, &red, &green, &blue}), -1);
}

TEST(CurvesPresets, ReleaseGivesEachCurveBackOnce) {
  CurvesPane pane;
  pane.populateComboBoxCurvesData();
  // Hold an extra reference of every curve, so the release can be counted.
  std::vector<QVRef<QVBezierCurve>> held;
  // These copies own nothing. The references in held keep the curves alive after the release, so
  // the last lookup can still pass entries[3] without touching freed objects.
  std::vector<QVCoreStackPaneCurvesData::CurvesData> entries;
  for (int i = 0; i < pane.box->count(); ++i) {
    const auto data = pane.box->itemData(i).value<QVCoreStackPaneCurvesData::CurvesData>();
    entries.push_back(data);
    for (QVBezierCurve* c : {data.composite, data.red, data.green, data.blue}) {
      // Checked before the extra reference is taken: 1 means the combo item is the sole owner. A
      // curve shared by two slots would already read 2 at its second visit.
      EXPECT_EQ(c->RefCount(), 1);
      held.push_back(QVRef<QVBezierCurve>::Retain(c));
    }
  }
  pane.releaseComboBoxCurvesData();
  // The count went from 1 to 2 with the held reference, and must be back at 1 after one release.
  for (const auto& ref : held) EXPECT_EQ(ref->RefCount(), 1);
  for (int i = 0; i < pane.box->count(); ++i) EXPECT_FALSE(pane.box->itemData(i).isValid()) << i;
  EXPECT_EQ(pane.box->count(), 10);
  // A second release must find nothing to give back. If it released the curves again, the held
  // references would be the ones lost and the curves destroyed.
  pane.releaseComboBoxCurvesData();
  for (const auto& ref : held) EXPECT_EQ(ref->RefCount(), 1);
  // Nothing is found once released, not even an entry's former curves.
  EXPECT_EQ(pane.indexOfCurvesData(entries[3]), -1);
}

// Preset files written by the test: what the reader keeps and what it refuses, one warning per
// refused preset naming the file.
TEST(CurvesPresets, RefusesPresetFilesOutsideWhatOursHold) {
  QFile cool(":/CurvesStylePresets/Cool.QVEffects");
  ASSERT_TRUE(cool.open(QIODevice::ReadOnly));
  const QString good = QString::fromUtf8(cool.readAll());
  const QString firstBluePoint = QStringLiteral("<real>0.0078431377</real>");
  // Guards the rows below: replacing a text that does not occur changes nothing, and the point
  // rows would then test an unmodified, valid file.
  ASSERT_TRUE(good.contains(firstBluePoint));
  // The rows are edits of the shipped Cool file. Each starts from a fresh copy, because
  // QString::replace changes the string it is called on.
  struct Row {
    const char* name;
    QString text;
    bool kept;
    const char* why;  // part of the warning
  } rows[] = {
      {"Good", good, true, ""},
      {"TwelveSlots", QString(good).replace("<integer>11</integer>", "<integer>12</integer>"), false, "count 12"},
      {"PointOutside", QString(good).replace(firstBluePoint, "<real>1.5</real>"), false, "outside 0..1"},
      {"NegativePoint", QString(good).replace(firstBluePoint, "<real>-0.25</real>"), false, "outside 0..1"},
      {"MissingX", QString(good).replace("<key>controlPointX</key>\n\t\t\t\t<real>0.0078431377</real>\n", ""), true, ""},
      {"NoRedCurve", QString(good).replace("<key>curveRed</key>", "<key>curveRedd</key>"), false, "no curve curveRed"},
      {"Entity", QString(good).replace("<plist version=\"1.0\">",
                                       "<!DOCTYPE plist [<!ENTITY x \"y\">]>\n<plist version=\"1.0\">"),
       false, "not a dictionary"},
      {"NotAPlist", QStringLiteral("hello"), false, "not a dictionary"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Row& row : rows) {
    const QString path = dir.filePath(QString::fromLatin1(row.name) + ".QVEffects");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(row.text.toUtf8());
    // Closing flushes the written text to disk before the reader opens the same path.
    f.close();
    QStringList warnings;
    // The list is set before the handler goes in and cleared after it comes out, so the handler
    // does not write to a list that has gone out of scope.
    gWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    QVCoreStackPaneCurvesData::CurvesData data;
    const bool read = QVCoreStackPaneCurvesData::readPreset(path, &data);
    // The previous handler is restored before the checks, so the capture covers the read alone and
    // an early return from a failed ASSERT cannot leave this one installed.
    qInstallMessageHandler(previous);
    gWarnings = nullptr;
    EXPECT_EQ(read, row.kept) << row.name;
    if (row.kept) {
      EXPECT_TRUE(warnings.isEmpty()) << row.name << " " << warnings.join('|').toStdString();
      ASSERT_TRUE(data.composite && data.red && data.green && data.blue) << row.name;
      // A point without its x value does not refuse the file: slot 0 simply ends up as an invalid,
      // unused point.
      if (QString(row.name) == "MissingX") EXPECT_FALSE(QVBezierCurve::isValidControlPoint(data.blue->pointAt(0)));
      // A successful read hands the caller one reference to each curve, and no combo box takes
      // them over here, so the test gives them back itself.
      for (QVBezierCurve* c : {data.composite, data.red, data.green, data.blue}) c->Release();
    } else {
      // After a refusal all four pointers are null, including for NoRedCurve, where just one curve
      // is missing. The caller has nothing to release.
      EXPECT_FALSE(data.composite || data.red || data.green || data.blue) << row.name;
      ASSERT_EQ(warnings.size(), 1) << row.name << " " << warnings.join('|').toStdString();
      EXPECT_TRUE(warnings[0].contains(row.why)) << warnings[0].toStdString();
      EXPECT_TRUE(warnings[0].contains(path)) << warnings[0].toStdString();
    }
  }
}

TEST(PositionPresets, AFileThatIsNotAPropertyListIsLeftOutWithOneLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // An empty dictionary is a valid preset whose values are all taken as zero. Broken XML and
  // 307,200 bytes of blanks are refused with one warning each.
  struct Row {
    const char* name;
    QByteArray text;
    bool kept;
    int angle;
  } rows[] = {
      {"NoKeys", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n", true, 0},
      {"Broken", "<plist><dict><key>angle</key>", false, 0},
      {"Huge", QByteArray(300 * 1024, ' '), false, 0},
  };
  for (const Row& row : rows) {
    const QString path = dir.filePath(QString::fromLatin1(row.name) + ".QVEffects");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(row.text);
    f.close();
    QStringList warnings;
    gWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    // Starts from values that no row expects, so the zeros checked below prove that the reader
    // overwrote them, also when it refuses the file.
    QVCoreStackPanePositionData::PositionData data{7, 1.0f, 1.0f};
    const bool read = QVCoreStackPanePositionData::readPreset(path, &data);
    qInstallMessageHandler(previous);
    gWarnings = nullptr;
    EXPECT_EQ(read, row.kept) << row.name;
    EXPECT_EQ(warnings.size(), row.kept ? 0 : 1) << row.name << " " << warnings.join('|').toStdString();
    EXPECT_EQ(data.angle, row.angle) << row.name;
    EXPECT_EQ(data.distance, 0.0f) << row.name;
  }
}
