// The effect panes whose bundle holds one filter per kind with a type list (blur, sharpening):
// the list set without a step, the groups of the chosen kind alone shown, and the queued show
// that brings a shown pane up to date after a reload.
#pragma once

#include <initializer_list>
#include <vector>

class QComboBox;
class QWidget;

namespace QVCoreStackPaneKindGroups {

// The list at `index` with its signals held (no step follows); their earlier holding kept.
void SetQuietly(QComboBox* list, int index);
// `groups[k]` are the widgets of kind k: those of the other kinds that are shown are hidden, then
// those of `index` that are hidden are shown. An index outside the kinds changes nothing.
void ShowOnly(const std::vector<std::vector<QWidget*>>& groups, int index);
// A show event posted (queued) to the pane while it is shown.
void QueueShowWhileVisible(QWidget* pane);

}  // namespace QVCoreStackPaneKindGroups
