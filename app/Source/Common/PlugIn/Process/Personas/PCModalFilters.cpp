// The add-filter picker.
#include "PCModalFilters.h"

#include <QCollator>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "HMHostConfig.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "IQVModuleCtrlr.h"
#include "PCAIQuickMaskCategoryViewCtrlr.h"
#include "PCEditDocsLog.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "QVWidgetsStyle.h"
#include "TWStylePreviewCtrlr.h"
#include "ZarvoButton.h"
#include "ZarvoFilterInfoPane.h"
#include "ZarvoFont.h"
#include "ZarvoLabel.h"
#include "ZarvoMainWindow.h"
#include "ZarvoSearchEdit.h"

namespace {

// Runs a modal picker that lists the registered filters in three columns, narrows them by search
// words and inserts the chosen one into the stack, optionally with a quick mask. runDialog fills
// the list, shows the frame after a short delay and blocks in a nested event loop until endDialog
// quits it. A search deletes the buttons and builds the table again, while hovering moves the
// highlight and the info pane together. A press on a button and Return in the search box both end
// in onAddFilter, which reads the filter's class ID from the button's object name.
constexpr int kPlainStyle = 10;
// The style sheet below spells this number out in its buttonStyle selector, so the two must change
// together.
constexpr int kHighlightedStyle = 11;
constexpr int kSearchSettleMsecs = 200;

const char* const kStyleSheetModalFilters =
    "#columnQuickMask, #columnLeft { border-radius: 0px; border-bottom-left-radius: 2px;"
    " border-right: 1px solid THEME_POPUP_BACKGROUND_COLOR; background: THEME_HEADER_BACKGROUND_COLOR; }"
    "#columnRight { border-bottom-right-radius: 2px; background: THEME_HEADER_BACKGROUND_COLOR; }"
    "QLabel, QRadioButton { color: THEME_TEXT_COLOR; }"
    "ZarvoButton { text-align: left; padding-left: 6px; border: none; background: transparent;"
    " color: THEME_TEXT_COLOR; }"
    "ZarvoButton[buttonStyle=\"11\"] { background: THEME_ACCENT_COLOR; color: #ffffff; border-radius: 2px; }";

// Margins come in the order left, top, right, bottom. The layout is constructed on the widget,
// which then owns it.
QVBoxLayout* vbox(QWidget* widget, int spacing, int l, int t, int r, int b) {
  auto* layout = new QVBoxLayout(widget);
  layout->setSpacing(spacing);
  layout->setContentsMargins(l, t, r, b);
  return layout;
}

void setButtonLook(ZarvoButton* button, int style) {
  button->setButtonStyle(style);
  // The style sheet matches the property: make it look again.
  button->setProperty("buttonStyle", style);
  button->style()->unpolish(button);
  button->style()->polish(button);
}

}  // namespace

// The anchor may be null: the frame then has no parent window and the anchor rectangle keeps its
// default. Signals are connected last, after the form and its size are settled.
PCModalFilters::PCModalFilters(QWidget* anchor) : ZarvoModalFrame(true, anchor ? anchor->window() : nullptr) {
  // Stored in global coordinates, because positionOnScreen compares it with the main window's
  // geometry. The anchor itself is not kept.
  if (anchor) fAnchorRect = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
  buildForm();
  const QFont font = ZarvoFont::mainFont();
  fNoResults->setFont(font);
  fInfoPane->initialize(font);
  fSearchBox->setFont(font);
  setTitle(QCoreApplication::translate("PCModalFilters", "Filters"));
  setStyleSheet(QVWidgetsReplaceThemedProperties(QString::fromLatin1(kStyleSheetModalFilters)));
  const QMargins left = fColumnLeft->layout()->contentsMargins();
  // The column must hold three buttons side by side plus its own margins: with 16 on both sides,
  // 32 plus three button widths.
  fColumnLeft->setMinimumSize(left.left() + left.right() + 3 * fButtonSize.width(), fForm->sizeHint().height());
  QSize size = sizeHint();
  const int modifier = ZarvoFont::userSelectedFontPointSizeModifier();
  // Larger user fonts need more room. For modifier 2 a hint of 1000 by 400 becomes 1050 by 440;
  // modifiers other than 2 and 4 keep the hint.
  if (modifier == 2) size = QSize(int(size.width() * 1.05), int(size.height() * 1.1));
  else if (modifier == 4) size = QSize(int(size.width() * 1.1), int(size.height() * 1.15));
  resizeFrameTo(size);
  fSearchTimer.setSingleShot(true);
  fSearchTimer.setInterval(kSearchSettleMsecs);
  connect(&fSearchTimer, &QTimer::timeout, this, &PCModalFilters::runSearch);
  connect(fSearchBox, &QLineEdit::textChanged, this, &PCModalFilters::onTextChanged);
  connect(fSearchBox, &QLineEdit::returnPressed, this, &PCModalFilters::addSelected);
  connect(this, &ZarvoModalFrame::escapePressed, this, &PCModalFilters::onModalClosed);
  connect(this, &ZarvoModalFrame::backgroundClicked, this, &PCModalFilters::onModalClosed);
  connect(this, &ZarvoModalFrame::closeButtonClicked, this, &PCModalFilters::onModalClosed);
}

