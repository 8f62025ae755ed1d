/*
 * Pairs numbers with names in eight constant tables and hands each table out as one shared list
 * object. A getter builds its list from its table on the first call and returns that same object
 * from then on. The numbers repeat those of the enums in the header, so a value added or
 * renumbered in one place must be changed in the other as well.
 */
#include "player/player_value_lists.h"

#include "objects/lists/static_table_array.h"

namespace {

// The closing record is told from a real item by its null name, not by its value: 0 is also the
// value of "Normal".
constexpr StaticTableRecord kDifficulties[] = {
    {0, "Normal", nullptr}, {1, "Insane", nullptr}, {0, nullptr, nullptr}};

constexpr StaticTableRecord kLockStates[] = {{0, "Undefined", nullptr},
                                             {1, "Locked", nullptr},
                                             {2, "Unlocked", nullptr},
                                             {0, nullptr, nullptr}};

constexpr StaticTableRecord kLevelResults[] = {
    {0, "Won", nullptr}, {1, "Died", nullptr}, {2, "Quit", nullptr}, {0, nullptr, nullptr}};

// CPlayerProfileSet treats values 0 to 2 as bests and sums the others over the players, so a new
// best value needs its own case there or it will be added up.
constexpr StaticTableRecord kLevelStatistics[] = {
    {0, "Best Win Time", nullptr}, {1, "Best Win Percent", nullptr}, {2, "Best Score", nullptr},
    {3, "Attempts", nullptr},      {4, "Successes", nullptr},        {5, "Losses", nullptr},
    {6, "Lost by Time", nullptr},  {7, "Lost by Dying", nullptr},    {8, "Play Time", nullptr},
    {0, nullptr, nullptr}};

// "NumObelisksRasied" is the name scripts use.
constexpr StaticTableRecord kCurrentStatistics[] = {{0, "Score", nullptr},
                                                    {1, "NumPowerBuildOuts", nullptr},
                                                    {2, "NumChainLightnings", nullptr},
                                                    {3, "NumFalconsRemaining", nullptr},
                                                    {4, "NumObelisksRasied", nullptr},
                                                    {5, "NumWormsStomped", nullptr},
                                                    {6, "NumShapesCrushed", nullptr},
                                                    {0, nullptr, nullptr}};

constexpr StaticTableRecord kRecentResults[] = {
    {0, "Win Time", nullptr}, {1, "Score", nullptr}, {0, nullptr, nullptr}};

constexpr StaticTableRecord kPlayerTotals[] = {
    {0, "Play Time", nullptr}, {1, "High Score", nullptr}, {0, nullptr, nullptr}};

// A value has meaning only within its own list: "Score" is 1 here and among the recent results,
// but 0 among the current statistics.
constexpr StaticTableRecord kSuspendedStatistics[] = {{0, "Level Index", nullptr},
                                                      {1, "Score", nullptr},
                                                      {2, "Lives", nullptr},
                                                      {0, nullptr, nullptr}};

}  // namespace

// The local static is built when first asked for, so code that runs during start-up can call this
// without depending on the order in which files are initialized.
StaticTableArray& GetDifficultyList() {
    static StaticTableArray list(kDifficulties);
    return list;
}

StaticTableArray& GetLockStateList() {
    static StaticTableArray list(kLockStates);
    return list;
}

StaticTableArray& GetLevelResultList() {
    static StaticTableArray list(kLevelResults);
    return list;
}

StaticTableArray& GetLevelStatisticList() {
    static StaticTableArray list(kLevelStatistics);
    return list;
}

StaticTableArray& GetCurrentStatisticList() {
    static StaticTableArray list(kCurrentStatistics);
    return list;
}

StaticTableArray& GetRecentResultList() {
    static StaticTableArray list(kRecentResults);
    return list;
}

StaticTableArray& GetPlayerTotalList() {
    static StaticTableArray list(kPlayerTotals);
    return list;
}

StaticTableArray& GetSuspendedStatisticList() {
    static StaticTableArray list(kSuspendedStatistics);
    return list;
}
