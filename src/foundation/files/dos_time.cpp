/*
 * Converts between the host's nanoseconds, 64-bit file times and packed DOS words. Host
 * nanoseconds are the middle form: DOS words become file times, and file times DOS words, by way
 * of the platform clock's local time. The present time in DOS form takes another path, through a
 * calendar calculation done here in UTC. Both ways into DOS form share one encoder, which refuses
 * years that seven bits cannot hold.
 */
#include "foundation/files/dos_time.h"

#include "platform/clock.h"

namespace {

constexpr std::int64_t kNanosecondsPerStep = 100;  // one file-time step is 100 ns
constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr int kDosFirstYear = 1980;
constexpr int kDosLastYear = kDosFirstYear + 127;  // seven bits of years

struct CivilTime {
    int year, month, day, hour, minute, second;
};

// The UTC calendar date of a count of days since 1970-01-01 (proleptic Gregorian calendar).
CivilTime CivilFromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // Division rounds toward zero, so times before 1970 need a correction: -1 second gives day 0
    // and rest -1, which becomes day -1 and rest 86399, or 23:59:59 on 1969-12-31.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    // Counted in eras of 400 years from 0000-03-01, so that leap days end each year.
    days += 719'468;
    // Taking off 146,096 first makes the division round down for negative days, which keeps
    // dayOfEra within 0 to 146,096.
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    // Takes out the leap days before dividing by 365. Day 1460, the leap day that closes the
    // fourth year, becomes 1459 and stays in year 3 instead of starting year 4.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March, and five of them from there span 153 days. Day 31 gives month 1,
    // which is April, and the next line makes it the 1st.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    CivilTime civil;
    civil.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    civil.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    civil.year = static_cast<int>(yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0));
    civil.hour = static_cast<int>(rest / 3600);
    civil.minute = static_cast<int>(rest / 60 % 60);
    civil.second = static_cast<int>(rest % 60);
    return civil;
}

// Packs 2024-05-17 13:45:31 as date 0x58B1 and time 0x6DAF; the odd second is lost, as the field
// counts in twos. The outputs are written only when the year fits.
bool EncodeDos(const CivilTime& civil, std::uint16_t& date, std::uint16_t& time) {
    if (civil.year < kDosFirstYear || civil.year > kDosLastYear)
        return false;
    date = static_cast<std::uint16_t>((civil.year - kDosFirstYear) << 9 | civil.month << 5 |
                                      civil.day);
    time = static_cast<std::uint16_t>(civil.hour << 11 | civil.minute << 5 | civil.second / 2);
    return true;
}

}  // namespace

std::uint64_t FileTimeFromHostTime(std::int64_t nanoseconds) {
    if (nanoseconds == 0)
        return 0;
    const std::int64_t steps = nanoseconds / kNanosecondsPerStep;
    const std::int64_t epoch = static_cast<std::int64_t>(kFileTimeAtUnixEpoch);
    // A moment at or before the start of 1601 answers 0, since the unsigned result cannot go below
    // it.
    return steps <= -epoch ? 0 : static_cast<std::uint64_t>(steps + epoch);
}

std::int64_t HostTimeFromFileTime(std::uint64_t fileTime) {
    if (fileTime == 0)
        return 0;
    // The subtraction is signed so that times before 1970 come out negative.
    return (static_cast<std::int64_t>(fileTime) - static_cast<std::int64_t>(kFileTimeAtUnixEpoch)) *
           kNanosecondsPerStep;
}

std::uint64_t GetFileTimeNow() {
    return FileTimeFromHostTime(platform::Clock::GetWallTime());
}

void GetDosNow(std::uint16_t& date, std::uint16_t& time) {
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    const CivilTime now = CivilFromSeconds(platform::Clock::GetWallTime() / kNanosecondsPerSecond);
    if (!EncodeDos(now, date, time)) {
        date = 0;
        time = 0;
    }
}

std::uint64_t DosToFileTime(std::uint16_t date, std::uint16_t time) {
    platform::LocalTime local;
    local.year = kDosFirstYear + (date >> 9);
    local.month = (date >> 5) & 0xf;
    local.day = date & 0x1f;
    local.hour = time >> 11;
    local.minute = (time >> 5) & 0x3f;
    local.second = (time & 0x1f) * 2;
    // The fields can hold more than a clock allows: seconds of 30 or 31 in the word mean 60 or 62
    // and are refused, as are month 0 and day 0.
    if (local.month < 1 || local.month > 12 || local.day < 1 || local.hour > 23 ||
        local.minute > 59 || local.second > 59)
        return 0;
    return FileTimeFromHostTime(platform::Clock::FromLocalTime(local));
}

bool FileTimeToDos(std::uint64_t fileTime, std::uint16_t& date, std::uint16_t& time) {
    // A file time of 0 turns into the start of 1970 here, so it ends as false in the year check.
    const platform::LocalTime local = platform::Clock::ToLocalTime(HostTimeFromFileTime(fileTime));
    const CivilTime civil{local.year, local.month,  local.day,
                          local.hour, local.minute, local.second};
    return EncodeDos(civil, date, time);
}
