// Fingerprints of whole seeded games: the automatic player in seat 1 and the computer players
// play a game to its end, and the game history, the status history and the scores are hashed.
// Two builds of the engine that play every game alike print the same fingerprints, so they
// show that a change to the engine's speed left every game as it was.
#pragma once

#include <cstdint>
#include <string>

namespace ujo::fingerprint {

struct GameFingerprint {
    int players = 0;
    std::uint64_t seed = 0;
    bool easy = false;
    bool finished = false;
    std::uint64_t history = 0;        // FNV-1a of the game history text
    std::uint64_t statusHistory = 0;  // FNV-1a of the status history text
    int score[6] = {};
};

// Plays one game of `players` from `seed`, with the Easy Mode option checked when `easy`.
GameFingerprint PlayAndHash(int players, std::uint64_t seed, bool easy);

// One line: players, seed, easy, finished, the two hashes in hex and the scores.
std::string FingerprintLine(const GameFingerprint& f);

// The game of index i of a standard series: players 3, 4, 5 in turn, every third game of a
// player count in Easy Mode, seeds from `seed`.
GameFingerprint SeriesGame(std::uint64_t seed, long i);

// FNV-1a over a text, continuing from `h`.
std::uint64_t Fnv1a(const std::string& text, std::uint64_t h = 0xcbf29ce484222325ull);

}  // namespace ujo::fingerprint
