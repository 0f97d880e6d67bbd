// Stand-in of the sources panes' node types until they are built: the node type kept in the
// low four bits of a node-type word.
#pragma once

class HMSourcesTypes {
 public:
  static int getNodeType(unsigned int word) { return int(word & 0xFu); }
};
