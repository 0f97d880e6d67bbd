// How the text tool's changes are kept: each property of a selected box one "Text Edited" step
// whose undo brings back the stored HTML byte for byte and whose redo the changed one, the other
// boxes untouched; changes made while typing kept with the typing's one step; and the bar showing
// the properties of whichever box is selected, also after an undo.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QToolButton>

#include <functional>

#include "HMSettings.h"
#include "TextToolSupport.h"

namespace {

using texttoolsupport::TextToolTest;
using Tool = HMTextToolCtrlr2;

class TextStorage : public TextToolTest {
 protected:
  void TearDown() override {
    TextToolTest::TearDown();
    HMSettings::sharedInstance()->setTextToolTextProperties(_QVTextToolUiProperties());
  }
  QString html(const QString& id) const {
    for (const auto& area : doc->textSettings())
      if (area.uniqueTextAreaId() == id) return area.html();
    return QString();
  }
  const QVCoreStackSettingsForTextElement* area(const QString& id) const {
    for (const auto& a : doc->textSettings())
      if (a.uniqueTextAreaId() == id) return &a;
    return nullptr;
  }
};

TEST_F(TextStorage, EachChangeOfASelectedBoxUndoesToTheStoredHtmlAndRedoesToTheChanged) {
  const QString mine = addBox({50, 50}, QStringLiteral("Mine"));
  const QString other = addBox({300, 200}, QStringLiteral("Other"));
  const QString otherHtml = html(other);
  tool.select(mine);
  const struct {
    const char* what;
    std::function<void()> set;
    bool htmlChanges;
  } rows[] = {
      {"italics", [this] { tool.setTextItalics(true); }, true},
      {"underline", [this] { tool.setTextUnderline(true); }, true},
      {"family", [this] { tool.setTextFamily(QStringLiteral("Liberation Serif")); }, true},
      {"right aligned", [this] { tool.setTextAlign(3); }, true},
      {"background opacity", [this] { tool.setBackgroundOpacity(30); }, false},
  };
  for (const auto& row : rows) {
    const int before = history.count();
    const QString was = html(mine);
    const QVCoreStackSettingsForTextElement old = *area(mine);
    row.set();
    ASSERT_EQ(history.count(), before + 1) << row.what;
    EXPECT_EQ(history.text(before), "Text Edited") << row.what;
    const QString changed = html(mine);
    const QVCoreStackSettingsForTextElement now = *area(mine);
    EXPECT_EQ(changed != was, row.htmlChanges) << row.what;
    history.undo();
    EXPECT_EQ(html(mine), was) << row.what;
    EXPECT_EQ(area(mine)->backgroundOpacity(), old.backgroundOpacity()) << row.what;
    EXPECT_EQ(tool.selectedId(), mine) << row.what;
    history.redo();
    EXPECT_EQ(html(mine), changed) << row.what;
    EXPECT_EQ(area(mine)->backgroundOpacity(), now.backgroundOpacity()) << row.what;
    EXPECT_EQ(html(other), otherHtml) << row.what;
    EXPECT_EQ(plain(mine), "Mine") << row.what;
  }
  // The same value again is no step.
  const int count = history.count();
  tool.setBackgroundOpacity(30);
  tool.setTextAlign(3);
  EXPECT_EQ(history.count(), count);
}

TEST_F(TextStorage, ChangesWhileTypingAreKeptWithTheTypingsOneStep) {
  const QString id = addBox({50, 50}, QStringLiteral("Word"));
  const QString was = html(id);
  const int before = history.count();
  tool.startEditing(id);
  tool.setBackgroundFill(true);
  tool.setBackgroundColor(QColor(0, 128, 0));
  tool.setTextItalics(true);  // the whole text is selected
  EXPECT_EQ(history.count(), before);
  tool.commitEditing();
  ASSERT_EQ(history.count(), before + 1);
  EXPECT_EQ(history.text(before), "Text Edited");
  EXPECT_TRUE(area(id)->backgroundFill());
  EXPECT_EQ(area(id)->backgroundColor(), QColor(0, 128, 0));
  EXPECT_TRUE(html(id).contains("font-style:italic")) << html(id).toStdString();
  const QString changed = html(id);
  // One undo takes the whole of it back.
  history.undo();
  EXPECT_EQ(html(id), was);
  EXPECT_FALSE(area(id)->backgroundFill());
  history.redo();
  EXPECT_EQ(html(id), changed);
  EXPECT_TRUE(area(id)->backgroundFill());
}

TEST_F(TextStorage, TheBarShowsTheSelectedBoxAndFollowsUndo) {
  const QString plainBox = addBox({50, 50}, QStringLiteral("Plain"));
  const QString styled = addBox({300, 200}, QStringLiteral("Styled"));
  tool.select(styled);
  tool.setTextSize(40);
  tool.setTextBold(true);
  tool.setTextAlign(2);
  tool.setTextOpacity(55);
  tool.setBackgroundFill(true);
  tool.setLineSpacing(2.0);
  tool.setCharacterSpacing(4);
  // Back to the stock defaults: what the bar shows below comes from the boxes alone.
  HMSettings::sharedInstance()->setTextToolTextProperties(_QVTextToolUiProperties());
  auto* size = barControl<QDoubleSpinBox>("textSizeField");
  auto* bold = barControl<QToolButton>("textBoldButton");
  auto* align = barControl<QComboBox>("textAlignBox");
  auto* opacity = barControl<QSpinBox>("textOpacityField");
  auto* fill = barControl<QCheckBox>("textBackgroundCheck");
  auto* line = barControl<QDoubleSpinBox>("textLineSpacingField");
  auto* letter = barControl<QSpinBox>("textLetterSpacingField");
  ASSERT_TRUE(size && bold && align && opacity && fill && line && letter);
  const struct {
    QString id;
    double size;
    bool bold;
    int alignIndex, opacity;
    bool fill;
    double line;
    int letter;
  } rows[] = {{styled, 40, true, 1, 55, true, 2.0, 4}, {plainBox, 72, false, 0, 100, false, 1.0, 0}};
  for (const auto& row : rows) {
    tool.select(row.id);
    const std::string at = plain(row.id).toStdString();
    EXPECT_NEAR(size->value(), row.size, 0.01) << at;
    EXPECT_EQ(bold->isChecked(), row.bold) << at;
    EXPECT_EQ(align->currentIndex(), row.alignIndex) << at;
    EXPECT_EQ(opacity->value(), row.opacity) << at;
    EXPECT_EQ(fill->isChecked(), row.fill) << at;
    EXPECT_NEAR(line->value(), row.line, 1e-6) << at;
    EXPECT_EQ(letter->value(), row.letter) << at;
  }
  // Showing a box is no step.
  const int count = history.count();
  tool.select(styled);
  EXPECT_EQ(history.count(), count);
  // An undo while selected: the bar shows the value before.
  history.undo();
  EXPECT_EQ(letter->value(), 0);
  EXPECT_NEAR(line->value(), 2.0, 1e-6);
  history.undo();
  EXPECT_NEAR(line->value(), 1.0, 1e-6);
}

}  // namespace
