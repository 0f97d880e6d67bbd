// The start page's form, built to the page's layout: per page a centred content widget whose
// form layout holds an open block (and in the portrait and HDR pages a batch block), each with
// its button column.
#include "BLViewForm.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QSpacerItem>
#include <QStackedWidget>

#include "ZarvoButton.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoLabel.h"

// Builds the start page's widget tree and attaches no behaviour to it. setupUi creates the stack
// and fills it through buildPage, which adds an open row to each page and a batch row where the
// table has one, both made by AddRow. One index runs through kPrefixes, kOpen, kBatch and pages,
// and BLView chooses its page by the same number, so a new order has to be carried through all of
// them. Object names are a prefix plus a fixed part, and BLView finds widgets by them, so renaming
// one here breaks its lookup there.
const char* const BLViewForm::kPrefixes[6] = {"portrait", "hdr", "effects", "resize", "stelvo", "corvane"};

namespace {

// The strings are untranslated literals, marked for the translation tools and translated only when
// AddRow sets them. An entry written as {} has null pointers and must not reach AddRow.
struct BlockText {
  int picture;
  const char* header;
  const char* description;
  const char* mainButton;    // the main button's text
  // Joined to the page prefix: "hdr" and "BatchProcessButton" give hdrBatchProcessButton, the name
  // BLView connects by.
  const char* mainName;      // its object name without the prefix
  bool sampleButton;         // an "Open Sample Photo..." button below it
};

// Open and batch rows per page, in stack order; a batch row with a null header is none.
const BlockText kOpen[6] = {
    {7, QT_TRANSLATE_NOOP("BLView", "Retouch a Portrait"),
     QT_TRANSLATE_NOOP("BLView", "Select a photo with prominent faces to get started."),
     QT_TRANSLATE_NOOP("BLView", "Open Photos..."), "OpenPhotosButton", true},
    {5, QT_TRANSLATE_NOOP("BLView", "Create an HDR"),
     QT_TRANSLATE_NOOP("BLView", "Select an exposure-bracketed series of photos to create a new HDR photo."),
     QT_TRANSLATE_NOOP("BLView", "Open Photos..."), "OpenPhotosButton", true},
    {3, QT_TRANSLATE_NOOP("BLView", "Edit a Single Photo"),
     QT_TRANSLATE_NOOP("BLView", "Jump straight into editing a single photo."), QT_TRANSLATE_NOOP("BLView", "Edit Photo"),
     "OpenPhotosButton", true},
    {5, QT_TRANSLATE_NOOP("BLView", "Open Files or Folders"),
     QT_TRANSLATE_NOOP("BLView",
                       "Drag and drop files or folders here to get started, or press the Open Photos button."),
     QT_TRANSLATE_NOOP("BLView", "Open Photos..."), "OpenPhotosButton", true},
    {8, QT_TRANSLATE_NOOP("BLView", "Open Files or Folders"),
     QT_TRANSLATE_NOOP("BLView",
                       "Drag and drop files or folders here to get started, or press the Open Photos button."),
     QT_TRANSLATE_NOOP("BLView", "Open Photos..."), "OpenPhotosButton", true},
    {7, QT_TRANSLATE_NOOP("BLView", "Swap a Sky"), QT_TRANSLATE_NOOP("BLView", "Select a photo to get started."),
     QT_TRANSLATE_NOOP("BLView", "Open Photos..."), "OpenPhotosButton", true},
};
// Only indexes 0 and 1 have a batch row, and these are also the two pages whose batch button
// BLView connects and whose widths it evens out.
const BlockText kBatch[6] = {
    {6, QT_TRANSLATE_NOOP("BLView", "Batch Process"),
     QT_TRANSLATE_NOOP("BLView",
                       "Automatically retouch every face in an entire shoot.  Just select the folder where the photos live."),
     QT_TRANSLATE_NOOP("BLView", "Batch Process..."), "BatchProcessButton", false},
    {4, QT_TRANSLATE_NOOP("BLView", "Batch Process"),
     QT_TRANSLATE_NOOP("BLView",
                       "Automatically create new HDR photos from an entire shoot. Just put each exposure-bracketed "
                       "series into sub-folders."),
     QT_TRANSLATE_NOOP("BLView", "Batch Process..."), "BatchProcessButton", false},
    {}, {}, {}, {},
};

QString Name(const char* prefix, const char* rest) { return QString::fromLatin1(prefix) + QString::fromLatin1(rest); }

// One block (icon, header, description) and its button column, added as a row of the form.
void AddRow(QFormLayout* form, const char* prefix, const char* kind, const BlockText& text, bool noWrap, int icon) {
  // Made without a parent, like the button column below; adding the row to the form's layout gives
  // both to the content widget.
  auto* block = new QWidget;
  // With prefix "hdr" and kind "Open" this is hdrOpenWidget. BLView's style and width steps depend
  // on the endings Widget and ButtonsWidget.
  block->setObjectName(Name(prefix, kind) + "Widget");
  auto* blockBox = new QHBoxLayout(block);
  auto* iconLabel = new ZarvoLabel(block);
  iconLabel->setObjectName(Name(prefix, kind) + "IconLabel");
  iconLabel->setMinimumSize(icon, icon);
  iconLabel->setLabelImage(text.picture);
  blockBox->addWidget(iconLabel);
  auto* textWidget = new QWidget(block);
  textWidget->setObjectName(Name(prefix, kind) + "TextWidget");
  auto* textBox = new QVBoxLayout(textWidget);
  auto* header = new ZarvoLabel(textWidget);
  header->setObjectName(Name(prefix, kind) + "HeaderLabel");
  header->setMinimumHeight(22);
  // Translated once, while the page is built, so a translator installed later does not change
  // these texts.
  header->setText(BLViewForm::tr(text.header));
  auto* description = new ZarvoLabel(textWidget);
  description->setObjectName(Name(prefix, kind) + "DescriptionLabel");
  description->setWordWrap(!noWrap);
  description->setText(BLViewForm::tr(text.description));
  textBox->addWidget(header);
  textBox->addWidget(description);
  blockBox->addWidget(textWidget);

  auto* buttons = new QWidget;
  buttons->setObjectName(Name(prefix, kind) + "ButtonsWidget");
  // The form lets only fields with an expanding policy grow, so without this the button column
  // would stay at its preferred width.
  buttons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* buttonBox = new QVBoxLayout(buttons);
  auto* main = new ZarvoButton(buttons);
  main->setObjectName(Name(prefix, text.mainName));
  main->setMinimumHeight(20);
  main->setButtonStyle(16);
  main->setText(BLViewForm::tr(text.mainButton));
  buttonBox->addWidget(main);
  if (text.sampleButton) {
    auto* sample = new ZarvoButton(buttons);
    // The name does not depend on the kind of row, so just one row per page may ask for a sample
    // button; a second would share its name and a lookup would find only one of them.
    sample->setObjectName(Name(prefix, "OpenSamplePhotoButton"));
    sample->setMinimumHeight(20);
    sample->setButtonStyle(17);
    sample->setText(BLViewForm::tr("Open Sample Photo..."));
    buttonBox->addWidget(sample);
  }
  form->addRow(block, buttons);
}

}  // namespace

