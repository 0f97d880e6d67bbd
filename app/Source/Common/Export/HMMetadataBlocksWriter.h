// The catalogue record's texts, keywords, label and rights written into a document framework
// metadata object, block by block: what an exported file and an embed into a photo carry.
#pragma once

#include "QVExploreMetadataBlocks.h"
#include "QVMetaData.h"

class QVExploreMetadataProperties;

namespace HMMetadataBlocksWriter {

// Writes the present fields of the kept blocks of record into out (the given fields win over
// what out holds; a text the writer refuses keeps out's value, logged). 0, or the writer's code
// for a keyword or creator list it refused.
int write(QVMetaDataRef out, const QVExploreMetadataProperties* record, const QVExploreMetadataBlocks& keep);

}  // namespace HMMetadataBlocksWriter
