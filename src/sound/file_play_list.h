#pragma once

// A FilePlayList catalogues the files that a file search found (the music folder's songs) and
// hands them out one after another in a play order: as found, shuffled, or sorted. The names keep
// the order in which they were found, except that a "!None" placeholder comes first, so that a
// reference to index 0 means no song; only the play order follows the mode. A particular name
// can be asked for, and then plays next while the rest of the order stays as it was.
// MusicPlayList is the one list of the music folder, shared by the music stream and the music
// mixer; it also finds a song under its other extension and under older names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"
#include "objects/lists/virtual_array.h"

class FileSearchSpec;
class FolderTree;

enum class PlayOrder : std::uint32_t {
    Found = 0,
    Shuffled = 1,
    SortedByName = 2,  // without regard to case
    SortedByComparison = 3,
};

// Negative, 0 or positive, as strcmp.
using NameComparison = int (*)(const char* a, const char* b);

class FilePlayList : public VirtualArray {
public:
    FilePlayList();
    ~FilePlayList() override;

    // Fills the list from the search (names relative to its folder) and sets up the play order;
    // answers the number of names.
    std::uint32_t Load(const FileSearchSpec& search, PlayOrder mode, NameComparison comparison,
                       OpenFlags searchFlags);
    // The next name of the play order, or the preferred one when the list holds it; null for an
    // empty list. A shuffled list reshuffles after each round, never starting the new round with
    // the name that played last.
    const char* GetNext(const char* preferred);
    // The folder joined with GetNext's name, valid until the next call; null for an empty list.
    const char* GetNextPath(const char* preferred);
    // The name last handed out, or null before the first.
    [[nodiscard]] const char* GetCurrentName() const;
    [[nodiscard]] const char* GetNameAt(std::int32_t index) const;
    // The folder joined with the name, valid until the next call; null for an index outside the
    // list.
    const char* GetPathAt(std::int32_t index);
    [[nodiscard]] const std::string& GetFolderName() const { return m_Folder; }
    [[nodiscard]] const std::vector<std::uint32_t>& GetOrder() const { return m_Order; }
    [[nodiscard]] PlayOrder GetMode() const { return m_Mode; }
    [[nodiscard]] bool IsLoading() const { return m_Loading; }

    // The named list.
    const char* GetName(uint32_t index) const override;
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_Names.size()); }
    using VirtualArray::Find;
    const char* GetFolder() const override { return m_Folder.c_str(); }
    FolderTree* GetFolderTree() override { return m_FolderTree.get(); }

private:
    class NameSink;

    void Shuffle();
    void SortOrder(NameComparison comparison);
    const char* JoinFolder(const char* name);

    std::string m_Folder;
    std::vector<DString> m_Names;
    std::vector<std::uint32_t> m_Order;
    std::uint32_t m_Position = 0;
    bool m_PositionSet = false;
    std::int32_t m_LastHandedOut = -1;
    PlayOrder m_Mode = PlayOrder::Found;
    std::unique_ptr<FolderTree> m_FolderTree;
    bool m_Loading = false;
    DString m_Path;
};

class MusicPlayList final : public FilePlayList {
public:
    using FilePlayList::Find;
    // The list's find, then the name with its other extension (".wav" and ".ogg"), then the old
    // names; -1 when nothing matches.
    int Find(const char* name, int hint = kNoHint) const override;
    int Find(const DString& name, int hint = kNoHint) const override;
    // A name that older content used for the song at the index.
    void AddOldName(const char* name, std::uint32_t index);
    void GetListName(DString& out) const override { out = "Music"; }

private:
    struct OldName {
        DString name;
        std::uint32_t index;
    };
    std::vector<OldName> m_OldNames;
};

// The music folder's list, filled by the first GetMusicStream.
[[nodiscard]] MusicPlayList& GetMusicPlayList();

// Moves one element of the array from the source index to the destination index; those between
// move one place towards the source's old place.
void MoveElement(std::vector<std::uint32_t>& array, std::uint32_t destination,
                 std::uint32_t source);
