// The quick view of a preset browser.
#include "ZarvoQuickViewBrowser.h"

#include <QVBoxLayout>

#include <algorithm>

#include "IQVPresetBrowserListener.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoPresetBrowserController.h"

namespace {
// Columns and rows the dialog is sized for.
constexpr int kQuickViewColumns = 4;
constexpr int kQuickViewRows = 2;
}  // namespace

int ZarvoQuickViewBrowser::cellSide(int gridSetting) { return std::clamp(64 + 16 * gridSetting, 96, 320); }

ZarvoQuickViewBrowser::ZarvoQuickViewBrowser(ZarvoPresetBrowser* source, QWidget* parent)
    : QDialog(parent), fSource(source), fBrowser(new ZarvoPresetBrowser(this, source ? source->flags() : 0)) {
  setObjectName(QStringLiteral("ZarvoQuickViewBrowser"));
  setWindowTitle(tr("Quick View Browser"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fBrowser);
  ZarvoBrowserModel* model = nullptr;
  if (source)
    for (const ZarvoPresetBrowser::ModelEntry& entry : source->models())
      if ((model = entry.model.data())) break;
  fGrid = new ZarvoPresetBrowserController(0, fBrowser->view(), model, false, fBrowser);
  if (source && source->controller()) {
    ZarvoBrowserTheme theme = source->controller()->theme();
    theme.cellLayoutKind = 0;
    fGrid->setTheme(theme);
  }
  const int side = cellSide(source ? source->lastQVBGridSetting() : 0);
  fGrid->setCellSize(QSize(side, side));
  fBrowser->setController(fGrid);
  if (model) fBrowser->addModel(model, 0, false, false, QString(), QVExploreKey());
  if (source && source->currentCategory().isValid())
    fBrowser->enterPresetCategory(source->currentCategoryKind(), source->currentCategory());
  fBrowser->setListsPresets(true);
  if (source) fBrowser->setListener(source->listener());
  // A click applies the preset (the listener has heard of it) and the quick view is done.
  connect(fBrowser, &ZarvoPresetBrowser::presetClicked, this, [this](const QString& preset) {
    if (fSource) fSource->setSelectedPreset(preset);
    done(QDialog::Accepted);
  });
  const int frame = 2 * fBrowser->view()->frameWidth() + 24;  // room for the scroll bar
  resize(kQuickViewColumns * side + frame, kQuickViewRows * side + frame);
}

ZarvoQuickViewBrowser::~ZarvoQuickViewBrowser() = default;

void ZarvoQuickViewBrowser::reject() {
  // A preset still shown under the pointer is taken back.
  if (IQVPresetBrowserListener* listener = fBrowser->listener()) listener->PresetLeave();
  QDialog::reject();
}
