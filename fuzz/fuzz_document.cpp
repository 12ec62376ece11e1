// Feeds arbitrary bytes to the document reader. A refusal must be an ArchiveError that leaves the
// document as it was; an accepted file must save and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/common/archive.h"
#include "core/workbench/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  plimora::Document doc;
  doc.m_strDrawNumber = "1234";
  doc.m_patterns = {{1, 2, 3}};
  const std::vector<uint8_t> before = doc.Serialize();
  try {
    doc.Deserialize(bytes);
  } catch (const plimora::ArchiveError&) {
    if (doc.Serialize() != before) std::abort();  // a refused file touched the document
    return 0;
  }
  // Whatever was accepted can be saved, and the saved file reads back unchanged.
  const std::vector<uint8_t> saved = doc.Serialize();
  plimora::Document reread;
  reread.Deserialize(saved);
  if (reread.Serialize() != saved) std::abort();
  return 0;
}
