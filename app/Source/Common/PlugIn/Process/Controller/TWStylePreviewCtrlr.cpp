// The effects style preview controller.
#include "TWStylePreviewCtrlr.h"

#include <QCoreApplication>
#include <QRect>

#include <utility>

#include "HMHostConfig.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStatics.h"
#include "QVNDStylesModelAdapter.h"
#include "QVSelection.h"
#include "TWEffectStylePicture.h"
#include "TWStylePreviewRenderer.h"
#include "ZarvoBrowserController.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoFilterBrowser.h"
#include "ZarvoGraphicsView.h"

namespace {
// The category kind of the filters browser.
constexpr int kFiltersCategoryKind = 128;
}  // namespace

namespace {
// The query lives in a function-local static, so it is made on first use and is ready however
// early setMainWindowQuery runs. It is returned by reference so that the setter can replace it.
std::function<TWStylePreviewCtrlr*()>& MainWindowQuery() {
  static std::function<TWStylePreviewCtrlr*()> query;
  return query;
}
}  // namespace

void TWStylePreviewCtrlr::setMainWindowQuery(std::function<TWStylePreviewCtrlr*()> query) {
  MainWindowQuery() = std::move(query);
}

TWStylePreviewCtrlr* TWStylePreviewCtrlr::ofMainWindow() {
  // An empty std::function throws when called, so a missing query is answered with null here.
  const auto& query = MainWindowQuery();
  return query ? query() : nullptr;
}

TWStylePreviewCtrlr::TWStylePreviewCtrlr(ZarvoFilterBrowser* browser, int minimumHeight)
    : TWStylePreviewCtrlr(browser, minimumHeight,
                          HMHostConfig::sharedInstance() ? HMHostConfig::sharedInstance()->effectsFilterList()
                                                         : PCModel::kEffectsFilterList) {}

// The controller has no QObject parent, so whoever makes it deletes it; the two renderers go with
// it as its children. The records are not read here: initializePreviewData must run before
// attachStyles, or the grid gets no cells.
TWStylePreviewCtrlr::TWStylePreviewCtrlr(ZarvoFilterBrowser* browser, int minimumHeight, const QStringList& filterList)
    : QObject(nullptr),
      fBrowser(browser),
      fFilterList(filterList),
      fMinimumHeight(minimumHeight),
      fRenderer(new TWStylePreviewRenderer(this)),
      fGridRenderer(new TWStylePreviewRenderer(this)),
      fRenderFn(TWEffectStylePicture::render) {
  TWEffectStylePicture::prepare();
  // The argument is the member itself. setRenderFn makes a temporary copy before it assigns, so
  // the overlap does no harm.
  setRenderFn(fRenderFn);
  // Must exist before connectBrowser, which connects the browser's close signal straight to it.
  fPreview = new ZarvoFilterStylePreview(browser, minimumHeight);
  fPreview->hide();
  connectBrowser();
  connect(fRenderer, &TWStylePreviewRenderer::pictureReady, this, &TWStylePreviewCtrlr::pictureReady);
  connect(fGridRenderer, &TWStylePreviewRenderer::pictureReady, this, &TWStylePreviewCtrlr::gridPictureReady);
  if (HMUtils::startupTraceEnabled()) {
    // The program's trace: where each cell is once its picture is in, and each preview filled.
    connect(fGridRenderer, &TWStylePreviewRenderer::requestDone, this, [this](int) { traceCells(); });
    connect(fRenderer, &TWStylePreviewRenderer::requestDone, this, [this](int) {
      if (!fPreview) return;
      const QRect at(fPreview->mapToGlobal(QPoint(0, 0)), fPreview->size());
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: style preview %1 pictures %2 %3 %4 %5 %6 %7")
                                               .arg(fPreview->options().classID)
                                               .arg(fPreview->stylePictures().size())
                                               .arg(fPreview->isVisible() ? "shown" : "hidden")
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(at.width())
                                               .arg(at.height()));
    });
  }
  // A closed preview asks for nothing more.
  connect(fPreview, &ZarvoFilterStylePreview::closed, fRenderer, &TWStylePreviewRenderer::cancel);
}

// The preview belongs to the browser, so if the browser went first the QPointer is already null
// and nothing is deleted twice. The connections are cut by hand because the preview outlives this
// destructor until the event loop deletes it.
TWStylePreviewCtrlr::~TWStylePreviewCtrlr() {
  if (fBrowser) disconnect(fBrowser, nullptr, this, nullptr);
  if (fGrid) disconnect(fGrid, nullptr, this, nullptr);
  if (fBrowser && fPreview) disconnect(fBrowser, nullptr, fPreview, nullptr);
  if (fPreview) fPreview->deleteLater();
  fPreview = nullptr;
  fBrowser = nullptr;
}

