// The preset list's row: its controls, its summary of the preset and its menu.
#include "HMExportPresetEntry.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include "HMExportPresetListWidget.h"
#include "HMExportResizeParams.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoLabel.h"
#include "ZarvoToolButton.h"

// Shows one preset as a row and hands what the user does to the list. The constructor builds the
// controls and ends with setPreset, which keeps a reference and fills the name and summary lines
// through populateFields. A click on the enable box reaches the list at once, while the menu
// commands are queued on it. The row also knows its list item, whose size hint has to follow when
// the summary lines are shown or hidden.
HMExportPresetEntry::HMExportPresetEntry(HMExportParams2* preset, HMExportPresetListWidget* list,
                                         QListWidgetItem* item, QWidget* parent)
    : QWidget(parent), fItem(item), fList(list), fEnabled(new ZarvoCheckBox(this)), fName(new ZarvoLabel(this)),
      fShowHide(new ZarvoButton(this)), fMenuBtn(new ZarvoToolButton(this)), fContents(new QWidget(this)) {
  setMinimumSize(250, 25);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->setSpacing(0);
  auto* header = new QWidget(this);
  header->setFixedHeight(28);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  fEnabled->setMinimumHeight(28);
  fEnabled->setToolTip(tr("Export with this preset"));
  fName->setMinimumWidth(150);
  fName->setTextFormat(Qt::PlainText);
  QFont large = fName->font();
  large.setPointSizeF(large.pointSizeF() + 1);
  large.setBold(true);
  fName->setFont(large);
  fShowHide->setText(tr("Hide"));
  fShowHide->setMinimumHeight(20);
  fShowHide->setFlat(true);
  fShowHide->setProperty("textOnlyButtonStyle", true);
  fMenuBtn->setCheckable(false);
  fMenuBtn->setText(QStringLiteral("\u2699"));
  fMenuBtn->setToolTip(tr("Preset actions"));
  row->addWidget(fEnabled);
  row->addWidget(fName, 1);
  row->addWidget(fShowHide);
  row->addWidget(fMenuBtn);
  layout->addWidget(header);
  auto* lines = new QVBoxLayout(fContents);
  lines->setContentsMargins(24, 0, 0, 0);
  lines->setSpacing(0);
  for (ZarvoLabel*& info : fInfo) {
    info = new ZarvoLabel(fContents);
    info->setTextFormat(Qt::PlainText);
    QFont italic = info->font();
    italic.setItalic(true);
    info->setFont(italic);
    lines->addWidget(info);
  }
  layout->addWidget(fContents);
  connect(fMenuBtn, &QToolButton::clicked, this, &HMExportPresetEntry::onSettingsClicked);
  connect(fShowHide, &QPushButton::clicked, this, &HMExportPresetEntry::onHideShowClicked);
  // The clicked signal comes from user action and not from setChecked, so boxes set by code do not
  // report back to the list.
  connect(fEnabled, &QCheckBox::clicked, this, &HMExportPresetEntry::onEnabled);
  setPreset(preset);
}

HMExportPresetEntry::~HMExportPresetEntry() = default;

void HMExportPresetEntry::setPreset(HMExportParams2* preset) {
  fPreset = QVRef<HMExportParams2>::Retain(preset);
  // A null preset drops the reference but leaves the old name and summary lines on show.
  if (preset) populateFields(preset);
}

void HMExportPresetEntry::setPresetEnabled(bool enabled) {
  const QSignalBlocker blocked(fEnabled);
  fEnabled->setChecked(enabled);
}

bool HMExportPresetEntry::presetEnabled() const { return fEnabled->isChecked(); }

void HMExportPresetEntry::setShowContents(bool show) {
  fContents->setVisible(show);
  adjustSize();
  // The list takes a row's height from the item's size hint, so without this a folded row would
  // keep its old height.
  if (fItem) fItem->setSizeHint(sizeHint());
}

QString HMExportPresetEntry::summaryLine(int index) const {
  // A tooltip wins over the label's text, which may be shortened. An index outside 0 to 2 gives an
  // empty string.
  return index >= 0 && index < 3 ? fInfo[index]->toolTip().isEmpty() ? fInfo[index]->text() : fInfo[index]->toolTip()
                                 : QString();
}

QString HMExportPresetEntry::fileTypeToString(HMExportParams2* preset) const {
  // This test comes first because the file type does not matter for an original: a preset of type
  // 2 with this flag set reads "Original", not "JPEG".
  if (preset->exportOriginal()) return tr("Original");
  switch (preset->fileType()) {
    case 2: return QStringLiteral("JPEG");
    case 3: return QStringLiteral("TIFF");
    case 4:
    case 7: return QStringLiteral("PSD");
    case 6: return QStringLiteral("JPG 2000");
    case 8: return QStringLiteral("PNG");
    case 9: return QStringLiteral("DNG");
    case 11: return QStringLiteral("HEIC");
    default: return tr("Unknown");
  }
}

