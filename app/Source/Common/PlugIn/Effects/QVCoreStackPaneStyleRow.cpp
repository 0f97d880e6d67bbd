// The effect panes' style row.
#include "QVCoreStackPaneStyleRow.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QMenu>
#include <QString>

#include "HMPlaceTrace.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"

// Builds a row of style buttons with a More button at its end and puts it at the top of the pane.
// Panes call it after setupUi, since it needs their layout, and before their control table is
// bound, since the table finds the row by object name.
ZarvoToolButtonGroup* QVCoreStackPaneStyleRow::add(QWidget* pane, const Button* buttons, size_t count,
                                                   const char* context) {
  auto* styles = new ZarvoToolButtonGroup(pane);
  styles->setObjectName(QStringLiteral("styleGroupWidget"));
  // The row takes the pane's width, whatever it is; its buttons share it.
  styles->layout()->setSpacing(0);
  // Ignored drops the row's own width hint, so long style names cannot widen the pane.
  styles->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  for (size_t i = 0; i < count; ++i) {
    ZarvoToolButtonItem* button = styles->addButton(QString::fromLatin1(buttons[i].text));
    button->setObjectName(QString::fromLatin1(buttons[i].name));
    button->setToolTip(QCoreApplication::translate(context, buttons[i].tip));
    button->setMouseTracking(true);
    // Lets a button shrink below the width of its text when the pane is narrow.
    button->setMinimumWidth(1);
    HMPlaceTrace::watch(button, QStringLiteral("pane: style button %1").arg(button->baseText()));
  }
  ZarvoToolButtonItem* more = styles->addButton(QCoreApplication::translate(context, "More"));
  more->setObjectName(QStringLiteral("moreButton"));
  more->setMinimumWidth(1);
  more->setToolTip(QCoreApplication::translate(context, "More Styles..."));
  more->setMenuProvider([](QMenu*) {});  // the pane base fills it with the styles menu
  HMPlaceTrace::watch(more, QStringLiteral("pane: style button More"));
  // In a pane without a box layout the cast gives null, and the row stays a child of the pane that
  // no layout places.
  if (auto* box = qobject_cast<QBoxLayout*>(pane->layout())) box->insertWidget(0, styles);
  return styles;
}
