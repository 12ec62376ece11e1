#pragma once
// The print settings dialog's checks, in the order of its fields, shared by the dialog and the
// command line.

#include <cstdint>
#include <string>

#include "core/workbench/document.h"

namespace plimora {

/// A setting's key, its member and the range the dialog accepts.
struct PrintField {
  const char* key;
  int32_t PrintSettings::*field;
  int32_t min;
  int32_t max;
};

/// In the order the dialog exchanges them with its fields.
inline constexpr PrintField kPrintFields[] = {
    {"PTY", &PrintSettings::PTY, 0, 1},        {"PPX", &PrintSettings::PPX, -2000, 2000},
    {"PPY", &PrintSettings::PPY, -3000, 3000}, {"BKU", &PrintSettings::BKU, 0, 1},
    {"BKE", &PrintSettings::BKE, 0, 1},        {"NKU", &PrintSettings::NKU, 2, 10},
    {"NKE", &PrintSettings::NKE, 2, 10},       {"BIN", &PrintSettings::BIN, 0, 1},
};

/// The field of a key ("PPX" → -2000 to 2000); nullptr for an unknown key.
const PrintField* FindPrintField(const char* key);

/// The first setting outside its range, in field order; nullptr when all are in range.
const PrintField* FirstFaultyPrintSetting(const PrintSettings& print);

/// "-2000 から 2000 までの整数を入力してください。"
std::string PrintRangeMessage(const PrintField& field);

}  // namespace plimora
