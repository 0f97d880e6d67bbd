// The text tool's boxes as steps of the history: added by typing, edited, deleted, duplicated and
// reordered, each one step with its history text that undo and redo take back and bring again; an
// empty box left nowhere; the bar's properties over a whole selected box, the background's
// dropper, and the typing box's sizes at another scale.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextBlock>
#include <QColor>
#include <QImage>

#include <cmath>
#include <functional>
#include <vector>

#include "HMSettings.h"
#include "TextToolSupport.h"

namespace {

using texttoolsupport::Near;
using texttoolsupport::TextToolTest;
using Tool = HMTextToolCtrlr2;

// Every fragment's point size in stored HTML.
std::vector<double> Sizes(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  std::vector<double> sizes;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) sizes.push_back(it.fragment().charFormat().fontPointSize());
  return sizes;
}

class TextAreas : public TextToolTest {};

TEST_F(TextAreas, TypingIntoANewBoxIsOneAddedStepAndAnEmptyBoxLeavesNothing) {
  const QString id = addBox({100, 80}, QStringLiteral("Hello"));
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.text(0), "Text Added");
  EXPECT_EQ(tool.mode(), Tool::kSelect);
  ASSERT_EQ(doc->textSettings().size(), 1u);
  EXPECT_EQ(plain(id), "Hello");
  EXPECT_TRUE(doc->textSettings()[0].shown());
  EXPECT_TRUE(Near(tool.boxAt100(id).topLeft(), QPointF(100, 80)));
  // Its size is the stored default at 100 %, not the screen's.
  for (double size : Sizes(doc->textSettings()[0].html())) EXPECT_NEAR(size, 72.0, 0.01);
  history.undo();
  EXPECT_TRUE(doc->textSettings().empty());
  history.redo();
  EXPECT_EQ(plain(id), "Hello");
  // A new box whose text is typed away is no step and no area.
  tool.addTextAreaAt({300, 200});
  tool.editor()->selectAll();
  tool.editor()->textCursor().removeSelectedText();
  tool.commitEditing();
  EXPECT_EQ(history.count(), 1);
  EXPECT_EQ(doc->textSettings().size(), 1u);
}

TEST_F(TextAreas, EditingDeletingDuplicatingAndReorderingAreOneStepEach) {
  const QString a = addBox({50, 50}, QStringLiteral("One"));
  const QString b = addBox({300, 200}, QStringLiteral("Two"));
  ASSERT_EQ(history.count(), 2);
  // Typing into a box that was there: "Text Edited", undone to the text before.
  tool.startEditing(a);
  tool.editor()->insertPlainText(QStringLiteral("Uno"));
  tool.commitEditing();
  EXPECT_EQ(history.text(history.count() - 1), "Text Edited");
  EXPECT_EQ(plain(a), "Uno");
  history.undo();
  EXPECT_EQ(plain(a), "One");
  history.redo();
  // The first box is below the second; a duplicate lies 20 pixels right and down, on top.
  EXPECT_FALSE(tool.canMoveUp(b));
  EXPECT_TRUE(tool.canMoveUp(a));
  EXPECT_FALSE(tool.canMoveDown(a));
  const int before = history.count();
  tool.duplicate(a);
  ASSERT_EQ(history.count(), before + 1);
  EXPECT_EQ(history.text(before), "Text Duplicated");
  const QString copy = tool.selectedId();
  EXPECT_NE(copy, a);
  EXPECT_EQ(plain(copy), "Uno");
  EXPECT_TRUE(Near(tool.boxAt100(copy).topLeft(), tool.boxAt100(a).topLeft() + QPointF(20, 20)));
  EXPECT_FALSE(tool.canMoveUp(copy));
  // Sent back once: below the second box, above the first.
  tool.moveDown(copy);
  EXPECT_EQ(history.text(history.count() - 1), "Text Reordered");
  EXPECT_TRUE(tool.canMoveUp(copy));
  EXPECT_TRUE(tool.canMoveDown(copy));
  // Over the place where the copy and the first box overlap, the copy is on top.
  EXPECT_EQ(tool.areaAt(tool.boxAt100(copy).topLeft() + QPointF(5, 5)), copy);
  // Deleted while selected; undo brings it back.
  tool.select(copy);
  tool.deleteSelected();
  EXPECT_EQ(history.text(history.count() - 1), "Text Deleted");
  EXPECT_EQ(doc->textSettings().size(), 2u);
  EXPECT_EQ(tool.mode(), Tool::kSelect);
  history.undo();
  EXPECT_EQ(doc->textSettings().size(), 3u);
  // Deleting is ignored while typing.
  tool.startEditing(b);
  const int count = history.count();
  tool.deleteArea(a);
  EXPECT_EQ(history.count(), count);
  tool.commitEditing();
}

