#include "core/workbench/workbench_download.h"

#include "core/database/draw_database.h"
#include "core/database/messages.h"

namespace plimora {

std::optional<std::string> CheckWorkbenchDownload(const std::string& drawNumber) {
  if (drawNumber.empty()) return std::string(msg::db::kEnterDrawNumber);
  if (DrawValue(drawNumber) <= 0) return std::string(msg::db::kInvalidValue);
  return std::nullopt;
}

}  // namespace plimora
