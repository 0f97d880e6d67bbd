// The album tests' catalogue: a suite of its own (CatalogueSuite) whose every test starts without
// albums, and albums made with a name, a parent album and members.
#pragma once

#include <gtest/gtest.h>

#include "CatalogueSuite.h"
#include "QVExploreAlbum.h"
#include "QVExploreService.h"

namespace apptest {

class AlbumsSuite : public CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    service = QVExploreService::sharedInstance();
    QList<QVExploreKey> albums;
    ASSERT_EQ(service->getAllAlbums(&albums), 0);
    for (const QVExploreKey& key : albums) ASSERT_EQ(service->remove(key, "test"), 0);
  }
  // A new album (at the top level for an invalid parent) holding members.
  QVExploreKey MakeAlbum(const QString& name, const QVExploreKey& parent = QVExploreKey(),
                         const QList<QVExploreKey>& members = {}) {
    auto* album = new QVExploreAlbum();
    album->setName(name);
    album->setParentKey(parent);
    for (const QVExploreKey& key : members) album->addItem(key);
    EXPECT_EQ(service->update(album, 0, "test"), 0);
    const QVExploreKey key = album->key();
    album->Release();
    return key;
  }
  QVExploreService* service = nullptr;
};

}  // namespace apptest
