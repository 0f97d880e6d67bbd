// Browse utilities of the rating, colour-label and like menus: their entries with the stars or
// label name in a property, their shortcuts (remappable through the shortcut manager), and the
// check marks that follow one photo's metadata.
#include <QAction>
#include <QCoreApplication>

#include "BRUtils.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVQtBrowseUtils.h"
#include "QVShortcutManager.h"

// Builds the rating and colour-label menus and keeps their check marks, and those of the like
// menu, in step with one metadata record. The populate functions add entries that carry their
// value in a dynamic property, connect them, and then attach remappable shortcut ids by matching
// entry texts. The update functions can be called later on the same menu: ratings are found by
// position, labels by property and likes by text, so order, properties and texts must stay as the
// populate code and callers set them. Record values are read under a QVExploreMetadataLocker.
const char* const BRUtils::kStarsPropertyName = "stars";
const char* const BRUtils::kLabelPropertyName = "label";

namespace {

// Goes over the whole menu, including entries that were there before the populate call, and
// compares texts exactly; an entry whose text isn't in ids is left alone.
void MenusAttachIds(QMenu* menu, const QList<std::pair<QString, int>>& ids) {
  const QList<QAction*> actions = menu->actions();
  for (QAction* action : actions)
    for (const auto& row : ids)
      if (action->text() == row.first) QVShortcutManager::instance()->attachShortcutKey(action, row.second);
}

QAction* MenusAddEntry(QMenu* menu, const QString& text, const QKeySequence& shortcut, bool shortcuts) {
  // The menu is the parent because QMenu::addAction(QAction*) takes no ownership; this way the
  // entry is deleted with its menu.
  auto* action = new QAction(text, menu);
  if (shortcuts) {
    action->setShortcut(shortcut);
    // Qt may hide shortcuts in context menus, depending on platform and style; this asks for them
    // to be shown.
    action->setShortcutVisibleInContextMenu(true);
  }
  menu->addAction(action);
  return action;
}

// Whether the record holds a label and that label is name (the catalogue's rule of matching).
bool MenusLabelIs(QVExploreMetadataProperties* record, const QString& name) {
  if (!record) return false;
  // Stays locked to the end of the function, over both reads, so the label is read together with
  // the check that there is one.
  QVExploreMetadataLocker lock(record);
  return record->hasLabel() && QVQtBrowseUtils::colorsMatch(name, record->label());
}

// The colour entries of a menu; connect hooks each one up.
void MenusFillColors(QMenu* menu, QVExploreMetadataProperties* record, bool shortcuts, bool editing,
                     const std::function<void(QAction*)>& connect) {
  QList<std::pair<QString, QString>> colors = QVQtBrowseUtils::supportedColorList();
  // The editing menu's first entry clears the label.
  if (editing) colors.prepend({QStringLiteral("None"), QVMenuText::kColorMenuNone});
  for (const auto& pair : colors) {
    QAction* action = MenusAddEntry(menu, pair.second, BRUtils::colorShortcut(pair.first), shortcuts);
    action->setCheckable(true);
    action->setProperty(BRUtils::kLabelPropertyName, pair.first);
    const QIcon icon = BRUtils::makeMetadataColorLabelIcon(pair.first);
    if (!icon.isNull()) action->setIcon(icon);
    // Must come after the label property is set: the overload that takes a key reads the property
    // inside this callback.
    connect(action);
    // setChecked emits toggled but not triggered, so checking an entry that is already connected
    // doesn't run its handler. A filter menu starts with nothing checked, whatever the record
    // holds.
    action->setChecked(editing && MenusLabelIs(record, pair.first));
  }
  MenusAttachIds(menu, BRUtils::colorShortcutIds(shortcuts && editing));
}

}  // namespace

