#pragma once
// The print settings dialog's checks, in the order of its fields, shared by the dialog and the
// command line.

#include <cstdint>
#include <string>

#include "core/common/print_settings.h"

namespace plimora {

using PrintField = PrintKey;

/// The settings in the order the dialog exchanges them with its fields (the orientation first,
/// then the offsets), which is the order faults are reported in.
inline constexpr const PrintField* kPrintFields[] = {
    &kPrintKeys[2], &kPrintKeys[0], &kPrintKeys[1], &kPrintKeys[3],
    &kPrintKeys[4], &kPrintKeys[5], &kPrintKeys[6], &kPrintKeys[7],
};

/// The field of a key ("PPX" → -2000 to 2000); nullptr for an unknown key.
const PrintField* FindPrintField(const char* key);

/// "-2000 から 2000 までの整数を入力してください。"
std::string PrintRangeMessage(const PrintField& field);

}  // namespace plimora
