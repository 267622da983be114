// Cards in the tests are written in the ASCII notation of the tools ("10h",
// "As"), so that each case reads like the table it describes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cards.h"

namespace testsupport {

inline engine::CardCode C(const std::string& ascii) {
    const auto card = engine::CardFromText(ascii);
    EXPECT_TRUE(card.has_value()) << ascii;
    return card.value_or(engine::CardCode{});
}

inline std::vector<engine::CardCode> Cards(const std::string& ascii) {
    const auto cards = engine::CardsFromText(ascii);
    EXPECT_TRUE(cards.has_value()) << ascii;
    return cards.value_or(std::vector<engine::CardCode>{});
}

}  // namespace testsupport
