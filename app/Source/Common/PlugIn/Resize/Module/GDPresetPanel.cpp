// The resize module's preset browser: the service's resize presets in a one-column list.
#include "GDPresetPanel.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "GDController.h"
#include "GDMenuController.h"
#include "GDMenuView.h"
#include "GDPlugin.h"
#include "GDPresetBrowserContextMenuContext.h"
#include "HMConstants.h"
#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "QVNDModelAdapter.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoPresetBrowserController.h"

// Lists the presets of one plugin ID in a single column and turns clicks into commands of the
// module's menu view, so the panel applies and saves nothing by itself. The constructor only wires
// browser, model adapter and grid controller together; the rows are read when the panel shows,
// through a queued reload(). Each presetsReloaded signal then queues traceRows(). Edits from the
// context menu come back through two callbacks, one pushing an undo command on the module
// controller's stack and one reloading the list.
GDPresetPanel::GDPresetPanel(GDPlugin* plugin, QWidget* parent) : QWidget(parent), fPlugin(plugin) {
  setObjectName(QStringLiteral("GDPresetPanel"));
  fBrowser = new ZarvoPresetBrowser(this, 0);
  fBrowser->setObjectName(QStringLiteral("resizePresetBrowser"));
  fModel = new QVNDModelAdapter(fBrowser);
  fModel->setListedPluginID(HMConstants::kQVKTZPluginIDResize);
  fModel->setListsUnnamed(false);  // an edit preset brought by a file names no module
  fGrid = new ZarvoPresetBrowserController(1, fBrowser->view(), fModel, false, fBrowser);
  fBrowser->setController(fGrid);
  fBrowser->addModel(fModel, 0, false, false, QString(), QVExploreKey());
  fGrid->setTheme(ZarvoBrowserTheme::createPresetBrowserDefaultTheme());
  fBrowser->setListView();
  fBrowser->setColumnCount(1);
  fBrowser->setListsPresets(true);
  // A click applies the preset as the Settings menu's Apply Preset does.
  connect(fBrowser, &ZarvoPresetBrowser::presetClicked, this, [this](const QString& id) {
    // The plugin and its menus may each be null; the click then does nothing.
    GDMenuController* menus = fPlugin ? fPlugin->menus() : nullptr;
    if (menus) menus->view()->triggerPreset(GDMenuView::kApplyPresetMenu, id);
  });
  connect(fBrowser, &ZarvoPresetBrowser::presetsReloaded, this, [this] {
    // The zero timer waits for the next pass of the event loop, so the new rows can be laid out
    // before their positions are read. With this as context, the call is dropped if the panel is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { traceRows(); });
  });
  connect(fBrowser, &ZarvoPresetBrowser::contextMenuShown, this, [](QMenu* menu) {
    if (HMUtils::startupTraceEnabled()) HMUtils::traceMenuEntries(menu, QStringLiteral("resize: preset menu item"));
  });
  // Copied to a local so that the push callback holds the plugin pointer and not the panel.
  GDPlugin* module = fPlugin;
  fContext = new GDPresetBrowserContextMenuContext(
      fPlugin, fBrowser,
      [module](QUndoCommand* command) {
        // The callback owns the command it is handed: the undo stack takes it over on push, and
        // without a controller it must be deleted here or it would leak.
        if (module && module->controller())
          module->controller()->undoStack()->push(command);
        else
          delete command;
      },
      [this] { reload(); });

  fSave = new QToolButton(this);
  fSave->setObjectName(QStringLiteral("savePresetButton"));
  fSave->setText(QStringLiteral("+"));
  fSave->setToolTip(tr("Save Settings as Preset..."));
  connect(fSave, &QToolButton::clicked, this, [this] {
    GDMenuController* menus = fPlugin ? fPlugin->menus() : nullptr;
    // The rows are read again only when the command reports true; otherwise the list stays as it
    // is.
    if (menus && menus->view()->trigger(GDMenuView::kSettingsSavePreset)) reload();
  });
  auto* title = new QHBoxLayout();
  title->addWidget(new QLabel(tr("Presets"), this), 1);
  title->addWidget(fSave);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(title);
  column->addWidget(fBrowser, 1);
}

GDPresetPanel::~GDPresetPanel() {
  // Gives back the panel's one reference; the context is counted, so it is not deleted directly.
  if (fContext) fContext->Release();
}

int GDPresetPanel::reload() { return fBrowser->reloadPresets(); }

void GDPresetPanel::traceRows() const {
  // A hidden panel has no useful screen positions, so nothing is logged for it.
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  QWidget* viewport = fBrowser->view()->viewport();
  for (int index = 0; index < fGrid->count(); ++index) {
    const QRect cell = fGrid->cellRect(index);
    // Mapped through the viewport and not the view, because cell rectangles are taken as relative
    // to the scrolled area inside the view's frame.
    const QPoint at = viewport->mapToGlobal(cell.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("resize: preset row %1 %2 %3 %4 %5")
                                             .arg(fModel->labelForItem(fGrid->keyAt(index), 0))
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(cell.width())
                                             .arg(cell.height()));
  }
  const QPoint save = fSave->mapToGlobal(QPoint(0, 0));
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("resize: field savePresetButton %1 %2 %3 %4").arg(save.x()).arg(save.y()).arg(fSave->width()).arg(fSave->height()));
}

void GDPresetPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Read again each time it shows: presets saved, imported or taken away meanwhile.
  QTimer::singleShot(0, this, [this] { reload(); });
}

void GDPresetPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Queued so that the browser inside has taken its new size before the rows are measured.
  QTimer::singleShot(0, this, [this] { traceRows(); });
}
