// The five priority levels of core threads, computed once per process from the first
// caller's scheduling policy and priority.
#pragma once

struct CBaseThreadPriorityTable {
  int level[5];  // lowest, below normal, normal, above normal, highest
  bool single;   // the policy offers one priority: the levels coincide

  // Builds the table from a policy's bounds and the normal priority.
  static CBaseThreadPriorityTable Make(int lowest, int normal, int highest);
  // The level a priority stands for (0..4).
  int Classify(int priority) const;
};

// Sets the calling thread to level (outside 0..4: normal); returns its previous level.
int CBaseThreadSetPriority(int level);
