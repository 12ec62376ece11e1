#pragma once
// One field of a CSV line as every export writes it, and the reading that undoes it.
//
// A field is quoted as RFC 4180 requires (when it holds a comma, a quote, CR or LF; quotes
// doubled). A field a spreadsheet would run as a formula (beginning with =, @, +, - or a tab;
// OWASP also names CR) gets a single quote in front, the mark spreadsheets themselves read as
// "text": "=cmd|' /C calc'!A0" is written '=cmd|' /C calc'!A0. So that reading restores every
// text exactly, a field that itself begins with a single quote gets one more.

#include <string>
#include <string_view>

namespace plimora {

/// Appends `field` to a comma-separated line, guarded and quoted as above.
void AppendCsvField(std::string& out, std::string_view field);

/// A field as read (unquoted) without the single quote AppendCsvField put in front; any other
/// field as it is.
std::string_view UnguardedCsvField(std::string_view field);

}  // namespace plimora
