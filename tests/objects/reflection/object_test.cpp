/*
 * Exercises what objects do through their registered properties: copying, cloning, comparing,
 * describing themselves, streaming differences, reading leftover text lines and being visited. The
 * small classes declared here list their properties with a registrar, and the tests create
 * instances through Make, which applies the registered defaults first. Class records are shared by
 * the whole program: a dynamic property registered on CTestShape in one test is still on its
 * record in the next, so such names must differ between tests, and a flag set on a record has to
 * be put back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "foundation/files/file_buf.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/clone_map.h"
#include "objects/reflection/object_visitors.h"
#include "objects/streams/block_stream.h"
#include "support/objects/memory_object_file.h"

// A shape and two kinds of it, whose common ancestor's properties are what they share.
class CTestShape : public CObject {
    PARVEL_CLASS(CTestShape, CObject);

public:
    // The initialiser is not the registered default, which is 3. Tests see 3 because Make calls
    // ResetToDefaults.
    int32_t m_Sides = 0;
    uint32_t m_Colour = 0;
};

PARVEL_REGISTER(CTestShape, 1.0f) {
    // The top of this range, 12, is the value the block stream test sends, so it covers the edge.
    r.Int<&Self::m_Sides>("Sides").Default(3).Range(0, 12);
    r.Enum<&Self::m_Colour>("Colour").Default(2);
}

class CTestSquare : public CTestShape {
    PARVEL_CLASS(CTestSquare, CTestShape);

public:
    int32_t m_Corner = 0;
};

PARVEL_REGISTER(CTestSquare, 1.0f) {
    // No range is given here, which lets the block stream test send -70000.
    r.Int<&Self::m_Corner>("Corner").Default(5);
}

class CTestCircle : public CTestShape {
    PARVEL_CLASS(CTestCircle, CTestShape);

public:
    int32_t m_Radius = 0;
};

PARVEL_REGISTER(CTestCircle, 1.0f) {
    r.Int<&Self::m_Radius>("Radius").Default(9);
}

namespace {

// Minimal holders of an owned object and of a reference, as the object properties will be: the
// owner clones what it holds, the reference follows the clone map.
class TestHolder : public Property {
public:
    // One pointer is the size for both kinds, as a std::unique_ptr with the default deleter takes
    // no more than a raw pointer on the usual implementations.
    TestHolder(const char* name, uint32_t offset, bool owns)
        : Property(name, nullptr, offset, sizeof(void*), Visibility::kShown), m_Owns(owns) {}
    // Copies the property description itself; the object it describes is cloned in CopyValue.
    std::unique_ptr<Property> Clone() const override { return std::make_unique<TestHolder>(*this); }
    // An owned object must not be copied as plain bytes: two std::unique_ptr would then delete the
    // same object.
    bool IsSimpleValue() const override { return !m_Owns; }
    // The source is read through from and the destination through this property, so the two
    // offsets may differ. Both must hold the same kind of pointer, as m_Owns is checked on this
    // side alone.
    void CopyValue(void* destination, const void* source, const Property& from) const override {
        if (m_Owns) {
            const auto& held = *static_cast<const std::unique_ptr<CObject>*>(from.ValueIn(source));
            Owned(destination) = held != nullptr ? held->Clone() : nullptr;
        } else {
            // The copy still points at the original's target until RemapReferences runs.
            Referenced(destination) = *static_cast<CObject* const*>(from.ValueIn(source));
        }
    }
    // Resetting an owner destroys the child, while resetting a reference leaves its target alone.
    void SetDefault(void* object) const override {
        if (m_Owns)
            Owned(object).reset();
        else
            Referenced(object) = nullptr;
    }
    // An owner passes the map down to its child, so references at any depth of the tree are
    // reached. A reference changes when the map has a copy of its target and otherwise stays,
    // which keeps pointers that lead out of the tree.
    void RemapReferences(void* object, const CloneMap& map) const override {
        if (m_Owns) {
            if (Owned(object) != nullptr)
                Owned(object)->RemapReferences(map);
        } else if (CObject* copy = map.FindCopy(Referenced(object))) {
            Referenced(object) = copy;
        }
    }
    void GetValueText(const void*, DString& out) const override { out.Empty(); }
    void SetValueFromText(void*, const char*, CObjectFileBuf*) const override {}
    void WriteBinary(const void*, CFileBuf&) const override {}
    // Succeeds without consuming anything, matching WriteBinary, which writes nothing.
    bool ReadBinary(void*, CFileBuf&) const override { return true; }

private:
    // Valid only when m_Owns is true: the cast takes the memory at the offset for a
    // std::unique_ptr. Referenced is the counterpart for a raw pointer.
    std::unique_ptr<CObject>& Owned(void* object) const {
        return *static_cast<std::unique_ptr<CObject>*>(ValueIn(object));
    }
    CObject*& Referenced(void* object) const { return *static_cast<CObject**>(ValueIn(object)); }
    bool m_Owns;
};

}  // namespace

// A node that owns one child and refers to any object.
class CTestNode : public CObject {
    PARVEL_CLASS(CTestNode, CObject);

public:
    std::unique_ptr<CObject> m_Child;
    // Not owned, so the target has to outlive any use of this pointer.
    CObject* m_Target = nullptr;
};

// Built by hand rather than enlisted: the walk over every class has no values for test-only
// holders.
ClassInfo* CTestNode::SGetClassInfo() {
    // Build receives the address of this pointer. Once it holds a record, later calls return that
    // one and do not build again.
    static ClassInfo* s_Record = nullptr;
    return s_Record ? s_Record : ClassRecordBuilder<CTestNode>::Build(&s_Record, "CTestNode", 1.0f);
}

void CTestNode::RegisterProperties(PropertyRegistrar<CTestNode>& r) {
    // The last argument must agree with the member's type: true for the std::unique_ptr, false for
    // the raw pointer. Swapping them would make TestHolder read one kind as the other.
    r.Add(std::make_unique<TestHolder>("Child", MemberOffset<Self>(&Self::m_Child), true));
    r.Add(std::make_unique<TestHolder>("Target", MemberOffset<Self>(&Self::m_Target), false));
}

namespace {

// T needs a record that can create objects, because CreateObject returns null for an abstract
// class and the result is used at once. The downcast holds since the record asked is T's own, and
// release hands the object over without deleting it.
template <typename T>
std::unique_ptr<T> Make() {
    std::unique_ptr<CObject> object = T::SGetClassInfo()->CreateObject();
    object->ResetToDefaults();
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

}  // namespace

TEST(CObjectRecord, IsTheAbstractRootWithTheDynamicPropertyList) {
    const ClassInfo& root = *CObject::SGetClassInfo();
    EXPECT_STREQ(root.GetClassName(), "CObject");
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_TRUE(root.IsAbstract());
    EXPECT_EQ(root.CreateObject(), nullptr);
    ASSERT_EQ(root.GetPropertyCount(), 1u);
    EXPECT_STREQ(root.GetPropertyName(0), "Dynamic Properties");
    EXPECT_FLOAT_EQ(root.GetVersion(), 7.0f);
    EXPECT_EQ(root.GetCategory(), "Miscellaneous");
}

TEST(CObjectCopy, BetweenSiblingsCopiesTheCommonAncestorAndResetsTheRest) {
    auto square = Make<CTestSquare>();
    auto circle = Make<CTestCircle>();
    square->m_Sides = 4;
    square->m_Colour = 7;
    square->m_Corner = 1;
    // Registered on the common ancestor, so both a square and a circle can carry the value. The
    // cast back to IntProperty relies on the returned property being the one passed in.
    IntProperty& note = static_cast<IntProperty&>(RegisterDynamicProperty(
        std::make_unique<IntProperty>("Note", nullptr, 0, Property::Visibility::kShown, 0, nullptr,
                                      0, 0),
        *CTestShape::SGetClassInfo(), 0));
    note.SetDynamic(*square, 42);
    circle->m_Radius = 30;

    // The nearest shared class is CTestShape, so Sides 4, Colour 7 and the dynamic 42 go across.
    // Corner has no place in a circle, and Radius goes from 30 back to 9.
    circle->CopyFrom(*square);
    EXPECT_EQ(circle->m_Sides, 4);
    EXPECT_EQ(circle->m_Colour, 7u);
    EXPECT_EQ(note.GetDynamic(*circle), 42);
    EXPECT_EQ(circle->m_Radius, 9);  // not shared: reset to its default

    // From an ancestor: the ancestor's part, and defaults for the rest.
    auto shape = Make<CTestShape>();
    shape->m_Sides = 6;
    // The shape carries no Note, so the square loses the 42 it had; its Corner returns from 1 to
    // 5.
    square->CopyFrom(*shape);
    EXPECT_EQ(square->m_Sides, 6);
    EXPECT_EQ(square->m_Corner, 5);
    EXPECT_FALSE(note.IsOnObject(*square));
}

TEST(CObjectCopy, CloneIsEqualAndComparisonNeedsTheSameClass) {
    auto square = Make<CTestSquare>();
    square->m_Corner = 11;
    std::unique_ptr<CObject> copy = square->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClass(), square->GetClass());
    EXPECT_TRUE(copy->IsEqualTo(*square));
    square->m_Sides = 1;
    EXPECT_FALSE(copy->IsEqualTo(*square));

    auto circle = Make<CTestCircle>();
    auto shape = Make<CTestShape>();
    // Both hold defaults in all the properties they share, yet a circle is not equal to its
    // ancestor class.
    EXPECT_FALSE(shape->IsEqualTo(*circle));
    EXPECT_TRUE(shape->IsAllDefault());
    EXPECT_FALSE(square->IsAllDefault());
}

TEST(CObjectCopy, CloneRemapsReferencesIntoTheClonedTree) {
    auto root = Make<CTestNode>();
    auto outside = Make<CTestShape>();
    auto child = Make<CTestNode>();
    // Kept as a raw pointer because the std::move below empties child.
    CTestNode* originalChild = child.get();
    child->m_Target = outside.get();  // leads out of the tree: kept
    root->m_Child = std::move(child);
    root->m_Target = originalChild;  // leads into the tree: follows the copy

    std::unique_ptr<CObject> copy = root->Clone();
    auto& cloned = static_cast<CTestNode&>(*copy);
    ASSERT_NE(cloned.m_Child, nullptr);
    EXPECT_NE(cloned.m_Child.get(), originalChild);
    // The reference is checked against the cloned child: copying the pointer alone would leave it
    // at originalChild, inside the first tree.
    EXPECT_EQ(cloned.m_Target, cloned.m_Child.get());
    EXPECT_EQ(static_cast<CTestNode&>(*cloned.m_Child).m_Target, outside.get());
}

TEST(CObjectDescription, IsTheFriendlyNameAndTheFirstTwoShownValues) {
    auto square = Make<CTestSquare>();
    square->m_Sides = 4;
    DString description;
    // The empty first value still takes its place between the separators, hence two spaces before
    // the 4. Colour would be the third value and is left out.
    square->GetDescription(description);
    // The dynamic-property list comes first and is empty.
    EXPECT_EQ(description, "Test Square  4 ");
    // The second argument is a word to drop from the name, turning Test Square into Test.
    square->GetDescription(description, "Square");
    EXPECT_EQ(description, "Test  4 ");
}

TEST(CObjectBlockStream, SendsOnlyWhatDiffersFromTheReference) {
    auto reference = Make<CTestSquare>();
    auto sent = Make<CTestSquare>();
    sent->m_Sides = 12;
    // Lies outside the 16-bit range, so a value cut to 16 bits would come back different.
    sent->m_Corner = -70000;

    CBlockStream full;
    sent->WriteToBlockStream(full, nullptr);
    auto received = Make<CTestSquare>();
    received->ReadFromBlockStream(full);
    EXPECT_TRUE(received->IsEqualTo(*sent));

    CBlockStream delta;
    sent->WriteToBlockStream(delta, reference.get());
    EXPECT_LT(delta.GetSize(), full.GetSize());
    auto patched = Make<CTestSquare>();
    // The receiver has to match the reference before the read, since values equal to the reference
    // are not in the delta. Here Colour 2 is also the registered default.
    patched->m_Colour = 2;
    patched->ReadFromBlockStream(delta);
    EXPECT_TRUE(patched->IsEqualTo(*sent));
}

TEST(CObjectCustomProperties, SkipsTheBlockOfAnUnknownLineAndNothingElse) {
    // The text after the unknown line, and what must still be unread afterwards. A following
    // property or closing brace stays; a block goes with its nested braces and with the class name
    // above it, if there is one. A name with no brace after it stays as well, so looking ahead
    // must not consume it.
    const struct {
        const char* following;
        const char* rest;
    } cases[] = {
        {"Next=1\r\n}\r\n", "Next=1\r\n}\r\n"},
        {"\tCGone\r\n\t{\r\n\t\tA=1\r\n\t\t{\r\n\t\t}\r\n\t}\r\nAfter=2\r\n", "After=2\r\n"},
        {"{\r\n\tA=1\r\n}\r\nAfter=2\r\n", "After=2\r\n"},
        {"CGone\r\nAfter=2\r\n", "CGone\r\nAfter=2\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        fixtures::MemoryObjectFile file(c.following);
        auto shape = Make<CTestShape>();
        shape->ReadCustomProperties("Removed", "1", file.File());
        EXPECT_EQ(file.Rest(), c.rest) << c.following;
    }
}

TEST(CObjectCustomProperties, TakesDynamicPropertiesAndReportsUnknownNamesOfStrictClasses) {
    Property& note = RegisterDynamicProperty(
        std::make_unique<IntProperty>("Memo", nullptr, 0, Property::Visibility::kShown, 0, nullptr,
                                      0, 0),
        *CTestShape::SGetClassInfo(), 0);
    auto& typedNote = static_cast<IntProperty&>(note);
    fixtures::MemoryObjectFile file;
    auto circle = Make<CTestCircle>();
    // The lower-case name finds Memo, so the lookup ignores case.
    circle->ReadCustomProperties("memo", "17", file.File());
    EXPECT_EQ(typedNote.GetDynamic(*circle), 17);
    auto other = Make<CTestCircle>();
    other->ReadCustomProperties("Memo", "0", file.File());
    // Reading 0 leaves the object without the property, while 17 stored one.
    EXPECT_FALSE(note.IsOnObject(*other));

    ClassInfo& strict = *CTestCircle::SGetClassInfo();
    // Strictness sits on the shared class record, so it is switched off again below. The EXPECT
    // checks in between do not leave the test when they fail, so that line is still reached.
    strict.SetStrict(true);
    strict.AddObsoletePropertyName("Old Radius");
    // Under this policy a fault is recorded and the program goes on, which lets the test read the
    // count and the text.
    ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
    {
        ReadPolicyScope scope(lenient);
        // A name listed as obsolete is passed over without a fault even in a strict class; Colour
        // Two is neither registered nor listed, so it is reported.
        circle->ReadCustomProperties("Old Radius", "3", file.File());
        EXPECT_EQ(lenient.GetFaultCount(), 0u);
        circle->ReadCustomProperties("Colour Two", "3", file.File());
    }
    strict.SetStrict(false);
    EXPECT_TRUE(lenient.HasFailed());
    EXPECT_EQ(lenient.GetFirstFault(),
              "Found unknown property \"Colour Two\" with a value of \"3\" for class CTestCircle "
              "while processing file \"Program.EXE\"");
}

TEST(CObjectVisit, SeesTheObjectAndRestoresTheCurrentOne) {
    struct Recorder : ObjectVisitor {
        void VisitObject(CObject& object) override {
            seen = &object;
            // During the call the current object is still the outer one, not the object being
            // visited.
            currentWhenSeen = GetCurrentObject();
        }
        CObject* seen = nullptr;
        CObject* currentWhenSeen = nullptr;
    } recorder;
    auto outer = Make<CTestShape>();
    recorder.SetCurrentObject(outer.get());
    auto square = Make<CTestSquare>();
    square->Visit(recorder);
    EXPECT_EQ(recorder.seen, square.get());
    EXPECT_EQ(recorder.currentWhenSeen, outer.get());
    EXPECT_EQ(recorder.GetCurrentObject(), outer.get());
}

TEST(PointerVisitor, KeepsOnlyObjectsOfTheRequiredClass) {
    auto square = Make<CTestSquare>();
    auto circle = Make<CTestCircle>();
    CObject* pointer = nullptr;
    // Apply writes its result through the address given here. A circle is a sibling of the
    // required class, so it leaves null rather than the earlier square.
    PointerVisitor needsSquare(&pointer, CTestSquare::SGetClassInfo());
    needsSquare.Apply(square.get());
    EXPECT_EQ(pointer, square.get());
    needsSquare.Apply(circle.get());
    EXPECT_EQ(pointer, nullptr);

    pointer = square.get();
    PointerVisitor& fixUp = GetFixUpVisitor();
    fixUp.SetPointer(&pointer);
    // Unlike needsSquare, this visitor clears the pointer when applied to the very object it
    // holds.
    fixUp.Apply(square.get());
    EXPECT_EQ(pointer, nullptr);
}
