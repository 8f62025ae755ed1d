#pragma once

// File times as the program stores and compares them: 64-bit counts of 100 ns since
// 1601-01-01 UTC, and the 16-bit date and time words of zip records ("DOS" times, kept in local
// time: date = (year - 1980) << 9 | month << 5 | day, time = hour << 11 | minute << 5 | second /
// 2).

#include <cstdint>

// 100 ns steps between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kFileTimeAtUnixEpoch = 116'444'736'000'000'000ULL;

// Conversions from and to the host's nanoseconds since 1970 (0 stays 0: no time).
[[nodiscard]] std::uint64_t FileTimeFromHostTime(std::int64_t nanoseconds);
[[nodiscard]] std::int64_t HostTimeFromFileTime(std::uint64_t fileTime);

// The present time.
[[nodiscard]] std::uint64_t GetFileTimeNow();
// The present time in DOS form, in UTC.
void GetDosNow(std::uint16_t& date, std::uint16_t& time);
// The DOS value read as local time, converted to UTC; 0 when the words hold no valid date.
[[nodiscard]] std::uint64_t DosToFileTime(std::uint16_t date, std::uint16_t time);
// UTC to local time, then DOS form. False (outputs unchanged) outside the years 1980 to 2107.
[[nodiscard]] bool FileTimeToDos(std::uint64_t fileTime, std::uint16_t& date, std::uint16_t& time);
