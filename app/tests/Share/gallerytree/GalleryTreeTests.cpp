// The gallery tree: node paths merged into shared folders, a same-named node of another ID kept
// apart, the gallery held only by its own node, and the menu rows (top level by name, two
// spaces a level, the arrow before a gallery, folder rows not selectable).
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "BRPublishNode.h"

namespace {

QJsonArray Path(const char* json) { return QJsonDocument::fromJson(json).array(); }

QVRemoteAlbum Album(const char* id, const char* name) {
  QVRemoteAlbum album;
  album.nodeID = QString::fromLatin1(id);
  album.name = QString::fromLatin1(name);
  return album;
}

QStringList Texts(const QList<BRPublishNode::Row>& rows) {
  QStringList out;
  for (const auto& row : rows) out << row.text + (row.selectable ? "" : " [off]") + " #" + row.nodeID;
  return out;
}

TEST(GalleryTree, PathsMergeIntoSharedFolders) {
  BRPublishNode root;
  root.mergePath(Path(R"([{"Name":"Trams","Type":"Album","NodeID":"a1"},
                          {"Name":"Lisbon","Type":"Folder","NodeID":"f2"},
                          {"Name":"Travel","Type":"Folder","NodeID":"f1"},
                          {"Name":"Ana","Type":"Folder","NodeID":"root","IsRoot":true}])"),
                 Album("a1", "Trams"), 32);
  root.mergePath(Path(R"([{"Name":"Bridges","Type":"Album","NodeID":"a2"},
                          {"Name":"Lisbon","Type":"Folder","NodeID":"f2"},
                          {"Name":"Travel","Type":"Folder","NodeID":"f1"},
                          {"Name":"Ana","Type":"Folder","NodeID":"root","IsRoot":true}])"),
                 Album("a2", "Bridges"), 32);
  // A top-level gallery, and a folder of the same name as one there but another ID: a sibling.
  root.mergePath(Path(R"([{"Name":"Alpha","Type":"Album","NodeID":"a3"},
                          {"Name":"Ana","Type":"Folder","NodeID":"root","IsRoot":true}])"),
                 Album("a3", "Alpha"), 32);
  root.mergePath(Path(R"([{"Name":"Snow","Type":"Album","NodeID":"a4"},
                          {"Name":"Travel","Type":"Folder","NodeID":"f9"}])"),
                 Album("a4", "Snow"), 32);
  EXPECT_EQ(root.count(), 7);
  ASSERT_NE(root.childByID("a1"), nullptr);
  EXPECT_TRUE(root.childByID("a1")->mHasAlbum);
  EXPECT_FALSE(root.childByID("f2")->mHasAlbum);
  EXPECT_EQ(root.childByID("f2")->children().size(), 2u);
  EXPECT_EQ(root.childByID("nothing"), nullptr);
  EXPECT_EQ(Texts(root.menuRows()),
            (QStringList{"Alpha #a3", "Travel [off] #f1", "  Lisbon [off] #f2", "    \u2192Bridges #a2",
                         "    \u2192Trams #a1", "Travel [off] #f9", "  \u2192Snow #a4"}));
}

TEST(GalleryTree, ShapesThatAddNothing) {
  BRPublishNode root;
  // Deeper than the bound: refused whole.
  QJsonArray deep;
  deep.append(QJsonObject{{"Name", "Deep"}, {"Type", "Album"}, {"NodeID", "a9"}});
  for (int i = 0; i < 40; ++i)
    deep.append(QJsonObject{{"Name", QString("F%1").arg(i)}, {"Type", "Folder"}, {"NodeID", QString("f%1").arg(i)}});
  root.mergePath(deep, Album("a9", "Deep"), 32);
  // Only the account's root, and an empty answer.
  root.mergePath(Path(R"([{"Name":"Ana","Type":"Folder","NodeID":"root","IsRoot":true}])"), Album("a5", "X"), 32);
  root.mergePath(QJsonArray(), Album("a6", "Y"), 32);
  EXPECT_EQ(root.count(), 0);
  EXPECT_TRUE(root.menuRows().isEmpty());
}

}  // namespace
