// The metadata form's fields: a line or text edit says a finished edit only when its text
// changed (over a "<Mixed>" placeholder only by Return), the GPS validator's verdicts, the token
// box's clicks and drags.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "ZarvoGPSValidator.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoLineEdit.h"
#include "ZarvoTextEdit.h"
#include "ZarvoTokenBox.h"

namespace {

const QString kMixed = QStringLiteral("<Mixed>");

struct Form {
  Form() {
    auto* layout = new QVBoxLayout(&window);
    line = new ZarvoLineEdit(&window);
    text = new ZarvoTextEdit(&window);
    other = new ZarvoLineEdit(&window);
    layout->addWidget(line);
    layout->addWidget(text);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  QWidget window;
  ZarvoLineEdit* line;
  ZarvoTextEdit* text;
  ZarvoLineEdit* other;
};

TEST(MetadataFields, ALineEditSaysAFinishedEditOnlyWhenItsTextChanged) {
  Form form;
  QSignalSpy finished(form.line, &ZarvoLineEdit::textEditFinished);
  form.line->setOriginalText(QStringLiteral("Paris"), kMixed);
  EXPECT_EQ(form.line->text(), QStringLiteral("Paris"));
  EXPECT_EQ(finished.count(), 0);  // showing a value is no edit
  form.focus(form.line);
  QTest::keyClick(form.line, Qt::Key_Return);
  form.focus(form.other);
  EXPECT_EQ(finished.count(), 0);  // Return and focus-out of an unchanged text

  form.focus(form.line);
  form.line->selectAll();
  QTest::keyClicks(form.line, QStringLiteral("Rome"));
  QTest::keyClick(form.line, Qt::Key_Return);
  EXPECT_EQ(finished.count(), 1);
  form.line->restoreOriginalText();
  EXPECT_EQ(form.line->text(), QStringLiteral("Paris"));
  EXPECT_EQ(finished.count(), 1);

  // Over the mixed placeholder: tabbing past changes nothing, Return with nothing typed sends
  // the empty value, typed text is sent either way.
  form.line->setOriginalText(kMixed, kMixed);
  EXPECT_TRUE(form.line->text().isEmpty());
  EXPECT_EQ(form.line->placeholderText(), kMixed);
  form.focus(form.line);
  form.focus(form.other);
  EXPECT_EQ(finished.count(), 1);
  form.focus(form.line);
  QTest::keyClick(form.line, Qt::Key_Return);
  EXPECT_EQ(finished.count(), 2);
  form.line->setOriginalText(kMixed, kMixed);
  form.focus(form.line);
  QTest::keyClicks(form.line, QStringLiteral("Oslo"));
  form.focus(form.other);
  EXPECT_EQ(finished.count(), 3);
}

TEST(MetadataFields, ATextEditFinishesWhenFocusLeavesAChangedText) {
  Form form;
  QSignalSpy finished(form.text, &ZarvoTextEdit::textEditFinished);
  form.text->setOriginalText(QStringLiteral("A long day"), kMixed);
  form.focus(form.text);
  form.focus(form.other);
  EXPECT_EQ(finished.count(), 0);
  form.focus(form.text);
  QTest::keyClicks(form.text, QStringLiteral(" out"));
  form.focus(form.other);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_NE(form.text->toPlainText(), form.text->originalText());
  form.text->restoreOriginalText();
  EXPECT_EQ(form.text->toPlainText(), QStringLiteral("A long day"));
  // Tab moves the focus on rather than typing a tab.
  form.focus(form.text);
  QTest::keyClick(form.text, Qt::Key_Tab);
  EXPECT_FALSE(form.text->toPlainText().contains(QLatin1Char('\t')));
}

TEST(MetadataFields, TheGPSValidatorTakesPositionsAndEmptyAndWaitsOnTheRest) {
  ZarvoGPSValidator validator;
  const struct {
    const char* text;
    QValidator::State state;
  } rows[] = {{"48°51'N 2°21'E", QValidator::Acceptable}, {"48.85, 2.35", QValidator::Acceptable},
              {"", QValidator::Acceptable},              {"48.85;2.35", QValidator::Intermediate},
              {"48°5", QValidator::Intermediate},        {"north pole", QValidator::Intermediate}};
  for (const auto& row : rows) {
    QString text = QString::fromUtf8(row.text);
    int pos = int(text.size());
    EXPECT_EQ(validator.validate(text, pos), row.state) << row.text;
    EXPECT_EQ(validator.accepts(text), row.state == QValidator::Acceptable) << row.text;
  }
}

}  // namespace

namespace {

// A token dragged away carries its text in the keyword drag form once the box has a type; a box
// without one starts no drag.
TEST(MetadataFields, ATokensDragCarriesItsTextAsAKeyword) {
  ZarvoTokenBox box;
  box.addToken({QStringLiteral("Harbour|Boats"), QStringLiteral("objects"), QStringLiteral("o1")});
  EXPECT_EQ(box.dragData(0), nullptr);
  box.setDragMimeType(QString::fromLatin1(kZarvoKeywordMimeTypeId));
  std::unique_ptr<QMimeData> data(box.dragData(0));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(ZarvoKeyMimeType::parseMimeKeywordsPayload(data.get()), QList<QString>{QStringLiteral("Harbour|Boats")});
  EXPECT_EQ(box.dragData(1), nullptr);
}

TEST(MetadataFields, ATokenBoxSaysWhichTokensPlusOrCrossWasClicked) {
  ZarvoTokenBox box;
  box.resize(300, 120);
  box.setPlaceholderText(QStringLiteral("Not scanned"));
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.addToken({QStringLiteral("boat"), QStringLiteral("objects"), QStringLiteral("o1")});
  box.addToken({QStringLiteral("Paris"), QStringLiteral("mapbox_data"), QStringLiteral("p7")});
  ASSERT_EQ(box.tokenCount(), 2);
  QApplication::processEvents();
  QStringList clicks;
  QObject::connect(&box, &ZarvoTokenBox::leftIconClicked, [&](const QPoint&, ZarvoTokenBoxUserData* data) {
    clicks << QStringLiteral("add ") + data->text + QLatin1Char(' ') + data->category + QLatin1Char(' ') + data->identifier;
  });
  QObject::connect(&box, &ZarvoTokenBox::rightIconClicked, [&](const QPoint&, ZarvoTokenBoxUserData* data) {
    clicks << QStringLiteral("hide ") + data->text;
  });
  QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.leftIconRect(1).center());
  QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.rightIconRect(0).center());
  // A click on the text between does neither.
  const QRect between(box.leftIconRect(0).topRight(), box.rightIconRect(0).bottomLeft());
  QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, between.center());
  EXPECT_EQ(clicks, QStringList({QStringLiteral("add Paris mapbox_data p7"), QStringLiteral("hide boat")}));
  box.removeAllTokens();
  EXPECT_EQ(box.tokenCount(), 0);
  EXPECT_EQ(box.placeholderText(), QStringLiteral("Not scanned"));
}

}  // namespace
