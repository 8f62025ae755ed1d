#pragma once
// FrameLibrary: the object library whose entries are the source images of a folder and whose
// objects are frames: sprites, textures and interface images that content names one by one.
// Entries come from the TGA and RLA images of the folder and its sub-folders (never from "-"
// folders, which hold the images of sequences), or, for a data set that ships only caches, from
// the ".Frame" caches of the cache folder. A frame's settings live in the text file beside its
// image ("<name>.txt"), which is its object file: the image itself is never written as text.
// The engine's libraries derive from it to build their frames through a filter chain.

#include <cstdint>
#include <memory>
#include <vector>

#include "frames/frame.h"
#include "objects/libraries/object_library.h"

class FrameLibrary : public ObjectLibraryOf<CFrame> {
public:
    FrameLibrary();

    // "<folder>/<entry>.txt": the frame's description file.
    void GetItemFilePath(std::uint32_t index, DString& out) override;

protected:
    void ListCachedItems(const char* searchFolder, std::vector<DString>& typeNames,
                         std::uint32_t flags) override;
    // Creates the frame from its description file: the class that file names, which must be a
    // frame; null when there is none.
    std::unique_ptr<CObject> CreateItemObject(const char* folder, const char* fileName,
                                              CObject** slot) override;
};
