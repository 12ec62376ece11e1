#pragma once
// The eight mark-sheet print settings: the values a new document starts with (section "PS" of
// the settings file) and the ones every document carries. One table holds each setting's key
// and accepted range, so the settings reader and the document reader agree on them.

#include <cstdint>
#include <string>
#include <vector>

namespace plimora {

struct PrintSettings {
  int32_t PTY = 0;
  int32_t PPX = 0;
  int32_t PPY = 0;
  int32_t BKU = 0;
  int32_t BKE = 0;
  int32_t NKU = 2;
  int32_t NKE = 2;
  int32_t BIN = 1;
  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

/// A setting's key and the range its dialog accepts; a value outside it is never used.
struct PrintKey {
  const char* key;
  int32_t PrintSettings::*field;
  int32_t min;
  int32_t max;
};

/// In the order the print settings dialog's OK writes them to the settings file.
inline constexpr PrintKey kPrintKeys[] = {
    {"PPX", &PrintSettings::PPX, -2000, 2000}, {"PPY", &PrintSettings::PPY, -3000, 3000},
    {"PTY", &PrintSettings::PTY, 0, 1},        {"BKU", &PrintSettings::BKU, 0, 1},
    {"BKE", &PrintSettings::BKE, 0, 1},        {"NKU", &PrintSettings::NKU, 2, 10},
    {"NKE", &PrintSettings::NKE, 2, 10},       {"BIN", &PrintSettings::BIN, 0, 1},
};

/// A setting a file held outside its range (or not as an integer): it was given its default.
struct ResetPrintSetting {
  std::string key;    // "PTY"
  std::string value;  // as the file held it
  friend bool operator==(const ResetPrintSetting&, const ResetPrintSetting&) = default;
};

/// Gives every setting outside its range its default and names those, in table order.
std::vector<ResetPrintSetting> ResetOutOfRangePrintSettings(PrintSettings& print);

/// "NAME の印刷設定に使えない値があったため、既定値に戻しました（PTY=2, PPX=5000）。" — the one
/// sentence both programs show, once, for a document or a settings file.
std::string PrintSettingsResetNotice(const std::string& name,
                                     const std::vector<ResetPrintSetting>& reset);

}  // namespace plimora
