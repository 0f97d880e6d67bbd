// The intrusive doubly linked list used by the tile cache and memory pools, and the
// stateless scope object a connection thread holds.
#pragma once

#include <cstdint>

// A stateless scope object; a connection thread holds one for its whole life.
class CBaseCom {
 public:
  CBaseCom() {}
  virtual ~CBaseCom() {}
};

class CBaseNode {
 public:
  CBaseNode() = default;
  virtual ~CBaseNode() {}
  CBaseNode* fNext = nullptr;
  CBaseNode* fPrev = nullptr;
  bool fInList = false;
};

// Intrusive doubly linked list head. Never owns its nodes; the owner locks.
class CBaseList {
 public:
  void PushFront(CBaseNode* node);
  void PushBack(CBaseNode* node);
  void Remove(CBaseNode* node);
  CBaseNode* PopFront();
  CBaseNode* PopBack();
  CBaseNode* First() const { return fFirst; }
  CBaseNode* Last() const { return fLast; }
  int32_t Count() const { return fCount; }

 private:
  CBaseNode* fFirst = nullptr;
  CBaseNode* fLast = nullptr;
  int32_t fCount = 0;
};
