#pragma once
// The distribution channel's logo: a picture read from a JPEG file in the program's folder (not
// from an archive), shown with the prop's y at its vertical centre. A missing file leaves the
// logo invisible and is tried again every frame. The prop owns its picture.

#include <memory>

#include "props/prop.h"

class CFrame;

class CPropChannelLogo : public CProp {
    PARVEL_CLASS(CPropChannelLogo, CProp);

public:
    static constexpr const char* kLogoPath = "Channel2.jpg";
    static constexpr const char* kSplashLogoPath = "Channel1.jpg";

    CPropChannelLogo();
    ~CPropChannelLogo() override;

    void AfterRead(PointerVisitor* fixUp) override;
    void Update(float dt) override;
    void Draw() override;
    // Logos are not written into ghost recordings.
    bool IsRecordedForGhost() const override { return false; }

    // Loads the splash picture instead; the loading stage shows it when this answers true.
    bool LoadSplashLogo();
    // Hands the loaded picture to the caller; the prop is left with an empty one.
    std::unique_ptr<CFrame> TakeLogo();
    const CFrame& GetLogo() const { return *m_Logo; }
    bool IsLoaded() const { return m_Loaded; }

private:
    // Reads the JPEG and converts it to the drawing depth; false when it could not be read.
    bool LoadLogo(const char* path);

    std::unique_ptr<CFrame> m_Logo;
    bool m_Loaded = false;
};
