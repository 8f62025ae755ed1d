// The named blit types, by which properties and sequences choose a blend mode. Caches store a
// blit type as its index here, so the order is fixed: "Transparent Mask", "Normal", "Blend
// Amplify Light", "Blend Black Bias", "Blend Test Light". RegisterBlitTypes builds every blit
// type's functions and the list in that order, from engine start-up and from tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBlitType;

class BlitTypeList {
public:
    struct Entry {
        std::string name;
        CBlitType* blitType = nullptr;
    };

    static constexpr std::int32_t kNotFound = -1;

    // Appends a name and its blit type; answers the index.
    std::int32_t Add(std::string_view name, CBlitType* blitType);
    void Clear() { m_Entries.clear(); }

    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_Entries.size()); }
    // Null past the end.
    const char* GetName(std::int32_t index) const;
    std::string_view GetNameView(std::int32_t index) const;
    // The blit type of an entry, or null past the end.
    CBlitType* GetItemData(std::int32_t index) const;
    // The index of a name, compared without regard to case; hint is where the caller expects
    // it (kNotFound for none).
    std::int32_t Find(std::string_view name, std::int32_t hint = kNotFound) const;
    // The first index holding the blit type, or kNotFound.
    std::int32_t IndexOfData(const CBlitType* blitType) const;
    // The blit type of a name, or null.
    CBlitType* FindBlitType(std::string_view name) const;

private:
    std::vector<Entry> m_Entries;
};

// The process's list; empty until RegisterBlitTypes runs.
BlitTypeList& GetBlitTypeList();

// Builds the function tables of every blit type, choosing the MMX forms of the 16-bit blends from
// the processor features, and fills the list in its stored order. The run-coded rows of "Normal"
// and "Transparent Mask" are added here too, by the run-length blits, right after those types.
// Running it again rebuilds the functions and leaves the list as it is.
void RegisterBlitTypes();

// Default blit-type name of the properties that choose one.
inline constexpr std::string_view kDefaultBlitTypeName = "Transparent Mask";
