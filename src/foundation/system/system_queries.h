#pragma once
// Small questions about the system, with the fallbacks the game shows when one cannot be answered.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Bytes of physical memory, at most 0xFFFFFFFF.
uint32_t GetTotalPhysicalMemory();
// Bits per pixel of the desktop.
int GetScreenBitsPerPixel();

// The system's answer, else "My Computer" resp. "User", copied into the buffer; size holds the
// buffer's size on entry and the text's length on return.
void GetComputerNameOr(char* buffer, size_t* size);
void GetUserNameOr(char* buffer, size_t* size);

// Diagnostics for developers, unchanged.
void DebugPrint(std::string_view text);
