/*
 * Replaces print settings outside their table range with the defaults and turns the list of
 * replaced ones into a single notice for the user.
 */
#include "core/common/print_settings.h"

#include "core/common/message_format.h"
#include "core/common/messages.h"

namespace plimora {

std::vector<ResetPrintSetting> ResetOutOfRangePrintSettings(PrintSettings& print) {
  const PrintSettings defaults;
  std::vector<ResetPrintSetting> reset;
  for (const PrintKey& k : kPrintKeys) {
    int32_t& value = print.*k.field;
    if (value >= k.min && value <= k.max) continue;
    // The old value has to be recorded here, because the next line overwrites it through the
    // reference.
    reset.push_back({k.key, std::to_string(value)});
    value = defaults.*k.field;
  }
  return reset;
}

std::string PrintSettingsResetNotice(const std::string& name,
                                     const std::vector<ResetPrintSetting>& reset) {
  std::string list;
  for (const ResetPrintSetting& r : reset) {
    if (!list.empty()) list += ", ";
    list += r.key + "=" + r.value;
  }
  return FillMessage(msg::kPrintSettingsResetFmt, {name, list});
}

}  // namespace plimora
