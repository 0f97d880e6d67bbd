// The toning-preset combo of the effects panes: both built-in lists fill in order with their
// values and swatches, values are found again, released data is gone, unreadable presets are left out.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>

#include "QVCoreStackPaneColorData.h"
#include "ZarvoComboBox.h"

namespace {

using ColorData = QVCoreStackPaneColorData::ColorData;

// A pane's side of the mixin: its combo, and optionally the toner list or an extra key.
class ColorPane : public QVCoreStackPaneColorData {
 public:
  // The flag picks the built-in list, and the extra keys are names added to it that need not have
  // a preset behind them.
  explicit ColorPane(bool toners, QStringList extraKeys = {}) : fToners(toners), fExtra(std::move(extraKeys)) {}
  ZarvoComboBox* colorComboBox() const override { return fCombo.get(); }
  // The prefix and the name map below switch on the same flag, so the keys and the location of
  // their presets belong to one list.
  QString resourceUrlPrefix() const override {
    return fToners ? kBWTonerTypeResourceUrlPrefix : QVCoreStackPaneColorData::resourceUrlPrefix();
  }
  KeyToDisplayNameMap colorKeyToDisplayNameMap() override {
    KeyToDisplayNameMap map = fToners ? kBWToneTypeKeyToDisplayNameMap() : QVCoreStackPaneColorData::colorKeyToDisplayNameMap();
    // Each extra key goes in at position 1 and serves as its own display name. The first entry
    // stays first, and several extra keys end up in reverse order: A, then B gives first, B, A.
    for (const QString& key : fExtra) map.insert(1, {key, key});
    return map;
  }

 private:
  std::unique_ptr<ZarvoComboBox> fCombo = std::make_unique<ZarvoComboBox>();
  bool fToners;
  QStringList fExtra;
};

// Amounts are given in whole percent, the way the presets store them, so 39 becomes 0.39. The
// divisor is a float because integer division would turn every value below 100 into 0.
ColorData Values(int balance, int hiAmount, QVColor hi, int shAmount, QVColor sh) {
  ColorData data;
  data.balance = balance / 100.0f;
  data.highlightAmount = hiAmount / 100.0f;
  data.highlightColor = hi;
  data.shadowAmount = shAmount / 100.0f;
  data.shadowColor = sh;
  return data;
}

TEST(ColorPresets, BothListsFillInOrderWithTheFirstSelectedAndNoSignal) {
  struct Case {
    bool toners;
    int count;
    const char* first;
    const char* last;
  };
  for (const Case& c : {Case{false, 13, "Athens", "Yalta"}, Case{true, 30, "None", "Sepia 3"}}) {
    SCOPED_TRACE(c.first);
    ColorPane pane(c.toners);
    ZarvoComboBox* combo = pane.colorComboBox();
    // Left over from an earlier fill. If populating did not clear the combo first, the count would
    // be one too high and this text would come first.
    combo->addItem("stale");
    // The spy is made after the stale entry, since adding an item to an empty combo changes the
    // current index and would be counted.
    QSignalSpy changed(combo, &QComboBox::currentIndexChanged);
    pane.populateComboBoxColorData();
    ASSERT_EQ(combo->count(), c.count);
    EXPECT_EQ(combo->itemText(0), c.first);
    EXPECT_EQ(combo->itemText(c.count - 1), c.last);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->maxVisibleItems(), c.count);
    EXPECT_EQ(combo->iconSize(), QSize(16, 16));
    EXPECT_EQ(changed.count(), 0);
    // Filling must be silent, but a block that outlasted it would also swallow the user's later
    // choices.
    EXPECT_FALSE(combo->signalsBlocked());
    for (int i = 0; i < combo->count(); ++i) {
      EXPECT_FALSE(combo->itemIcon(i).isNull()) << combo->itemText(i).toStdString();
      // The type matters because lookups read the entry back as ColorData, and a value of another
      // type that does not convert would come out as a default one without any error.
      EXPECT_EQ(combo->itemData(i).metaType(), QMetaType::fromType<ColorData>()) << combo->itemText(i).toStdString();
    }
  }
}