void HMExportPresetEntry::populateFields(HMExportParams2* preset) {
  fName->setText(preset->name());
  // The parts are joined with commas: type 3 with 16 bits and no profile name gives "TIFF, sRGB,
  // 16-Bit", and type 2 with quality 90 gives "JPEG, sRGB, 90".
  QStringList first{fileTypeToString(preset)};
  if (!preset->exportOriginal()) {
    first << (preset->colorProfileName().isEmpty() ? QStringLiteral("sRGB") : preset->colorProfileName());
    if (preset->fileType() == 3 || preset->fileType() == 4)
      first << (preset->saveTo16Bit() ? tr("16-Bit") : tr("8-Bit"));
    else if (preset->fileType() == 2)
      first << QString::number(preset->quality());
  }
  fInfo[0]->setText(first.join(QStringLiteral(", ")));
  QString where;
  switch (preset->dest()) {
    case HMExportParams2::kSameFolder: where = tr("Current Folder"); break;
    case HMExportParams2::kOtherFolder: {
      QString folder = QDir::toNativeSeparators(preset->destFolder().path());
      if (preset->subfolderEnabled() && !preset->subfolder().isEmpty())
        folder = QDir::toNativeSeparators(QDir(folder).filePath(preset->subfolder()));
      // Only the chosen folder is checked, not the subfolder: with /out present and subfolder web
      // not yet made, the line reads "/out/web"; with /out gone it reads "/out/web (Folder
      // Missing)".
      if (preset->destFolder().isEmpty())
        folder = tr("No Folder Chosen");
      else if (!QFileInfo(preset->destFolder().path()).isDir())
        folder = tr("%1 (Folder Missing)").arg(folder);
      fInfo[1]->setTextFormat(Qt::PlainText);
      fInfo[1]->setElidedText(folder, Qt::ElideMiddle);
      break;
    }
    case HMExportParams2::kDesktop: where = tr("Desktop"); break;
    case HMExportParams2::kAskWhenExporting: where = tr("Asking When Exporting..."); break;
    case HMExportParams2::kHostFolder: where = tr("Roundtrip"); break;
    default: break;
  }
  if (preset->dest() != HMExportParams2::kOtherFolder) {
    // summaryLine prefers the tooltip, so one left from an earlier folder path would be returned
    // in place of the new text.
    fInfo[1]->setToolTip(QString());
    fInfo[1]->setText(where);
  }
  HMExportResizeParams* resize = preset->resizeParams();
  // The line is set in either case, so a description from an earlier fill goes away once resizing
  // is off or the original is exported.
  fInfo[2]->setText(resize && resize->enabled() && !preset->exportOriginal() ? resize->description() : QString());
}

QMenu* HMExportPresetEntry::createMenu() {
  // The list owns the menu: a command may remove this row while the menu reports it.
  auto* menu = new QMenu(fList ? static_cast<QWidget*>(fList) : this);
  connect(menu->addAction(tr("Rename...")), &QAction::triggered, this, &HMExportPresetEntry::onRename);
  connect(menu->addAction(tr("Duplicate")), &QAction::triggered, this, &HMExportPresetEntry::onDuplicate);
  connect(menu->addAction(tr("Delete")), &QAction::triggered, this, &HMExportPresetEntry::onDelete);
  return menu;
}

void HMExportPresetEntry::onSettingsClicked() {
  QMenu* menu = createMenu();
  // popup returns at once, so the menu has to clean up after itself. deleteLater waits for the
  // event loop, which leaves the chosen action time to send its signal.
  connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  menu->popup(QCursor::pos());
  if (fList) fList->traceMenu(menu);
}

void HMExportPresetEntry::onHideShowClicked() {
  // The caption is the only record of the state and names what the next click does. Calling
  // setShowContents directly does not change it.
  if (fShowHide->text() == tr("Hide")) {
    fShowHide->setText(tr("Show"));
    setShowContents(false);
  } else if (fShowHide->text() == tr("Show")) {
    fShowHide->setText(tr("Hide"));
    setShowContents(true);
  }
}

void HMExportPresetEntry::onEnabled(bool checked) {
  if (fList) fList->notifyPresetEnabled(checked, fPreset.get());
}

// The commands run from the list after this slot has returned: deleting a preset removes this
// very row.
void HMExportPresetEntry::onDelete() {
  if (!fList) return;
  // The lambda captures its own reference and the list, never this row. With the list as the
  // timer's context, the call is dropped if the list is destroyed first.
  QVRef<HMExportParams2> preset = QVRef<HMExportParams2>::Retain(fPreset.get());
  HMExportPresetListWidget* list = fList;
  QTimer::singleShot(0, list, [list, preset] { list->deletePreset(preset.get(), true); });
}

void HMExportPresetEntry::onRename() {
  if (!fList) return;
  QVRef<HMExportParams2> preset = QVRef<HMExportParams2>::Retain(fPreset.get());
  HMExportPresetListWidget* list = fList;
  // renamePreset opens a dialog, which this way starts only after the menu's signal has been
  // handled.
  QTimer::singleShot(0, list, [list, preset] { list->renamePreset(preset.get()); });
}

void HMExportPresetEntry::onDuplicate() {
  if (!fList) return;
  QVRef<HMExportParams2> preset = QVRef<HMExportParams2>::Retain(fPreset.get());
  HMExportPresetListWidget* list = fList;
  // The copy is taken when the timer fires, so it has the preset's values of that moment.
  QTimer::singleShot(0, list, [list, preset] { list->duplicatePreset(preset.get()); });
}
