#pragma once

// The campaign's levels in the order a player meets them, which the campaign's long run and the
// whole game's benchmark both follow.

#include <cstdint>
#include <string>

namespace fixtures {

struct CampaignLevel {
    const char* set;
    std::uint32_t level;
};

// The three main sets a bin of three levels at a time, then the later sets.
inline constexpr CampaignLevel kCampaign[] = {
    {"Anubis", 0},      {"Anubis", 1},      {"Anubis", 2},      {"Isis", 0},
    {"Isis", 1},        {"Isis", 2},        {"Ra", 0},          {"Ra", 1},
    {"Ra", 2},          {"Anubis", 3},      {"Anubis", 4},      {"Anubis", 5},
    {"Isis", 3},        {"Isis", 4},        {"Isis", 5},        {"Ra", 3},
    {"Ra", 4},          {"Ra", 5},          {"Anubis", 6},      {"Anubis", 7},
    {"Anubis", 8},      {"Isis", 6},        {"Isis", 7},        {"Isis", 8},
    {"Ra", 6},          {"Ra", 7},          {"Ra", 8},          {"Tutankhamun", 0},
    {"Tutankhamun", 1}, {"Tutankhamun", 2}, {"Tutankhamun", 3}, {"Tutankhamun", 4},
    {"Tutankhamun", 5}, {"Bonus1", 0},      {"Bonus1", 1},      {"Bonus1", 2},
    {"Bonus2", 0},      {"Bonus2", 1},      {"Bonus2", 2},
};

// "Anubis 2".
inline std::string NameOf(const CampaignLevel& level) {
    return std::string(level.set) + " " + std::to_string(level.level);
}

// The map's stone of the level, numbered from one.
inline std::string StoneOf(const CampaignLevel& level) {
    return std::string(level.set) + std::to_string(level.level + 1);
}

}  // namespace fixtures
