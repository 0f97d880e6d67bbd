// The find-similar options pane's form and its mapping to the run record.
#include "BRFindSimilarOptionsPane.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Builds a form of combo boxes and spin boxes and turns its state into a find-similar run record
// and back. Choosing a method by hand loads preset thresholds and swaps the filename list for the
// threshold area, while setParams shows stored values without going through those presets. The
// chosen folder or catalogued root lives in mFolderKey, beside the source combo's own data, so the
// two have to change together before updateSearch decides whether Search can be pressed. The
// paramsChanged signal carries no data; the form is read with getParams.
BRFindSimilarOptionsPane::BRFindSimilarOptionsPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BRFindSimilarOptionsPane"));
  setWindowTitle(tr("Search Options"));
  setMinimumSize(250, 200);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(tr("Search Options")), this));
  mSource = new QComboBox(this);
  mSource->setObjectName(QStringLiteral("mSource"));
  populateSourceCombo(mSource);
  layout->addWidget(mSource);
  mFindMethod = new QComboBox(this);
  mFindMethod->setObjectName(QStringLiteral("mFindMethod"));
  mFindMethod->addItem(tr("Find Duplicates"), 1);
  mFindMethod->addItem(tr("Find Similar Appearance"), 2);
  mFindMethod->addItem(tr("Group by Time"), 3);
  mFindMethod->addItem(tr("Group by Location"), 4);
  layout->addWidget(mFindMethod);
  mAdvancedArea = new QWidget(this);
  mAdvancedArea->setObjectName(QStringLiteral("mAdvancedArea"));
  auto* form = new QFormLayout(mAdvancedArea);
  form->setContentsMargins(20, 0, 15, 0);
  // The box is taken by reference so that the member itself receives the new widget. The range
  // comes before the value because a spin box clamps a value to the range it has at that moment.
  const auto spin = [this, form](QSpinBox*& box, const char* name, const QString& label, int maximum, int value) {
    box = new QSpinBox(mAdvancedArea);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    box->setValue(value);
    form->addRow(label, box);
  };
  spin(mMatchingLevel, "mMatchingLevel", tr("Matching Level"), 4, 1);
  spin(mTimeGap, "mTimeGap", tr("Time Gap (sec)"), 1000, 70);
  spin(mGPSDistance, "mGPSDistance", tr("GPS Distance (meters)"), 10000, 0);
  layout->addWidget(mAdvancedArea);
  mFilenameMatchingLvl = new QComboBox(this);
  mFilenameMatchingLvl->setObjectName(QStringLiteral("mFilenameMatchingLvl"));
  mFilenameMatchingLvl->addItem(tr("Same Name & Extension"), 1);
  mFilenameMatchingLvl->addItem(tr("Same Base Name"), 2);
  mFilenameMatchingLvl->addItem(tr("Similar Names"), 3);
  layout->addWidget(mFilenameMatchingLvl);
  mDimensions = new QComboBox(this);
  mDimensions->setObjectName(QStringLiteral("mDimensions"));
  mDimensions->addItem(tr("None"), -1);
  mDimensions->addItem(tr("Same Dimensions"), 1);
  mDimensions->addItem(tr("Same Aspect Ratio"), 2);
  layout->addWidget(mDimensions);
  mSearch = new QPushButton(tr("Search"), this);
  mSearch->setObjectName(QStringLiteral("mOptionsSearch"));
  mSearch->setAutoDefault(false);
  mSearch->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(mSearch, 0, Qt::AlignRight);
  layout->addStretch();
  for (QWidget* control : std::initializer_list<QWidget*>{mSource, mFindMethod, mMatchingLevel, mTimeGap, mGPSDistance,
                                                          mFilenameMatchingLvl, mDimensions})
    control->setFocusPolicy(Qt::ClickFocus);
  // activated fires on a user's choice and not on setCurrentIndex, so setParams can show a stored
  // method without the presets overwriting its thresholds. Choosing the current method again also
  // fires it and brings the presets back.
  connect(mFindMethod, qOverload<int>(&QComboBox::activated), this, [this] { onModeChanged(); });
  // Queued: the folder chooser opens after the popup has closed.
  connect(mSource, qOverload<int>(&QComboBox::activated), this, &BRFindSimilarOptionsPane::onSourceChanged, Qt::QueuedConnection);
  connect(mSearch, &QPushButton::clicked, this, &BRFindSimilarOptionsPane::paramsChanged);
  // The first entry is current by now, so the pane opens on method 1 with the threshold area
  // hidden. The presets have not run, so the filename list still stands at its first entry.
  setControlsVisible(mFindMethod->currentData().toInt());
  updateSearch();
}

