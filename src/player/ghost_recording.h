#pragma once
// A finished ghost recording: the bytes of its stream of draw commands, the playfield layout it
// was made on, how long it lasts, whether it solves that playfield's level and the name shown as
// its owner. Recordings are content, one object file each in "Resources/Recordings", held by the
// recording library, which owns them.

#include <cstdint>

#include "foundation/strings/dstring.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/binary_blob_property.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

class CGhostRecording : public CObject {
    PARVEL_CLASS(CGhostRecording, CObject);

public:
    // What a recording with an empty "Name" is called once read.
    static constexpr const char* kDefaultOwnerName = "Solution Pack";

    void AfterRead(PointerVisitor* fixUp) override;
    // The recordings' folder is made with the first recording: the game ships none.
    uint32_t GetSaveFlags() const override;

    // Copies the bytes (none for null or a count of 0) and saves the recording's file; false
    // when the file could not be written.
    [[nodiscard]] bool SetRecording(const std::uint8_t* bytes, std::uint32_t count);
    const BinaryBlob& GetRecording() const { return m_Recording; }

    const DString& GetOwnerName() const { return m_Name; }
    void SetOwnerName(const DString& name) { m_Name = name; }
    std::uint32_t GetPlayfield() const { return m_Playfield; }
    void SetPlayfield(std::uint32_t layoutIndex) { m_Playfield = layoutIndex; }
    float GetRecordingTime() const { return m_RecordingTime; }
    void SetRecordingTime(float seconds) { m_RecordingTime = seconds; }
    bool IsSolution() const { return m_IsSolution; }
    void SetSolution(bool solution) { m_IsSolution = solution; }

private:
    ListIndex m_Playfield = 0;
    bool m_IsSolution = false;
    float m_RecordingTime = 0;
    DString m_Name;
    BinaryBlob m_Recording;
};

class CGhostRecordingLibrary final : public ObjectLibraryOf<CGhostRecording> {
public:
    static constexpr const char* kTypeName = "Ghost";
    static constexpr const char* kFolder = "Resources/Recordings";
    static constexpr std::int32_t kNoRecording = -1;

    CGhostRecordingLibrary();

    // A new, saved recording named after the base playfield layout ("<layout>-<n>" with the
    // first free n), made the selected entry, its "Playfield" the base layout; null when the
    // library could not take it.
    CGhostRecording* AddNewRecording();
    void LoadAll() { LoadAllItems(); }
    // For one playfield, the solution with the smallest non-zero time, in library order (the
    // first one seen when every time so far is 0); kNoRecording when there is none. The count
    // receives the number of that playfield's solutions.
    std::int32_t FindBestSolution(std::uint32_t playfield, std::uint32_t* count = nullptr);

    std::int32_t GetSelectedIndex() const { return m_Selected; }
    void SetSelectedIndex(std::int32_t index) { m_Selected = index; }

private:
    std::int32_t m_Selected = kNoRecording;
};

CGhostRecordingLibrary& GetGhostRecordingLibrary();