// Connections go first, so nothing emitted during teardown reaches a half-destroyed picker. The
// buttons and the quick mask controller are deleted here while the form's widgets still exist, as
// those only go with the base class.
PCModalFilters::~PCModalFilters() {
  disconnect(fSearchBox, nullptr, this, nullptr);
  disconnect(this, &ZarvoModalFrame::escapePressed, this, nullptr);
  disconnect(this, &ZarvoModalFrame::backgroundClicked, this, nullptr);
  disconnect(this, &ZarvoModalFrame::closeButtonClicked, this, nullptr);
  clearVectors();
  delete fQuickMask;
}

void PCModalFilters::buildForm() {
  fForm = bodyWidget();
  fForm->setObjectName(QStringLiteral("PCModalFilters"));
  fForm->setMinimumSize(782, 348);
  fForm->resize(782, 348);
  fForm->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
  auto* main = new QHBoxLayout(fForm);
  main->setObjectName(QStringLiteral("main_layout"));
  main->setSpacing(0);
  main->setContentsMargins(0, 0, 0, 0);

  auto* quickMask = new QWidget(fForm);
  quickMask->setObjectName(QStringLiteral("columnQuickMask"));
  quickMask->setMinimumWidth(130);
  auto* quickLayout = vbox(quickMask, 8, 16, 16, 16, 8);
  auto* label = new ZarvoLabel(quickMask);
  label->setObjectName(QStringLiteral("mLabel"));
  label->setText(QCoreApplication::translate("PCModalFilters", "Apply with mask to:"));
  label->setWordWrap(true);
  quickLayout->addWidget(label);
  fCategoryContainer = new QWidget(quickMask);
  fCategoryContainer->setObjectName(QStringLiteral("categoryContainer"));
  vbox(fCategoryContainer, 0, 0, 0, 0, 0);
  quickLayout->addWidget(fCategoryContainer);
  quickLayout->addStretch(1);
  main->addWidget(quickMask);

  fColumnLeft = new QWidget(fForm);
  fColumnLeft->setObjectName(QStringLiteral("columnLeft"));
  fColumnLeft->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* leftLayout = vbox(fColumnLeft, 0, 16, 16, 16, 8);
  auto* searchOuter = new QWidget(fColumnLeft);
  searchOuter->setObjectName(QStringLiteral("searchBoxOuter"));
  auto* searchLayout = vbox(searchOuter, 4, 0, 0, 0, 4);
  fSearchBox = new ZarvoSearchEdit(searchOuter);
  fSearchBox->setObjectName(QStringLiteral("searchBox"));
  fSearchBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  fSearchBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  searchLayout->addWidget(fSearchBox);
  leftLayout->addWidget(searchOuter, 0, Qt::AlignTop);
  fNoResults = new ZarvoLabel(fColumnLeft);
  fNoResults->setObjectName(QStringLiteral("noResults"));
  fNoResults->setText(QCoreApplication::translate("PCModalFilters", "No Results"));
  fNoResults->setAlignment(Qt::AlignCenter);
  fNoResults->hide();
  leftLayout->addWidget(fNoResults);
  auto* listOuter = new QWidget(fColumnLeft);
  listOuter->setObjectName(QStringLiteral("filtersListOuter"));
  auto* listLayout = new QHBoxLayout(listOuter);
  listLayout->setSpacing(0);
  listLayout->setContentsMargins(0, 0, 0, 0);
  const char* names[3] = {"filtersListColumnA", "filtersListColumnB", "filtersListColumnC"};
  for (int i = 0; i < 3; ++i) {
    fColumns[i] = new QWidget(listOuter);
    fColumns[i]->setObjectName(QString::fromLatin1(names[i]));
    QVBoxLayout* column = vbox(fColumns[i], 0, 0, 0, 0, 0);
    column->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("_layout"));
    // The trailing stretch pushes the buttons to the top. addCategoryToColumn inserts by index
    // from 0, which keeps the stretch last.
    column->addStretch(1);
    listLayout->addWidget(fColumns[i], 0, i == 1 ? Qt::Alignment() : Qt::AlignTop);
  }
  leftLayout->addWidget(listOuter, 1);
  main->addWidget(fColumnLeft, 1);

  auto* right = new QWidget(fForm);
  right->setObjectName(QStringLiteral("columnRight"));
  right->setFixedWidth(260);
  auto* rightLayout = vbox(right, 8, 16, 16, 16, 8);
  fInfoPlaceholder = new QWidget(right);
  fInfoPlaceholder->setObjectName(QStringLiteral("infoPlaceholder"));
  fInfoPlaceholder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* infoLayout = vbox(fInfoPlaceholder, 0, 0, 0, 0, 0);
  fInfoPane = new ZarvoFilterInfoPane(fInfoPlaceholder);
  infoLayout->addWidget(fInfoPane);
  rightLayout->addWidget(fInfoPlaceholder, 1);
  rightLayout->addStretch(0);
  main->addWidget(right);
}