void TWStylePreviewCtrlr::connectBrowser() {
  if (!fBrowser) return;
  connect(fBrowser, &ZarvoFilterBrowser::closeStylePreview, fPreview, &ZarvoFilterStylePreview::closeAndReset);
  // The slot writes into the caller's options through the reference, so the one who emits the
  // request can read the filled texts afterwards.
  connect(fBrowser, &ZarvoFilterBrowser::showStylePreview, this, &TWStylePreviewCtrlr::getOptionsFromBundle);
  // Switching the preview on looks at the current selection again, so a cell that is already
  // selected opens its preview without another click.
  connect(fBrowser, &ZarvoFilterBrowser::filterStylePreviewSettingChanged, this, [this](bool on) {
    if (!fBrowser) return;
    if (!on)
      emit fBrowser->closeStylePreview();
    else
      gridSelectionChanged();
  });
}

// An empty function falls back to the unchanged photo. This method asks for no pictures itself;
// the grid asks again at the next setSourceImage or attachStyles.
void TWStylePreviewCtrlr::setRenderFn(const TWStylePreviewRenderer::RenderFn& fn) {
  fRenderFn = fn ? fn : TWStylePreviewRenderer::RenderFn(TWStylePreviewRenderer::unchangedPicture);
  fRenderer->setRenderFn(fRenderFn);
  // A cell's job carries its filter's class id as its style: the cell shows the filter's default.
  fGridRenderer->setRenderFn(
      [render = fRenderFn](const QImage& source, const QString&, const QString& classID, bool* rendered) {
        // renderGrid passes an empty class id and the class ids as the style list. A job that
        // arrives as ("", "X") is therefore turned into class "X" with the empty style. The lambda
        // holds its own copy of the function and does not read the member.
        return render(source, classID, QString(), rendered);
      });
}

void TWStylePreviewCtrlr::attachStyles(QVNDStylesModelAdapter* model, ZarvoBrowserController* grid) {
  // Without this, attaching the same grid twice would run the selection and double click handlers
  // twice for each signal. Passing null for either argument just detaches.
  if (fGrid) disconnect(fGrid, nullptr, this, nullptr);
  fStyles = model;
  fGrid = grid;
  fGridClassIDs.clear();
  if (!model || !grid) return;
  // One cell per browser name, in the edition's order: the first record listed under it answers.
  QList<QVNDStylesModelAdapter::Filter> filters;
  QStringList names;
  for (const QString& classID : fFilterList) {
    const auto it = fContents.constFind(classID);
    // Skips classes without a record, records without a browser name, and names already listed. If
    // A and B are both listed as "Blur" and A comes first, there is one "Blur" cell and it stands
    // for A.
    if (it == fContents.constEnd() || it->browserName.isEmpty() || names.contains(it->browserName)) continue;
    names << it->browserName;
    filters.append({it->browserName, {QCoreApplication::translate("TWStylePreviewCtrlr", "Default")}});
    // Appended in step with filters, so entry i is the class of the model's filter i. The picture
    // indexes in renderGrid and gridPictureReady rely on this.
    fGridClassIDs << classID;
  }
  model->setFilters(filters);
  // Comes after setFilters, because the category key is looked up in the model's new filters.
  categoryChanged(fBrowser ? fBrowser->currentCategory() : QVExploreKey());
  if (!grid->selection()) {
    auto* selection = new QVSelection();
    grid->setSelection(selection);
    selection->Release();
  }
  // Connected only after the scene and the selection are set, so that setting them up does not
  // count as a click.
  connect(grid, &ZarvoBrowserController::browseItemSelectionChanged, this, &TWStylePreviewCtrlr::gridSelectionChanged);
  if (HMUtils::startupTraceEnabled()) {
    connect(grid, &ZarvoBrowserController::visibleRangeChanged, this, &TWStylePreviewCtrlr::traceCells);
    if (fBrowser) HMPlaceTrace::watch(fBrowser->allFiltersButton(), QStringLiteral("edit: all filters button"));
  }
  // A double click on a filter opens its category.
  connect(grid, &ZarvoBrowserController::itemDoubleClicked, this, [this](const QVExploreKey& key) {
    // A key that belongs to no filter gives a negative index, and a style's cell is already inside
    // its category; neither opens anything.
    const int filter = fStyles ? fStyles->filterOfKey(key) : -1;
    if (filter >= 0 && fStyles->styleOfKey(key) < 0) showCategory(fStyles->filters()[filter].name);
  });
  // The browser is not disconnected when styles are attached again, so the unique connection keeps
  // this to one call per change. That works for a member function but not for a lambda.
  if (fBrowser)
    connect(fBrowser, &ZarvoPresetBrowser::categoryChanged, this, &TWStylePreviewCtrlr::categoryChanged,
            Qt::UniqueConnection);
  renderGrid();
}

