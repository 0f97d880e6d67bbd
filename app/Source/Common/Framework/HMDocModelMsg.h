// The document-model message: what changed in a layered document's layer list, raised
// through the signal hub so that panes and tools can follow.
#pragma once

#include <QList>
#include <QMetaType>

#include <cstdint>

// What a document-model message announces.
enum HMDocModelMsgCmd : int32_t {
  kHMDocModelLayersWillBeRemoved = 1,  // (first, count)
  kHMDocModelLayersRemoved = 2,        // the same numbers, after the removal
  kHMDocModelLayersWillBeAdded = 3,    // (first, count)
  kHMDocModelLayersAdded = 4,          // the same numbers and the flag
  kHMDocModelLayersAddedByID = 5       // the identifiers of the added layers
};

class HMDocModelMsg {
 public:
  HMDocModelMsg() = default;
  HMDocModelMsg(HMDocModelMsgCmd command, int32_t docID, int32_t first, int32_t second, int32_t count)
      : fCommand(command), fDocID(docID), fFirst(first), fSecond(second), fCount(count) {}
  // Sets those fields; the reserved number becomes -1 and the flag false.
  void init(HMDocModelMsgCmd command, int32_t docID, int32_t first, int32_t second, int32_t count) {
    *this = HMDocModelMsg(command, docID, first, second, count);
  }
  HMDocModelMsg(const HMDocModelMsg&) = default;
  HMDocModelMsg& operator=(const HMDocModelMsg&) = default;
  virtual ~HMDocModelMsg() = default;

  HMDocModelMsgCmd command() const { return fCommand; }
  void setCommand(HMDocModelMsgCmd command) { fCommand = command; }
  int32_t docID() const { return fDocID; }
  int32_t first() const { return fFirst; }
  int32_t reserved() const { return fReserved; }
  int32_t second() const { return fSecond; }
  int32_t count() const { return fCount; }
  bool flag() const { return fFlag; }
  void setFlag(bool flag) { fFlag = flag; }
  const QList<int32_t>& identifiers() const { return fIdentifiers; }
  void setIdentifiers(const QList<int32_t>& identifiers) { fIdentifiers = identifiers; }

 private:
  HMDocModelMsgCmd fCommand = static_cast<HMDocModelMsgCmd>(0);  // none yet
  int32_t fDocID = 0;
  int32_t fFirst = 0;
  int32_t fReserved = -1;
  int32_t fSecond = 0;
  int32_t fCount = 0;
  bool fFlag = false;
  QList<int32_t> fIdentifiers;
};

Q_DECLARE_METATYPE(HMDocModelMsg)