TEST(ColorPresets, EntriesCarryTheirPresetsValues) {
  struct Case {
    bool toners;
    const char* name;
    ColorData expected;
  };
  const Case cases[] = {
      {false, "Berlin", Values(39, 52, QVColor(255, 245, 187, 255), 60, QVColor(21, 32, 58, 255))},
      {false, "New York", Values(60, 60, QVColor(228, 213, 189, 255), 90, QVColor(39, 26, 33, 255))},
      {true, "None", Values(50, 0, QVColor(146, 148, 134, 255), 0, QVColor(39, 48, 51, 255))},
      {true, "Gold & Iron Blue", Values(50, 35, QVColor(202, 213, 201, 255), 45, QVColor(57, 56, 54, 255))},
      {true, "Black Tea 3", Values(60, 100, QVColor(255, 242, 224, 255), 35, QVColor(59, 24, 1, 255))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColorPane pane(c.toners);
    pane.populateComboBoxColorData();
    // Looked up by name, so these cases do not depend on where the entry stands in the list.
    const int index = pane.colorComboBox()->findText(c.name);
    ASSERT_GE(index, 0);
    const auto data = pane.colorComboBox()->itemData(index).value<ColorData>();
    EXPECT_FLOAT_EQ(data.balance, c.expected.balance);
    EXPECT_FLOAT_EQ(data.highlightAmount, c.expected.highlightAmount);
    EXPECT_FLOAT_EQ(data.shadowAmount, c.expected.shadowAmount);
    EXPECT_TRUE(data.highlightColor == c.expected.highlightColor);
    EXPECT_TRUE(data.shadowColor == c.expected.shadowColor);
    // The way back from values to entry has to give the same index, which needs these values to be
    // unique within the list.
    EXPECT_EQ(pane.indexOfColorData(c.expected), index);
  }
}

TEST(ColorPresets, ValuesDifferingInAnyFieldAreNotFound) {
  ColorPane pane(true);
  pane.populateComboBoxColorData();
  // The same numbers as Berlin in the other list, yet here they are found at index 1 of the toner
  // list: the search covers the pane's own combo only.
  const ColorData ambrotype = Values(39, 52, QVColor(255, 245, 187, 255), 60, QVColor(21, 32, 58, 255));
  EXPECT_EQ(pane.indexOfColorData(ambrotype), 1);
  // Most steps are as small as the field allows, such as blue 187 to 186 or 0.52 to 0.53, so the
  // match has no tolerance of that size. Alpha counts as well as the visible channels.
  const std::function<void(ColorData&)> changes[] = {
      [](ColorData& d) { d.balance += 0.01f; },
      [](ColorData& d) { d.highlightAmount = 0.53f; },
      [](ColorData& d) { d.highlightColor.setBlue(186); },
      [](ColorData& d) { d.highlightColor.setAlpha(254); },
      [](ColorData& d) { d.shadowAmount = 0.0f; },
      [](ColorData& d) { d.shadowColor.setRed(22); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    // A fresh copy for each change, so that exactly one field differs every time.
    ColorData changed = ambrotype;
    changes[i](changed);
    EXPECT_EQ(pane.indexOfColorData(changed), -1) << "change " << i;
  }
  // A null combo and an empty one both answer -1, the same as values that are not listed.
  EXPECT_EQ(pane.indexOfColorData(nullptr, ambrotype), -1);
  ZarvoComboBox empty;
  EXPECT_EQ(pane.indexOfColorData(&empty, ambrotype), -1);
}

TEST(ColorPresets, ReleasingDropsEveryEntrysValuesAndKeepsTheEntries) {
  ColorPane pane(false);
  pane.populateComboBoxColorData();
  pane.releaseComboBoxColorData();
  ZarvoComboBox* combo = pane.colorComboBox();
  ASSERT_EQ(combo->count(), 13);
  for (int i = 0; i < combo->count(); ++i) EXPECT_FALSE(combo->itemData(i).isValid());
  // These are Berlin's values. The entry is still in the combo, but with its data released it can
  // no longer be matched.
  EXPECT_EQ(pane.indexOfColorData(Values(39, 52, QVColor(255, 245, 187, 255), 60, QVColor(21, 32, 58, 255))), -1);
  pane.releaseColorComboBox(nullptr);  // without a combo nothing happens
}

TEST(ColorPresets, APresetWithoutItsFileIsLeftOut) {
  ColorPane pane(false, {"Atlantis"});
  pane.populateComboBoxColorData();
  EXPECT_EQ(pane.colorComboBox()->count(), 13);
  EXPECT_EQ(pane.colorComboBox()->findText("Atlantis"), -1);
  // The unreadable key was placed at position 1, so Berlin there shows that the later entries
  // close up and no blank row remains.
  EXPECT_EQ(pane.colorComboBox()->itemText(1), "Berlin");
}

TEST(ColorPresets, PresetBytesThatAreNotAPresetDictionaryAreRefused) {
  // Deliberately sparse: one amount and a single channel of one colour, which leaves the other
  // fields to their defaults.
  const QByteArray dict =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>balance</key><integer>20</integer>"
      "<key>shadowColor</key><dict><key>red</key><integer>9</integer></dict></dict></plist>";
  struct Case {
    const char* what;
    QByteArray bytes;
    bool ok;
  };
  // The oversized case is still well-formed, since spaces between elements are allowed, so its
  // size alone gets it refused. The tag occurs twice and both are padded, which adds 140000 bytes.
  // The replacement works on a copy because replace changes the array in place.
  const Case cases[] = {
      {"empty", QByteArray(), false},
      {"not a property list", "{ balance = 20", false},
      {"an array", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array></plist>", false},
      {"cut short", dict.left(dict.size() / 2), false},
      {"too large", QByteArray(dict).replace("<dict>", "<dict>" + QByteArray(70000, ' ')), false},
      {"sparse dictionary", dict, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No field starts at its default, so the checks can tell a value that was left alone from one
    // that was overwritten: the highlight amount has to go from 0.02 to 0 when its key is absent.
    ColorData data = Values(1, 2, QVColor(3, 4, 5, 6), 7, QVColor(8, 9, 10, 11));
    ASSERT_EQ(QVCoreStackPaneColorData::colorDataFromPresetData(c.bytes, data), c.ok);
    if (!c.ok) {
      EXPECT_FLOAT_EQ(data.balance, 0.01f);  // untouched
      continue;
    }
    // Missing numbers read as 0, missing channels at 0 and a missing alpha at 255.
    EXPECT_FLOAT_EQ(data.balance, 0.2f);
    EXPECT_FLOAT_EQ(data.highlightAmount, 0.0f);
    EXPECT_TRUE(data.highlightColor == QVColor(0, 0, 0, 255));
    EXPECT_TRUE(data.shadowColor == QVColor(9, 0, 0, 255));
  }
}

}  // namespace
