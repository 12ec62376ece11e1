/*
 * Checks the shared steps for reading CSV text: decoding the file, choosing the delimiter and
 * splitting it into lines. Decoding returns a view, so the input string or the conversion buffer
 * behind it has to stay alive while the view is used.
 */
#include "core/common/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plimora {
namespace {

// Every reader of user CSV files sees the same lines, row numbers and delimiter.
TEST(CsvReaderTest, LinesEndAtLfCrlfOrALoneCrAndCountRows) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A final line end adds no empty line. In the last case the first CR stands alone and the second
  // pairs with LF, giving two lines, not three.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
      {"\r\r\n", {"", ""}},
  };
  for (const Case& c : cases) {
    CsvLines lines(c.text);
    std::vector<std::string> seen;
    for (std::string_view line; lines.Next(line);) {
      seen.emplace_back(line);
      // Rows count from 1 and blank lines are included, so the row equals the number of lines
      // returned so far.
      EXPECT_EQ(lines.row(), seen.size()) << c.text;
    }
    EXPECT_EQ(seen, c.lines) << c.text;
    EXPECT_EQ(lines.offset(), c.text.size()) << c.text;
  }
}

TEST(CsvReaderTest, TheFirstLineDecidesTheDelimiterAndBlankLinesAreSpacesAndTabs) {
  EXPECT_EQ(CsvDelimiterOf("No\t当選数字"), '\t');
  EXPECT_EQ(CsvDelimiterOf("No,当選数字"), ',');
  EXPECT_EQ(CsvDelimiterOf("a\tb,c"), ',');  // as many commas as tabs: a comma
  EXPECT_EQ(CsvDelimiterOf("a\tb\tc,d"), '\t');
  EXPECT_TRUE(IsBlankCsvLine(" \t "));
  EXPECT_TRUE(IsBlankCsvLine(""));
  EXPECT_FALSE(IsBlankCsvLine(" , "));
}

TEST(CsvReaderTest, DecodedTextViewsUtf8AndConvertsCp932) {
  std::string converted;
  // The three leading bytes are the UTF-8 byte order mark, which must not become part of the first
  // column name.
  const std::string utf8 = "\xEF\xBB\xBFNo,当選数字\n";
  const std::string_view text = DecodeCsvText(utf8, converted);
  EXPECT_EQ(text, "No,当選数字\n");
  EXPECT_EQ(text.data(), utf8.data() + 3);  // no copy of a UTF-8 file
  EXPECT_TRUE(converted.empty());

  const std::string cp932 = "No,\x93\x96\x91\x49\x90\x94\x8E\x9A\n";  // "当選数字"
  EXPECT_EQ(DecodeCsvText(cp932, converted), "No,当選数字\n");
  EXPECT_EQ(converted, "No,当選数字\n");
}

}  // namespace
}  // namespace plimora
