#pragma once
// While a tree of objects is cloned, the map pairs each object of the original tree with its
// copy. Once the whole tree is copied, descriptors that hold references (not ownership) point
// those that lead into the original tree at the matching copy; references that lead outside the
// tree stay as they are.

#include <unordered_map>

class CObject;

class CloneMap {
public:
    void Record(const CObject& original, CObject& copy) { m_Copies[&original] = &copy; }
    // Null when the object is not part of the cloned tree.
    CObject* FindCopy(const CObject* original) const {
        auto found = m_Copies.find(original);
        return found == m_Copies.end() ? nullptr : found->second;
    }
    bool IsEmpty() const { return m_Copies.empty(); }

private:
    std::unordered_map<const CObject*, CObject*> m_Copies;
};