// Expects an index from 0 to 5, as it is used on the tables unchecked. The page comes back without
// a parent, and the caller's stack takes it over.
QWidget* BLViewForm::buildPage(int index) {
  const char* prefix = kPrefixes[index];
  auto* page = new QWidget;
  page->setObjectName(Name(prefix, "Page"));
  auto* row = new QHBoxLayout(page);
  const int spacerWidth = index == 5 ? 101 : 40;
  row->addItem(new QSpacerItem(spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* content = new QWidget(page);
  content->setObjectName(Name(prefix, "ContentWidget"));
  auto* form = new QFormLayout(content);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  form->setHorizontalSpacing(0);
  if (index == 0 || index == 1 || index == 4) {
    // The current margins are read first so that only the left one changes and the others keep the
    // style's values.
    QMargins margins = form->contentsMargins();
    margins.setLeft(12);
    form->setContentsMargins(margins);
  }
  // Pages 2 and 5 keep the open description on one line, so their text sets the least width of the
  // block; batch descriptions wrap on the pages that have them.
  const bool noWrap = index == 2 || index == 5;
  AddRow(form, prefix, "Open", kOpen[index], noWrap, index == 4 ? 76 : 86);
  if (kBatch[index].header) AddRow(form, prefix, "Batch", kBatch[index], false, 86);
  row->addWidget(content);
  row->addItem(new QSpacerItem(spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  // Items 0 and 2 are the spacers and item 1 is the content. Equal stretch on both sides shares
  // the spare width evenly, which keeps the content centred.
  row->setStretch(0, 100);
  row->setStretch(2, 100);
  return page;
}

// Meant for one call per view, since it installs the view's layout. It must run before
// stackedWidget, pages or bottomWidget are used, because they are set here.
void BLViewForm::setupUi(QWidget* view) {
  view->setObjectName(QStringLiteral("BLView"));
  view->setWindowTitle(QStringLiteral("Form"));
  view->resize(798, 614);
  view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* root = new QVBoxLayout(view);
  root->setObjectName(QStringLiteral("verticalLayout_2"));
  root->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  stackedWidget = new QStackedWidget(view);
  stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
  stackedWidget->setMinimumHeight(20);
  for (int i = 0; i < 6; ++i) {
    // Pages are added in index order, so at this point the stack position equals the page index;
    // that ends once BLView removes pages, and it then selects by widget.
    pages[i] = buildPage(i);
    stackedWidget->addWidget(pages[i]);
  }
  root->addWidget(stackedWidget);
  root->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  bottomWidget = new QWidget(view);
  bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
  // Keeps the area's height even when the strip is empty; hiding the whole widget, as BLView does
  // on some pages, gives the room back to the layout.
  bottomWidget->setMinimumHeight(150);
  auto* bottom = new QVBoxLayout(bottomWidget);
  bottom->setObjectName(QStringLiteral("verticalLayout"));
  bottom->setSpacing(0);
  bottom->setContentsMargins(0, 0, 0, 0);
  recentPhotosLabel = new ZarvoLabel(bottomWidget);
  recentPhotosLabel->setObjectName(QStringLiteral("recentPhotosLabel"));
  recentPhotosLabel->setMinimumHeight(22);
  recentPhotosLabel->setText(tr("Recent Photos"));
  graphicsView = new ZarvoGraphicsView(bottomWidget);
  graphicsView->setObjectName(QStringLiteral("graphicsView"));
  graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  bottom->addWidget(recentPhotosLabel);
  bottom->addWidget(graphicsView);
  root->addWidget(bottomWidget);
  // The root holds spacer, stack, spacer and bottom area as items 0 to 3. Stretching 0 and 2 alike
  // centres the stack in the height left above the bottom area; an item inserted before them would
  // shift these indexes.
  root->setStretch(0, 100);
  root->setStretch(2, 100);
}
