/*
 * Tests how SetStatus keeps the status history. Each text becomes a line stamped with the ports'
 * time, and a text that extends the previous one replaces the last entry instead of adding one.
 * StatusLog seeds the history with one line, so each merge can be checked against an existing
 * entry. LastStatusLine holds the last entry written, which is what a later text is compared with.
 */
#include <gtest/gtest.h>

#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

struct StatusLog : TestGame {
    StatusLog() { g.board.StatusHistory.caption = "08:00:00 PM: New 3-player game started."; }
    const std::string& log() const { return g.board.StatusHistory.caption; }
};

TEST(StatusHistory, ExtendingTheLastTextReplacesItsEntry) {
    StatusLog t;
    t.ports.time = "08:15:02 PM";
    // Each call is made under a different port time, so the merged entry shows it carries the
    // newer time, 08:15:03.
    SetStatus(t.g, "Bob has called Ujo.");
    t.ports.time = "08:15:03 PM";
    SetStatus(t.g, "Bob has called Ujo.  So far, everyone has passed.");
    EXPECT_EQ(t.log(),
              "08:00:00 PM: New 3-player game started.\r\n"
              "08:15:03 PM: Bob has called Ujo.  So far, everyone has passed.");
    EXPECT_EQ(t.g.LastStatusLine, "08:15:03 PM: Bob has called Ujo.  So far, everyone has passed.");
}

TEST(StatusHistory, NewEntriesAndEmptyTexts) {
    StatusLog t;
    SetStatus(t.g, "Anna has drawn a Nile tile.");
    // The empty text adds nothing to the history, and the identical text after it still gets an
    // entry of its own.
    SetStatus(t.g, "");
    SetStatus(t.g, "Anna has drawn a Nile tile.");
    SetStatus(t.g, "Bob has drawn a Gold tile.");
    EXPECT_EQ(t.log(),
              "08:00:00 PM: New 3-player game started.\r\n"
              "12:00:00 PM: Anna has drawn a Nile tile.\r\n"
              "12:00:00 PM: Anna has drawn a Nile tile.\r\n"
              "12:00:00 PM: Bob has drawn a Gold tile.");
    // The status caption shows only the latest text, without its time.
    EXPECT_EQ(t.g.board.status.caption, "Bob has drawn a Gold tile.");
}

// A line written straight into the history (a God exchange) is never cut away by a later merge,
// nor is an older entry with the same time and text.
TEST(StatusHistory, MergesOnlyIntoTheLastEntry) {
    StatusLog t;
    SetStatus(t.g, "Double-click tile to exchange for God tile.");
    // A line written straight into the history becomes the last entry, so the extension that
    // follows cannot merge past it.
    AppendStatusHistoryLine(t.g, "Doris has exchanged a God for a Pyramid.");
    SetStatus(t.g, "Double-click tile to exchange for God tile.  Again.");
    EXPECT_EQ(t.log(),
              "08:00:00 PM: New 3-player game started.\r\n"
              "12:00:00 PM: Double-click tile to exchange for God tile.\r\n"
              "12:00:00 PM: Doris has exchanged a God for a Pyramid.\r\n"
              "12:00:00 PM: Double-click tile to exchange for God tile.  Again.");

    // "You must call Ujo." is written twice, but only the second, being the last entry, is
    // replaced by its extension.
    StatusLog u;
    SetStatus(u.g, "You must call Ujo.");
    SetStatus(u.g, "Bob has called Ujo.");
    SetStatus(u.g, "You must call Ujo.");
    SetStatus(u.g, "You must call Ujo.  Double-click Sun tile to bid.");
    EXPECT_EQ(u.log(),
              "08:00:00 PM: New 3-player game started.\r\n"
              "12:00:00 PM: You must call Ujo.\r\n"
              "12:00:00 PM: Bob has called Ujo.\r\n"
              "12:00:00 PM: You must call Ujo.  Double-click Sun tile to bid.");
}

TEST(StatusHistory, AfterANewGameTheOldLastLineStartsANewEntry) {
    TestGame t;
    StartGame(t.g, 3);
    const std::string first = t.g.board.StatusHistory.caption;
    t.g.CurPlayer = 0;
    // LastStatusLine is set by hand to a line that is not in the new game's history.
    t.g.LastStatusLine = "12:00:00 PM: Anna has drawn a Nile tile.";
    t.g.board.status.caption = "";
    SetStatus(t.g, "Anna has drawn a Nile tile.  More.");
    // The extension must be appended after the new game's history and its CRLF separator, at
    // first.size() + 2, rather than replacing anything.
    EXPECT_EQ(
        t.g.board.StatusHistory.caption.find("12:00:00 PM: Anna has drawn a Nile tile.  More."),
        first.size() + 2);
}

}  // namespace
}  // namespace ujo
