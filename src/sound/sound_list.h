#pragma once

// The sound list is the game's catalogue of sound effects: one entry per sound file under
// "Sounds", named by its path below that folder ("UI/Button Switch.wav"), each holding a Sound
// that is pending from start-up and decoded on first use. A name asking for ".wav" also finds the
// ".ogg" file of the same name and the other way round. The list is a named list in the list
// registry ("Sounds"); it counts uses and the copies it hands out per entry, reads files ahead
// and gives a sound's memory back. One list, made on first use; it owns its entries' sounds.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/strings/dstring.h"
#include "objects/libraries/item_usage_stats.h"
#include "objects/libraries/object_library.h"
#include "sound/sound.h"

class FolderTree;

class SoundList final : public ObjectLibraryBase {
public:
    SoundList();
    ~SoundList() override;

    // Registers the list under the registry name and lists the folder's files of both
    // extensions, every sound pending. Answers the entry count.
    std::uint32_t Load(const char* registryName, const char* folder, const char* extension,
                       const char* secondExtension);
    // Deletes every sound and entry.
    void ReleaseAll();
    // Also forgets the folder: a later start lists its own.
    void Empty() override;

    // The entry's sound, counting a use; null past the end.
    [[nodiscard]] Sound* GetSound(std::uint32_t index);
    [[nodiscard]] Sound* GetSoundByName(const char* name);
    // Plays with copies allowed; false only when there is no such sound.
    bool PlayByName(const char* name);
    bool PlayByIndex(std::uint32_t index);
    // A new sound sharing the entry's samples (pending until the entry is decoded); the caller
    // owns it and gives it back with ReleaseSoundCopy.
    [[nodiscard]] SoundPtr CreateSoundCopy(std::uint32_t index);
    void ReleaseSoundCopy(std::uint32_t index);
    void ReadAhead(std::uint32_t index);
    void ReadAheadAll();
    void Preload(std::uint32_t index);
    // A loaded sound is replaced by a pending one for the same file.
    void Unload(std::uint32_t index);
    [[nodiscard]] bool IsLoaded(std::uint32_t index) const;
    [[nodiscard]] std::uint32_t GetMemorySize(std::uint32_t index) const;
    [[nodiscard]] bool ContainsName(const char* name) const;
    [[nodiscard]] std::uint32_t GetCopyCount(std::uint32_t index) const;
    // The find of the list: by name, then with the other extension, then by file-name part.
    [[nodiscard]] int SoundReFinding(const char* name, int start) const;
    [[nodiscard]] const char* GetTypeName() const { return "Sound List"; }
    [[nodiscard]] const char* GetEditorButtonName() const { return "Play"; }
    void OnEditorButton(std::uint32_t index);
    [[nodiscard]] const DString& GetFolderPath() const { return m_FolderPath; }

    // The named list.
    const char* GetName(uint32_t index) const override;
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_Entries.size()); }
    int Find(const DString& name, int hint = kNoHint) const override;
    int Find(const char* name, int hint = kNoHint) const override;
    void GetListName(DString& out) const override;
    const char* GetFolder() const override { return m_Folder.CStr(); }
    FolderTree* GetFolderTree() override { return m_FolderTree.get(); }
    bool IsItemLoaded(uint32_t index) const override { return IsLoaded(index); }
    bool HasItemAction() const override { return true; }
    const char* GetItemActionName() const override { return GetEditorButtonName(); }
    void DoItemAction(uint32_t index) override { OnEditorButton(index); }
    void DoItemAction2(uint32_t index) override { OnEditorButton(index); }

    // What the list registry's passes use: decoding counts as loading.
    ItemUsageStats* GetUsageStats(uint32_t index) override;
    CObject* LoadItem(uint32_t index) override;
    void UnloadItem(uint32_t index) override { Unload(index); }
    // Sounds have nothing to build.
    void BuildList(bool) override {}

private:
    struct Entry {
        DString name;
        SoundPtr sound;
        ItemUsageStats usage;
    };
    class FileSink;

    // A new pending sound for the entry's file.
    [[nodiscard]] SoundPtr MakePendingSound(const Entry& entry) const;
    [[nodiscard]] Sound* UseEntry(std::uint32_t index);
    void SortEntries();

    DString m_FolderPath;
    std::vector<std::unique_ptr<Entry>> m_Entries;
    std::unique_ptr<FolderTree> m_FolderTree;
    DString m_Folder;
    bool m_Registered = false;
    // The sound manager whose shut-down releases the sounds; each start makes a new one.
    const void* m_ReleasingManager = nullptr;
};

[[nodiscard]] SoundList& GetSoundList();

// The game's sound effects: the files of the "Sounds" folder, listed under that name.
constexpr const char* kSoundListName = "Sounds";
constexpr const char* kSoundFolder = "Sounds";
// Loads the game's list from its folder; answers the entry count.
std::uint32_t LoadGameSounds();
