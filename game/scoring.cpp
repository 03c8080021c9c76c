// Scoring an epoch: points for every rule, the account of each in the game history, and after the
// third epoch the monuments, the sun totals and the winner.
#include <algorithm>
#include <cstdlib>

#include "game/display.h"
#include "game/facts.h"
#include "game/rules.h"

namespace ujo {

namespace {

// History lines end in CR LF, the ending HistoryLines splits on.
constexpr const char* kLineBreak = "\r\n";

// "n points for n Things": the first number without a blank, the second with one.
std::string CountLine(int points, int n, const std::string& one, const std::string& many) {
    // The singular ending is used only for a count of exactly 1. For example, two Gods give
    // CountLine(4, 2, " God", " Gods"), which is NumText(4) + " points for" + Str(2) + " Gods".
    return NumText(points) + " points for" + Str(n) + (n == 1 ? one : many);
}

// Uses absolute values, so a face-down sun (stored negative) counts by its number just like a
// face-up one. Only slots from FirstSunSlot(g) to 4 are summed.
int SunSum(const Game& g, int p) {
    int sum = 0;
    for (int s = FirstSunSlot(g); s <= 4; ++s) sum += std::abs(g.Suns(s, p));
    return sum;
}

}  // namespace

void CalculateScores(Game& g, int EndOfWhichEpoch) {
    const int n = g.NumPlayers;
    const bool final = EndOfWhichEpoch == 3;
    // For players 2..n, ScoreChange holds the old score until the end of the loop turns it into
    // the difference. Player 1 has no entry, because the array starts at 2.
    for (int p = 2; p <= n; ++p) g.ScoreChange(p) = g.Score(p);
    // The history's lines are for the eye alone: a search's copy counts the points without them.
    const bool texts = !g.quietTexts;
    if (texts) g.History += "Epoch" + Str(EndOfWhichEpoch) + kLineBreak + kLineBreak;

    // Every player who ties the maximum or the minimum gets that line. If all players hold the
    // same count, each gets both +5 and -2, for a net +3.
    int mostPharaohs = 0, fewestPharaohs = 30;
    for (int p = 1; p <= n; ++p) {
        mostPharaohs = std::max<int>(mostPharaohs, g.Tiles(kPharaoh, p));
        fewestPharaohs = std::min<int>(fewestPharaohs, g.Tiles(kPharaoh, p));
    }

    // Sun sums are filled only in the final epoch. In earlier epochs the array stays zero and is
    // never read.
    Arr<int, 1, 5> sunSum{};
    int highestSunSum = 0, lowestSunSum = 50;
    if (final) {
        for (int p = 1; p <= n; ++p) {
            sunSum(p) = SunSum(g, p);
            for (int s = FirstSunSlot(g); s <= 4; ++s)
                g.board.SunNumbers(SNums(p, s)).visible = true;
            g.board.pScore(p).visible = true;
            highestSunSum = std::max(highestSunSum, sunSum(p));
            lowestSunSum = std::min(lowestSunSum, sunSum(p));
        }
    }

    for (int p = 1; p <= n; ++p) {
        int score = g.Score(p);
        std::string& h = g.History;
        // Points are always added. The text is passed as a lambda and only built when texts is
        // true, so a search copy skips the string work but totals the same score.
        auto line = [&](int points, const auto& text) {
            score += points;
            if (texts) h += std::string(text()) + kLineBreak;
        };
        if (texts) h += g.board.pName(p).caption + ":" + kLineBreak;

        const int pharaohs = g.Tiles(kPharaoh, p);
        if (pharaohs == mostPharaohs) {
            line(5,
                 [&] { return "5 points for the most Pharaohs (" + NumText(mostPharaohs) + ")"; });
        }
        if (pharaohs == fewestPharaohs) {
            line(-2, [&] {
                return "-2 points for the fewest Pharaohs (" + NumText(fewestPharaohs) + ")";
            });
        }
        const int niles = g.Tiles(kNile, p), floods = g.Tiles(kFlood, p);
        // Niles score only alongside at least one Flood. For example, 3 Niles and 0 Floods give
        // nothing, while 3 Niles and 1 Flood give 3 + 1 = 4.
        if (floods >= 1) {
            if (niles > 0) line(niles, [&] { return CountLine(niles, niles, " Nile", " Niles"); });
            line(floods, [&] { return CountLine(floods, floods, " Flood", " Floods"); });
        }
        const int gods = g.Tiles(kGod, p);
        if (gods > 0) line(2 * gods, [&] { return CountLine(2 * gods, gods, " God", " Gods"); });
        int kinds = 0;
        // One, two or no types give no set bonus. Three, four and five types give 5, 10 and 15,
        // the same values as CivScore.
        for (int t = kAstronomy; t <= kReligion; ++t) kinds += g.Tiles(t, p) > 0 ? 1 : 0;
        if (kinds == 0) line(-5, [] { return "-5 points for missing a Civilization"; });
        if (kinds >= 3) {
            line(5 * (kinds - 2), [&] {
                return NumText(5 * (kinds - 2)) + " points for a set of" + Str(kinds) +
                       " different Civilizations";
            });
        }
        const int gold = g.Tiles(kGold, p);
        if (gold > 0) line(3 * gold, [&] { return CountLine(3 * gold, gold, " Gold", " Golds"); });

        if (final) {
            int monumentKinds = 0;
            for (int i = 1; i <= 8; ++i) {
                // Monument types are tile types 11..18, and i (1..8) indexes MonumentPlural. A set
                // of m >= 3 scores 5m - 10; for example, 4 of a type give 10.
                const int m = g.Tiles(10 + i, p);
                if (m > 0) ++monumentKinds;
                if (m >= 3) {
                    line(5 * m - 10, [&] {
                        return NumText(5 * m - 10) + " points for a set of" + Str(m) + " " +
                               g.MonumentPlural(i);
                    });
                }
            }
            // No monuments give nothing. One to six types give one point each, seven give 10 and
            // eight give 15, matching MonumentScore.
            if (monumentKinds == 1) {
                line(1, [] { return "1 point for 1 different Monument"; });
            } else if (monumentKinds >= 2 && monumentKinds <= 6) {
                line(monumentKinds, [&] {
                    return CountLine(monumentKinds, monumentKinds, "", " different Monuments");
                });
            } else if (monumentKinds == 7) {
                line(10, [] { return "10 points for 7 different Monuments"; });
            } else if (monumentKinds == 8) {
                line(15, [] { return "15 points for 8 different Monuments"; });
            }
            // Ties share both lines. If every sum is equal, each player gets +5 and -5, which
            // cancel.
            if (sunSum(p) == highestSunSum) {
                line(5, [&] {
                    return "5 points for the highest final Sun total (" + NumText(highestSunSum) +
                           ")";
                });
            }
            if (sunSum(p) == lowestSunSum) {
                line(-5, [&] {
                    return "-5 points for the lowest final Sun total (" + NumText(lowestSunSum) +
                           ")";
                });
            }
        }

        if (texts) h += kLineBreak;
        // The floor applies only to the total after all lines. For example, a score of 1 with -2
        // for fewest Pharaohs and -5 for no Civilization reaches -6 and is stored as 0, while the
        // history still lists both lines.
        if (score < 0) score = 0;
        g.Score(p) = static_cast<int16>(score);
        if (texts) {
            h += std::string(final ? "Final Score:" : "Total Score:") + Str(score) + kLineBreak +
                 kLineBreak;
        }
        if (p >= 2) g.ScoreChange(p) = static_cast<int16>(g.Score(p) - g.ScoreChange(p));
    }

    // After epochs 1 and 2 the account ends with a row of 20 dashes. The winner is named only
    // after epoch 3.
    if (!final) {
        if (texts) g.History += std::string(20, '-') + kLineBreak;
        return;
    }
    // A quiet copy gets its final scores but no winner text and no status change.
    if (!texts) return;
    const int winner = Leader(g);
    const std::string text = g.PlayerName(winner) + " is the winner!";
    SetStatus(g, text);
    g.History += text;
}

}  // namespace ujo