void TWStylePreviewCtrlr::showCategory(const QString& browserName) {
  if (!fBrowser || !fStyles) return;
  // An empty or unknown name gives -1 and leaves the category. The grid is not touched here; it
  // follows through the browser's categoryChanged signal.
  const int filter = browserName.isEmpty() ? -1 : fStyles->filterNamed(browserName);
  if (filter < 0)
    fBrowser->leaveCategory();
  else
    fBrowser->enterPresetCategory(kFiltersCategoryKind, fStyles->keyOfFilter(filter));
}

void TWStylePreviewCtrlr::categoryChanged(const QVExploreKey& key) {
  if (!fStyles || !fGrid) return;
  // A category is a filter's cell key; anything else (none, or one of another listing) is the top.
  const int filter = fStyles->styleOfKey(key) < 0 ? fStyles->filterOfKey(key) : -1;
  // The new scene comes with a reference of ours, which is released below once the grid has been
  // given the scene.
  ZarvoBrowserControllerScene* scene = filter < 0 ? fStyles->createFiltersScene() : fStyles->createStylesScene(filter);
  fGrid->clearSelection();
  fGrid->setScene(scene);
  scene->Release();
  // The preview is anchored to a cell of the scene just replaced, so it closes with it.
  if (fPreview && fPreview->isVisible() && fBrowser) emit fBrowser->closeStylePreview();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: filters browser shows %1 cells %2")
                                             .arg(filter < 0 ? QStringLiteral("all") : fGridClassIDs.value(filter))
                                             .arg(fGrid->count()));
}

void TWStylePreviewCtrlr::gridSelectionChanged() {
  if (!fBrowser || !fStyles || !fGrid) return;
  const QVExploreKey key = fGrid->mostSelectedKey();
  const int index = fStyles->filterOfKey(key);
  // Losing the selection and switching the preview off end the same way: an open preview is closed
  // and no request is made.
  if (index < 0 || !fBrowser->isStylePreviewEnabled()) {
    if (fPreview && fPreview->isVisible()) emit fBrowser->closeStylePreview();
    return;
  }
  // Only the name, the styles and the anchor are set here. getOptionsFromBundle looks the record
  // up by this browser name and fills in the rest.
  ZarvoFilterStylePreview::Options options;
  options.name = fStyles->filters()[index].name;
  options.styleNames = fStyles->filters()[index].styles;
  // Beside the cell, on its right.
  const QRect cell = fGrid->cellRect(fGrid->indexOfKey(key));
  // QRect's right edge is x + width - 1. A cell at (10, 20) that is 100 wide, in a viewport whose
  // global origin is (300, 200), gives the anchor (409, 220).
  if (ZarvoGraphicsView* view = fGrid->view()) options.anchor = view->viewport()->mapToGlobal(cell.topRight());
  emit fBrowser->showStylePreview(options);
}

void TWStylePreviewCtrlr::renderGrid() {
  if (!fStyles || !fGrid) return;
  // Emptied first, so that no cell shows the former photo while the new pictures are being made.
  for (int i = 0; i < fGridClassIDs.size(); ++i) fStyles->setFilterPicture(i, QImage());
  fGrid->updateView();
  if (fSource.isNull()) {
    // Without a source, a request still running would fill the emptied cells with the former
    // photo.
    fGridRenderer->cancel();
    fGrid->updateView();
    return;
  }
  // The class ids travel as the style list, so the index that comes back with a picture is the
  // filter's index.
  fGridRenderer->request(fSource, QString(), fGridClassIDs);
}

