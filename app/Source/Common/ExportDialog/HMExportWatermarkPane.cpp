// The watermark pane: the preset's watermark settings as entry panes, the watermark styles (chosen,
// saved, deleted) with "*" while the pane differs from the chosen one, and the section's switch.
#include "HMExportWatermarkPane.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "HMExportParams2.h"
#include "HMExportRunnerCache.h"
#include "HMExportWatermarkEntry.h"
#include "HMExportWatermarkParams.h"
#include "HMLogoWatermarkPane.h"
#include "HMTextWatermarkPane.h"
#include "HMWatermarkStylesMgr.h"
#include "QVLog.h"
#include "QVWidgets.h"
#include "ZarvoButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {
// 0 is success and 1007 a cancel, for instance of a style dialog; neither is logged.
void WatermarkPaneLog(int err) {
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
}
}  // namespace

HMExportWatermarkPane::HMExportWatermarkPane(QWidget* parent, HMExportDlg2* dialog)
    : HMExportSwitchedPane(parent, dialog),
      fStyles(new ZarvoComboBox(body())),
      fPreview(new QLabel(body())),
      fAdd(new ZarvoButton(body())),
      fEntriesHolder(new QWidget(body())) {
  setWindowTitle(tr("Watermark"));
  setHeaderName(tr("Watermark"));
  setOnOffVisible(true);
  setFocusPolicy(Qt::TabFocus);
  HMWatermarkStylesMgr::initializeStrings();
  auto* presets = new QHBoxLayout();
  presets->addWidget(new QLabel(tr("Presets"), body()));
  fStyles->setObjectName(QStringLiteral("watermarkStyles"));
  fStyles->setMinimumWidth(160);
  presets->addWidget(fStyles, 1);
  bodyLayout()->addLayout(presets);
  fPreview->setFixedSize(kPreviewSize, kPreviewSize);
  fPreview->setAlignment(Qt::AlignCenter);
  fPreview->setText(tr("Image"));
  auto* previewRow = new QHBoxLayout();
  previewRow->addStretch(1);
  previewRow->addWidget(fPreview);
  previewRow->addStretch(1);
  bodyLayout()->addLayout(previewRow);
  auto* addRow = new QHBoxLayout();
  addRow->addStretch(1);
  fAdd->setText(tr("Add Watermark"));
  fAdd->setFocusPolicy(Qt::TabFocus);
  addRow->addWidget(fAdd);
  bodyLayout()->addLayout(addRow);
  auto* entries = new QVBoxLayout(fEntriesHolder);
  entries->setContentsMargins(0, 0, 0, 0);
  entries->setSpacing(4);
  bodyLayout()->addWidget(fEntriesHolder);

  // One thread, so that jobs given to this pool run one after another and not side by side.
  fWorker.setMaxThreadCount(1);
  // A start while the timer is running begins the 100 ms again, so a burst of starts ends in one
  // recomputation.
  fRecomputeTimer.setSingleShot(true);
  fRecomputeTimer.setInterval(100);
  connect(&fRecomputeTimer, &QTimer::timeout, this, &HMExportWatermarkPane::recomputeWatermarkImpl);
  // Queued, so the recomputation runs later from this pane's event loop and not inside the call
  // that emits the signal, whichever thread that is.
  connect(this, &HMExportWatermarkPane::previewReady, this, [this] { recomputeWatermark(false); }, Qt::QueuedConnection);
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, this, [this] {
    if (!filling()) emit paramsChanged();
  });
  connect(fAdd, &QPushButton::clicked, this, [this] {
    // Built anew for each click and destroyed when it closes. popup returns at once, so the menu
    // has to outlive this handler and can't be a local object.
    QMenu* menu = QVWidgetsCreateStyledMenu(QString(), this);
    menu->setObjectName(QStringLiteral("watermarkAddMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* text = menu->addAction(tr("Text Watermark"));
    QAction* logo = menu->addAction(tr("Logo Watermark"));
    connect(text, &QAction::triggered, this, &HMExportWatermarkPane::addTextWatermark);
    connect(logo, &QAction::triggered, this, &HMExportWatermarkPane::addLogoWatermark);
    menu->popup(fAdd->mapToGlobal(QPoint(0, fAdd->height())));
  });
  WatermarkPaneLog(HMWatermarkStylesMgr::populateComboBox(fStyles));
  {
    // Starts without a selected style; fillParams selects the row later through markStyle.
    const QSignalBlocker quiet(fStyles);
    fStyles->setCurrentIndex(-1);
  }
  connect(fStyles, &QComboBox::activated, this, &HMExportWatermarkPane::onStylesChanged);
}

HMExportWatermarkPane::~HMExportWatermarkPane() {
  // (The logo cache goes with the pane, after the worker.)
  fRecomputeTimer.stop();
  // The flag is cleared before the wait, while a job may still be running. waitForDone then blocks
  // until the last job has ended, so none is left to use the members destroyed after this.
  fGuard->alive.store(false);
  fWorker.waitForDone();
}

QWidget* HMExportWatermarkPane::createHeader() {
  QWidget* header = HMExportPane::createHeader();
  connect(resetButton(), &QToolButton::clicked, this, &HMExportWatermarkPane::onResetClicked);
  return header;
}

// Does what the base class does and also loads the photo, before the change is reported. A section
// that is off does not ask for the photo, here or in activate and fillParams.
void HMExportWatermarkPane::onOffChangedSlot(bool on) {
  enableControls(on);
  if (on) loadPhoto();
  emit paramsChanged();
}

void HMExportWatermarkPane::activate() {
  if (onOffChecked()) loadPhoto();
}

// A section that is off does not hold up the export. One that is on needs at least one entry pane;
// without it the user gets a warning and the export is refused.
bool HMExportWatermarkPane::canExport() {
  if (!onOffChecked() || !fEntries.isEmpty()) return true;
  ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), tr("Watermark Missing"),
                           tr("Please add one or more watermarks before exporting."));
  return false;
}

