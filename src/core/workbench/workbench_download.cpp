/*
 * Checks the draw-number field, testing for emptiness first so that a blank field gets its own
 * message rather than the invalid-value one.
 */
#include "core/workbench/workbench_download.h"

#include "core/common/draw_value.h"
#include "core/common/messages.h"

namespace plimora {

std::optional<std::string> CheckWorkbenchDownload(const std::string& drawNumber) {
  if (drawNumber.empty()) return std::string(msg::kEnterDrawNumber);
  if (DrawValue(drawNumber) <= 0) return std::string(msg::kInvalidValue);
  return std::nullopt;
}

}  // namespace plimora