void TWStylePreviewCtrlr::traceCells() {
  if (!fStyles || !fGrid || !fGrid->view()) return;
  QWidget* viewport = fGrid->view()->viewport();
  for (int index = 0; index < fGrid->count(); ++index) {
    // index is the cell's place in the current scene and i is the filter behind it. They can
    // differ inside a category, where cell 0 may belong to filter 5.
    const int i = fStyles->filterOfKey(fGrid->keyAt(index));
    const QRect cell = fGrid->cellRect(index);
    const QPoint at = viewport->mapToGlobal(cell.topLeft());
    const QString line = QStringLiteral("edit: style cell %1 %2 %3 %4 %5 %6")
                             .arg(fGridClassIDs.value(i))
                             .arg(fStyles->filterPicture(i).isNull() ? "empty" : "pictured")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(cell.width())
                             .arg(cell.height());
    // Each cell once per place and state.
    if (fTracedCells.value(index) == line) continue;
    // Kept by cell position, so a cell is logged again when it moves, gets its picture, or shows
    // another filter after a scene change.
    fTracedCells.insert(index, line);
    HMUtils::extraLoggingForStartupCrash(line);
  }
}

void TWStylePreviewCtrlr::gridPictureReady(int generation, int index, const QImage& picture, bool) {
  // Drops pictures of an earlier request, whose indexes may refer to a former filter list or
  // photo.
  if (!fStyles || !fGrid || generation != fGridRenderer->generation()) return;
  fStyles->setFilterPicture(index, picture);
  // The filter's cell and its styles' cells show it.
  fGrid->scheduleBrowserItemUpdate(fStyles->keyOfFilter(index));
  // The styles have no pictures of their own here, so each style cell is redrawn with its filter's
  // picture.
  for (int style = 0; style < fStyles->filters()[index].styles.size(); ++style)
    fGrid->scheduleBrowserItemUpdate(fStyles->keyOfStyle(index, style));
}

void TWStylePreviewCtrlr::initializePreviewData() {
  ++fInitCount;
  const QString group = PCModel::groupClassID(PCModel::kGroupEffects);
  for (const QString& classID : fFilterList) {
    // A later call only adds what is missing and does not refresh existing records. A class the
    // registry did not know is tried again.
    if (fContents.contains(classID)) continue;
    const QVCoreStackBundleInfo info = QVCoreStackCtrlr::bundleInfoWithClassIDStatic(group, classID);
    if (!info.valid) continue;
    fContents.insert(
        classID, {classID, info.displayName, info.styleCategoryName, info.infoText, info.detailsText, info.keywords});
  }
}

// Only ever scales down: a 6000 x 4000 image becomes kPictureSide wide and two thirds of that
// high, and a smaller one is kept as it is. A null image empties the grid. An open preview keeps
// its pictures until its next request.
void TWStylePreviewCtrlr::setSourceImage(const QImage& image) {
  fSource =
      image.width() > TWStylePreviewRenderer::kPictureSide || image.height() > TWStylePreviewRenderer::kPictureSide
          ? image.scaled(TWStylePreviewRenderer::kPictureSide, TWStylePreviewRenderer::kPictureSide,
                         Qt::KeepAspectRatio, Qt::SmoothTransformation)
          : image;
  renderGrid();
}

void TWStylePreviewCtrlr::getOptionsFromBundle(ZarvoFilterStylePreview::Options& options) {
  const FilterContent* found = nullptr;
  // The map runs in class id order and the first match wins. The name that comes in is the browser
  // name, and it is replaced by the display name below, so filled options should not be sent
  // through again.
  for (const FilterContent& content : fContents) {
    if (content.browserName == options.name) {
      found = &content;
      break;
    }
  }
  if (found) {
    options.name = found->displayName;
    options.infoText = found->infoText;
    options.detailsText = found->detailsText;
    options.keywords = found->keywords;
    options.classID = found->classID;
  } else {
    options.infoText = QStringLiteral("Undefined");
    options.detailsText = QStringLiteral("Undefined");
    options.keywords.clear();
    options.classID = QStringLiteral("undefined");
  }
  // A filter the browser lists without styles still shows its own default look.
  if (options.styleNames.isEmpty() && found)
    options.styleNames << QCoreApplication::translate("TWStylePreviewCtrlr", "Default");
  // Checked only now, so the caller's options are filled even when the preview is gone.
  if (!fPreview) return;
  // The preview is shown and its note cleared before the request, because pictureReady may set the
  // note again. With nothing to render, the cancel stops the previous filter's pictures.
  fPreview->showAndPosition(options);
  fPreview->setUnrenderedNote(false);
  if (found && !fSource.isNull())
    fRenderer->request(fSource, found->classID, options.styleNames);
  else
    fRenderer->cancel();
}

void TWStylePreviewCtrlr::pictureReady(int generation, int index, const QImage& picture, bool rendered) {
  if (!fPreview || generation != fRenderer->generation()) return;
  fPreview->setStylePicture(index, picture);
  // One unrendered picture is enough to set the note, and later rendered ones do not clear it; the
  // next request does.
  if (!rendered) fPreview->setUnrenderedNote(true);
}
