// Hostile JSON shapes through the one reading path every file of the program takes: each is
// refused with a reason, or read whole, without deep recursion, quadratic work or a crash; a saved
// game and a kept game of that shape are refused with the player's message.
#include "save/json_read.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "save/game_log_json.h"
#include "save/game_save.h"
#include "test_support.h"

namespace ujo {
namespace {

using save::Json;
using save::ReadJson;

std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

std::string DeepArrays(std::size_t levels) {
    return "{\"x\":" + Repeat("[", levels) + Repeat("]", levels) + ",\"y\":0}";
}

std::string DeepObjects(std::size_t levels) {
    return Repeat("{\"a\":", levels) + "0" + Repeat("}", levels);
}

std::string WideArray(std::size_t n) {
    return "[" + Repeat("0,", n) + "0]";
}

std::string WideObject(std::size_t n) {
    std::string s = "{";
    for (std::size_t i = 0; i < n; ++i) s += "\"k" + std::to_string(i) + "\":0,";
    return s + "\"end\":0}";
}

TEST(JsonRead, HostileShapes) {
    const std::size_t cap = save::kMaxSaveSize;
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // a part of the reason; nullptr: read
    };
    const Case cases[] = {
        {"arrays 200,000 deep", DeepArrays(200000), "nests deeper"},
        {"objects 200,000 deep", DeepObjects(200000), "nests deeper"},
        {"arrays opened and never closed", Repeat("[", 200000), "nests deeper"},
        {"arrays and objects in turn", Repeat("[{\"a\":", 100000), "nests deeper"},
        {"the deepest read", DeepArrays(save::kMaxJsonDepth - 1), nullptr},
        {"one level deeper", DeepArrays(save::kMaxJsonDepth), "nests deeper"},
        {"an array of a million numbers", WideArray(1000000), nullptr},
        {"an object of 200,000 keys", WideObject(200000), nullptr},
        {"a key given twice", "{\"a\":1,\"b\":2,\"a\":3}", "twice"},
        {"a key given twice deep inside", "[{\"a\":{\"k\":1,\"k\":1}}]", "twice"},
        {"a string over the size cap", "\"" + std::string(cap, 'x') + "\"", "too large"},
        {"a string just under it", "\"" + std::string(cap - 2, 'x') + "\"", nullptr},
        {"empty", "", "not JSON"},
        {"blanks only", " \n\t ", "not JSON"},
        {"cut off inside an object", "{\"format\":\"Ujo saved game\",\"vers", "not JSON"},
        {"cut off inside a string", "[\"abc", "not JSON"},
        {"two values", "{}{}", "not JSON"},
        {"text after the value", "{} x", "not JSON"},
        {"a NUL byte", std::string("{\"a\":\0}", 7), "not JSON"},
        {"ill-formed UTF-8", "[\"\xff\xfe\"]", "not JSON"},
        {"a lone surrogate", "[\"\\ud800\"]", "not JSON"},
        {"a number beyond a double", "[1e999]", "not JSON"},
        {"an integer beyond 64 bits", "[99999999999999999999]", nullptr},
        {"a bare value", "null", nullptr},
    };
    for (const Case& c : cases) {
        const save::JsonRead read = ReadJson(c.text, cap);
        if (c.refusal) {
            EXPECT_FALSE(read.json) << c.what;
            EXPECT_NE(read.problem.find(c.refusal), std::string::npos)
                << c.what << ": " << read.problem;
        } else {
            EXPECT_TRUE(read.json) << c.what << ": " << read.problem;
        }
        // As a saved game and as a kept game, each is refused in the player's words.
        testing::TestGame t(1);
        const auto problem = save::LoadSavedGame(t.g, c.text);
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->message, "This file is not a saved Ujo game.") << c.what;
        const auto kept = save::ReadGamesFile(c.text);
        ASSERT_TRUE(std::holds_alternative<save::LoadProblem>(kept)) << c.what;
        EXPECT_EQ(std::get<save::LoadProblem>(kept).message, "This file is not a game kept by Ujo.")
            << c.what;
    }
}

// A good save with a deep member it does not use: the save is refused, not read around it.
TEST(JsonRead, DeepMemberInAGoodSave) {
    testing::TestGame t(3);
    StartGame(t.g, 5);
    std::string text = save::SaveGameText(t.g);
    testing::TestGame fresh(3);
    ASSERT_FALSE(save::LoadSavedGame(fresh.g, text));
    text.insert(1, "\"x\":" + Repeat("[", 200000) + Repeat("]", 200000) + ",");
    testing::TestGame again(3);
    const auto problem = save::LoadSavedGame(again.g, text);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->detail.find("nests deeper"), std::string::npos) << problem->detail;
}

// What is read is the text's value, member order and all.
TEST(JsonRead, ReadsTheValue) {
    const auto read = ReadJson(R"({"b":[1,-2,3.5,"s",true,null,{}],"a":{"c":[]}})", 1000);
    ASSERT_TRUE(read.json);
    EXPECT_EQ(read.json->dump(), R"({"b":[1,-2,3.5,"s",true,null,{}],"a":{"c":[]}})");
    EXPECT_FALSE(ReadJson("[1,2]", 4).json);
}

}  // namespace
}  // namespace ujo
