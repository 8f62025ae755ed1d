/*
 * Keeps the keys of built items in memory and mirrors them in a text file. The constructor loads
 * the file, lookups then scan the keys in memory, and marking a new key adds it to both places.
 * The file is not read again after that, so later edits to it from outside go unseen until the
 * next start.
 */
#include "objects/libraries/data_build_log.h"

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"

namespace {

// The log lives in the game's folder, never below the data root or in an archive.
constexpr OpenFlags kReadFlags = kOpenRead | kOpenPathAsGiven | kOpenIntoMemory;
constexpr OpenFlags kAppendFlags = kOpenWrite | kOpenPathAsGiven | kOpenAppend;

}  // namespace

DataBuildLog::DataBuildLog() {
    Load();
}

void DataBuildLog::Load() {
    CFileBuf file;
    if (!CFile_Open(file, kFileName, kReadFlags))
        return;
    DString line;
    while (file.ReadLine(line)) {
        // A blank line would otherwise become an empty key, which is what MakeKey gives for two
        // empty parts.
        if (!line.IsEmpty())
            m_Keys.push_back(line);
    }
    file.Close();
}

DString DataBuildLog::MakeKey(const char* listName, const DString& itemName) {
    DString key(listName);
    if (!key.IsEmpty() && !itemName.IsEmpty())
        key += ": ";
    key += itemName;
    return key;
}

bool DataBuildLog::IsBuilt(const char* listName, const DString& itemName) const {
    return Contains(MakeKey(listName, itemName));
}

void DataBuildLog::MarkBuilt(const char* listName, const DString& itemName) {
    MarkBuilt(MakeKey(listName, itemName));
}

void DataBuildLog::MarkBuilt(const DString& key) {
    // The lookup ignores case, so marking "sounds: door" after "Sounds: Door" adds neither a key
    // nor a line.
    if (Contains(key))
        return;
    m_Keys.push_back(key);
    AppendToFile(key);
}

void DataBuildLog::MarkBuilt(const char* key) {
    MarkBuilt(DString(key));
}

bool DataBuildLog::Contains(const DString& key) const {
    for (const DString& known : m_Keys) {
        if (known.CompareNoCase(key) == 0)
            return true;
    }
    return false;
}

bool DataBuildLog::Contains(const char* key) const {
    return Contains(DString(key));
}

// Opens and closes the file around one line, so no handle stays open between items and a build
// that stops midway leaves its earlier lines behind.
void DataBuildLog::AppendToFile(const DString& key) {
    CFileBuf file;
    if (!CFile_Open(file, kFileName, kAppendFlags))
        return;
    file.WriteLine(key);
    file.Close();
}

void DataBuildLog::Clear() {
    while (!m_Keys.empty())
        m_Keys.pop_back();
    DeleteDataFile(kFileName, kOpenPathAsGiven);
}

DataBuildLog& GetDataBuildLog() {
    static DataBuildLog log;
    return log;
}