// The first source that exists wins: the main window's preview controller, then the host
// configuration, then the built-in list. The lists are not merged.
QStringList PCModalFilters::offeredFilterIDs() {
  if (TWStylePreviewCtrlr* previews = TWStylePreviewCtrlr::ofMainWindow()) return previews->filterList();
  if (HMHostConfig* config = HMHostConfig::sharedInstance()) return config->effectsFilterList();
  return PCModel::kEffectsFilterList;
}

// Splits at runs of non-word characters and drops one-letter words, so "b&w soft-focus" gives
// "soft" and "focus". Text made only of single letters gives an empty list, which addToCategory
// treats as no search at all.
QStringList PCModalFilters::searchWords(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("\\W+"));
  QStringList words = text.split(separators, Qt::SkipEmptyParts);
  words.erase(std::remove_if(words.begin(), words.end(), [](const QString& w) { return w.size() <= 1; }), words.end());
  return words;
}

// Spreads n names over three columns, filled from the left, with the counts adding up to n. For 10
// names per is 4; as 10 % 3 is 1, the middle column takes 3 and the result is 4, 3, 3, where 4, 4,
// 2 would come out otherwise. 11 names give 4, 4, 3, and 2 names give 1, 1, 0.
QList<int> PCModalFilters::columnCounts(int n) {
  if (n <= 0) return {0, 0, 0};
  const int used = std::min(n, 3);
  const int per = (n + used - 1) / used;
  const int a = std::min(per, n);
  const int b = std::min(n % 3 == 1 ? per - 1 : per, n - a);
  const int c = std::min(per, n - a - b);
  return {a, b, c};
}

// Sets the panes before building the table, which reads them. The quick mask controller is
// replaced at each call, and null panes are accepted: the list is then empty and the controller
// gets null for both module and stack.
void PCModalFilters::prepare(QVCoreStackPaneCtrlr* panes) {
  fPanes = panes;
  initializeFiltersTable();
  delete fQuickMask;
  fQuickMask = new PCAIQuickMaskCategoryViewCtrlr();
  fQuickMask->initializeFilterDlg(panes ? panes->controller() : nullptr, fCategoryContainer,
                                  panes ? panes->mStackCtrlr : nullptr);
  fQuickMask->load();
}

