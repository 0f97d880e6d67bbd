// The menu-text table and its translation.
#include "QVMenuText.h"

#include <QCoreApplication>

#include <cstddef>

namespace {

struct MenuTextEntry {
  QString* text;
  const char* english;
};

// One line per constant, { &QVMenuText::kName, "English text" }; none yet.
const MenuTextEntry* menuTextTable(std::size_t& count) {
  count = 0;
  return nullptr;
}

}  // namespace

void QVMenuText::initializeStrings(const IQVHostConfig* hostConfig) {
  Q_UNUSED(hostConfig);
  std::size_t count = 0;
  const MenuTextEntry* table = menuTextTable(count);
  for (std::size_t i = 0; i < count; ++i) *table[i].text = QCoreApplication::translate("QVMenuText", table[i].english);
}
