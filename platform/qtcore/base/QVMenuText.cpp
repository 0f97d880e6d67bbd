// The menu-text table and its translation.
#include "QVMenuText.h"

#include <QCoreApplication>

#include <cstddef>

// Every menu text starts out as its English wording and is swapped in place for its translation.
// The shared list is expanded twice here, first to define the strings and then to build rows that
// pair each string's address with its English literal. initializeStrings walks those rows and
// overwrites each string, so both expansions follow the header's list without a second list to
// maintain.
#define QV_MENU_TEXT_DEFINE(name, english) QString QVMenuText::name = QString::fromUtf8(english);
// This runs during static initialisation, so another file's global object must not read these
// strings from its constructor: they may still be empty then. fromUtf8 matters for entries with
// stars or the degree sign, which are not ASCII.
QV_MENU_TEXTS(QV_MENU_TEXT_DEFINE)
#undef QV_MENU_TEXT_DEFINE

namespace {

// Ties a string to the literal it is translated from. The literal stays unchanged when the string
// is overwritten, so it can serve as the lookup key again.
struct MenuTextEntry {
  QString* text;
  const char* english;
};

const MenuTextEntry* menuTextTable(std::size_t& count) {
#define QV_MENU_TEXT_ROW(name, english) {&QVMenuText::name, english},
  // Expanding the same list gives one row per constant, such as {&QVMenuText::kFileMenu, "File"},
  // so a new entry is translated without a change here.
  static const MenuTextEntry kTable[] = {QV_MENU_TEXTS(QV_MENU_TEXT_ROW)};
#undef QV_MENU_TEXT_ROW
  // The division has to happen while kTable is still an array; the returned pointer no longer
  // carries its length.
  count = sizeof(kTable) / sizeof(kTable[0]);
  return kTable;
}

}  // namespace

void QVMenuText::initializeStrings(const IQVHostConfig* hostConfig) {
  Q_UNUSED(hostConfig);
  std::size_t count = 0;
  const MenuTextEntry* table = menuTextTable(count);
  // The lookup starts from the English literal, not from the string's present text, so a second
  // call after a language change still finds its key. Where no installed translator has the text,
  // translate returns the English, which also replaces a translation left from the previous
  // language.
  for (std::size_t i = 0; i < count; ++i) *table[i].text = QCoreApplication::translate("QVMenuText", table[i].english);
}