void PCModalFilters::runDialog(QVCoreStackPaneCtrlr* panes) {
  prepare(panes);
  // The timer is bound to this object, so it does not fire once the picker is destroyed. It runs
  // inside the event loop started below.
  QTimer::singleShot(200, this, [this] {
    if (fClosed) return;
    positionOnScreen();
    // positionOnScreen ends the dialog when there is no active main window, so the flag is tested
    // again before showing.
    if (fClosed) return;
    showAndFadeIn(true);
    if (HMUtils::startupTraceEnabled()) {
      HMPlaceTrace::watch(fSearchBox, QStringLiteral("edit: picker search"));
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: picker shown %1").arg(fButtons.size()));
    }
  });
  // A quit that comes before exec has no effect on a QEventLoop, so entering the loop after the
  // dialog was closed would block with nothing left to end it.
  if (!fClosed) fEventLoop.exec();
  if (fQuickMask) fQuickMask->endQuickMaskCtrls();
  closeModal();
}

// Rebuilds the lookup tables, the buttons and the default highlight from the registry and the
// current search words. It only adds buttons, so the old ones must have been removed with
// clearVectors before a repeated call.
void PCModalFilters::initializeFiltersTable() {
  fNamesByID.clear();
  fContentsByName.clear();
  if (fPanes) {
    for (const QVCoreStackPaneInfo* info : fPanes->registeredPanes()) {
      if (!info || info->excluded || !info->listed || info->displayName.isEmpty()) continue;
      TWStylePreviewCtrlr::FilterContent content;
      content.classID = info->classID;
      content.infoText = info->infoText;
      content.detailsText = info->detailsText;
      content.keywords = info->keywords;
      // The display name is the key by which buttons later find their class ID and info text, so
      // two listed panes must not share one.
      fContentsByName.insert(info->displayName, content);
      fNamesByID.insert(info->classID, info->displayName);
    }
  }
  QStringList names;
  addToCategory(names, offeredFilterIDs());
  // Numeric mode compares digit runs by value, so "Look 2" sorts before "Look 10"; letter case is
  // ignored.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  fDefaultName = fNamesByID.value(PCModel::kBundleAntique);
  // Lent to addCategoryToColumn, which highlights the button whose name equals fHoveredName and
  // reports that in fDefaultShown.
  fHoveredName = fDefaultName;
  fDefaultShown = false;
  const QList<int> counts = columnCounts(static_cast<int>(names.size()));
  int from = 0;
  for (int c = 0; c < 3; ++c) {
    addCategoryToColumn(names.mid(from, counts[c]), fColumns[c]);
    from += counts[c];
  }
  // Cleared so that setHoveredFilter sees a change and fills the info pane; with the default name
  // still in place it would return at once. The pane therefore describes the default filter even
  // when a search has left it out of the list.
  fHoveredName.clear();
  if (!fDefaultShown) fHighlighted = nullptr;
  setHoveredFilter(fDefaultName);
  fNoResults->setVisible(names.isEmpty());
  fSearchBox->setFocus();
}

// Appends the display names of those IDs that are registered and match. A name qualifies when one
// search word occurs in it or in one of its keywords, so more words widen the result. Names found
// by several words are added once; their order here follows the words and is settled by the
// caller's sort.
void PCModalFilters::addToCategory(QStringList& list, const QStringList& ids) const {
  if (fSearchWords.isEmpty()) {
    for (const QString& id : ids)
      if (fNamesByID.contains(id)) list << fNamesByID.value(id);
    return;
  }
  for (const QString& word : fSearchWords) {
    for (const QString& id : ids) {
      if (!fNamesByID.contains(id)) continue;
      const QString name = fNamesByID.value(id);
      bool match = name.contains(word, Qt::CaseInsensitive);
      if (!match) {
        // value() returns a copy, and binding the reference to its member keeps that copy alive to
        // the end of this block.
        const QStringList& keywords = fContentsByName.value(name).keywords;
        match = std::any_of(keywords.begin(), keywords.end(),
                            [&](const QString& k) { return k.contains(word, Qt::CaseInsensitive); });
      }
      if (match && !list.contains(name)) list << name;
    }
  }
}

