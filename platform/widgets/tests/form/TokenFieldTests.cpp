// The naming template's token field: braced text read into boxes and written back, a box moved
// over and deleted as one character, copy and paste in the braced form, the longest text, and the
// arrow of a box opening its menu at the box's position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "ZarvoTokenField.h"

namespace {

QString TokenFieldName(const QString& key) {
  if (key == QLatin1String("filename")) return QStringLiteral("Filename");
  if (key == QLatin1String("seq_nnn")) return QStringLiteral("Sequence #");
  return {};
}

struct TokenFieldCase {
  const char* typed;
  const char* readBack;
  QStringList keys;
};

TEST(TokenField, BracedTextBecomesBoxesAndReadsBack) {
  const TokenFieldCase cases[] = {
      {"{filename}-{seq_nnn}", "{filename}-{seq_nnn}", {"filename", "seq_nnn"}},
      {"IMG_{seq_nnn}", "IMG_{seq_nnn}", {"seq_nnn"}},
      // Two equal boxes side by side stay two.
      {"{filename}{filename}", "{filename}{filename}", {"filename", "filename"}},
      // Not keys: kept as typed.
      {"{}{bad key}{a-b}", "{}{bad key}{a-b}", {}},
      // A key no field knows is a box showing its key.
      {"x{mystery_1}", "x{mystery_1}", {"mystery_1"}},
      // Control characters and line breaks are dropped.
      {"a\tb\nc\r{filename}\x01", "abc{filename}", {"filename"}},
      {"", "", {}},
  };
  ZarvoTokenField field;
  field.setDisplayNameFunction(TokenFieldName);
  for (const TokenFieldCase& c : cases) {
    field.setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(field.text(), QString::fromUtf8(c.readBack)) << c.typed;
    EXPECT_EQ(field.tokenKeys(), c.keys) << c.typed;
  }
  field.setText("{filename}-{seq_nnn}{mystery_1}");
  EXPECT_EQ(field.tokenNames(), QStringList({"Filename", "Sequence #", "mystery_1"}));
}

TEST(TokenField, ABoxIsOneCharacterToTheCursorAndTheKeys) {
  ZarvoTokenField field;
  field.setDisplayNameFunction(TokenFieldName);
  field.setText("{filename}-{seq_nnn}");
  field.setCursorPosition(3);
  EXPECT_EQ(field.cursorPosition(), 3) << "box, dash, box";
  QTest::keyClick(&field, Qt::Key_Backspace);
  EXPECT_EQ(field.text(), "{filename}-") << "the whole box goes";
  QTest::keyClick(&field, Qt::Key_Left);
  QTest::keyClick(&field, Qt::Key_Left);
  EXPECT_EQ(field.cursorPosition(), 0);
  QTest::keyClick(&field, Qt::Key_Delete);
  EXPECT_EQ(field.text(), "-");
  // Typing after a box is plain text, not a copy of the box.
  field.setText("{filename}");
  field.setCursorPosition(1);
  QTest::keyClicks(&field, "_x");
  EXPECT_EQ(field.text(), "{filename}_x");
  EXPECT_EQ(field.tokenKeys(), QStringList({"filename"}));
  // Typing over a selection that starts with a box leaves text only.
  field.selectAll();
  QTest::keyClicks(&field, "z");
  EXPECT_EQ(field.text(), "z");
  EXPECT_TRUE(field.tokenKeys().isEmpty());
  field.setText("{filename}_x");
  // A key typed out in braces becomes its box with the closing brace.
  field.setText("");
  QTest::keyClicks(&field, "a{filename}-{seq_nnn");
  EXPECT_EQ(field.tokenKeys(), QStringList({"filename"}));
  QTest::keyClicks(&field, "}");
  EXPECT_EQ(field.tokenKeys(), QStringList({"filename", "seq_nnn"}));
  EXPECT_EQ(field.text(), "a{filename}-{seq_nnn}");
  field.setText("{filename}_x");
  // Return is the dialog's: no second line.
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_EQ(field.text(), "{filename}_x");
}

TEST(TokenField, CopyAndPasteCarryTheBracedForm) {
  ZarvoTokenField from, to;
  from.setDisplayNameFunction(TokenFieldName);
  to.setDisplayNameFunction(TokenFieldName);
  from.setText("A{filename}-{seq_nnn}");
  from.setCursorPosition(1);
  QTextCursor cursor = from.textCursor();
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  from.setTextCursor(cursor);
  from.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "{filename}-{seq_nnn}");
  to.setText("x");
  to.setCursorPosition(1);
  to.paste();
  EXPECT_EQ(to.text(), "x{filename}-{seq_nnn}");
  EXPECT_EQ(to.tokenKeys(), QStringList({"filename", "seq_nnn"}));
  // Pasted text with control characters and GPS-like text: text, the controls dropped.
  QApplication::clipboard()->setText("45\xC2\xB0 30' N\t\n{seq_nnn}");
  to.setText("");
  to.paste();
  EXPECT_EQ(to.text(), QString::fromUtf8("45\xC2\xB0 30' N{seq_nnn}"));
}

TEST(TokenField, TheLongestTextStopsTypingAndPastingAndSplitsNoBox) {
  ZarvoTokenField field;
  field.setMaxLength(14);
  field.setText("{filename}-{seq_nnn}");
  EXPECT_EQ(field.text(), "{filename}-") << "a box that would pass the limit is left out whole";
  QTest::keyClicks(&field, "abcdef");
  EXPECT_EQ(field.text(), "{filename}-abc");
  QApplication::clipboard()->setText("zzz");
  field.paste();
  EXPECT_EQ(field.text(), "{filename}-abc");
}

TEST(TokenField, ABoxArrowAsksForItsMenuAndTheBoxTakesAnotherKey) {
  ZarvoTokenField field;
  field.setDisplayNameFunction(TokenFieldName);
  field.resize(320, 48);
  field.setText("{filename}-{seq_nnn}");
  field.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
  const QRect first = field.tokenRect(0), second = field.tokenRect(1);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_LT(first.right(), second.left()) << "boxes left to right";
  EXPECT_GT(first.width(), QFontMetrics(field.font()).horizontalAdvance("Filename")) << "the name fits its box";
  QSignalSpy asked(&field, &ZarvoTokenField::tokenMenuClicked);
  QTest::mouseClick(field.viewport(), Qt::LeftButton, {}, field.tokenMenuRect(1).center());
  ASSERT_EQ(asked.size(), 1);
  const int position = asked.first().at(1).toInt();
  EXPECT_EQ(position, field.tokenPosition(1));
  EXPECT_EQ(position, 2);
  EXPECT_EQ(field.text(), "{filename}-{seq_nnn}") << "the click moves nothing";
  EXPECT_TRUE(field.replaceToken(position, "filename"));
  EXPECT_EQ(field.text(), "{filename}-{filename}");
  EXPECT_FALSE(field.replaceToken(1, "filename")) << "no box at the dash";
  // A click on a box's name is a cursor click, no menu.
  QTest::mouseClick(field.viewport(), Qt::LeftButton, {}, QPoint(first.left() + 3, first.center().y()));
  EXPECT_EQ(asked.size(), 1);
}

}  // namespace
