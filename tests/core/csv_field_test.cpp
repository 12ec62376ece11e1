#include "core/common/csv_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/csv_reader.h"

namespace plimora {
namespace {

// Every field as written, and read back by the CSV readers to exactly the text it was.
TEST(CsvFieldTest, QuotesGuardsFormulasAndReadsBackEveryText) {
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"1745", "1745"},
      {"", ""},
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"+1", "'+1"},
      {"-5", "'-5"},
      {"\tx", "'\tx"},
      {"1,2", "\"1,2\""},
      {"1\"2", "\"1\"\"2\""},
      {"=1,2", "\"'=1,2\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      // A text that begins with the guard keeps it: one more is written and one removed.
      {"'=x", "''=x"},
      {"'", "''"},
      {"a'=b", "a'=b"},
      {"1=1", "1=1"},
  };
  for (const auto& c : cases) {
    std::string line;
    AppendCsvField(line, c.text);
    EXPECT_EQ(line, c.written) << c.text;
    line += ",end";
    std::vector<std::string> fields;
    ASSERT_TRUE(SplitCsvLine(line, ',', fields)) << line;
    ASSERT_EQ(fields.size(), 2u) << line;
    EXPECT_EQ(fields[0], c.text) << line;
  }
  // A single quote a person wrote before anything else is no guard and stays.
  EXPECT_EQ(UnguardedCsvField("'007"), "'007");
}

}  // namespace
}  // namespace plimora
