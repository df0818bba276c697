/*
 * Checks the version-resource reader against blocks built by the VersionBlocks helpers, in both
 * the wide and the narrow encoding. Encode turns a Block tree into bytes,
 * TFileVersionInfo::FromBuffer parses them, and each test compares what the reader exposes: the
 * fixed information, the flags, the string lines, the values by index, the table ids and the
 * translations. The cutting tests truncate the bytes at every size. With the lengths as encoded, a
 * cut must yield nothing; with the lengths clamped to the data, it must yield a beginning of the
 * full reading. Other tests cover key normalisation, binary values, rejected blocks, a block built
 * by the platform's version maker and files read from disk.
 */
#include "VersionBlocks.h"

#include "platform/win/VersionInfo.h"
#include "platform/win/VersionResource.h"
#include "tools/Zent/FKerrowAdvExceptVersion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

using namespace version_test;

namespace {

// Encodes the tree in the chosen form and parses the bytes in one step. Every test passes the same
// wide flag here as it gives its Text blocks.
std::unique_ptr<TFileVersionInfo> Parse(const Block& root, bool wide) {
    return TFileVersionInfo::FromBuffer(Encode(root, wide));
}

// Keeps only the text of each line, in the reader's order, so lists compare as plain strings such
// as "FileVersion=9.9".
std::vector<std::string> Texts(const TVersionStrings& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        out.push_back(line.Text);
    }
    return out;
}

class BothForms : public ::testing::TestWithParam<bool> {};

// All that the report and the watcher take from a reader, each byte of the fixed information
// included, so that the sanitizers see any read outside the data.
struct Reading {
    std::vector<uint8_t> fixed; // the 52 bytes: versions at 8 and 16, flags mask and flags at 24
    // The six flags packed by ReadAll, with Debug in the highest of the six bits.
    uint32_t flags = 0;
    std::vector<std::string> lines;
    std::vector<std::string> values; // key-table names 1 to 12
    std::vector<uint32_t> tableIds, translations;
};

// A null FixedInfo leaves fixed empty, and the cut tests take that as no fixed information at all.
// Every other part is read whatever the data held.
Reading ReadAll(const TFileVersionInfo& info) {
    Reading r;
    if (info.FixedInfo != nullptr) {
        r.fixed.assign(info.FixedInfo, info.FixedInfo + 52);
    }
    for (TFileFlag flag :
         {TFileFlag::Debug, TFileFlag::InfoInferred, TFileFlag::Patched, TFileFlag::PreRelease,
          TFileFlag::PrivateBuild, TFileFlag::SpecialBuild}) {
        // Each flag shifts the earlier ones up one bit, so Debug ends at bit 5 and SpecialBuild at
        // bit 0. Debug and Patched alone give 32 + 8 = 40.
        r.flags = r.flags << 1 | (info.HasFlag(flag) ? 1u : 0u);
    }
    if (info.AllStrings) {
        r.lines = Texts(*info.AllStrings);
    }
    // All twelve indexes are asked even when the data holds no strings. As the other tests show,
    // index 3 is FileDescription and index 4 is FileVersion, so values[2] and values[3] hold them.
    for (int index = 1; index <= 12; ++index) {
        r.values.push_back(info.GetStringValue(index));
    }
    r.tableIds = info.TableIds;
    r.translations = info.Translations;
    return r;
}

// The first size bytes of a block, with every block that starts inside them made to end at
// their end at the latest: the walk then goes as deep as the data reaches.
std::vector<uint8_t> CutWithLengthsInside(const Block& root, bool wide, std::size_t size) {
    std::vector<uint8_t> bytes;
    std::vector<std::size_t> starts;
    // starts receives the offset of each block's header; the first two bytes of a header are its
    // little-endian length.
    Encode(root, wide, bytes, &starts);
    bytes.resize(size);
    bytes.shrink_to_fit(); // so that the sanitizers see a read past the end
    // A block whose own length field is cut (start + 2 > size) keeps its partial bytes. For
    // example, a block at 100 that claims 300 bytes gets length 150 when cut at 250, while one
    // claiming 40 keeps 40.
    for (const std::size_t start : starts) {
        if (start + 2 <= size) {
            const std::size_t length = bytes[start] | bytes[start + 1] << 8;
            const std::size_t inside = std::min(length, size - start);
            bytes[start] = static_cast<uint8_t>(inside);
            bytes[start + 1] = static_cast<uint8_t>(inside >> 8);
        }
    }
    return bytes;
}