void HMExportWatermarkPane::fillParams(HMExportParams2* params) {
  if (!params) return;
  HMExportWatermarkParams* settings = params->watermarkParams();
  // The preset keeps the style id beside the settings; the overload for the settings reads it from
  // them, so it is copied first.
  settings->setStyleGuid(params->watermarkStyleGuid);
  fillParams(settings);
}

void HMExportWatermarkPane::getParams(HMExportParams2* params) {
  if (!params) return;
  const std::string guid = fCurrentStyle ? fCurrentStyle->styleGuid() : std::string();
  // The id is compared before it is written, so that reading back an unchanged pane does not make
  // the preset dirty. Without a current style the id becomes empty.
  if (params->watermarkStyleGuid != guid) {
    params->watermarkStyleGuid = guid;
    params->setDirty(true);
  }
  HMExportWatermarkParams* settings = params->watermarkParams();
  getParams(settings);
  if (settings->dirty()) params->setDirty(true);
}

// Deletes the panes at once, which suits a refill started from outside them. deleteEntry runs
// inside a signal of the pane itself and has to use deleteLater.
void HMExportWatermarkPane::clearPanes() {
  for (HMWatermarkPaneBase* pane : fEntries) delete pane;
  fEntries.clear();
}

// Makes the pane for one entry and appends it to the layout and to fEntries, whose order is the
// order getParams writes. An entry that is neither text nor image gets no pane.
void HMExportWatermarkPane::addPane(HMExportWatermarkEntry* entry) {
  HMWatermarkPaneBase* pane = nullptr;
  if (entry->type() == HMExportWatermarkEntry::kText)
    pane = new HMTextWatermarkPane(fEntriesHolder);
  else if (entry->type() == HMExportWatermarkEntry::kImage)
    pane = new HMLogoWatermarkPane(fEntriesHolder);
  if (!pane) return;
  fEntriesHolder->layout()->addWidget(pane);
  // Filled before the signals are connected, so that the starting values do not count as an edit.
  // The callers mark the style, recompute and report by themselves where that is wanted.
  pane->fillParams(entry);
  fEntries << pane;
  connect(pane, &HMWatermarkPaneBase::paramsChanged, this, [this] {
    markStyle();
    recomputeWatermark(false);
    emit paramsChanged();
  });
  // The fast update refreshes the preview alone: the style's mark stays as it is and no change is
  // reported.
  connect(pane, &HMWatermarkPaneBase::updateFast, this, [this] { recomputeWatermark(true); });
  connect(pane, &HMWatermarkPaneBase::deleteEntry, this, &HMExportWatermarkPane::deleteEntry);
}

