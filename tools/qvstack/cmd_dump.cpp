// qvstack dump: a settings archive's groups, bundles, items and values as JSON, read through the
// model (a stack with the archive loaded), so what it shows is what a render would use.
#include <QJsonArray>
#include <cerrno>

#include "PCStackArchive.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"
#include "QVQtRegularFile.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"

namespace qvstack {

int DumpCommand(const QStringList& args) {
  if (args.size() != 1) return Fail(QStringLiteral("dump S.plist"), 1006);
  QByteArray bytes;
  if (int readErr = QVQtRegularFile::read(args[0], PCStackArchive::kMaxArchiveBytes, &bytes))
    return readErr == EFBIG ? Fail(QStringLiteral("the archive is too large"), 1005)
                            : Fail(QStringLiteral("cannot read ") + args[0], 1059);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(bytes));
  QVRef<PCStackCtrlr> stack(new PCStackCtrlr());
  stack->configureModel();
  if (int err = stack->loadArchive(data.get())) return Fail(QStringLiteral("the archive does not load"), err);
  QJsonArray groups;
  for (int g = 0; g < stack->numGroups(); ++g) {
    QVCoreStackGroup* group = stack->groupAtIndex(g);
    QJsonArray bundles;
    for (int b = 0; b < group->numBundles(); ++b) {
      QVCoreStackBundle* bundle = group->bundleAtIndex(b);
      QJsonObject entry{{"classID", bundle->classID()}, {"enabled", bundle->enabled()}};
      if (bundle->isOpaque()) {
        entry.insert("kept", true);  // a kind this model does not know, kept as read
      } else {
        QJsonObject items;
        for (int i = 0; i < bundle->numStackItems(); ++i) {
          QVQtCF::Ref<CFDictionaryRef> info(bundle->stackItemAtIndex(i)->createInfo());
          items.insert(bundle->stackItemAtIndex(i)->classID(), JSONValue(info.get()));
        }
        entry.insert("items", items);
        if (bundle->stateItem()) {
          QVQtCF::Ref<CFDictionaryRef> state(bundle->stateItem()->createInfo());
          entry.insert("state", JSONValue(state.get()));
        }
      }
      bundles.append(entry);
    }
    groups.append(QJsonObject{{"classID", group->classID()}, {"enabled", group->enabled()}, {"bundles", bundles}});
  }
  Print(QJsonObject{{"orientation", int(stack->orientation())}, {"groups", groups}});
  return 0;
}

}  // namespace qvstack
