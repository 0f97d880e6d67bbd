// The printer list over a fake source: every printer with its resolutions and log line, one map
// entry for a shared description, nothing at all after a cancel, and a list asked anew each time.
#include <gtest/gtest.h>

#include "QVPrinterInfoMgr.h"

namespace {

struct FakePrinters {
  QList<QVPrinterInfoEntry> printers;
  int asked = 0;
  QVPrinterInfoMgr::Source source() {
    QVPrinterInfoMgr::Source s;
    s.names = [this] {
      ++asked;
      QStringList names;
      for (const auto& p : printers) names.append(p.name);
      return names;
    };
    s.printer = [this](const QString& name) {
      for (const auto& p : printers)
        if (p.name == name) return p;
      return QVPrinterInfoEntry{};
    };
    return s;
  }
};

TEST(PrinterInfo, ListsEveryPrinterWithItsResolutions) {
  FakePrinters fake;
  fake.printers = {{"Test_PDF", "Test PDF", true, {300, 600, 1200}},
                   {"Office", "Shared Name", false, {}},
                   {"Studio", "Shared Name", false, {720}}};
  QVPrinterInfoMgr manager(fake.source());
  ASSERT_EQ(manager.enumerate(), 0);
  ASSERT_EQ(manager.printers().size(), 3);
  EXPECT_EQ(manager.printerNames(), (QStringList{"Test_PDF", "Office", "Studio"}));
  EXPECT_EQ(manager.printers()[0].resolutions, (QList<int>{300, 600, 1200}));
  EXPECT_TRUE(manager.printers()[0].isDefault);
  EXPECT_EQ(QVPrinterInfoMgr::logText(manager.printers()[0]), "Test_PDF: Test PDF, Supported Resolutions: [300,600,1200]");
  EXPECT_EQ(QVPrinterInfoMgr::logText(manager.printers()[1]), "Office: Shared Name");
  // The later of two printers sharing a description.
  EXPECT_EQ(manager.printerNameFromDisplayName("Shared Name"), "Studio");
  EXPECT_EQ(manager.printerNameFromDisplayName("Test PDF"), "Test_PDF");
  EXPECT_EQ(manager.printerNameFromDisplayName(""), "");
  EXPECT_EQ(manager.printerNameFromDisplayName("Nobody"), "");

  // Each run asks again: a printer added since is seen.
  fake.printers.append({"Late", "Late Printer", false, {}});
  ASSERT_EQ(manager.enumerate(), 0);
  EXPECT_EQ(manager.printers().size(), 4);
  EXPECT_EQ(fake.asked, 2);
}

TEST(PrinterInfo, ACancelKeepsNoList) {
  FakePrinters fake;
  for (int i = 0; i < 5; ++i) fake.printers.append({QString("P%1").arg(i), QString("Printer %1").arg(i), i == 0, {}});
  QVPrinterInfoMgr manager(fake.source());
  int asked = 0;
  EXPECT_EQ(manager.enumerate([&asked] { return ++asked == 2; }), 1007);
  EXPECT_TRUE(manager.cancelled());
  EXPECT_TRUE(manager.printers().isEmpty());
  EXPECT_TRUE(manager.printerNames().isEmpty());
  EXPECT_EQ(manager.printerNameFromDisplayName("Printer 0"), "");
  // The next run lists them all.
  ASSERT_EQ(manager.enumerate(), 0);
  EXPECT_FALSE(manager.cancelled());
  EXPECT_EQ(manager.printers().size(), 5);
}

TEST(PrinterInfo, NoPrinters) {
  FakePrinters fake;
  QVPrinterInfoMgr manager(fake.source());
  EXPECT_EQ(manager.enumerate(), 0);
  EXPECT_TRUE(manager.printers().isEmpty());
  EXPECT_FALSE(manager.cancelled());
}

}  // namespace
