#pragma once
// The sequence library: the object library that finds every sequence source folder below its
// folder ("-" folders at any depth, or the ".Sequence" caches of a data set that ships without
// sources), names each sequence by its path without the leading "-" (Resources/Interface/-Cursor
// is Interface/Cursor), creates and loads each one on first use through a copy of its own filter
// chain, and tells the object saving that a sequence's file is the "Properties.txt" of its
// folder. One library for the process, registered by the game's start-up.

#include <cstdint>
#include <memory>

#include "frames/filters/frame_filter.h"
#include "frames/sequences/sequence.h"
#include "objects/libraries/object_library.h"

class SequenceCacheReading;

class CSequenceLibrary : public ObjectLibraryOf<CSequence> {
public:
    // The list name and folder the game's start-up registers the library with.
    static constexpr const char* kListName = "Sequences";
    static constexpr const char* kFolder = "Resources";

    CSequenceLibrary();
    ~CSequenceLibrary() override;

    // "<folder>/<entry folder>/-<entry name>/Properties.txt".
    void GetSourceFileName(DString& out, std::uint32_t index);
    // A new sequence of default values under the name, saved to its "Properties.txt"; answers its
    // index, or -1.
    int AddNew(const DString& name);
    // A copy of the entry's sequence under the name, saved the same way.
    int AddCopy(std::uint32_t source, const DString& name);

    // Lets go of the pixels of a loaded entry's sequence, which reads them back on its next use
    // (CSequence::ReleaseFrames); an entry not loaded stays as it is. Answers whether it did.
    bool ReleaseFrames(std::uint32_t index);
    // The entry's sequence with its frames in memory: loaded on first use, or its released
    // frames read back. Null as GetByIndex.
    CSequence* ReadWhole(std::uint32_t index);
    // Whether the entry is loaded with its frames in memory.
    bool IsReadWhole(std::uint32_t index) const;
    // ReadWhole spread over calls, for reading ahead: each call reads a bounded share of the
    // entry's cache (SequenceCacheReading), and the call after the last share reads the entry
    // whole with it. Answers true once the entry is read whole (at once when it already is). A
    // call for another entry lets go of the reading of the last one.
    bool ReadWholeInPieces(std::uint32_t index);

    // The browser item of an entry of the process's library: the editor's asset browser makes
    // its items through this factory.
    static std::unique_ptr<ItemView> CreateBrowsableImage(FolderTree* tree, std::uint32_t index);

    // Lets go of a reading in pieces under way as well: the indices are about to mean others.
    void ClearEntries() override;
    void GetItemFilePath(std::uint32_t index, DString& out) override;
    ItemViewFactory GetItemViewFactory() const override;
    // Sequences are folders, not files of a type: the editor asks for new ones through AddNew.
    CNewAssetRequest* CreateNewItemRequest() override { return nullptr; }

protected:
    void ListSources(const char* searchFolder, const std::vector<DString>& typeNames,
                     std::uint32_t flags) override;
    void ListCachedItems(const char* searchFolder, std::vector<DString>& typeNames,
                         std::uint32_t flags) override;
    // Creates the sequence from its "Properties.txt" (a new one when there is none, or when the
    // file names a class that is not a sequence) and loads it.
    std::unique_ptr<CObject> CreateItemObject(const char* folder, const char* fileName,
                                              CObject** slot) override;

private:
    int AddSaved(std::unique_ptr<CObject> sequence, const DString& name);

    CFrameFilter m_Chain;
    bool m_ChainSet = false;
    std::unique_ptr<SequenceCacheReading> m_Reading;
    std::uint32_t m_ReadingIndex = 0;
};

CSequenceLibrary& GetSequenceLibrary();
// Enters the library in the list registry under "Sequences" with the folder "Resources".
void RegisterSequenceLibrary();
