#pragma once

// A frame about to be shown, with whether the holder owns it: a picture loaded for the show is
// deleted with its holder, a library's frame is only borrowed.

#include <memory>

#include "frames/frame.h"

class FrameHolder {
public:
    FrameHolder(CFrame* frame, bool owned) : m_Frame(frame), m_Owned(owned) {}
    explicit FrameHolder(std::unique_ptr<CFrame> frame) : m_Frame(frame.release()), m_Owned(true) {}
    ~FrameHolder() {
        if (m_Owned)
            delete m_Frame;
    }
    FrameHolder(const FrameHolder&) = delete;
    FrameHolder& operator=(const FrameHolder&) = delete;

    CFrame* GetFrame() const { return m_Frame; }
    bool IsOwned() const { return m_Owned; }

private:
    CFrame* m_Frame;
    bool m_Owned;
};
