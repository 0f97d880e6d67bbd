// The text tool's typing box and bar: Escape ends typing and keeps the text, a format set while
// typing takes the selection only (the whole text with none) and its size is kept at 100 % at any
// zoom, stored HTML opens as its text and formats only, and the bar's buttons do what they say and
// are offered only in the modes that take them; a paste is cut to what the box holds, said once.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolButton>

#include <vector>

#include "HMSettings.h"
#include "TextToolSupport.h"

namespace {

using texttoolsupport::Near;
using texttoolsupport::TextToolTest;
using Tool = HMTextToolCtrlr2;

struct TextRun {
  QString text;
  QTextCharFormat format;
};

// The text runs of stored HTML with their formats.
std::vector<TextRun> Runs(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  std::vector<TextRun> runs;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) runs.push_back({it.fragment().text(), it.fragment().charFormat()});
  return runs;
}

class TextEditor : public TextToolTest {
 protected:
  void TearDown() override {
    TextToolTest::TearDown();
    HMSettings::sharedInstance()->setTextToolTextProperties(_QVTextToolUiProperties());
  }
  QString html() const { return doc->textSettings().empty() ? QString() : doc->textSettings()[0].html(); }
};

TEST_F(TextEditor, EscapeEndsTypingAndKeepsTheText) {
  tool.addTextAreaAt({100, 100});
  ASSERT_EQ(tool.mode(), Tool::kEdit);
  HMTextToolEdit* edit = tool.editor();
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->isHidden());
  QTest::keyClicks(edit, QStringLiteral("Hi"));  // over the selected "Text"
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(tool.mode(), Tool::kSelect);
  EXPECT_TRUE(edit->isHidden());
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.text(0), "Text Added");
  const QString id = doc->textSettings()[0].uniqueTextAreaId();
  EXPECT_EQ(plain(id), "Hi");
  // Opened again the whole text is selected; Escape with nothing typed is no step.
  tool.startEditing(id);
  EXPECT_EQ(edit->textCursor().selectedText(), "Hi");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(history.count(), 1);
  // The typing box's own undo does not reach into the text it was opened with.
  tool.startEditing(id);
  EXPECT_FALSE(edit->document()->isUndoAvailable());
  QTest::keyClicks(edit, QStringLiteral("Yo"));
  QTest::keyClick(edit, Qt::Key_Escape);
  ASSERT_EQ(history.count(), 2);
  EXPECT_EQ(history.text(1), "Text Edited");
  EXPECT_EQ(plain(id), "Yo");
}

