#pragma once

// The editing windows on a full-size screen of the headless back end: an editable library of
// sample objects in the game folder ("Test Samples", files "Samples/*.sample"), a library of
// objects that refer to the samples ("Test Users"), the engine frames the image browser needs,
// and the object clipboard on the back end's clipboard.

#include <memory>
#include <string>

#include "app/gui/screen_window.h"
#include "objects/libraries/object_library.h"
#include "objects/reflection/class_registration.h"
#include "support/app/gui/control_fixture.h"
#include "support/objects/property_kind_classes.h"

class CJWindow;

// An object that names a sample.
class CSampleUser : public CObject {
    PARVEL_CLASS(CSampleUser, CObject);

public:
    ListIndex m_Sample = 0;
    ListIndex m_Backup = 0;
};

namespace fixtures {

class SampleLibrary : public ObjectLibraryOf<CKindsSample> {
public:
    SampleLibrary() : ObjectLibraryOf<CKindsSample>("sample") {}
};

// The library the users' references name while a fixture runs.
SampleLibrary& CurrentSamples();

// The two libraries in the list registry while it lives, the samples written afresh, and the
// frames of the image browser.
class SampleLibraries {
public:
    SampleLibraries();
    ~SampleLibraries();

    std::unique_ptr<SampleLibrary> samples;
    std::unique_ptr<ObjectLibraryOf<CSampleUser>> users;
};

class EditorWindowTest : public ScreenControlTest {
protected:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

    void SetUp() override;
    void TearDown() override;
    // Clicks into the edit, selects its text and types the text over it.
    void TypeInto(CJWindow& edit, const char* text);
    void TypeKeys(const char* text);
    void PressKey(std::uint32_t key);
    // Steps until nothing waits to be freed.
    void Settle();

    std::unique_ptr<SampleLibraries> m_Libraries;
    SampleLibrary* m_Samples = nullptr;
    ObjectLibraryOf<CSampleUser>* m_Users = nullptr;
};

// A reference whose target carries a comment (the "Comment" property is attached first).
struct CommentedLink {
    explicit CommentedLink(const char* targetComment);
    CKindsPart partner;
    CKindsLink link;
};

}  // namespace fixtures
