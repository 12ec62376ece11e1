/*
 * Checks how the next draw number to fetch is chosen, how found draws enter the database, and how
 * rows are added, changed and deleted. Draw numbers and winning numbers sit in two parallel lists,
 * so an edit has to touch both at the same index. The chain test ties the parts together: a chain
 * names a draw, takes its winning number, inserts it into the database and moves on, while the
 * caller watches for due saves and the limit.
 */
#include "core/database/auto_update.h"

#include <gtest/gtest.h>

#include "core/database/messages.h"

namespace plimora {
namespace {

using Rows = std::vector<std::string>;

struct FirstCase {
  const char* name;
  Rows rows;
  std::string expected;
};

TEST(AutoUpdateTest, FirstDrawStartsAtTheFixedNumberAndSkipsPresentRows) {
  // With 1030, 1031, 1040 and 1041 present, the first free number from 1030 upward is 1032, so the
  // rows after the gap play no part. Rows below 1030 do not move the start either.
  const std::vector<FirstCase> cases = {
      {"empty database", {}, "1030"},
      {"no 1030 in the list", {"1745", "1746"}, "1030"},
      {"run from 1030", {"1030", "1031", "1032"}, "1033"},
      {"run with a gap", {"1030", "1031", "1040", "1041"}, "1032"},
      {"older draws before the run", {"1001", "1029", "1030", "1031"}, "1032"},
      // Out of order after a change by hand: one pass would stop on 1031, which is present.
      {"out of order", {"1031", "1030"}, "1032"},
      // Identity is the exact text: "01030" is not the draw "1030".
      {"leading zero is another text", {"01030", "1031"}, "1030"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstAutoUpdateDraw(c.rows), c.expected) << c.name;
  }
}

TEST(AutoUpdateTest, NextDrawFollowsTheFoundDrawAndSkipsRowsPresentAtTheStart) {
  EXPECT_EQ(NextAutoUpdateDraw("1747", {"1745", "1746"}), "1748");
  // From 1747 the step gives 1748; 1748 and 1749 are present, so 1750 is the answer and 1751 is
  // never reached.
  EXPECT_EQ(NextAutoUpdateDraw("1747", {"1748", "1749", "1751"}), "1750");
  EXPECT_EQ(NextAutoUpdateDraw("1747", {"1749", "1748"}), "1750");
  // A saturated draw value cannot step any further; the rule must still end.
  const std::string top = "2147483647";
  const std::string beyond = "2147483648";
  // The step from the largest 32-bit signed value gives a text one above it. When that text is
  // already present it is returned all the same, so a present row cannot keep the search going.
  EXPECT_EQ(NextAutoUpdateDraw(top, {}), beyond);
  EXPECT_EQ(NextAutoUpdateDraw(top, {beyond}), beyond);
}

TEST(AutoUpdateTest, WinningNumberMustBeThreeDigits) {
  for (const char* good : {"000", "007", "123", "999"}) {
    EXPECT_EQ(ValidateWinningNumber(good), std::nullopt) << good;
  }
  // Length alone does not decide: "-12", "1a2", " 12" and "12 " have three characters and are
  // refused as well.
  for (const char* bad : {"", "12", "1234", "-12", "1a2", " 12", "12 "}) {
    EXPECT_EQ(ValidateWinningNumber(bad), msg::kDigitsNotEntered) << '"' << bad << '"';
  }
}

// Builds a database with the draws in the order given, without sorting, so tests can set up
// out-of-order rows. Each winning number is "000", which lets a later "123" stand out.
DrawDatabase Draws(const Rows& draws) {
  DrawDatabase db;
  for (const auto& d : draws) {
    db.drawNumbers.push_back(d);
    db.winningNumbers.push_back("000");
  }
  return db;
}

TEST(AutoUpdateTest, ChainInsertsWhatItFindsSavesInHundredsAndStopsAtItsBound) {
  // Rows out of order: 1031 stands before 1030, 1033 is missing.
  DrawDatabase db = Draws({"1031", "1030", "1032", "1034"});
  AutoUpdateChain chain(db.drawNumbers, 250);
  EXPECT_EQ(chain.Draw(), "1033");
  // Found inserts the pair into the database, queues it as unsaved and moves the chain to the next
  // free number.
  chain.Found(db, "123");
  EXPECT_EQ(chain.Draw(), "1035") << "1034 was present at the start";
  // 1033 lands directly before 1034, and the two rows that were already out of order stay as they
  // are.
  EXPECT_EQ(db.drawNumbers, (Rows{"1031", "1030", "1032", "1033", "1034"}));
  EXPECT_EQ(db.winningNumbers[3], "123");
  EXPECT_EQ(chain.Unsaved(), (std::vector<FoundDraw>{{"1033", "123"}}));

  size_t saves = 0;
  while (!chain.LimitReached()) {
    // A due save has to be cleared by MarkSaved before the next draw is found, so none may be
    // pending here.
    ASSERT_FALSE(chain.SaveDue());
    chain.Found(db, "456");
    if (chain.SaveDue()) {
      EXPECT_EQ(chain.Unsaved().size(), AutoUpdateChain::kSaveEvery);
      chain.MarkSaved();
      ++saves;
    }
  }
  // The draw found before the loop counts too. Saves fall due at 100 and 200 found draws, which
  // leaves 50 unsaved at 250.
  EXPECT_EQ(chain.FoundCount(), 250u);
  EXPECT_EQ(saves, 2u);
  EXPECT_EQ(chain.Unsaved().size(), 50u);
  EXPECT_EQ(db.size(), 4u + 250u);
  // After 1033 the other 249 draws run from 1035 without a gap, so the last is 1035 + 248 = 1283.
  EXPECT_EQ(db.drawNumbers.back(), "1283");
  EXPECT_FALSE(AutoUpdateChain({}).LimitReached());
  EXPECT_EQ(AutoUpdateChain({}).Draw(), "1030");
}

TEST(AutoUpdateTest, AddInsertsInDrawOrder) {
  DrawDatabase db = Draws({"1745", "1746", "1760"});
  EXPECT_EQ(AddDraw(db, "1750", "123"), std::nullopt);
  EXPECT_EQ(db.drawNumbers, (Rows{"1745", "1746", "1750", "1760"}));
  EXPECT_EQ(db.winningNumbers[2], "123");
  // An empty draw number is the value 0 and goes first.
  EXPECT_EQ(AddDraw(db, "", "001"), std::nullopt);
  EXPECT_EQ(db.drawNumbers.front(), "");
}

TEST(AutoUpdateTest, AddRefusalsLeaveTheDatabaseUnchanged) {
  // 1750 sits after a greater draw (changed by hand): it is still a duplicate.
  const DrawDatabase before = Draws({"1745", "1760", "1750"});
  struct Case {
    const char* draw;
    const char* winning;
    const char* message;
  };
  const Case cases[] = {
      {"1745", "123", msg::db::kDuplicateDraw},
      {"1750", "123", msg::db::kDuplicateDraw},
      {"1800", "12", msg::kDigitsNotEntered},
      // The winning number is checked before the duplicate.
      {"1745", "1234", msg::kDigitsNotEntered},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so one case cannot affect the next.
    DrawDatabase db = before;
    EXPECT_EQ(AddDraw(db, c.draw, c.winning), c.message) << c.draw << '/' << c.winning;
    EXPECT_EQ(db.drawNumbers, before.drawNumbers);
    EXPECT_EQ(db.winningNumbers, before.winningNumbers);
  }
}

TEST(AutoUpdateTest, ChangeReplacesInPlaceAndRefusesDuplicatesOfOtherRows) {
  DrawDatabase db = Draws({"1745", "1746", "1760"});
  // Its own draw number is allowed.
  EXPECT_EQ(ChangeDraw(db, 1, "1746", "555"), std::nullopt);
  EXPECT_EQ(db.winningNumbers[1], "555");
  // Not re-sorted.
  EXPECT_EQ(ChangeDraw(db, 0, "1800", "001"), std::nullopt);
  EXPECT_EQ(db.drawNumbers, (Rows{"1800", "1746", "1760"}));

  // Taken after the two successful changes, so it holds 1800, 1746, 1760. The refusals below must
  // leave exactly that.
  const DrawDatabase before = db;
  EXPECT_EQ(ChangeDraw(db, 2, "1746", "123"), msg::db::kDuplicateDraw);
  EXPECT_EQ(ChangeDraw(db, 2, "1761", "12"), msg::kDigitsNotEntered);
  // Index 3 is one past the last of the three rows.
  EXPECT_EQ(ChangeDraw(db, 3, "1761", "123"), msg::db::kSelectDataToUpdate);
  EXPECT_EQ(db.drawNumbers, before.drawNumbers);
  EXPECT_EQ(db.winningNumbers, before.winningNumbers);
}

TEST(AutoUpdateTest, DeleteRemovesTheDrawOfThatExactNumberOnly) {
  DrawDatabase db = Draws({"1745", "1746", "1760"});
  // Draw numbers are texts: "01746" is not draw "1746" here.
  EXPECT_EQ(DeleteDraw(db, "01746"), msg::db::kDrawToDeleteNotFound);
  EXPECT_EQ(db.size(), 3u);
  EXPECT_EQ(DeleteDraw(db, "1746"), std::nullopt);
  EXPECT_EQ(db.drawNumbers, (Rows{"1745", "1760"}));
  EXPECT_EQ(db.winningNumbers.size(), 2u);
  EXPECT_EQ(db.winningNumbers[1], Draws({"1745", "1746", "1760"}).winningNumbers[2]);
}

}  // namespace
}  // namespace plimora
