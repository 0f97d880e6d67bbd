// The catalogue record's texts, keywords, label and rights written into a document framework
// metadata object, block by block: what an exported file and an embed into a photo carry.
#pragma once

#include <QStringList>

#include "QVExploreKey.h"
#include "QVExploreMetadataBlocks.h"
#include "QVMetaData.h"

class QVExploreMetadataProperties;
class QVExploreService;

namespace HMMetadataBlocksWriter {

// Writes the present fields of the kept blocks of record into out (the given fields win over
// what out holds; a text the writer refuses keeps out's value, logged). 0, or the writer's code
// for a keyword or creator list it refused.
int write(QVMetaDataRef out, const QVExploreMetadataProperties* record, const QVExploreMetadataBlocks& keep);

// The keywords a photo carries in the catalogue (levels joined by "|") put into record as files
// carry them: each keyword whole as a hierarchical keyword, each of its levels once as a flat
// keyword. They replace the lists the record kept from the file (the catalogue's are the ones its
// edits change); none carried leaves both lists present and empty.
void setKeywords(QVExploreMetadataProperties* record, const QStringList& carried);
// The catalogue's keywords of the photo of key put into record so: 0, or the catalogue's code
// (record left as it was). A key of another catalogue leaves record as it was.
int takeCatalogueKeywords(QVExploreService* service, const QVExploreKey& key, QVExploreMetadataProperties* record);

}  // namespace HMMetadataBlocksWriter
