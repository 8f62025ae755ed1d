#pragma once
// The data-build log records which content items a build of all content has built already, so
// that a build that is run again (or resumed after it stopped) skips them. It is the text file
// "Data Build Log.txt" in the game's folder, one key per line, read once and extended by one line
// for every item built. Keys are a list name and an item name joined by ": ", or
// "All Items in list: " and a list name for a whole list. One log, made on first use.

#include <cstdint>
#include <vector>

#include "foundation/strings/dstring.h"

class DataBuildLog {
public:
    static constexpr const char* kFileName = "Data Build Log.txt";
    static constexpr const char* kWholeListPrefix = "All Items in list";

    // Reads the file; a missing or unreadable one is an empty log.
    DataBuildLog();

    // The key of an item: "List: Item", or the one part alone when the other is empty.
    static DString MakeKey(const char* listName, const DString& itemName);

    bool IsBuilt(const char* listName, const DString& itemName) const;
    void MarkBuilt(const char* listName, const DString& itemName);
    // Adds the key unless it is there, appending it to the file at once; when the file cannot be
    // written the key is kept for the rest of the run.
    void MarkBuilt(const DString& key);
    void MarkBuilt(const char* key);
    // Without regard to case.
    bool Contains(const DString& key) const;
    bool Contains(const char* key) const;
    // Forgets every key and deletes the file, so the next build starts from nothing.
    void Clear();

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Keys.size()); }

private:
    void Load();
    void AppendToFile(const DString& key);

    std::vector<DString> m_Keys;
};

DataBuildLog& GetDataBuildLog();