// Replaces everything the pane shows and does not emit paramsChanged itself; the callers that act
// for the user do so afterwards. The logo cache and the list of missing logos belong to the old
// entries and are emptied with them.
void HMExportWatermarkPane::fillParams(HMExportWatermarkParams* settings) {
  if (!settings) return;
  fillSwitch(settings->enabled(), settings->expanded());
  clearPanes();
  fLogos.reset();
  fMissingLogos.clear();
  for (size_t i = 0; i < settings->entryCount(); ++i) addPane(settings->entryAt(i));
  fCurrentStyle = {};
  if (!settings->styleGuid().empty()) {
    HMExportWatermarkParams* stored = nullptr;
    WatermarkPaneLog(HMWatermarkStylesMgr::getStyle(settings->styleGuid(), stored));
    // The reference from getStyle passes to fCurrentStyle, so there is no Release. If the style is
    // not found, fCurrentStyle stays null and markStyle leaves the box without a selection.
    if (stored) fCurrentStyle = QVRef<HMExportWatermarkParams>(stored);
  }
  // Has to come after the panes and fCurrentStyle are in place, because it reads the panes back to
  // compare them with the style.
  markStyle();
  if (settings->enabled()) loadPhoto();
  recomputeWatermark(false);
}

void HMExportWatermarkPane::getParams(HMExportWatermarkParams* settings) {
  if (!settings) return;
  if (settings->enabled() != onOffChecked()) {
    settings->setEnabled(onOffChecked());
    settings->setDirty(true);
  }
  settings->setExpanded(isExpanded());
  // The entries as the panes show them, in their order.
  std::vector<HMExportWatermarkEntry*> entries;
  for (HMWatermarkPaneBase* pane : fEntries) {
    auto* entry = new HMExportWatermarkEntry();
    pane->getParams(entry);
    entries.push_back(entry);
  }
  // The entries are gathered in a temporary object and compared as a whole, so the settings get a
  // new list and the dirty flag just when there is a difference.
  QVRef<HMExportWatermarkParams> shown(new HMExportWatermarkParams());
  shown->setEntries(entries);
  // Gives back the references made in the loop above. The entries are read again through shown
  // further down, so this relies on setEntries having taken its own hold on them.
  for (HMExportWatermarkEntry* entry : entries) entry->Release();
  if (*shown.get() != *settings) {
    std::vector<HMExportWatermarkEntry*> kept;
    for (size_t i = 0; i < shown->entryCount(); ++i) kept.push_back(shown->entryAt(i));
    settings->setEntries(kept);
    settings->setDirty(true);
  }
  settings->setStyleGuid(fCurrentStyle ? fCurrentStyle->styleGuid() : std::string());
}

// Compares what the panes show now with the stored style and sets the "*" to match, so it has to
// be called after a change to the panes or to fCurrentStyle. Without a current style no row is
// selected. The signals of the box are blocked throughout.
void HMExportWatermarkPane::markStyle() {
  const QSignalBlocker quiet(fStyles);
  if (!fCurrentStyle) {
    fStyles->setCurrentIndex(-1);
    return;
  }
  QVRef<HMExportWatermarkParams> shown(new HMExportWatermarkParams());
  getParams(shown.get());
  const bool modified = *shown.get() != *fCurrentStyle.get();
  const QString id = QString::fromStdString(fCurrentStyle->styleGuid());
  for (int row = 0; row < fStyles->count(); ++row) {
    // The row is found by its id, since its text may carry the mark.
    if (fStyles->itemData(row, Qt::UserRole).toString() != id) continue;
    fStyles->setCurrentIndex(row);
    const QString text = fStyles->itemText(row);
    if (modified && !text.startsWith(QLatin1Char('*'))) fStyles->setItemText(row, QLatin1Char('*') + text);
    if (!modified && text.startsWith(QLatin1Char('*'))) fStyles->setItemText(row, text.mid(1));
    return;
  }
}