void BRFindSimilarOptionsPane::populateSourceCombo(QComboBox* combo) {
  combo->clear();
  combo->addItem(tr("Current Photos"), 1);
  combo->addItem(tr("All Cataloged Folders"), 2);
  combo->addItem(tr("Folder..."), 3);
  QVExploreService* service = QVExploreService::sharedInstance();
  QList<QVExploreKey> roots;
  // Without a service, after a failed read or with no roots, the combo keeps its three fixed
  // entries and gets no separator.
  if (!service || service->getRootCatalogedFolders(&roots) != 0 || roots.isEmpty()) return;
  QList<std::pair<QString, QVExploreKey>> named;
  for (const QVExploreKey& root : roots) {
    QVQtPath path;
    // A root whose path cannot be found gets no entry.
    if (service->pathFromKey(root, &path) == 0) named.append({path.filename(), root});
  }
  std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The separator takes index 3, so the folder entry stays at index 2, where onSourceChanged and
  // setParams rewrite its text, and the roots start at index 4.
  combo->insertSeparator(3);
  for (const auto& [name, key] : named) {
    // The roots share the data value 4, so one is told from another by its key under kRootKeyRole
    // and not by setComboBoxValue.
    combo->addItem(tr("Search %1").arg(name), 4);
    combo->setItemData(combo->count() - 1, key.toVariant(), kRootKeyRole);
  }
}

void BRFindSimilarOptionsPane::setComboBoxValue(QComboBox* combo, int value) {
  const QSignalBlocker blocker(combo);
  // A separator holds no data, and an invalid variant converts to 0; the validity test keeps a
  // search for 0 from selecting it.
  for (int index = 0; index < combo->count(); ++index)
    if (combo->itemData(index).isValid() && combo->itemData(index).toInt() == value) {
      combo->setCurrentIndex(index);
      return;
    }
}

void BRFindSimilarOptionsPane::setControlsVisible(int method) {
  mAdvancedArea->setVisible(method != 1);
  mFilenameMatchingLvl->setVisible(method == 1);
}

void BRFindSimilarOptionsPane::onModeChanged() {
  const int method = mFindMethod->currentData().toInt();
  setControlsVisible(method);
  // Values entered by hand are replaced: going from method 3 to method 4 takes the time gap from
  // 60 to 0 and the GPS distance from 0 to 16. Method 1 leaves the spin boxes alone, since its
  // match level comes from the filename list.
  switch (method) {
    case 1:
      // Index 2 is the entry with data 3, so getParams then reports match level 3.
      mFilenameMatchingLvl->setCurrentIndex(2);
      break;
    case 2:
      mMatchingLevel->setValue(2);
      mTimeGap->setValue(60);
      mGPSDistance->setValue(0);
      break;
    case 3:
      mMatchingLevel->setValue(0);
      mTimeGap->setValue(60);
      mGPSDistance->setValue(0);
      break;
    case 4:
      mMatchingLevel->setValue(0);
      mTimeGap->setValue(0);
      mGPSDistance->setValue(16);
      break;
    default:
      break;
  }
}

void BRFindSimilarOptionsPane::onSourceChanged(int index) {
  // The old key is dropped before the source is looked at, so it cannot outlive a change to
  // another source or a cancelled chooser. The copy lets the chooser open at the folder used
  // before.
  const QVExploreKey previous = mFolderKey;
  mFolderKey = QVExploreKey();
  const int data = mSource->itemData(index).toInt();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (data == 3) {
    QVQtPath start;
    if (previous.isValid() && service) service->pathFromKey(previous, &start);
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select a folder"), start.path(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty() && service) {
      QVExploreBaseItem* item = nullptr;
      const int rc = service->discoverFolder(QVQtPath(folder, true), &item);
      QV_LOG_EVENT(rc);
      // The item and not the return code decides whether the folder is taken. Its key is read
      // before Release gives up the reference held here.
      if (item) {
        mFolderKey = item->key();
        mSource->setItemText(2, tr("Folder: %1").arg(folder));
        item->Release();
      }
    }
  } else {
    // A catalogued root needs no chooser: its key was stored with the entry when the combo was
    // filled.
    if (data == 4) mFolderKey = QVExploreKey::fromVariant(mSource->itemData(index, kRootKeyRole));
    mSource->setItemText(2, tr("Folder..."));
  }
  updateSearch();
}