// True when part equals the first part.size() elements of whole. An empty part is a prefix of
// anything.
template <typename T> bool IsPrefix(const std::vector<T>& part, const std::vector<T>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

} // namespace

// Two string tables: lookups by index answer only from the first, while AllStrings keeps the lines
// of both, in order.
TEST_P(BothForms, TwoTablesAnswerFromTheFirstAndKeepAllLines) {
    const bool wide = GetParam();
    const Block root = Root({StringInfo({Table("040904E4", {Text("FileDescription", "First", wide),
                                                            Text("LegalTrademarks", "TM", wide)}),
                                         Table("041504E2", {Text("FileVersion", "9.9", wide)})}),
                             VarInfo({0x04E40409, 0x04E20415})});
    const auto info = Parse(root, wide);
    ASSERT_TRUE(info->CurrentStrings);
    EXPECT_EQ(info->GetStringValue(3), "First");
    EXPECT_EQ(info->GetStringValue(7), "TM"); // names compare without regard to case
    EXPECT_EQ(info->GetStringValue(4), "");   // only the second table has it
    EXPECT_EQ(Texts(*info->AllStrings),
              (std::vector<std::string>{"FileDescription=First", "LegalTrademarks=TM",
                                        "FileVersion=9.9"}));
    // In AllStrings a line's Object is the position of its table, 1 for the second table. In
    // CurrentStrings it is the table id, as the check further down shows.
    EXPECT_EQ(info->AllStrings->at(2).Object, 1u);
    // The key "040904E4" becomes 0x04E40409: its first four hex digits form the low half and its
    // last four the high half.
    EXPECT_EQ(info->TableIds, (std::vector<uint32_t>{0x04E40409, 0x04E20415}));
    ASSERT_EQ(info->CurrentStrings->size(), 2u);
    EXPECT_EQ(info->CurrentStrings->at(0).Object, 0x04E40409u);
    EXPECT_EQ(info->Translations, (std::vector<uint32_t>{0x04E40409, 0x04E20415}));
    ASSERT_NE(info->FixedInfo, nullptr);
}

TEST_P(BothForms, EveryCutReadsOnlyWhatTheDataHolds) {
    const bool wide = GetParam();
    const Block root =
        Root({StringInfo({Table("040904E4", {Text("FileDescription", "Whole", wide),
                                             Binary("Comments", {0x09, 0x04}),
                                             Text("FileVersion", "1.0.0.92", wide)})}),
              VarInfo({0x04E40409, 0x04E20415})},
             0xFEEF04BD, 0x1 | 0x4 | 0x20);
    const std::vector<uint8_t> whole = Encode(root, wide);
    const Reading full = ReadAll(*TFileVersionInfo::FromBuffer(whole));
    ASSERT_EQ(full.lines.size(), 3u);
    ASSERT_EQ(full.translations.size(), 2u);
    // Narrow gives 20 + 52 = 72 and wide gives 40 + 52 = 92. A cut shorter than this cannot hold
    // the whole fixed information, so none is reported.
    const std::size_t fixedEnd = (wide ? 40 : 20) + 52; // root header and key, fixed information

    // size stops at whole.size() - 1, so every pass reads a block cut short of its full length.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // Cut as it stands, the root runs past the data and nothing is taken.
        const auto cut = TFileVersionInfo::FromBuffer({whole.begin(), whole.begin() + size});
        const Reading plain = ReadAll(*cut);
        EXPECT_TRUE(plain.fixed.empty());
        EXPECT_EQ(plain.flags, 0u);
        EXPECT_TRUE(plain.lines.empty());

        // With the lengths ending inside, what is read is a beginning of the whole reading.
        const Reading inside =
            ReadAll(*TFileVersionInfo::FromBuffer(CutWithLengthsInside(root, wide, size)));
        if (size < fixedEnd) {
            EXPECT_TRUE(inside.fixed.empty());
            EXPECT_EQ(inside.flags, 0u);
        } else {
            EXPECT_EQ(inside.fixed, full.fixed);
            EXPECT_EQ(inside.flags, full.flags);
        }
        ASSERT_LE(inside.lines.size(), full.lines.size());
        for (std::size_t i = 0; i < inside.lines.size(); ++i) {
            EXPECT_EQ(full.lines[i].rfind(inside.lines[i], 0), 0u) << inside.lines[i];
        }
        EXPECT_TRUE(IsPrefix(inside.tableIds, full.tableIds));
        EXPECT_TRUE(IsPrefix(inside.translations, full.translations));
    }
    // values[2] and values[3] are indexes 3 and 4.
    EXPECT_EQ(full.values[2], "Whole");
    EXPECT_EQ(full.values[3], "1.0.0.92");
    EXPECT_EQ(full.fixed.size(), 52u);
}