TEST_F(TextEditor, AFormatWhileTypingTakesTheSelectionOrTheWholeTextAtAnyZoom) {
  controller.setMagnification(0.5f);
  const QString id = addBox({100, 100}, QStringLiteral("Word"));
  tool.startEditing(id);
  ASSERT_EQ(tool.mode(), Tool::kEdit);
  HMTextToolEdit* edit = tool.editor();
  EXPECT_NEAR(edit->scale(), 0.5, 1e-6);
  // "Wo" selected: bold and 30 points at 100 %, what the bar then shows.
  QTextCursor cursor(edit->document());
  cursor.setPosition(0);
  cursor.setPosition(2, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  tool.setTextBold(true);
  tool.setTextSize(30);
  const _QVTextToolUiProperties shown = tool.currentProperties();
  EXPECT_TRUE(shown.bold);
  EXPECT_NEAR(shown.pointSize, 30, 0.01);
  // Nothing selected: underline goes over the whole text.
  cursor.clearSelection();
  cursor.setPosition(4);
  edit->setTextCursor(cursor);
  tool.setTextUnderline(true);
  EXPECT_EQ(history.count(), 1);
  tool.commitEditing();
  ASSERT_EQ(history.count(), 2);
  EXPECT_EQ(plain(id), "Word");
  const std::vector<TextRun> runs = Runs(html());
  ASSERT_EQ(runs.size(), 2u) << html().toStdString();
  EXPECT_EQ(runs[0].text, "Wo");
  EXPECT_GE(runs[0].format.fontWeight(), QFont::Bold);
  EXPECT_NEAR(runs[0].format.fontPointSize(), 30, 0.01);
  EXPECT_EQ(runs[1].text, "rd");
  EXPECT_LT(runs[1].format.fontWeight(), QFont::DemiBold);
  EXPECT_NEAR(runs[1].format.fontPointSize(), 72, 0.01);
  for (const TextRun& run : runs) EXPECT_TRUE(run.format.fontUnderline()) << run.text.toStdString();
}

TEST_F(TextEditor, StoredHtmlOpensAsItsTextAndFormatsOnly) {
  HMTextToolEdit edit(&view);
  edit.open(QStringLiteral("<p>Left <img src=\"file:///etc/passwd\"><a href=\"http://127.0.0.1:9/x\"><b>bold</b></a>"
                           "<img src=\"http://127.0.0.1:9/y.png\"></p>"),
            1.0, QRectF(0, 0, 200, 100), true, QPointF());
  EXPECT_EQ(edit.toPlainText(), "Left bold");
  const QString back = edit.htmlAt100();
  EXPECT_FALSE(back.contains("img")) << back.toStdString();
  EXPECT_FALSE(back.contains("href")) << back.toStdString();
  EXPECT_TRUE(back.contains("font-weight:700")) << back.toStdString();
}

TEST_F(TextEditor, APasteIsCutToWhatTheBoxHoldsWithOneMessage) {
  tool.addTextAreaAt({100, 100});
  HMTextToolEdit* edit = tool.editor();
  ASSERT_NE(edit, nullptr);
  QSignalSpy cuts(edit, &HMTextToolEdit::pasteCut);
  const qsizetype limit = HMTextToolEdit::kMaxCharacters;
  // A megabyte of one paragraph over the selected "Text": the box takes the limit, fast.
  QGuiApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('a')));
  QElapsedTimer timer;
  timer.start();
  edit->paste();
  QCoreApplication::processEvents();
  EXPECT_LT(timer.elapsed(), 2000);
  EXPECT_EQ(edit->toPlainText().size(), limit);
  ASSERT_EQ(cuts.count(), 1);
  EXPECT_EQ(cuts[0][0].value<qsizetype>(), limit);
  EXPECT_EQ(cuts[0][1].value<qsizetype>(), qsizetype(1) << 20);
  // Full: a key or a paste adds nothing; the paste says so again, the typed key does not.
  QTest::keyClicks(edit, QStringLiteral("b"));
  edit->paste();
  EXPECT_EQ(edit->toPlainText().size(), limit);
  EXPECT_EQ(cuts.count(), 2);
  // A paste over a selection has the selection's room: ten selected, "0123456789xyz" keeps ten.
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(10, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
  QGuiApplication::clipboard()->setText(QStringLiteral("0123456789xyz"));
  edit->paste();
  EXPECT_TRUE(edit->toPlainText().startsWith(QStringLiteral("0123456789a")));
  EXPECT_EQ(edit->toPlainText().size(), limit);
  // A paste that fits is whole and says nothing.
  const int said = int(cuts.count());
  edit->selectAll();
  QGuiApplication::clipboard()->setText(QStringLiteral("Short"));
  edit->paste();
  EXPECT_EQ(edit->toPlainText(), "Short");
  EXPECT_EQ(cuts.count(), said);
  // A character made of two code units is never cut in half.
  edit->selectAll();
  QGuiApplication::clipboard()->setText(QString(limit - 1, QLatin1Char('c')) + QString::fromUtf8("\U0001F600"));
  edit->paste();
  EXPECT_EQ(edit->toPlainText(), QString(limit - 1, QLatin1Char('c')));
  // What is committed is what the box held.
  QTest::keyClick(edit, Qt::Key_Escape);
  ASSERT_EQ(doc->textSettings().size(), 1u);
  EXPECT_EQ(plain(doc->textSettings()[0].uniqueTextAreaId()), QString(limit - 1, QLatin1Char('c')));
}

TEST_F(TextEditor, TheBarsButtonsActAndAreOfferedOnlyWhereTheyApply) {
  auto* add = barControl<QPushButton>("textAddButton");
  auto* remove = barControl<QPushButton>("textDeleteButton");
  auto* done = barControl<QPushButton>("textDoneButton");
  auto* bold = barControl<QToolButton>("textBoldButton");
  ASSERT_TRUE(add && remove && done && bold);
  const struct {
    Tool::Mode mode;
    bool add, remove, done;
  } offered[] = {{Tool::kSelect, true, false, false}, {Tool::kEdit, false, false, true}, {Tool::kMoveResize, true, true, true}};
  auto expectOffered = [&](Tool::Mode mode) {
    ASSERT_EQ(tool.mode(), mode);
    for (const auto& row : offered)
      if (row.mode == mode) {
        EXPECT_EQ(add->isEnabled(), row.add) << mode;
        EXPECT_EQ(remove->isEnabled(), row.remove) << mode;
        EXPECT_EQ(done->isEnabled(), row.done) << mode;
      }
  };
  expectOffered(Tool::kSelect);
  // Add: a box in the middle of the view, open for typing; Done keeps its "Text".
  add->click();
  expectOffered(Tool::kEdit);
  const QString id = tool.selectedId();
  EXPECT_TRUE(Near(tool.boxAt100(id).topLeft(), QPointF(300, 200)));
  done->click();
  expectOffered(Tool::kSelect);
  ASSERT_EQ(history.count(), 1);
  EXPECT_EQ(history.text(0), "Text Added");
  EXPECT_EQ(plain(id), "Text");
  // Selected: Bold makes the whole box bold as one step, and Done deselects it.
  tool.select(id);
  expectOffered(Tool::kMoveResize);
  bold->click();
  ASSERT_EQ(history.count(), 2);
  EXPECT_EQ(history.text(1), "Text Edited");
  for (const TextRun& run : Runs(html())) EXPECT_GE(run.format.fontWeight(), QFont::Bold);
  done->click();
  expectOffered(Tool::kSelect);
  EXPECT_EQ(history.count(), 2);
  // Delete takes the selected box away.
  tool.select(id);
  remove->click();
  EXPECT_TRUE(doc->textSettings().empty());
  EXPECT_EQ(history.text(2), "Text Deleted");
  expectOffered(Tool::kSelect);
}

}  // namespace