void PCModalFilters::addCategoryToColumn(const QStringList& names, QWidget* column) {
  // The cast is unchecked and relies on buildForm giving the three columns vertical box layouts.
  auto* layout = static_cast<QVBoxLayout*>(column->layout());
  for (int i = 0; i < names.size(); ++i) {
    const QString& name = names[i];
    auto* button = new ZarvoButton(column);
    // The object name carries the class ID to onFilterPressed and addSelected, so it must not be
    // used for anything else.
    button->setObjectName(fContentsByName.value(name).classID);
    button->setMinimumSize(fButtonSize);
    button->setFixedHeight(fButtonSize.height());
    button->setFont(ZarvoFont::mainFont());
    if (name == fHoveredName) {
      setButtonLook(button, kHighlightedStyle);
      fHighlighted = button;
      fDefaultShown = true;
    } else {
      setButtonLook(button, kPlainStyle);
    }
    // A single ampersand in button text marks a shortcut letter, so it is doubled to be shown.
    // Code that reads a name back from a button has to undo this, as eventFilter and listedNames
    // do.
    button->setText(QString(name).replace(QStringLiteral("&"), QStringLiteral("&&")));
    button->setMouseTracking(true);
    button->installEventFilter(this);
    layout->insertWidget(i, button);
    connect(button, &QPushButton::pressed, this, &PCModalFilters::onFilterPressed);
    fButtons << button;
  }
}

// An unknown name yields empty content, which blanks the pane. A repeated name returns early, so
// moving back onto the same button does not refill it.
void PCModalFilters::setHoveredFilter(const QString& name) {
  if (name == fHoveredName) return;
  const TWStylePreviewCtrlr::FilterContent content = fContentsByName.value(name);
  fInfoPane->setContent(content.classID, content.infoText, content.detailsText, content.keywords);
  fHoveredName = name;
}

void PCModalFilters::onTextChanged(const QString& text) {
  (void)text;
  // The list is narrowed once typing has settled: one search per burst of keys.
  fSearchTimer.start();
}

void PCModalFilters::runSearch() {
  // addSelected calls this directly while the timer is still pending; without the stop the same
  // search would run again.
  fSearchTimer.stop();
  ++fSearchCount;
  fSearchWords = searchWords(fSearchBox->text());
  // The buttons go before the table is rebuilt, since their parents are the columns that are about
  // to be refilled.
  clearVectors();
  initializeFiltersTable();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: picker listed %1 %2").arg(fButtons.size()).arg(listedNames().join(QLatin1Char('|'))));
}

// Return may come before typing has settled, so a pending search runs first and the choice fits
// the text on screen. The highlighted button is taken, else the first in sorted order; with an
// empty list nothing happens and the dialog stays open.
void PCModalFilters::addSelected() {
  if (fSearchTimer.isActive()) runSearch();
  ZarvoButton* chosen = fHighlighted ? fHighlighted : (fButtons.isEmpty() ? nullptr : fButtons.first());
  if (!chosen) return;
  onAddFilter(chosen->objectName());
}

void PCModalFilters::onFilterPressed() {
  if (auto* button = qobject_cast<ZarvoButton*>(sender())) onAddFilter(button->objectName());
}

// Makes the bundle with the chosen mask, inserts it and ends the dialog. Failures are logged and
// also end it, as do an empty ID and missing panes. fAddedClassID is set only after a successful
// insertion, so it tells whether something was added.
void PCModalFilters::onAddFilter(const QString& classID) {
  QVCoreStackCtrlr* stack = fPanes ? fPanes->mStackCtrlr : nullptr;
  QVCoreStackGroup* group = stack ? stack->groupWithClassID(fPanes->mGroupID) : nullptr;
  if (!classID.isEmpty() && fPanes) {
    // The frame closes before the bundle is made, but the nested loop keeps runDialog waiting
    // until endDialog below.
    closeModal();
    if (IQVModuleCtrlr* controller = fPanes->controller()) controller->endTargetAIQuickMaskOverlay();
    QVCoreStackBundle* bundle = nullptr;
    // 1005 stands in when there is no quick mask controller. A result of 1007 inserts nothing and
    // is not logged.
    const int result = fQuickMask ? fQuickMask->createBundle(fPanes->mGroupID, classID, bundle) : 1005;
    if (result == 0) {
      // Raised only around this insertion and lowered on success and failure alike, so panes
      // created later are not forced open.
      fPanes->setForceNewlyCreatedPanelOpen(true);
      if (const int err = fPanes->insertBundle(classID, group, bundle)) {
        PC_LOG_FAILURE(err);
      } else {
        fAddedClassID = classID;
        if (HMUtils::startupTraceEnabled())
          HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: picker added ") + classID);
      }
      fPanes->setForceNewlyCreatedPanelOpen(false);
    } else if (result != 1007) {
      PC_LOG_FAILURE(result);
    }
    // Drops the reference received from createBundle once the insertion is over, also when it
    // failed.
    if (bundle) bundle->Release();
  }
  endDialog();
}