void BRFindSimilarOptionsPane::updateSearch() {
  // A folder source searches nothing until a folder is chosen.
  mSearch->setEnabled(!(mSource->currentData().toInt() == 3 && !mFolderKey.isValid()));
}

void BRFindSimilarOptionsPane::getParams(BRFindSimilarParams& params) const {
  params.algorithm = BRFindSimilarParams::FindAlgorithm(mFindMethod->currentData().toInt());
  // match_level has two scales: 1 to 3 from the filename list for duplicates, 0 to 4 from the spin
  // box for the other methods. The time gap and GPS distance are written even while their boxes
  // are hidden.
  params.match_level = params.algorithm == BRFindSimilarParams::kDuplicates ? mFilenameMatchingLvl->currentData().toInt()
                                                                             : mMatchingLevel->value();
  params.time_gap = mTimeGap->value();
  params.gps_distance = mGPSDistance->value();
  params.dimensions = mDimensions->currentData().toInt();
  switch (mSource->currentData().toInt()) {
    case 1:
      params.source_type = BRFindSimilarParams::kSourcePhotos;
      break;
    case 2:
      params.source_type = BRFindSimilarParams::kSourceCatalog;
      break;
    case 3:
      params.source_type = BRFindSimilarParams::kSourceFolder;
      params.parent_key = mFolderKey;
      break;
    case 4:
      // A catalogued root is recorded as a plain folder source with its key; setParams finds the
      // root entry again by comparing keys.
      if (mFolderKey.isValid()) {
        params.source_type = BRFindSimilarParams::kSourceFolder;
        params.parent_key = mFolderKey;
      }
      break;
    default:
      break;
  }
}

void BRFindSimilarOptionsPane::setParams(const BRFindSimilarParams& params, bool values) {
  setComboBoxValue(mFindMethod, params.algorithm);
  setComboBoxValue(mDimensions, params.dimensions);
  // With values set, both controls are filled from the one match_level, whichever is visible: a
  // level of 3 selects the third filename entry and puts 3 in the spin box. Without it, only the
  // controls of the record's own method change.
  if (values || params.algorithm == BRFindSimilarParams::kDuplicates) {
    // Levels 1 to 3 map to indexes 0 to 2; a level outside them, such as 0 or 4, leaves the
    // filename choice as it was.
    if (params.match_level >= 1 && params.match_level <= 3) mFilenameMatchingLvl->setCurrentIndex(params.match_level - 1);
  }
  if (values || params.algorithm != BRFindSimilarParams::kDuplicates) {
    mMatchingLevel->setValue(std::clamp(params.match_level, 0, 4));
    mTimeGap->setValue(params.time_gap);
    mGPSDistance->setValue(params.gps_distance);
  }
  // These two source types have the same numbers as the combo's data, 1 and 2, so they can be
  // looked up directly.
  if (params.source_type == BRFindSimilarParams::kSourcePhotos || params.source_type == BRFindSimilarParams::kSourceCatalog) {
    setComboBoxValue(mSource, params.source_type);
    mSource->setItemText(2, tr("Folder..."));
  } else if (params.source_type == BRFindSimilarParams::kSourceFolder && params.parent_key.isValid()) {
    mFolderKey = params.parent_key;
    bool root = false;
    for (int index = 0; index < mSource->count(); ++index)
      if (QVExploreKey::fromVariant(mSource->itemData(index, kRootKeyRole)) == params.parent_key) {
        const QSignalBlocker blocker(mSource);
        mSource->setCurrentIndex(index);
        root = true;
      }
    // A folder that is not among the roots is shown through the fixed folder entry, with its path
    // in the text.
    if (!root) {
      QVQtPath path;
      if (QVExploreService* service = QVExploreService::sharedInstance()) service->pathFromKey(params.parent_key, &path);
      setComboBoxValue(mSource, 3);
      mSource->setItemText(2, tr("Folder: %1").arg(path.path()));
    }
  }
  // Selecting the method in code does not run onModeChanged, so the visible controls are brought
  // in line here.
  setControlsVisible(params.algorithm);
  updateSearch();
}
