// Runs in every test program from the objects layer up, over every class linked into it, so that
// each class registered later is covered without a test of its own.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/files/memory_stream.h"
#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/properties/binary_blob_property.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/object_reference_property.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/object_visitors.h"
#include "objects/streams/block_stream.h"
#include "support/objects/non_default_values.h"

namespace {

// An object of the class with a value other than the default in every descriptor.
std::unique_ptr<CObject> MakeFilled(const ClassInfo& cls, fixtures::DynamicValues dynamicValues =
                                                              fixtures::DynamicValues::kInclude) {
    std::unique_ptr<CObject> object = cls.CreateObject();
    object->ResetToDefaults();
    for (const Property* unfilled : fixtures::FillWithNonDefaultValues(*object, dynamicValues))
        ADD_FAILURE() << cls.GetClassName() << ": no value for \"" << unfilled->GetName()
                      << "\"; give its descriptor type a case in FillWithNonDefaultValues";
    return object;
}

// A blob keeps its object out of the binary form, which refuses to read it.
bool HasBinaryForm(const ClassInfo& cls) {
    for (uint32_t i = 0; i < cls.GetPropertyCount(); ++i) {
        if (dynamic_cast<const BinaryBlobProperty*>(&cls.GetProperty(i)) != nullptr)
            return false;
    }
    return true;
}

// The filler leaves references null; see FillWithNonDefaultValues.
bool IsReference(const Property& descriptor) {
    return dynamic_cast<const ObjectReferenceProperty*>(&descriptor) != nullptr;
}

// Dynamic properties that files keep (weak-pointer lists live only in memory).
bool HasDynamicProperties(const ClassInfo& cls) {
    const DynamicPropertyTable& table = cls.GetDynamicProperties();
    for (uint32_t i = 0; i < table.GetCount(); ++i) {
        if (table.GetProperty(i).IsSaved())
            return true;
    }
    return false;
}

}  // namespace

TEST(EveryClass, HoldsNonDefaultValuesThroughCopyAndClone) {
    for (ClassInfo* cls : BuildClassRecords()) {
        if (cls->CreateObject() == nullptr)
            continue;
        SCOPED_TRACE(cls->GetClassName());
        std::unique_ptr<CObject> original = MakeFilled(*cls);
        for (uint32_t i = 0; i < cls->GetPropertyCount(); ++i) {
            const Property& descriptor = cls->GetProperty(i);
            bool mayStayDefault =
                (i == 0 && !HasDynamicProperties(*cls)) || IsReference(descriptor);
            EXPECT_TRUE(mayStayDefault || !descriptor.IsDefault(original.get()))
                << descriptor.GetName();
        }

        std::unique_ptr<CObject> clone = original->Clone();
        ASSERT_NE(clone, nullptr);
        EXPECT_TRUE(clone->IsEqualTo(*original));

        std::unique_ptr<CObject> copy = cls->CreateObject();
        copy->CopyFrom(*original);
        EXPECT_TRUE(copy->IsEqualTo(*original));

        copy->ResetToDefaults();
        EXPECT_TRUE(copy->IsAllDefault());
        EXPECT_EQ(copy->IsEqualTo(*original), original->IsAllDefault());
    }
}

TEST(EveryClass, ComesBackEqualThroughABlockStream) {
    for (ClassInfo* cls : BuildClassRecords()) {
        std::unique_ptr<CObject> received = cls->CreateObject();
        if (received == nullptr)
            continue;
        SCOPED_TRACE(cls->GetClassName());
        std::unique_ptr<CObject> sent = MakeFilled(*cls, fixtures::DynamicValues::kLeaveOut);
        CBlockStream stream;
        sent->WriteToBlockStream(stream, nullptr);
        received->ResetToDefaults();
        received->ReadFromBlockStream(stream);
        EXPECT_TRUE(received->IsEqualTo(*sent));

        // Against a reference that equals it, an object costs one bit per descriptor.
        CBlockStream unchanged;
        sent->WriteToBlockStream(unchanged, received.get());
        EXPECT_EQ(unchanged.GetSize(), (cls->GetPropertyCount() + 7) / 8);
    }
}

TEST(EveryClass, ComesBackEqualThroughItsTextForm) {
    for (ClassInfo* cls : BuildClassRecords()) {
        if (cls->CreateObject() == nullptr)
            continue;
        SCOPED_TRACE(cls->GetClassName());
        std::unique_ptr<CObject> original = MakeFilled(*cls);
        CObjectFileBuf file;
        ObjectIdMode mode =
            original->UsesObjectIds() ? ObjectIdMode::kUsesIds : ObjectIdMode::kNoIds;
        ASSERT_TRUE(
            file.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead, mode));
        WriteAscii(*original, file);
        ASSERT_TRUE(file.FinishReferences());

        file.Seek(0);
        CObjectFileBuf reading;
        ASSERT_TRUE(reading.OpenMemory(MemoryStream::FromOpenFile(file), kOpenRead, mode));
        std::unique_ptr<CObject> read = CreateObjectFromStream(reading);
        ASSERT_NE(read, nullptr);
        reading.FinishReferences();
        // What a class tidies after reading (older layouts folded into newer ones) it tidies in
        // the original too.
        std::unique_ptr<CObject> expected = original->Clone();
        expected->AfterRead(mode == ObjectIdMode::kUsesIds ? nullptr : &GetFixUpVisitor());
        // A nameless descriptor lives in the binary form only; the text form skips it.
        for (uint32_t i = 0; i < cls->GetPropertyCount(); ++i) {
            const Property& descriptor = cls->GetProperty(i);
            if (descriptor.GetNameString().IsNotEmpty()) {
                EXPECT_TRUE(descriptor.IsEqual(read.get(), expected.get(), descriptor))
                    << descriptor.GetName();
            }
        }
    }
}

TEST(EveryClass, ComesBackEqualThroughItsBinaryRecord) {
    for (ClassInfo* cls : BuildClassRecords()) {
        std::unique_ptr<CObject> read = cls->CreateObject();
        if (read == nullptr || !HasBinaryForm(*cls))
            continue;
        SCOPED_TRACE(cls->GetClassName());
        std::unique_ptr<CObject> original = MakeFilled(*cls);
        CObjectFileBuf file;
        ASSERT_TRUE(file.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead,
                                    ObjectIdMode::kNoIds));
        WriteBin(*original, file);
        file.Seek(0);
        EXPECT_TRUE(CObject_ReadBin(*read, file));
        EXPECT_EQ(file.Tell(), file.GetSize());
        EXPECT_TRUE(read->IsEqualTo(*original));
    }
}
