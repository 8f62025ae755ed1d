#pragma once
// Small classes for the tests of object files: a part with two numbers, and a node that owns a
// child object and refers to a partner, in a form without object IDs and one with them. They
// are not enlisted at start-up (their owned-object descriptor is the tests' own), so the walk
// over every class leaves them out; RegisterObjectFileClasses adds them to the class registry.

#include <cstdint>
#include <memory>

#include "objects/reflection/class_registration.h"

namespace fixtures {

// Adds the classes below to the process's class registry (once).
void RegisterObjectFileClasses();

}  // namespace fixtures

class CFilePart : public CObject {
    PARVEL_CLASS(CFilePart, CObject);

public:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

class CFileNode : public CObject {
    PARVEL_CLASS(CFileNode, CObject);

public:
    int32_t m_Value = 0;
    std::unique_ptr<CObject> m_Child;
    CFileNode* m_Partner = nullptr;
};

// The same node in files that carry object IDs.
class CFileLinkedNode : public CFileNode {
    PARVEL_CLASS(CFileLinkedNode, CFileNode);

public:
    bool UsesObjectIds() const override { return true; }
};