// Runs each BothForms test with true and with false, naming the cases Wide and Narrow.
INSTANTIATE_TEST_SUITE_P(VersionReader, BothForms, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Wide" : "Narrow"; });

// '00xx1' must come out as '1', so a 0x that appears once another is removed goes as well.
// Separators drop out, letter case is kept and an empty key stays empty. The parse then shows that
// a key with separators gives the same table id as its plain form.
TEST(VersionReader, TableKeysAreNormalised) {
    const std::pair<const char*, const char*> cases[] = {
        {"0x0409 0x04E4", "040904E4"}, {"00xx1", "1"}, {"04-09:04e4", "040904e4"}, {"", ""}};
    for (const auto& [key, normal] : cases) {
        EXPECT_EQ(NormalizeTableKey(key), normal) << key;
    }
    const auto info = Parse(
        Root({StringInfo({Table("0x0409 0x04E4", {Text("FileVersion", "1.0", true)})})}), true);
    EXPECT_EQ(info->TableIds, (std::vector<uint32_t>{0x04E40409}));
    EXPECT_EQ(info->GetStringValue(4), "1.0");
}

// A binary value of one to four bytes shows as '$' followed by two hex digits per byte, in stored
// order, so {0x09, 0x04} gives "$0409". Five bytes give an empty value.
TEST(VersionReader, BinaryValuesOfOneToFourBytesShowAsHex) {
    const auto info =
        Parse(Root({StringInfo({Table("040904E4", {Binary("Comments", {0x09, 0x04}),
                                                   Binary("CompanyName", {1, 2, 3, 4, 5}),
                                                   Binary("InternalName", {0xAB})})})}),
              true);
    EXPECT_EQ(info->GetStringValue(1), "$0409");
    EXPECT_EQ(info->GetStringValue(2), "");
    EXPECT_EQ(info->GetStringValue(5), "$AB");
}

// A block of length 0 cannot advance the walk, so reading stops at it: the line before it stays
// and the line after it is never reached. The flags 0x1 | 0x4 still decode as Debug and Patched.
TEST(VersionReader, ZeroLengthBlockStopsTheWalkButKeepsWhatWasRead) {
    Block stop = Text("FileVersion", "2.0", true);
    stop.length = 0;
    const auto info =
        Parse(Root({StringInfo({Table("040904E4", {Text("FileDescription", "Kept", true), stop,
                                                   Text("ProductName", "Lost", true)})})},
                   0xFEEF04BD, 0x1 | 0x4),
              true);
    EXPECT_EQ(Texts(*info->AllStrings), (std::vector<std::string>{"FileDescription=Kept"}));
    EXPECT_EQ(info->GetStringValue(3), "Kept");
    EXPECT_TRUE(info->HasFlag(TFileFlag::Debug));
    EXPECT_TRUE(info->HasFlag(TFileFlag::Patched));
    EXPECT_FALSE(info->HasFlag(TFileFlag::PreRelease));
}

// Six roots, each wrong in one place: the root key, a root value length of 48, a string table with
// a value, a six-character table key, a string of type 2 and a bad fixed signature. Each must
// still give a CurrentStrings list, only an empty one.
TEST(VersionReader, RejectedBlocksLeaveTheListsEmpty) {
    Block wrongKey = Root({StringInfo({Table("040904E4", {Text("FileVersion", "1", true)})})});
    wrongKey.key = "VS_VERSION";
    Block wrongValue = Root({StringInfo({Table("040904E4", {Text("FileVersion", "1", true)})})});
    wrongValue.valueLength = 48;
    Block tableWithValue =
        Root({StringInfo({Table("040904E4", {Text("FileVersion", "1", true)})})});
    // children[0] is the StringInfo block and its first child the string table, so this gives the
    // table a value.
    tableWithValue.children[0].children[0].valueLength = 2;
    const Block shortKey = Root({StringInfo({Table("0409E4", {Text("FileVersion", "1", true)})})});
    Block badType = Root({StringInfo({Table("040904E4", {Text("FileVersion", "1", true)})})});
    badType.children[0].children[0].children[0].type = 2;
    const Block wrongSignature =
        Root({StringInfo({Table("040904E4", {Text("FileVersion", "1", true)})})}, 0x12345678, 0x2);
    for (const Block* root : std::initializer_list<const Block*>{
             &wrongKey, &wrongValue, &tableWithValue, &shortKey, &badType, &wrongSignature}) {
        const auto info = Parse(*root, true);
        ASSERT_TRUE(info->CurrentStrings);
        EXPECT_TRUE(info->AllStrings->empty());
        EXPECT_EQ(info->GetStringValue(4), "");
    }
    // A wrong signature still decodes the flags; a rejected root does not even keep them.
    EXPECT_TRUE(Parse(wrongSignature, true)->HasFlag(TFileFlag::PreRelease));
    EXPECT_EQ(Parse(wrongKey, true)->FixedInfo, nullptr);
}

TEST(VersionReader, AFixedInformationCutShortCountsAsNone) {
    // The root's key ends at the end of the data or one byte before it, and the root's length
    // says the block ends there too: aligning after the key goes past the end.
    const std::pair<bool, std::size_t> cases[] = {{true, 38}, {true, 39}, {false, 20}, {false, 71}};
    for (const auto& [wide, size] : cases) {
        SCOPED_TRACE(size);
        const auto info = TFileVersionInfo::FromBuffer(
            CutWithLengthsInside(Root({}, 0xFEEF04BD, 0x3F), wide, size));
        const Reading reading = ReadAll(*info);
        ASSERT_TRUE(info->CurrentStrings);
        EXPECT_EQ(info->FixedInfo, nullptr);
        EXPECT_EQ(reading.flags, 0u);
        EXPECT_TRUE(reading.lines.empty());
        // All twelve values must be empty strings.
        EXPECT_EQ(reading.values, std::vector<std::string>(12));
    }
}

// A root child that is neither StringInfo nor VarInfo stops the walk, so the StringInfo after it
// is never read.
TEST(VersionReader, AnUnknownRootChildEndsTheWalk) {
    const Block root = Root(
        {Table("Other", {}), StringInfo({Table("040904E4", {Text("FileVersion", "1", true)})})});
    EXPECT_TRUE(Parse(root, true)->AllStrings->empty());
}

TEST(VersionReader, LengthsPastTheEndNeverReadOutsideTheBuffer) {
    const Block root =
        Root({StringInfo({Table("040904E4", {Text("FileDescription", "Whole", true),
                                             Text("FileVersion", "1.0.0.92", true)})}),
              VarInfo({0x04E40409})});
    const std::vector<uint8_t> whole = Encode(root, true);
    // Every cut of the block parses without reading past its end (the sanitizers watch).
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        const auto info =
            TFileVersionInfo::FromBuffer(std::vector<uint8_t>(whole.begin(), whole.begin() + size));
        EXPECT_LE(info->AllStrings->size(), 2u);
    }
    // A string whose length runs past the data ends the walk there.
    Block overlong = root;
    // Sets the second string's length far past the end of the data.
    overlong.children[0].children[0].children[1].length = 0xFFF0;
    const auto info = Parse(overlong, true);
    EXPECT_EQ(Texts(*info->AllStrings), (std::vector<std::string>{"FileDescription=Whole"}));
}

