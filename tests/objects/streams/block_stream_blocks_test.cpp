/*
 * Exercises the parts of CBlockStream that carry names: list items, typed blocks and embedded
 * files. An item or block type travels as an index, with its name added on first use, and the
 * reading side looks the name up in its own list or among its installed readers. Most tests write
 * and read the same stream, whose read position is separate from its end. Bad data either ends the
 * process or, under a lenient ReadPolicy, is recorded and the read goes on with a fallback result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/lists/dynamic_virtual_array.h"
#include "objects/read_policy.h"
#include "objects/streams/block_reader.h"
#include "objects/streams/block_stream.h"
#include "support/game_folder.h"

namespace {

// A name's place in the braces is its item index, so in {"Anvil", "Bell"} Bell is item 1.
DynamicVirtualArray MakeList(std::initializer_list<const char*> names) {
    DynamicVirtualArray list;
    for (const char* name : names)
        list.AddCStr(name, 0);
    return list;
}

// Records what it read, so a test sees which reader a block went to.
class RecordingReader : public CBlockReader {
public:
    // Constructing a reader is enough for InstallBlockReaders to find it; the tests do not hand it
    // to the stream. The log is held by reference and must outlive the reader.
    RecordingReader(const char* name, std::vector<std::string>& log, uint32_t kind = 3)
        : CBlockReader(name, kind), m_Log(log) {}
    // Takes exactly the one string the test writes after the message type, leaving the stream at
    // the next block.
    void Handle(CBlockStream& stream) override {
        m_Log.push_back(std::string(GetName()) + ":" + stream.ReadString());
    }
    void OnInstalled() override { m_Log.push_back(std::string("installed ") + GetName()); }

private:
    std::vector<std::string>& m_Log;
};

}  // namespace

TEST(CBlockStreamListItems, SendNamesOnceAndMapThemToTheReadersOwnOrder) {
    DynamicVirtualArray sent = MakeList({"Anvil", "Bell", "Candle"});
    DynamicVirtualArray local = MakeList({"Candle", "Anvil", "Bell", "Drum"});
    CBlockStream stream;
    stream.WriteListItem(2, sent);
    EXPECT_TRUE(stream.IsChanged());
    uint32_t afterFirst = stream.GetSize();  // count, index and name
    stream.WriteListItem(2, sent);
    stream.WriteListItem(0, sent);
    // Four bytes of count, one byte for the index, and Candle with its terminator in seven.
    EXPECT_EQ(afterFirst, 4u + 1u + 7u);

    // Candle is item 2 for the sender but item 0 in the local list. The second read finds the name
    // already known and needs just the index.
    EXPECT_EQ(stream.ReadListItem(local), 0u);  // Candle
    EXPECT_EQ(stream.ReadListItem(local), 0u);
    EXPECT_EQ(stream.ReadListItem(local), 1u);  // Anvil
}

TEST(CBlockStreamListItems, AListOfOneItemSendsItsCountOnceAndNoIndex) {
    DynamicVirtualArray list = MakeList({"Only"});
    CBlockStream stream;
    stream.WriteListItem(0, list);
    uint32_t first = stream.GetSize();
    stream.WriteListItem(0, list);
    // Four bytes of count and Only with its terminator. With one item there is nothing to choose
    // between, so no index is sent and the second write adds nothing.
    EXPECT_EQ(first, 4u + 5u);
    EXPECT_EQ(stream.GetSize(), first);
}

TEST(CBlockStreamListItems, AnItemAddedToAnyListMakesTheNextWriteSendNamesAgain) {
    DynamicVirtualArray list = MakeList({"Anvil", "Bell"});
    DynamicVirtualArray other = MakeList({"X"});
    CBlockStream stream;
    stream.WriteListItem(1, list);
    uint32_t once = stream.GetSize();
    stream.WriteListItem(1, list);
    uint32_t twice = stream.GetSize();
    other.AddCStr("Y", 0);
    EXPECT_FALSE(other.NotifyItemAdded(1));
    stream.WriteListItem(1, list);
    // The third write costs as much as the first, with count, index and name all sent again,
    // although the new item went into the other list.
    EXPECT_EQ(stream.GetSize() - twice, once);
}

TEST(CBlockStreamListItems, EmptyListsAndIndexesPastTheEndStayInsideTheTable) {
    DynamicVirtualArray empty;
    DynamicVirtualArray list = MakeList({"Anvil", "Bell"});
    CBlockStream stream;
    stream.WriteListItem(3, empty);
    stream.WriteListItem(9, list);  // sent as item 0
    EXPECT_EQ(stream.ReadListItem(empty), 0u);
    EXPECT_EQ(stream.ReadListItem(list), 0u);

    // A stream claiming a list of no items, read into a list that has some.
    CBlockStream crafted;
    crafted.WriteU32(0);
    // The first read takes in the count of 0 and the second relies on what was remembered; neither
    // may look up an item.
    EXPECT_EQ(crafted.ReadListItem(list), 0u);
    EXPECT_EQ(crafted.ReadListItem(list), 0u);
}

TEST(CBlockStreamListItems, ImpossibleCountsAndUnknownNamesAreFaults) {
    DynamicVirtualArray list = MakeList({"Anvil", "Bell"});
    CBlockStream tooMany;
    tooMany.WriteU32(CBlockStream::kMaxListCount + 1);
    // EXPECT_EXIT runs the statement in a child process, so the read position here does not move.
    // That is why the stream below can be read again after its own exit check.
    EXPECT_EXIT(tooMany.ReadListItem(list), testing::ExitedWithCode(255), "");

    DynamicVirtualArray sent = MakeList({"Anvil", "Cymbal"});
    CBlockStream stream;
    stream.WriteListItem(1, sent);
    EXPECT_EXIT(stream.ReadListItem(list), testing::ExitedWithCode(255), "");

    ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
    {
        ReadPolicyScope scope(lenient);
        // With the lenient policy the unknown name yields item 0 instead of ending the process.
        EXPECT_EQ(stream.ReadListItem(list), 0u);
    }
    EXPECT_TRUE(lenient.HasFailed());
    EXPECT_NE(lenient.GetFirstFault().Find("Networked Computer (NULL)"), -1);
    EXPECT_NE(lenient.GetFirstFault().Find("Cymbal"), -1);
}

TEST(CBlockStreamBlocks, ReadersAreInstalledInNameOrderAndBlocksReachTheirReader) {
    std::vector<std::string> log;
    RecordingReader zebra("!Zebra", log);
    RecordingReader apple("!Apple", log);
    // Of a different kind from the other two, so InstallBlockReaders(2) passes it over.
    RecordingReader other("!Other", log, 1);
    CBlockStream stream;
    stream.InstallBlockReaders(2);
    // The order is by name, although Zebra was constructed first.
    EXPECT_EQ(log, (std::vector<std::string>{"installed !Apple", "installed !Zebra"}));
    EXPECT_EQ(stream.GetTypeBits(), 1u);
    log.clear();

    stream.WriteBits(1, 3);  // a block starts on a new byte
    stream.WriteMessageType(zebra, 2);
    // One byte for the three bits, then the same shape as a first list item: 4 + 1, and !Zebra
    // with its terminator in 7.
    EXPECT_EQ(stream.GetSize(), 1u + 4u + 1u + 7u);
    stream.WriteString("first");
    EXPECT_TRUE(stream.IsChanged());
    stream.WriteMessageType(apple, 2);
    stream.WriteString("second");
    stream.WriteMessageType(other, 2);  // not installed: no block

    // The three bits come before the first block and must be read first; dispatching then moves on
    // to the next whole byte.
    EXPECT_EQ(stream.ReadBits(3), 1u);
    EXPECT_TRUE(stream.ReadAndDispatch());
    EXPECT_TRUE(stream.ReadAndDispatch());
    EXPECT_EQ(stream.GetCurrentHandler(), &apple);
    EXPECT_EQ(log, (std::vector<std::string>{"!Zebra:first", "!Apple:second"}));
}

TEST(CBlockStreamBlocks, ABlockOfAnUnknownReaderEndsTheReadWithAReport) {
    std::vector<std::string> log;
    CBlockStream writer;
    {
        // Lives only in this scope, so it is gone by the time the second stream installs its
        // readers.
        RecordingReader gone("!Gone", log);
        writer.InstallBlockReaders(0);
        writer.WriteMessageType(gone, 2);
    }
    RecordingReader known("!Known", log);
    CBlockStream reader;
    reader.InstallBlockReaders(0);
    // The raw bytes move to a stream with no memory of the names, so the type can be reported by
    // the name the block carries.
    reader.WriteBytes(writer.GetBuffer(), writer.GetSize());
    EXPECT_EXIT((void)reader.ReadAndDispatch(), testing::ExitedWithCode(255), "");

    ReadPolicy lenient(ReadPolicy::OnFault::kFailRead);
    {
        ReadPolicyScope scope(lenient);
        EXPECT_FALSE(reader.ReadAndDispatch());
    }
    EXPECT_NE(lenient.GetFirstFault().Find("A message of type \"!Gone\" was received"), -1);
}

TEST(CBlockStreamBlocks, ClearCountsWhatWasReadAndForgetsTheChangeButNotTheNames) {
    DynamicVirtualArray list = MakeList({"Anvil", "Bell"});
    CBlockStream stream;
    stream.WriteListItem(1, list);
    uint32_t firstSize = stream.GetSize();
    EXPECT_EQ(stream.ReadListItem(list), 1u);
    uint32_t read = stream.GetReadPosition();
    stream.Clear();
    EXPECT_FALSE(stream.IsChanged());
    stream.WriteListItem(1, list);
    EXPECT_FALSE(stream.IsChanged());  // only the index this time
    EXPECT_LT(stream.GetSize(), firstSize);
    // The total adds the bytes read before Clear to those now in the stream. The first item took 4
    // + 1 + 5 = 10 bytes, the second just its index.
    EXPECT_EQ(stream.GetTotalSize(), read + stream.GetSize());

    // Clear alone keeps the names known; after this call the count and name are sent again, which
    // brings back the first size.
    stream.ResetDictionaries();
    stream.Clear();
    stream.WriteListItem(1, list);
    EXPECT_EQ(stream.GetSize(), firstSize);
}

TEST(CBlockStream, EmbeddedFilesComeOutAsTheyWentIn) {
    // The length is given because the text contains a zero byte, at which a plain C string would
    // stop after line.
    ASSERT_TRUE(fixtures::WriteGameFile("Embed/In.txt", std::string("line\0two", 8)));
    CBlockStream stream;
    stream.EmbedFile(fixtures::GetGamePath("Embed/In.txt").c_str(), kOpenPathAsGiven);
    // A missing file still takes its place in the stream, as an empty one, so the second
    // extraction below finds it and succeeds.
    stream.EmbedFile(fixtures::GetGamePath("Embed/Missing.txt").c_str(), kOpenPathAsGiven);
    EXPECT_TRUE(
        stream.ExtractFile(fixtures::GetGamePath("Embed/Out.txt").c_str(), kOpenPathAsGiven));
    EXPECT_EQ(fixtures::ReadGameFile("Embed/Out.txt"), std::string("line\0two", 8));
    EXPECT_TRUE(
        stream.ExtractFile(fixtures::GetGamePath("Embed/Empty.txt").c_str(), kOpenPathAsGiven));
    EXPECT_EQ(fixtures::ReadGameFile("Embed/Empty.txt"), "");

    CBlockStream truncated;
    // Announces 100 bytes while three follow, so the extraction has to fail.
    truncated.WriteU32(100);
    truncated.WriteBytes("abc", 3);
    EXPECT_FALSE(
        truncated.ExtractFile(fixtures::GetGamePath("Embed/Cut.txt").c_str(), kOpenPathAsGiven));
}