// The box holds two kinds of rows: styles, which carry an id, and commands, which have none and
// are told apart by their text. After a command, markStyle at the end moves the box from the
// command's row back to the current style.
void HMExportWatermarkPane::onStylesChanged(int index) {
  if (index < 0) return;
  const std::string guid = fStyles->itemData(index, Qt::UserRole).toString().toStdString();
  if (!guid.empty()) {
    HMExportWatermarkParams* stored = nullptr;
    WatermarkPaneLog(HMWatermarkStylesMgr::getStyle(guid, stored));
    // A style that can't be loaded leaves the panes alone, and the box returns to the style that
    // was current.
    if (!stored) return markStyle();
    fillParams(stored);
    stored->Release();
    emit paramsChanged();
    return;
  }
  const QString text = fStyles->itemText(index);
  if (text == HMWatermarkStylesMgr::kSaveNewPresetText) {
    QVRef<HMExportWatermarkParams> made(new HMExportWatermarkParams());
    getParams(made.get());
    // getParams has just written the current style's id into this object; it is emptied so that
    // the new preset does not go to the dialog under the id of the old one.
    made->setStyleGuid(std::string());
    bool saved = false;
    WatermarkPaneLog(HMWatermarkStylesMgr::saveWithDialog(made.get(), saved, window()));
    if (saved) {
      // The saved object becomes the current style, and the box is filled again before markStyle
      // at the end looks for its row.
      fCurrentStyle = made;
      WatermarkPaneLog(HMWatermarkStylesMgr::populateComboBox(fStyles));
      emit paramsChanged();
    }
  } else if (text == HMWatermarkStylesMgr::kUpdatePresetText && fCurrentStyle) {
    QVRef<HMExportWatermarkParams> now(new HMExportWatermarkParams());
    getParams(now.get());
    now->setStyleGuid(fCurrentStyle->styleGuid());
    // getParams supplies the values and the id but not the name, so the name is carried over. As
    // both stay the same, the box needs no refill, and markStyle at the end removes the "*".
    now->setStyleName(fCurrentStyle->styleName());
    WatermarkPaneLog(HMWatermarkStylesMgr::saveStyle(now.get()));
    fCurrentStyle = now;
  } else if (text == HMWatermarkStylesMgr::kRenamePresetText && fCurrentStyle) {
    bool changed = false;
    WatermarkPaneLog(HMWatermarkStylesMgr::renameStyle(fCurrentStyle.get(), changed, window()));
    // The preset refers to the style by its id, which this branch does not touch, so just the list
    // is refreshed and no change is reported.
    if (changed) WatermarkPaneLog(HMWatermarkStylesMgr::populateComboBox(fStyles));
  } else if (text == HMWatermarkStylesMgr::kDeletePresetText) {
    std::string chosen;
    bool deleted = false;
    WatermarkPaneLog(HMWatermarkStylesMgr::deleteStyleWithDialog(chosen, deleted, window()));
    if (deleted) {
      // Deleting the current style leaves the entry panes as they are but makes the preset's style
      // id empty, which is a change to report. Deleting another style affects the list alone.
      if (fCurrentStyle && fCurrentStyle->styleGuid() == chosen) {
        fCurrentStyle = {};
        emit paramsChanged();
      }
      WatermarkPaneLog(HMWatermarkStylesMgr::populateComboBox(fStyles));
    }
  }
  markStyle();
}

// Shows the entries of a newly constructed settings object and keeps the switch and the expansion
// as the user has them. fillParams is silent, so the change is reported here.
void HMExportWatermarkPane::onResetClicked() {
  QVRef<HMExportWatermarkParams> defaults(new HMExportWatermarkParams());
  defaults->setEnabled(onOffChecked());
  defaults->setExpanded(isExpanded());
  fillParams(defaults.get());
  emit paramsChanged();
}

// The entry just brings the starting values to the new pane; getParams later builds fresh entries
// from the panes, so this one may go when the method ends. addPane does not report the addition,
// so the mark, the preview and the signal follow here.
void HMExportWatermarkPane::addTextWatermark() {
  QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
  entry->setType(HMExportWatermarkEntry::kText);
  entry->setText(tr("Your Text"));
  entry->setLocation(4);
  entry->setSize(50);
  addPane(entry.get());
  markStyle();
  recomputeWatermark(false);
  emit paramsChanged();
}

// Works as for text, with the default logo as the image.
void HMExportWatermarkPane::addLogoWatermark() {
  QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
  entry->setType(HMExportWatermarkEntry::kImage);
  entry->setWatermarkFile(QString::fromLatin1(HMLogoWatermarkPane::kDefaultLogo), true);
  addPane(entry.get());
  markStyle();
  recomputeWatermark(false);
  emit paramsChanged();
}

void HMExportWatermarkPane::deleteEntry(HMWatermarkPaneBase* pane) {
  const int index = int(fEntries.indexOf(pane));
  // A pane that is no longer in the list is ignored, so a second request for the same pane does
  // nothing.
  if (index < 0) return;
  // Taken out of the list before markStyle, which reads the panes in fEntries and would still
  // count the deleted entry.
  fEntries.removeAt(index);
  pane->hide();
  // The call comes from a signal of this very pane, whose code is still running, so it is
  // destroyed later by the event loop. Hiding it first makes it disappear at once.
  pane->deleteLater();
  markStyle();
  recomputeWatermark(false);
  emit paramsChanged();
}
