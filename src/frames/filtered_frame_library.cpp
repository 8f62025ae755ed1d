/*
 * Loads frames through a library's own filter chain and wraps them as items the editor can draw.
 * CreateItemObject asks GetFilterChain for the stages, which fills an unset chain from the default
 * first, and hands them to the folder loader with the item class. The browsable image looks its
 * frame up once, on construction, and keeps a plain pointer, so the frame must outlive it.
 */
#include "frames/filtered_frame_library.h"

#include "frames/frame_cache.h"
#include "frames/stand_alone_frame.h"
#include "objects/files/folder_tree.h"
#include "pixels/blit_type_list.h"

namespace {

// Every caller of the frame rebuild passes this option.
constexpr std::uint32_t kLoadOption = 1;

// An object of another class gives null, which Draw and GetBounds accept.
CFrame* FrameAt(CObjectLibrary& library, std::uint32_t index) {
    CObject* object = library.GetByIndex(index);
    return object != nullptr && object->IsKindOf(CFrame::SGetClassInfo())
               ? static_cast<CFrame*>(object)
               : nullptr;
}

std::unique_ptr<ItemView> MakeFrameView(FolderTree* tree, std::uint32_t index) {
    VirtualArray* list = tree != nullptr ? tree->GetList() : nullptr;
    if (list == nullptr || !list->IsObjectLibrary())
        return nullptr;
    // The cast relies on the IsObjectLibrary check above.
    return std::make_unique<CFrameBrowsableImage>(*static_cast<CObjectLibrary*>(list), index);
}

}  // namespace

FilteredFrameLibrary::FilteredFrameLibrary(const ClassInfo* itemClass) : m_ItemClass(itemClass) {}

// Even a chain without stages counts as set, so the default is no longer filled in afterwards.
void FilteredFrameLibrary::SetFilterChain(const CFrameFilter& chain) {
    chain.CopyStagesTo(m_Chain);
    m_ChainSet = true;
}

void FilteredFrameLibrary::GetFilterChain(CFrameFilter& destination) {
    if (!m_ChainSet) {
        GetDefaultFrameFilterChain().CopyStagesTo(m_Chain);
        m_ChainSet = true;
    }
    m_Chain.CopyStagesTo(destination);
}

ItemViewFactory FilteredFrameLibrary::GetBrowsableImageFactory() {
    return &MakeFrameView;
}

std::unique_ptr<CObject> FilteredFrameLibrary::CreateItemObject(const char* folder,
                                                                const char* fileName,
                                                                CObject** slot) {
    // The slot is only cleared; the new object goes back through the return value, which owns it.
    if (slot != nullptr)
        *slot = nullptr;
    CFrameFilter chain;
    GetFilterChain(chain);
    return LoadFrameFromFolder(folder, fileName, &chain, kLoadOption, 0, m_ItemClass);
}

FilteredFrameLibrary& EngineFrameLibrary() {
    // Built on the first call, so it can be used whatever order other static objects are set up
    // in.
    static FilteredFrameLibrary library(CStandAloneFrame::SGetClassInfo());
    return library;
}

CFrameBrowsableImage::CFrameBrowsableImage(CFrame* frame)
    : CBrowsableImage(nullptr, 0), m_Frame(frame) {}

CFrameBrowsableImage::CFrameBrowsableImage(CObjectLibrary& library, std::uint32_t index)
    : CBrowsableImage(&library, index), m_Frame(FrameAt(library, index)) {}

// A name that Find doesn't know (a negative index) falls back to index 0, the library's first
// item.
CFrameBrowsableImage::CFrameBrowsableImage(const char* name)
    : CFrameBrowsableImage(EngineFrameLibrary(), [name] {
          const int index = EngineFrameLibrary().Find(name);
          return index < 0 ? 0u : static_cast<std::uint32_t>(index);
      }()) {}

void CFrameBrowsableImage::Draw(CFrameInterface& target, IntPoint point) {
    if (m_Frame == nullptr)
        return;
    const CBlitType* blitType = nullptr;
    if (m_Frame->IsKindOf(CStandAloneFrame::SGetClassInfo()))
        blitType = static_cast<const CStandAloneFrame*>(m_Frame)->GetBlitType();
    else
        blitType = FindBlitType(kDefaultBlitTypeName);
    // A stand-alone frame without a blit type, or a default name that isn't found, leaves the
    // target untouched.
    if (blitType != nullptr)
        target.BlitAt(*m_Frame, point.x, point.y, *blitType);
}

void CFrameBrowsableImage::GetBounds(IRect& out) {
    out = m_Frame != nullptr ? m_Frame->GetRect() : IRect{};
}