void PCModalFilters::onModalClosed() { endDialog(); }

// May be called more than once: the trace line is written only the first time. Setting fClosed
// also stops a delayed show that is still waiting in runDialog.
void PCModalFilters::endDialog() {
  if (!fClosed && HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: picker closed"));
  fClosed = true;
  fSearchTimer.stop();
  fEventLoop.quit();
}

// Entering a list button moves the highlight and the info pane to it. Leaving is not handled, so
// the last button entered stays highlighted and is the one Return adds. The true result keeps the
// enter event from the button itself.
bool PCModalFilters::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    if (auto* button = qobject_cast<ZarvoButton*>(object); button && fButtons.contains(button)) {
      if (fHighlighted) setButtonLook(fHighlighted, kPlainStyle);
      setButtonLook(button, kHighlightedStyle);
      setHoveredFilter(button->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
      fHighlighted = button;
      return true;
    }
  }
  return ZarvoModalFrame::eventFilter(object, event);
}

// Puts the frame at the window's right edge, level with the anchor's bottom, adding the margins so
// that the content and not the outer frame lines up. With a window 1200 wide, a frame 800 wide and
// a right margin of 10, the left offset is 410.
void PCModalFilters::positionOnScreen() {
  ZarvoMainWindow* window = ZarvoMainWindow::activeWindow();
  if (!window) {
    endDialog();
    return;
  }
  const QRect main = window->geometry();
  const QMargins margins = frameLayout()->contentsMargins();
  const int left = main.width() - width() + margins.right();
  // The lower limit keeps the bottom inside the window. An anchor offset of 140 with a 700 high
  // window, a 600 high frame and a bottom margin of 10 gives the smaller value, 110; a negative
  // result is raised to 0 below.
  const int top = std::min(fAnchorRect.bottom() - main.top() - margins.top(), main.height() - height() + margins.bottom());
  move(main.topLeft() + QPoint(left, std::max(0, top)));
}

// Deletes the buttons at once, so it must not run from a handler of one of their own signals. The
// highlight points at one of them and has to be reset with the list.
void PCModalFilters::clearVectors() {
  for (ZarvoButton* button : fButtons) {
    disconnect(button, &QPushButton::pressed, this, &PCModalFilters::onFilterPressed);
    button->removeEventFilter(this);
    delete button;
  }
  fButtons.clear();
  fHighlighted = nullptr;
}

// Gives the names as shown, column by column from the left and top to bottom, with the doubled
// ampersands undone.
QStringList PCModalFilters::listedNames() const {
  QStringList names;
  for (const QList<ZarvoButton*>& column : columnButtons())
    for (ZarvoButton* button : column) names << QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
  return names;
}

QList<QList<ZarvoButton*>> PCModalFilters::columnButtons() const {
  QList<QList<ZarvoButton*>> out;
  for (QWidget* column : fColumns) {
    QList<ZarvoButton*> buttons;
    for (ZarvoButton* button : fButtons)
      if (button->parentWidget() == column) buttons << button;
    // Sorted by place in the layout, so the result follows what is on screen and not the order of
    // creation.
    std::sort(buttons.begin(), buttons.end(), [column](ZarvoButton* a, ZarvoButton* b) {
      auto* layout = column->layout();
      return layout->indexOf(a) < layout->indexOf(b);
    });
    out << buttons;
  }
  return out;
}
