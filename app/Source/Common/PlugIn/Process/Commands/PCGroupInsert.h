// Filters of a scratch document's group copied into the same group of an open document's layer:
// the road by which inserted presets and the super select tool's filters reach a photo's edit.
#pragma once

class PCStackDocCtrlr;
class QVCoreStackGroup;

// Copies of the group's filters (placeholders left out), in their order, put into the layer's
// group of the same class id (made when missing) from position on; a position beyond the group's
// end appends. 0; 1005 for a layer the document has not; 1016 for a filter that does not copy;
// the model's code. A null group changes nothing.
int PCInsertGroupCopies(PCStackDocCtrlr* doc, int layerIndex, const QVCoreStackGroup* from, int position);
