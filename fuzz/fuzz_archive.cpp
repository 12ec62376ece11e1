// Feeds arbitrary bytes to the archive reader as a stream of fields chosen by the input itself,
// so every string prefix form (including the UTF-16 one), count and record read is exercised.
#include <cstdint>
#include <span>

#include "core/common/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plimora::ArchiveReader reader(std::span<const uint8_t>(data, size));
  try {
    while (!reader.AtEnd()) {
      switch (reader.ReadByte() % 5) {
        case 0:
          reader.ReadString();
          break;
        case 1:
          reader.ReadRawString();
          break;
        case 2:
          reader.ReadInt32Records(3);
          break;
        case 3:
          reader.ReadCount(1);
          break;
        default:
          reader.ReadInt32();
          break;
      }
    }
  } catch (const plimora::ArchiveError&) {
  }
  return 0;
}