// The ids rise with the stars from the clearing entry on: three stars is 181 + 3 = 184 when
// editing and 132 + 3 = 135 when filtering.
QList<std::pair<QString, int>> BRUtils::ratingShortcutIds(bool editing) {
  if (editing)
    return {{QVMenuText::kRatingMenuClear, 181},  {QVMenuText::kRatingMenuStars1, 182},
            {QVMenuText::kRatingMenuStars2, 183}, {QVMenuText::kRatingMenuStars3, 184},
            {QVMenuText::kRatingMenuStars4, 185}, {QVMenuText::kRatingMenuStars5, 186}};
  return {{QVMenuText::kFilterByRatingMenuNone, 132},   {QVMenuText::kFilterByRatingMenuStars1, 133},
          {QVMenuText::kFilterByRatingMenuStars2, 134}, {QVMenuText::kFilterByRatingMenuStars3, 135},
          {QVMenuText::kFilterByRatingMenuStars4, 136}, {QVMenuText::kFilterByRatingMenuStars5, 137}};
}

// Separate ids for editing and filtering let the two sets be remapped independently: red is 188 in
// one and 142 in the other.
QList<std::pair<QString, int>> BRUtils::colorShortcutIds(bool editing) {
  if (editing)
    return {{QVMenuText::kColorMenuNone, 187},  {QVMenuText::kColorMenuRed, 188},  {QVMenuText::kColorMenuYellow, 189},
            {QVMenuText::kColorMenuGreen, 190}, {QVMenuText::kColorMenuBlue, 191}, {QVMenuText::kColorMenuPurple, 192}};
  return {{QVMenuText::kFilterByLabelMenuNone, 141},   {QVMenuText::kFilterByLabelMenuRed, 142},
          {QVMenuText::kFilterByLabelMenuYellow, 143}, {QVMenuText::kFilterByLabelMenuGreen, 144},
          {QVMenuText::kFilterByLabelMenuBlue, 145},   {QVMenuText::kFilterByLabelMenuPurple, 146}};
}

void BRUtils::populateRatingMenu(QMenu* menu, QObject* receiver, const char* slot, QVExploreMetadataProperties* record,
                                 bool shortcuts, bool editing) {
  if (!menu) return;
  static const QKeySequence kStars[] = {QVKeySequence::kStars1(), QVKeySequence::kStars2(), QVKeySequence::kStars3(),
                                        QVKeySequence::kStars4(), QVKeySequence::kStars5()};
  const QString* const texts[] = {&QVMenuText::kRatingMenuStars1, &QVMenuText::kRatingMenuStars2,
                                  &QVMenuText::kRatingMenuStars3, &QVMenuText::kRatingMenuStars4,
                                  &QVMenuText::kRatingMenuStars5};
  // Stays -1 without a record or a rating, which matches no entry; 0 would mean a rating that is
  // present and zero.
  int rating = -1;
  if (record) {
    QVExploreMetadataLocker lock(record);
    if (record->hasRating()) rating = record->rating();
  }
  QList<QAction*> added;
  if (editing) {
    // Neither checkable nor given a stars property; a slot that reads the property as an int gets
    // 0 from the invalid QVariant.
    added << MenusAddEntry(menu, QVMenuText::kRatingMenuClear, QVKeySequence::kClearStars(), shortcuts);
  } else {
    QAction* none =
        MenusAddEntry(menu, QCoreApplication::translate("BRUtils", "None"), QVKeySequence::kClearStars(), shortcuts);
    none->setProperty(kStarsPropertyName, 0);
    none->setCheckable(true);
    added << none;
  }
  for (int n = 1; n <= 5; ++n) {
    QAction* action = MenusAddEntry(menu, *texts[n - 1], kStars[n - 1], shortcuts);
    action->setProperty(kStarsPropertyName, n);
    action->setCheckable(true);
    action->setChecked(editing && rating == n);
    added << action;
  }
  // triggered() is connected without arguments, so the slot isn't told the stars; they are in the
  // property of the action that sent the signal.
  if (receiver && slot)
    for (QAction* action : added) QObject::connect(action, SIGNAL(triggered()), receiver, slot);
  MenusAttachIds(menu, ratingShortcutIds(shortcuts && editing));
}

