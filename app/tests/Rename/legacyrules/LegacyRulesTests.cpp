// The older naming rules: names from rule lists (the current name, a text, a serial number that
// keeps its width, a date), the example form that shows the patterns and never moves the
// numbers, a date rule's fallbacks (capture date, the file's own date, today, the option itself),
// the date options, and the two stored forms of a rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "CatalogueSuite.h"
#include "HMBatchNameRule.h"
#include "QVExploreService.h"
#include "QVQtCF.h"
#include "QVQtPathFilter.h"

namespace {

QVRef<HMBatchNameRule> Rule(int type, const QString& text, int serial = 0) {
  QVRef<HMBatchNameRule> rule(new HMBatchNameRule());
  rule->setType(type);
  rule->setText(text);
  if (type == HMBatchNameRule::kSerialNumber) rule->setSerialNumber(serial);
  return rule;
}

class LegacyRules : public apptest::CatalogueSuite {};

TEST_F(LegacyRules, NamesFromRuleLists) {
  QVRef<HMBatchNameRule> current = Rule(HMBatchNameRule::kCurrentName, "");
  QVRef<HMBatchNameRule> underscore = Rule(HMBatchNameRule::kText, "_");
  QVRef<HMBatchNameRule> serial = Rule(HMBatchNameRule::kSerialNumber, "01", 1);
  const QList<HMBatchNameRule*> rules{current.get(), underscore.get(), serial.get()};
  const QVExploreKey none;
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("IMG", none, {}, false, true), "IMG") << "no rule";
  // The example form: every name the same, the number never moves.
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("IMG", none, rules, true, true), "IMG_01");
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("IMG", none, rules, true, true), "IMG_01");
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("IMG", none, rules, false, false), "IMG_01") << "not advancing";
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("IMG", none, rules, false, true), "IMG_01");
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("IMG", none, rules, false, true), "IMG_02");
  // The width typed stays; a longer number widens it.
  QVRef<HMBatchNameRule> nine = Rule(HMBatchNameRule::kSerialNumber, "9", 9);
  QVRef<HMBatchNameRule> seven = Rule(HMBatchNameRule::kSerialNumber, "007", 7);
  QStringList shown;
  for (int i = 0; i < 4; ++i)
    shown << HMBatchNameRule::createNameFromRules("x", QDateTime(), {nine.get(), underscore.get(), seven.get()}, false);
  EXPECT_EQ(shown.join(' '), "9_007 10_008 11_009 12_010");
  // The date form: a date rule formats the given date, the pattern with showPatterns.
  QVRef<HMBatchNameRule> date = Rule(HMBatchNameRule::kDate, "YYYYMMDD");
  QVRef<HMBatchNameRule> odd = Rule(7, "ignored");
  const QDateTime when(QDate(2026, 3, 14), QTime(9, 5, 7));
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("c", when, {date.get(), odd.get(), current.get()}, false), "20260314c");
  EXPECT_EQ(HMBatchNameRule::createNameFromRules("c", when, {date.get()}, true), "YYYYMMDD");
}

TEST_F(LegacyRules, DateOptions) {
  const QDateTime when(QDate(2026, 3, 14), QTime(9, 5, 7));
  const QStringList options = HMBatchNameRule::dateOptions();
  ASSERT_EQ(options.size(), 12);
  EXPECT_EQ(options.first(), "MMDDYYYY");
  const char* const shown[] = {"03142026", "031426", "20260314", "260314", "14032026", "140326",
                               "2026",     "26",     "03",       "14",     "090507",   "0905"};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(HMBatchNameRule::formatDate(when, options[i]).toStdString(), shown[i]) << options[i].toStdString();
}

// A date rule's date: the capture date, else the file's own date, today for a key the catalogue
// does not know.
TEST_F(LegacyRules, ADateRulesFallbacks) {
  ASSERT_TRUE(sStarted);
  const QString folder = sDir->path() + "/Dates";
  ASSERT_TRUE(QDir().mkpath(folder));
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(folder + "/plain.jpg", "JPEG"));
  QFile file(folder + "/plain.jpg");
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QDateTime then(QDate(2011, 6, 2), QTime(8, 0, 0));
  ASSERT_TRUE(file.setFileTime(then, QFileDevice::FileModificationTime));
  file.close();
  QVExploreService::ExploreParams params;
  params.catalogTree = true;
  QVExploreKey root, key;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  ASSERT_EQ(catalogue->explore(QVQtPath(folder, true), QVQtPathFilter(), params, nullptr, &root), 0);
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(folder + "/plain.jpg"), &key), 0);
  // No capture date: the file's birth where the file system keeps one, else its modification.
  const QDateTime born = QFileInfo(folder + "/plain.jpg").birthTime();
  const QString expected = (born.isValid() ? born : then).toString("yyyyMMdd");
  EXPECT_EQ(HMBatchNameRule::makeDate(key, "YYYYMMDD"), expected);
  EXPECT_EQ(HMBatchNameRule::makeDate(QVExploreKey(), "YYYY"), QString::number(QDate::currentDate().year()));
}

TEST_F(LegacyRules, StoredFormsAndCopies) {
  QVRef<HMBatchNameRule> serial = Rule(HMBatchNameRule::kSerialNumber, "0001", 1);
  QVQtCF::Ref<CFMutableDictionaryRef> stored(serial->createDictionary());
  QVRef<HMBatchNameRule> read(new HMBatchNameRule());
  read->load(stored.get());
  EXPECT_TRUE(read->equalTo(*serial.get())) << "dictionary round trip";
  // "0001" loaded with 42 shows 0042.
  QVRef<HMBatchNameRule> loaded(new HMBatchNameRule());
  loaded->fromJson(QJsonObject{{"text", "0001"}, {"type", 3}, {"serial_number", 42}});
  EXPECT_EQ(loaded->text(), "0042");
  // Without "text": the dictionary keeps the text, the JSON object empties it.
  QVRef<HMBatchNameRule> text = Rule(HMBatchNameRule::kText, "keep");
  QVQtCF::Ref<CFMutableDictionaryRef> bare(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  text->load(bare.get());
  EXPECT_EQ(text->text(), "keep");
  EXPECT_EQ(text->type(), 0) << "a missing type reads as 0";
  text->fromJson(QJsonObject{{"type", 2}});
  EXPECT_EQ(text->text(), "");
  // equalTo: the number counts for serial rules only; the text's case counts.
  EXPECT_TRUE(Rule(2, "a", 0)->equalTo(*Rule(2, "a", 0).get()));
  EXPECT_FALSE(Rule(2, "a")->equalTo(*Rule(2, "A").get()));
  QVRef<HMBatchNameRule> other = Rule(HMBatchNameRule::kSerialNumber, "0001", 1);
  other->setSerialNumber(5);
  other->setText("0001");
  EXPECT_FALSE(other->equalTo(*serial.get()));
  // A copy counts on from the number its text shows, or from 0.
  QVRef<HMBatchNameRule> copy(Rule(HMBatchNameRule::kSerialNumber, "042", 42)->makeCopy());
  EXPECT_EQ(copy->serialNumber(), 42);
  QVRef<HMBatchNameRule> notANumber = Rule(HMBatchNameRule::kSerialNumber, "ab");
  notANumber->setText("ab");
  QVRef<HMBatchNameRule> zero(notANumber->makeCopy());
  EXPECT_EQ(zero->serialNumber(), 0);
  EXPECT_EQ(zero->text(), "00");
}

}  // namespace