TEST_F(TextAreas, TheBarFormatsAWholeSelectedBoxAsOneStepAndKeepsItAsTheDefault) {
  const QString id = addBox({50, 50}, QStringLiteral("Mixed"));
  tool.select(id);
  ASSERT_EQ(tool.mode(), Tool::kMoveResize);
  struct Row {
    const char* what;
    std::function<void()> set;
    std::function<bool(const QVCoreStackSettingsForTextElement&)> holds;
    bool htmlSame;
  };
  const Row rows[] = {
      {"size", [this] { tool.setTextSize(48); },
       [](const auto& e) {
         for (double s : Sizes(e.html()))
           if (std::fabs(s - 48) > 0.01) return false;
         return true;
       },
       false},
      {"half-transparent red is stored opaque", [this] { tool.setTextColor(QColor(255, 0, 0, 128)); },
       [](const auto& e) { return e.html().contains("#ff0000") && !e.html().contains("rgba"); }, false},
      {"bold", [this] { tool.setTextBold(true); }, [](const auto& e) { return e.html().contains("font-weight:700"); },
       false},
      {"centred", [this] { tool.setTextAlign(2); }, [](const auto& e) { return e.html().contains("align=\"center\""); },
       false},
      {"opacity", [this] { tool.setTextOpacity(40); }, [](const auto& e) { return e.textOpacity() == 40; }, true},
      {"fill", [this] { tool.setBackgroundFill(true); }, [](const auto& e) { return e.backgroundFill(); }, true},
      {"fill colour", [this] { tool.setBackgroundColor(Qt::blue); },
       [](const auto& e) { return e.backgroundColor() == QColor(Qt::blue); }, true},
      {"line spacing", [this] { tool.setLineSpacing(1.5); }, [](const auto& e) { return e.lineSpacing() == 1.5f; }, true},
      {"letter spacing", [this] { tool.setCharacterSpacing(6); },
       [](const auto& e) { return e.characterSpacing() == 6; }, true},
  };
  for (const Row& row : rows) {
    const int before = history.count();
    const QString html = doc->textSettings()[0].html();
    row.set();
    ASSERT_EQ(history.count(), before + 1) << row.what;
    EXPECT_EQ(history.text(before), "Text Edited") << row.what;
    EXPECT_TRUE(row.holds(doc->textSettings()[0])) << row.what << "\n" << doc->textSettings()[0].html().toStdString();
    EXPECT_EQ(doc->textSettings()[0].html() == html, row.htmlSame) << row.what;
    EXPECT_EQ(plain(id), "Mixed") << row.what;
  }
  // Out of range: nothing.
  const int count = history.count();
  tool.setTextOpacity(101);
  tool.setTextOpacity(-2);
  tool.setLineSpacing(10.11);
  tool.setTextAlign(0);
  EXPECT_EQ(history.count(), count);
  // The bar shows the box; new boxes start with what was set.
  const _QVTextToolUiProperties shown = tool.currentProperties();
  EXPECT_NEAR(shown.pointSize, 48, 0.01);
  EXPECT_EQ(shown.textColor, QColor(255, 0, 0));
  EXPECT_TRUE(shown.bold);
  EXPECT_EQ(shown.alignment, 2);
  EXPECT_EQ(shown.opacity, 40);
  _QVTextToolUiProperties stored;
  HMSettings::sharedInstance()->getTextToolTextProperties(stored);
  EXPECT_NEAR(stored.pointSize, 48, 0.01);
  EXPECT_EQ(stored.backgroundColor, QColor(Qt::blue));
  // Undo goes back one property at a time.
  history.undo();
  EXPECT_EQ(doc->textSettings()[0].characterSpacing(), 0);
  EXPECT_EQ(doc->textSettings()[0].lineSpacing(), 1.5f);
  HMSettings::sharedInstance()->setTextToolTextProperties(_QVTextToolUiProperties());
}

TEST_F(TextAreas, TheDropperTakesTheColourShownAsTheBackgroundWhileTypingGoesOn) {
  tool.addTextAreaAt({50, 50});
  ASSERT_EQ(tool.mode(), Tool::kEdit);
  tool.setBackgroundDropper(true);
  EXPECT_TRUE(tool.backgroundDropper());
  // A press beside the box: sampled, not the end of typing nor a new box.
  const QPoint at(500, 350);
  const QColor shown = view.grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
  tool.mousePress(at, Qt::LeftButton, false);
  EXPECT_FALSE(tool.backgroundDropper());
  EXPECT_EQ(tool.mode(), Tool::kEdit);
  ASSERT_EQ(doc->textSettings().size(), 1u);
  EXPECT_EQ(doc->textSettings()[0].backgroundColor(), QColor(shown.red(), shown.green(), shown.blue()));
  tool.editor()->insertPlainText(QStringLiteral("Kept"));
  tool.commitEditing();
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.text(0), "Text Added");
  EXPECT_EQ(doc->textSettings()[0].backgroundColor(), QColor(shown.red(), shown.green(), shown.blue()));
  HMSettings::sharedInstance()->setTextToolTextProperties(_QVTextToolUiProperties());
}

TEST_F(TextAreas, TheTypingBoxShowsSizesAtTheScreensScaleAndStoresThemAt100) {
  const QString id = addBox({50, 50}, QStringLiteral("Scaled"));
  for (double scale : {0.25, 0.5, 2.0}) {
    HMTextToolEdit edit(&view);
    edit.open(doc->textSettings()[0].html(), scale, QRectF(0, 0, 200, 100), true, QPointF());
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_NEAR(cursor.charFormat().fontPointSize(), 72.0 * scale * edit.pointFactor(), 1e-6) << scale;
    for (double size : Sizes(edit.htmlAt100())) EXPECT_NEAR(size, 72.0, 0.01) << scale;
  }
  (void)id;
}

}  // namespace
