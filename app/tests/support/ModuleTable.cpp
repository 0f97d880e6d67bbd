// The textual view of an edition's started modules.
#include "ModuleTable.h"

#include <QAbstractButton>
#include <QImage>

#include <algorithm>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "QVProduct.h"
#include "QVWidgets.h"
#include "RecordingHost.h"
#include "ZarvoModuleButton.h"
#include "ZarvoNestedToolButton.h"
#include "ZarvoVToolbar.h"

namespace moduletest {

// Turns the started modules of an edition into a row of tab-separated text that can be compared as
// a whole. DescribeEdition reads the manager, the toolbar and the recording host into an
// EditionView, and EditionLine joins that view in the column order of EditionHeader. Ids become
// short names on the way, and an id missing from the table is passed through unchanged, so an
// unfamiliar module still shows in the row.
QString ShortModuleName(const QString& id) {
  static const QList<QPair<QString, QString>> kNames = {
      {HMConstants::kQVKTZPluginIDBrowse, QStringLiteral("browse")},
      {HMConstants::kQVKTZPluginIDProcess, QStringLiteral("edit")},
      {HMConstants::kQVKTZPluginIDResize, QStringLiteral("resize")},
      {HMConstants::kQVKTZPluginIDBrowseLight, QStringLiteral("lightbrowser")},
      {HMConstants::kQVKTZPluginIDHDR, QStringLiteral("hdr")},
      {HMConstants::kQVKTZPluginIDDovraWatermark, QStringLiteral("watermark")},
      {HMConstants::kQVKTZPluginIDDevelop, QStringLiteral("develop")},
      {HMConstants::kQVKTZPluginIDDovraEffects, QStringLiteral("effects")},
      {HMConstants::kQVKTZPluginIDDovraPortrait, QStringLiteral("portrait")},
      {HMConstants::kQVKTZPluginIDLocalAdjustments, QStringLiteral("local")},
      {HMConstants::kQVKTZPluginIDZandrel, QStringLiteral("sky")},
      {HMConstants::kQVKTZPluginIDDovraLayers, QStringLiteral("layers")},
  };
  for (const auto& name : kNames)
    if (name.first == id) return name.second;
  return id;
}

namespace {
QString JoinOrDash(const QStringList& list) {
  return list.isEmpty() ? QStringLiteral("-") : list.join(QLatin1Char(','));
}

// Names an icon by comparing its pixels with two known resource images. Both sides are converted
// to ARGB32 first because QImage equality also depends on the format. A resource that fails to
// load is skipped; an image matching neither gives "other".
QString IconName(const QImage& image) {
  if (image.isNull()) return QStringLiteral("-");
  for (const char* name : {"ModuleEdit", "ModuleEffects"}) {
    const QImage candidate =
        QVWidgetsLoadImage(QStringLiteral(":/QVWidgets/ModuleToolButtons/%1.png").arg(QLatin1String(name)));
    if (!candidate.isNull() &&
        candidate.convertToFormat(QImage::Format_ARGB32) == image.convertToFormat(QImage::Format_ARGB32))
      return QLatin1String(name);
  }
  return QStringLiteral("other");
}
}  // namespace

EditionView DescribeEdition(const HMPluginMgr& manager, const ZarvoVToolbar& toolBar, const RecordingHost& host) {
  EditionView view;
  // Without a product the id keeps the default set by EditionView.
  if (QVProductRef product = HMHostConfig::sharedInstance()->mProduct) view.productID = int(QVProductGetID(product));
  for (HMPlugin* plugin : manager.plugins()) view.records.append(ShortModuleName(plugin->info().pluginID));
  for (QAbstractButton* button : toolBar.buttons()) {
    // A personality id wins over the module id, so buttons sharing one module are told apart.
    // Buttons of other types are listed by their text.
    if (auto* module = qobject_cast<ZarvoModuleButton*>(button))
      view.toolBar.append(
          ShortModuleName(module->personalityID().isEmpty() ? module->moduleID() : module->personalityID()));
    else
      view.toolBar.append(button->text());
  }
  // The dashes are set first, so they stay when there is no edit button or its default is not a
  // module button.
  view.nestedDefault = QStringLiteral("-");
  view.nestedIcon = QStringLiteral("-");
  if (ZarvoNestedToolButton* edit = manager.editButton()) {
    if (auto* button = qobject_cast<ZarvoModuleButton*>(edit->defaultToolButton()))
      view.nestedDefault = ShortModuleName(button->personalityID());
    // The icon is asked for at its first listed size, as a scaled copy would fail the exact pixel
    // comparison in IconName. 64 by 64 is used only when the icon lists no sizes.
    view.nestedIcon = IconName(edit->icon().pixmap(edit->icon().availableSizes().value(0, QSize(64, 64))).toImage());
  }
  view.well = QStringLiteral("-");
  // Buttons in other wells are passed over, and a later match overwrites an earlier one. A resize
  // button at position 3 gives "resize at 3"; a button of another type gives "?" as its name.
  for (const RecordingHost::WellButton& entry : host.wellButtons) {
    if (entry.well != kKTZUtilityToolWellRightBottom) continue;
    auto* button = qobject_cast<ZarvoModuleButton*>(entry.button);
    view.well = QStringLiteral("%1 at %2")
                    .arg(button ? ShortModuleName(button->moduleID()) : QStringLiteral("?"))
                    .arg(entry.position);
  }
  for (const QString& key : manager.personalityMap().keys()) view.personalityKeys.append(ShortModuleName(key));
  // Sorted by short name, after the translation, so the column does not depend on the map's key
  // order.
  std::sort(view.personalityKeys.begin(), view.personalityKeys.end());
  return view;
}

QString EditionHeader() {
  return QStringLiteral("id\trecords\ttoolbar\tnested_default\tnested_icon\twell\tpersonality_keys");
}

QString EditionLine(const EditionView& view) {
  // Seven fields in the order of EditionHeader; change the two together. Empty lists become "-",
  // which keeps a blank column visible.
  return QStringList{QString::number(view.productID),
                     JoinOrDash(view.records),
                     JoinOrDash(view.toolBar),
                     view.nestedDefault,
                     view.nestedIcon,
                     view.well,
                     JoinOrDash(view.personalityKeys)}
      .join(QLatin1Char('\t'));
}

}  // namespace moduletest
