// The effects style preview controller.
#include "TWStylePreviewCtrlr.h"

#include <QCoreApplication>

#include "HMHostConfig.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStatics.h"
#include "TWStylePreviewRenderer.h"
#include "ZarvoFilterBrowser.h"

// Answers the browser's request to show a filter: the options are completed from cached bundle
// texts, the preview opens at once, and the renderer's pictures are put in as they arrive.
// initializePreviewData has to run first, or the filter is not found and shows as undefined;
// without a source image the preview opens but no picture is requested. The renderer's generation
// number ties each picture to the latest request. This constructor takes the filter list from the
// host configuration, or the built-in list when there is none.
TWStylePreviewCtrlr::TWStylePreviewCtrlr(ZarvoFilterBrowser* browser, int minimumHeight)
    : TWStylePreviewCtrlr(browser, minimumHeight,
                          HMHostConfig::sharedInstance() ? HMHostConfig::sharedInstance()->effectsFilterList()
                                                         : PCModel::kEffectsFilterList) {}

// The renderer is a child of this object and is deleted with it, while the preview is given to the
// browser and taken down by the destructor.
TWStylePreviewCtrlr::TWStylePreviewCtrlr(ZarvoFilterBrowser* browser, int minimumHeight, const QStringList& filterList)
    : QObject(nullptr),
      fBrowser(browser),
      fFilterList(filterList),
      fMinimumHeight(minimumHeight),
      fRenderer(new TWStylePreviewRenderer(this)) {
  fPreview = new ZarvoFilterStylePreview(browser, minimumHeight);
  fPreview->hide();
  connectBrowser();
  connect(fRenderer, &TWStylePreviewRenderer::pictureReady, this, &TWStylePreviewCtrlr::pictureReady);
  // A closed preview asks for nothing more.
  connect(fPreview, &ZarvoFilterStylePreview::closed, fRenderer, &TWStylePreviewRenderer::cancel);
}

TWStylePreviewCtrlr::~TWStylePreviewCtrlr() {
  if (fBrowser) disconnect(fBrowser, nullptr, this, nullptr);
  // deleteLater keeps the preview alive until the event loop runs, so its link to the browser is
  // cut first; otherwise the browser could still signal it.
  if (fBrowser && fPreview) disconnect(fBrowser, nullptr, fPreview, nullptr);
  if (fPreview) fPreview->deleteLater();
  fPreview = nullptr;
  fBrowser = nullptr;
}

void TWStylePreviewCtrlr::connectBrowser() {
  if (!fBrowser) return;
  connect(fBrowser, &ZarvoFilterBrowser::closeStylePreview, fPreview, &ZarvoFilterStylePreview::closeAndReset);
  connect(fBrowser, &ZarvoFilterBrowser::showStylePreview, this, &TWStylePreviewCtrlr::getOptionsFromBundle);
}

void TWStylePreviewCtrlr::initializePreviewData() {
  ++fInitCount;
  const QString group = PCModel::groupClassID(PCModel::kGroupEffects);
  for (const QString& classID : fFilterList) {
    // Cached ids are skipped, so a repeated call only looks up those that had no valid bundle
    // before.
    if (fContents.contains(classID)) continue;
    const QVCoreStackBundleInfo info = QVCoreStackCtrlr::bundleInfoWithClassIDStatic(group, classID);
    if (!info.valid) continue;
    fContents.insert(classID, {classID, info.displayName, info.styleCategoryName, info.infoText, info.detailsText,
                               info.keywords});
  }
}

void TWStylePreviewCtrlr::setSourceImage(const QImage& image) {
  // Only ever shrinks: a picture twice the side wide and one side high becomes one side wide and
  // half a side high, while one within the limit on both axes is kept as it is.
  fSource = image.width() > TWStylePreviewRenderer::kPictureSide || image.height() > TWStylePreviewRenderer::kPictureSide
                ? image.scaled(TWStylePreviewRenderer::kPictureSide, TWStylePreviewRenderer::kPictureSide,
                               Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : image;
}

void TWStylePreviewCtrlr::getOptionsFromBundle(ZarvoFilterStylePreview::Options& options) {
  const FilterContent* found = nullptr;
  for (const FilterContent& content : fContents) {
    if (content.browserName == options.name) {
      found = &content;
      break;
    }
  }
  if (found) {
    // The options are the sender's own, taken by reference: the browser name used for the search
    // is replaced here by the display name, so the search has to be over by now.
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
  if (options.styleNames.isEmpty() && found) options.styleNames << QCoreApplication::translate("TWStylePreviewCtrlr", "Default");
  if (!fPreview) return;
  fPreview->showAndPosition(options);
  fPreview->setUnrenderedNote(false);
  // A new request replaces the former one by itself. With nothing to render, cancel does that job,
  // so late pictures of the former filter cannot land in this preview.
  if (found && !fSource.isNull()) fRenderer->request(fSource, found->classID, options.styleNames);
  else fRenderer->cancel();
}

void TWStylePreviewCtrlr::pictureReady(int generation, int index, const QImage& picture, bool rendered) {
  // The same index means another style after a new request, so a picture with an older number is
  // dropped.
  if (!fPreview || generation != fRenderer->generation()) return;
  fPreview->setStylePicture(index, picture);
  // Only ever switched on here, so one unrendered picture keeps the note up until the next filter
  // is shown.
  if (!rendered) fPreview->setUnrenderedNote(true);
}
