// What an edition's module start leaves behind, as text: the module records, the tool bar's
// buttons, the nested Edit button's default and icon, the lower right tool well and the keys
// of the personality table. The module table tool prints it; the edition tests compare it.
#pragma once

#include <QString>
#include <QStringList>

class HMPluginMgr;
class ZarvoVToolbar;

namespace moduletest {

class RecordingHost;

struct EditionView {
  int productID = 0;
  QStringList records;          // short kind names in creation order
  QStringList toolBar;          // button texts, top to bottom
  QString nestedDefault;        // short name of the nested Edit button's default personality; "-" none
  QString nestedIcon;           // "ModuleEdit", "ModuleEffects"; "-" none
  QString well;                 // "<short name> at <index>" of the lower right tool well; "-" none
  QStringList personalityKeys;  // short names, sorted
};

// Short names of the module and personality ids ("browse", "edit", "develop" ...); the id
// itself for others.
QString ShortModuleName(const QString& id);

// The view of a manager started with the host and tool bar.
EditionView DescribeEdition(const HMPluginMgr& manager, const ZarvoVToolbar& toolBar, const RecordingHost& host);

// One line of tab-separated fields: id, records, tool bar, nested default, icon, well, keys
// (lists joined with ","; "-" for an empty one).
QString EditionLine(const EditionView& view);
// The header line of the table.
QString EditionHeader();

}  // namespace moduletest
