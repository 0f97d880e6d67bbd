// System queries of the core framework's stand-in: the texts the log names the system with,
// the current interface language and the high-density switch taken before the application exists.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocale>
#include <QtGlobal>

#include <cstdlib>
#include <fstream>
#include <string>

#include "QVDpiUtils.h"
#include "QVQtLocale.h"
#include "QVQtSysInfo.h"

namespace {

// Each row pins one rule of the parser. Double quotes come off and a backslash gives way to the
// character after it (\" and \$), while between single quotes \n stays two characters. Spaces
// around the line are dropped, but the key has to match from its first letter, so XPRETTY_NAME
// finds nothing. A lone opening quote has no partner to strip and remains as the value, and a text
// without the key yields an empty string.
TEST(SysInfoTexts, PrettyNameFromOsRelease) {
  struct Case {
    const char* file;
    const char* name;
  };
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Single quoted \\n kept'\n", "Single quoted \\n kept"},
      {"PRETTY_NAME=\"Escaped \\\"quote\\\" and \\$dollar\"\n", "Escaped \"quote\" and $dollar"},
      {"PRETTY_NAME=Unquoted\n", "Unquoted"},
      {"  PRETTY_NAME=\"Indented\"  \n", "Indented"},
      {"XPRETTY_NAME=\"no\"\nNAME=x\n", ""},
      {"PRETTY_NAME=\"", "\""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QVQtSysInfo::prettyNameFromOsRelease(QByteArray(c.file)).toStdString(), c.name) << c.file;
}

// The key has to be the whole of "model name": the "model" line above it holds 85 and must be
// passed over. With several processors the first one's name wins, and the blanks around the colon
// may be missing. A text with no such key gives an empty string.
TEST(SysInfoTexts, FirstModelNameFromCpuInfo) {
  struct Case {
    const char* file;
    const char* model;
  };
  const Case cases[] = {
      {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel\t\t: 85\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.00GHz\n\n"
       "processor\t: 1\nmodel name\t: Other\n",
       "Intel(R) Xeon(R) CPU @ 2.00GHz"},
      {"model\t\t: 85\nmodel name:Tight\n", "Tight"},
      {"processor\t: 0\nBogoMIPS\t: 50.00\nFeatures\t: fp asimd\n", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QVQtSysInfo::modelNameFromCpuInfo(QByteArray(c.file)).toStdString(), c.model) << c.file;
}

TEST(SysInfoTexts, ThisMachineAnswersEveryQuery) {
  // The texts are never empty: the log line reads "OS: <name> <kernel>" and "Model: <maker> -- <model>".
  EXPECT_FALSE(QVQtSysInfo::osName().isEmpty());
  EXPECT_FALSE(QVQtSysInfo::osBuildVersion().isEmpty());
  EXPECT_FALSE(QVQtSysInfo::hwManufacture().isEmpty());
  EXPECT_FALSE(QVQtSysInfo::hwModel().isEmpty());
  std::ifstream osRelease("/etc/os-release");
  std::string line;
  // This check depends on the host: it applies just where the file names Debian, and without the
  // file the loop body never runs.
  while (std::getline(osRelease, line))
    if (line.rfind("PRETTY_NAME=\"Debian", 0) == 0) { EXPECT_TRUE(QVQtSysInfo::osName().startsWith("Debian")); }
  // The starting text shows that a failing query leaves its output argument alone.
  QString cpu = "untouched";
  int code = QVQtSysInfo::cpuDescription(cpu);
  if (code == 0)
    EXPECT_FALSE(cpu.isEmpty());
  else
    EXPECT_EQ(cpu, "untouched");
  EXPECT_NE(QVQtSysInfo::isReleaseBuild(), QVQtSysInfo::isDebugBuild());
  EXPECT_FALSE(QVQtSysInfo::isWinPlatform());
}

TEST(CurrentLanguage, FollowsQtDefaultLocale) {
  struct Case {
    QLocale locale;
    QLocale::Language language;
  };
  // The C locale names no human language and has to come out as English.
  const Case cases[] = {
      {QLocale(QLocale::German, QLocale::Germany), QLocale::German},
      {QLocale(QLocale::Japanese), QLocale::Japanese},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::English},
      {QLocale::c(), QLocale::English},
  };
  for (const Case& c : cases) {
    // The default locale belongs to the whole process, so each pass replaces the one set before
    // it.
    QLocale::setDefault(c.locale);
    EXPECT_EQ(QVQtLocale::getCurrentLanguage(), c.language) << c.locale.name().toStdString();
    EXPECT_EQ(QVQtLocale::isEnglish(), c.language == QLocale::English);
  }
  QLocale::setDefault(QLocale(QLocale::French));
  QVQtLocale::initialize();
  EXPECT_EQ(QLocale(), QLocale::system()) << "the launch starts from the system's locale";
}

TEST(HighDpi, OffSetsTheScalingVariableOnStaysOut) {
  // An inherited value would fail the check below that switching on leaves the variable unset.
  qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
  EXPECT_TRUE(QVDpiUtils::isHighDpiEnabled());
  QVDpiUtils::setHighDpiEnabled(true);
  EXPECT_FALSE(qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"));
  // Off comes last because it leaves the variable set to "0", and the check before it needs the
  // variable absent.
  QVDpiUtils::setHighDpiEnabled(false);
  EXPECT_FALSE(QVDpiUtils::isHighDpiEnabled());
  EXPECT_EQ(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), "0");
}

}  // namespace
