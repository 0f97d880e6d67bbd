// What the sources lists offer on this system (volumes and cloud services, always) and the node
// type kept in the low four bits of a sources-tree node-type word.
#pragma once

class HMSourcesTypes {
 public:
  static bool showVolumes() { return true; }
  static bool showCloudSources() { return true; }
  static int getNodeType(unsigned int word) { return int(word & 0xFu); }
};
