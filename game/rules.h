// The procedures of the game's rules, under the names the rules give them. Each takes the record
// it works on; the few that take a player, slot, index, sun or epoch take it after the record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/record.h"

namespace ujo {

// New game
void Start3PGame(Game& g);
void Start4PGame(Game& g);
void Start5PGame(Game& g);
void StartGame(Game& g, int n);  // the common entry operation of the three above
void startnewgame(Game& g);

// Turn state machine and the four buttons
void SetGameState(Game& g);
void PassTurn(Game& g);
// After a lot is taken: ends the epoch when nobody has a face-up sun left, else passes the turn.
void PassTurnOrEndEpoch(Game& g);
void button1_Click(Game& g);
void button2_Click(Game& g);
void confirm_Click(Game& g);
void continue_Click(Game& g);
void RecordHumanBid(Game& g);  // the state-5 confirm's bid, also run by Skip Confirmation

// Drawing and calling
void ConfirmStateTwo(Game& g);

// Auction
void StartAuctionBefore(Game& g, int WhichTurn);
// The auction from its bids on: the top bidder shades, the bids after the caller that do not beat
// the bids before them fall away, and the human bids or the auction ends.
void OpenAuction(Game& g);
int UjoAdd(Game& g, int WhichTurn);
void ClickSun(Game& g, int Index);
void EndAuction(Game& g);

// Taking the lot and the human's discards
void AdjustAfterWinning(Game& g);
void ClickTile(Game& g, int Index);
void BlockImages_DblClick(Game& g, int Index);
void DiscardPick(Game& g, int Index);      // ClickTile in state 10
void DiscardTakeBack(Game& g, int Index);  // a block picture double-clicked in state 10
void ConfirmDiscards(Game& g);             // confirm in state 10

// God exchange
void GodStart(Game& g);              // the human's God tile double-clicked in state 1, 2 or 12
void GodChoose(Game& g, int Index);  // a block tile double-clicked in state 7, 8 or 12
void GodExchange(Game& g);           // confirm reading "Confirm Exchange"

// Epochs and scoring
void EpochIsOver(Game& g);
void NewEpoch(Game& g);
void CalculateScores(Game& g, int EndOfWhichEpoch);

// Status line and histories
void SetStatus(Game& g, const std::string& text);  // sets the caption and logs the change
void AppendStatusHistoryLine(Game& g, const std::string& text);  // a line written directly
// The lines of a history text, which ends its lines with CR LF; the last may be empty.
std::vector<std::string_view> HistoryLines(std::string_view text);

// Board events, as the window forwards them; hidden or disabled controls ignore them.
void ClickControl(Game& g, std::string_view name, int index = -1);
void DblClickControl(Game& g, std::string_view name, int index = -1);
void SunTiles_Click(Game& g, int Index);
void SunNumbers_DblClick(Game& g, int Index);
void tile_DblClick(Game& g, int Index);
void NumOfTile_DblClick(Game& g, int Index);
void status_DblClick(Game& g);
void StatusHistory_DblClick(Game& g);
// Keys: "Escape", "F1", "F3", "F4", "F5", "F9". Returns false for a key the board does not bind.
bool KeyPress(Game& g, std::string_view key);

// Menus, options and start-up
// Clicks a menu item by name; a disabled item does nothing. Returns false for an unknown name.
bool MenuClick(Game& g, std::string_view item);
// The Expert Opponents option, its check mark and the game's setting together; turning it on
// turns Easy Mode off.
void SetExpertOpponents(Game& g, bool on);
// Opening the main window: defaults, the settings text (empty when there is no file), the seed.
void StartUp(Game& g, const std::string* settingsText, std::uint64_t seed);
// Reads the items of a settings text; only its first kSettingsMaxBytes bytes count.
void ReadSettings(Game& g, const std::string& text);
// Show History is offered while a game runs and the scores it shows are displayed.
void EnableShowHistory(Game& g);
// Take Back is offered while a game runs and the human has a decision in its log; Redo while
// decisions taken back wait to be made again.
void EnableTakeBack(Game& g);
std::string SettingsText(const Game& g);

// The longest settings text worth reading: the eight lines with the longest name fit many times.
// A longer file is read up to here and the rest ignored, so a huge file cannot slow the game.
inline constexpr std::size_t kSettingsMaxBytes = 4096;
// The longest player name, in characters: it labels a seat on the board and fills messages.
inline constexpr std::size_t kPlayerNameMaxChars = 64;
// The one rule for a player name, however it arrives (the input box, the settings file): invalid
// UTF-8 becomes U+FFFD, control characters (line breaks, tabs, NUL, C1 codes, the Unicode line and
// paragraph separators) are removed, and the name is cut after kPlayerNameMaxChars characters.
// An empty result means "no name given": the caller keeps the name it had.
std::string CleanPlayerName(std::string_view text);

}  // namespace ujo
