#pragma once
// What a ".Sequence" cache records of its frames: one CFrameInfo per frame slot placing the
// frame in the cache's sheet (its rectangle there and its origin), and the list of them with the
// build settings of the sequence. Both are written as text into the cache's compressed block
// after the sequence itself; the cache reader cuts the frames from the sheet by them.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"

class CFrameInfo : public CObject {
    PARVEL_CLASS(CFrameInfo, CObject);

public:
    std::int32_t m_Left = 0;
    std::int32_t m_Top = 0;
    std::int32_t m_Right = 0;
    std::int32_t m_Bottom = 0;
    std::int32_t m_UpperLeftXOffset = 0;
    std::int32_t m_UpperLeftYOffset = 0;
};

class CSequenceFrameInfoList : public CObject {
    PARVEL_CLASS(CSequenceFrameInfoList, CObject);

public:
    std::uint32_t GetCount() const { return m_ChildList.Count(); }
    // Null for a slot without a frame.
    const CFrameInfo* GetInfo(std::uint32_t index) const { return m_ChildList[index].get(); }
    // Appends an entry; null makes an empty one.
    void Append(std::unique_ptr<CFrameInfo> info);
    bool AllEmpty() const;

    bool m_WasRLE = false;
    std::int32_t m_Flags = 0;
    std::int32_t m_BlitType = 0;
    float m_FPS = 0;

private:
    PropertyArray<std::unique_ptr<CFrameInfo>> m_ChildList;
};