void BRUtils::updateRatingMenu(QMenu* menu, QVExploreMetadataProperties* record) {
  if (!menu) return;
  int rating = -1;
  if (record) {
    QVExploreMetadataLocker lock(record);
    if (record->hasRating()) rating = record->rating();
  }
  const QList<QAction*> actions = menu->actions();
  // Relies on the clearing or "None" entry being first and one to five stars following: a rating
  // of 3 checks actions.at(3). An entry inserted before them would shift the marks; entries from
  // the seventh on are not touched.
  for (int n = 0; n < 6 && n < actions.size(); ++n) actions.at(n)->setChecked(rating == n);
}

void BRUtils::populateColorMenu(QMenu* menu, QObject* receiver, const char* slot, QVExploreMetadataProperties* record,
                                bool shortcuts, bool editing) {
  if (!menu) return;
  // Capturing by reference is enough, as MenusFillColors calls this only before it returns.
  MenusFillColors(menu, record, shortcuts, editing, [&](QAction* action) {
    if (receiver && slot) QObject::connect(action, SIGNAL(triggered()), receiver, slot);
  });
}

void BRUtils::populateColorMenu(QMenu* menu, const QVExploreKey& key,
                                const std::function<void(const QVExploreKey&, const QString&)>& picked,
                                QVExploreMetadataProperties* record, bool shortcuts, bool editing) {
  if (!menu) return;
  MenusFillColors(menu, record, shortcuts, editing, [&](QAction* action) {
    const QString label = action->property(kLabelPropertyName).toString();
    // picked, key and label are copied because the entry is triggered long after this call has
    // returned. With menu as the context object, the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [picked, key, label] {
      if (picked) picked(key, label);
    });
  });
}

void BRUtils::updateColorMenu(QMenu* menu, QVExploreMetadataProperties* record) {
  if (!menu) return;
  QString label;
  bool has = false;
  if (record) {
    QVExploreMetadataLocker lock(record);
    has = record->hasLabel();
    label = record->label();
  }
  const QList<QAction*> actions = menu->actions();
  for (QAction* action : actions) {
    const QVariant name = action->property(kLabelPropertyName);
    // Entries without the property, such as ones added elsewhere, are compared by their shown
    // text.
    const QString text = name.isValid() ? name.toString() : action->text();
    // An exact comparison with the record's label; has keeps everything unchecked when there is no
    // label.
    action->setChecked(has && text == label);
  }
}

void BRUtils::updateLikeMenu(QMenu* menu, QVExploreMetadataProperties* record) {
  if (!menu) return;
  bool has = false;
  int flag = 0;
  if (record) {
    QVExploreMetadataLocker lock(record);
    has = record->hasUserFlag();
    flag = record->userFlag();
  }
  const QList<QAction*> actions = menu->actions();
  for (QAction* action : actions) {
    // An entry with any other text keeps 0, so it is checked when the record holds a flag of 0;
    // without a record or a flag nothing is checked.
    int value = 0;
    if (action->text() == QVMenuText::kLikeMenuLike) value = 4;
    if (action->text() == QVMenuText::kLikeMenuDislike) value = 2;
    action->setChecked(has && flag == value);
  }
}

QString BRUtils::trFilterPanePresetDisplayName(const QString& name) {
  // These literals serve both as the names to match and as the translation keys, so changing one
  // breaks the match with presets of the old name and the lookup of its translation.
  static const char* const kFactory[] = {"\u2605 and higher",
                                         "\u2605\u2605 and higher",
                                         "\u2605\u2605\u2605 and higher",
                                         "\u2605\u2605\u2605\u2605 and higher",
                                         "\u2605\u2605\u2605\u2605\u2605",
                                         "Disliked (Rejects)",
                                         "Liked and Not Set",
                                         "Liked",
                                         "Recent Likes",
                                         "Red Label"};
  for (const char* text : kFactory)
    if (name == QString::fromUtf8(text)) return QCoreApplication::translate("BRUtils", text);
  // Names outside the table, an already translated one among them, come back as they are.
  return name;
}