// Parses a block made at compile time by the platform's version maker from six strings and checks
// where they land. Index 4 gets the first string, 10 the second, 3 the third and 9 the fourth.
TEST(VersionReader, ReadsTheBlockOurProgramsCarry) {
    constexpr platform::VersionResourceStrings strings{"1.0.0.92",   "1.0.0.0", "Launcher",
                                                       "VorbelDEMO", "vorbrun", "vorbrun"};
    constexpr std::size_t size = platform::VersionBlockSize(strings);
    constexpr auto block = platform::MakeVersionBlock<size>(strings);
    const auto info =
        TFileVersionInfo::FromBuffer(std::vector<uint8_t>(block.begin(), block.end()));
    EXPECT_EQ(info->GetStringValue(4), "1.0.0.92");
    EXPECT_EQ(info->GetStringValue(10), "1.0.0.0");
    EXPECT_EQ(info->GetStringValue(9), "VorbelDEMO");
    EXPECT_EQ(info->GetStringValue(3), "Launcher");
    EXPECT_EQ(info->TableIds, (std::vector<uint32_t>{0x04E20415}));
    EXPECT_EQ(info->Translations, (std::vector<uint32_t>{0x04E20415}));
    // File version 1.0.0.92 in the fixed information: most significant 1.0, least 0.92.
    uint32_t ms = 0, ls = 0;
    std::memcpy(&ms, info->FixedInfo + 8, 4);
    std::memcpy(&ls, info->FixedInfo + 12, 4);
    // The high 16 bits of the most significant word hold 1 and its low 16 bits hold 0, which gives
    // 0x00010000. The least significant word is 0 << 16 | 92.
    EXPECT_EQ(ms, 0x00010000u);
    EXPECT_EQ(ls, 92u);
}

