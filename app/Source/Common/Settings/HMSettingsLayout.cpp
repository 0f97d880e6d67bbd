// The window layout preferences of the settings object: the main window's two splitters with
// a key per panel state, the HDR dialog's splitter, and the window frames and states.
#include "HMSettings.h"
#include "HMSettingsDirect.h"

namespace {

QStringList SizesToStrings(const QList<int>& sizes) {
  QStringList list;
  for (int size : sizes) list << QString::number(size, 10);
  return list;
}

QList<int> StringsToSizes(const QStringList& list) {
  QList<int> sizes;
  for (const QString& entry : list) sizes << entry.toInt(nullptr, 10);  // 0 when it does not convert
  return sizes;
}

}  // namespace

HM_SETTINGS_LAYOUT_DIRECT_KEYS(HM_DEFINE_DIRECT)

QList<int> HMSettings::ReadSizes(const QString& key, const QStringList& defaultSizes) const {
  return StringsToSizes(directValue(key, defaultSizes).toStringList());
}

QString HMSettings::horzSplitterSizesKey() const {
  const bool left = isLeftSidePanelExpanded();
  const bool right = isRightSidePanelExpanded();
  const char* suffix = left ? (right ? "-Both" : "-Left") : (right ? "-Right" : "-None");
  return QStringLiteral("SplitterSizes%1").arg(QLatin1String(suffix));
}

QList<int> HMSettings::getHorzSplitterSizes() const {
  return ReadSizes(horzSplitterSizesKey(), {QStringLiteral("312"), QStringLiteral("400"), QStringLiteral("312")});
}

// A list shorter than the splitter's three sizes would leave a panel flag unknown: it is not
// stored and no flag changes.
void HMSettings::setHorzSplitterSizes(const QList<int>& sizes) {
  if (sizes.size() < 3) return;
  const QStringList list = SizesToStrings(sizes);
  setLeftSidePanelExpanded(sizes.at(0) != 0);
  setRightSidePanelExpanded(sizes.at(2) != 0);
  setDirectValue(horzSplitterSizesKey(), list);
}

QString HMSettings::vertSplitterSizesKey() const {
  return isFilmstripExpanded() ? QStringLiteral("SplitterSizes-Filmstrip-Open")
                               : QStringLiteral("SplitterSizes-Filmstrip-Closed");
}

QList<int> HMSettings::getVertSplitterSizes() const {
  const bool filmstrip = isFilmstripExpanded();
  return ReadSizes(vertSplitterSizesKey(),
                   {QStringLiteral("600"), filmstrip ? QStringLiteral("160") : QStringLiteral("0")});
}

// Viewer and filmstrip heights; a list without both is not stored and the flag stays.
void HMSettings::setVertSplitterSizes(const QList<int>& sizes) {
  if (sizes.size() < 2) return;
  const QStringList list = SizesToStrings(sizes);
  if (isFilmstripExpanded() && sizes.at(1) == 0) setFilmstripExpanded(false);
  setDirectValue(vertSplitterSizesKey(), list);
}

QList<int> HMSettings::hdrDlgSplitterSizes() const {
  return ReadSizes(QStringLiteral("HDRDlgSplitterSizes"), {QStringLiteral("756"), QStringLiteral("260")});
}

void HMSettings::setHDRDlgSplitterSizes(const QList<int>& sizes) {
  if (sizes.isEmpty()) return;
  setDirectValue(QStringLiteral("HDRDlgSplitterSizes"), SizesToStrings(sizes));
}

Qt::WindowStates HMSettings::learningHubWindowState() const {
  return Qt::WindowStates(int(directValue(QStringLiteral("LearningHubWindowState"), 0u).toUInt()));
}

void HMSettings::setLearningHubWindowState(Qt::WindowStates state) {
  setDirectValue(QStringLiteral("LearningHubWindowState"), uint(state.toInt()));
}