TEST(VersionReader, FilesWithAndWithoutAResource) {
    // This test program carries a version resource of its own (see the CMake file).
    const TFileVersionInfo own("/proc/self/exe");
    ASSERT_TRUE(own.CurrentStrings);
    EXPECT_EQ(own.GetStringValue(4), "1.2.3.4");
    EXPECT_EQ(own.GetStringValue(3), "Crash report tests");

    const std::string plain = ::testing::TempDir() + "plain.txt";
    std::ofstream(plain) << "no version here";
    const std::string empty = ::testing::TempDir() + "empty.bin";
    // Creates an empty file.
    std::ofstream{empty};
    // A text file, an empty file, a folder, a missing path and an empty name must each give no
    // resource.
    for (const std::string& name :
         {plain, empty, ::testing::TempDir(), std::string("/no/such/file"), std::string("")}) {
        const TFileVersionInfo info(name);
        EXPECT_FALSE(info.CurrentStrings) << name;
        EXPECT_EQ(info.GetStringValue(4), "");
        // handle starts at 7 so that the check below shows GetFileVersionInfoSizeA writes 0 to it
        // even when it fails.
        DWORD handle = 7;
        EXPECT_EQ(GetFileVersionInfoSizeA(name.c_str(), &handle), 0u);
        EXPECT_EQ(handle, 0u);
    }
    std::remove(plain.c_str());
    std::remove(empty.c_str());
}
