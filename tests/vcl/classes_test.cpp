/*
 * Tests the memory stream, file stream, string list and component ownership. The memory stream
 * reads, writes, seeks past its end and zero-fills the gap. The file stream maps backslashed,
 * differently cased paths onto existing folders and raises errors that name the file. The string
 * list splits text at any line end and joins lines with CR LF. An owner frees the components it
 * owns. The file tests make and remove their own temporary folder.
 */
#include "platform/vcl/Classes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(MemoryStream, WritesReadsAndSeeksLikeAFile) {
    TMemoryStream stream;
    stream.WriteBuffer("hello world", 11);
    EXPECT_EQ(stream.Size(), 11);
    EXPECT_EQ(stream.Position(), 11);
    // Seeking -5 from the end of 11 bytes lands on 6, the start of "world", and Seek returns that
    // position.
    EXPECT_EQ(stream.Seek(-5, soEnd), 6);
    char word[8] = {};
    // Read returns the count actually read: 11 - 6 = 5 bytes remain although 8 were asked for, and
    // the zeroed buffer keeps "world" terminated.
    EXPECT_EQ(stream.Read(word, 8), 5); // only what is left
    EXPECT_STREQ(word, "world");
    stream.SetPosition(0);
    stream.WriteBuffer("J", 1);
    EXPECT_EQ(std::memcmp(stream.Memory(), "Jello world", 11), 0);
    // Seeking past the end is allowed; the write at 20 then makes the size 20 + 1 = 21.
    stream.Seek(20, soBeginning);
    stream.WriteBuffer("!", 1); // past the end: the gap is zero-filled
    EXPECT_EQ(stream.Size(), 21);
    // Byte 15 lies in the gap between the old end at 11 and the write at 20.
    EXPECT_EQ(static_cast<const char*>(stream.Memory())[15], '\0');
    stream.SetPosition(18);
    char three[3];
    // ReadBuffer, unlike Read, throws when fewer bytes remain than were asked for: at 18 of 21
    // only 3 remain for 5.
    EXPECT_THROW(stream.ReadBuffer(three, 5), EReadError);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(FileStream, MissingFilesRaiseOpenErrorsThatNameThem) {
    try {
        TFileStream stream("data\\no\\such.file", fmOpenRead | fmShareDenyWrite);
        FAIL() << "opened";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("data\\no\\such.file"), std::string::npos);
        EXPECT_STREQ(e.ClassName(), "EFOpenError");
    }
    // A directory cannot be opened as a file.
    EXPECT_THROW(TFileStream("/proc", fmOpenRead), EFOpenError);
    // Creating in a folder that does not exist raises the create error, not the open error.
    EXPECT_THROW(TFileStream("/no/such/folder/file", fmCreate), EFCreateError);
}

TEST(FileStream, CreatesAndReadsFilesThroughTheSystemsPaths) {
    char pattern[] = "/tmp/classes-XXXXXX";
    const fs::path folder = ::mkdtemp(pattern);
    fs::create_directories(folder / "Data");
    // The name uses backslashes and the case "DATA", while the folder on disk is "Data"; the
    // stream must still find that folder.
    const std::string name = folder.string() + "\\DATA\\log.TXT";
    {
        // The enclosing block destroys the stream, which closes the file before its existence is
        // checked.
        TFileStream out(name, fmCreate);
        out.WriteBuffer("abc", 3);
    }
    EXPECT_TRUE(fs::exists(folder / "Data" / "log.TXT"));
    TMemoryStream in;
    in.LoadFromFile(name);
    EXPECT_EQ(in.Size(), 3);
    EXPECT_EQ(std::memcmp(in.Memory(), "abc", 3), 0);
    fs::remove_all(folder);
}

TEST(StringList, TextSplitsAtAnyLineEndAndJoinsWithCrLf) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A trailing line end adds no empty line; a lone LF, a lone CR and CR LF each end one line;
    // "\n" alone gives one empty line.
    const Case cases[] = {{"", {}},
                          {"one", {"one"}},
                          {"one\r\ntwo\r\n", {"one", "two"}},
                          {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
                          {"\n", {""}}};
    for (const Case& c : cases) {
        TStringList list;
        list.SetText(c.text);
        ASSERT_EQ(list.Count(), static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list[i], c.lines[static_cast<std::size_t>(i)]);
        }
    }
    TStringList list;
    list.Add("x");
    list.Add("Żółw");
    // Text puts CR LF after every line, the last included, and keeps non-ASCII bytes as they are.
    EXPECT_EQ(list.Text(), "x\r\nŻółw\r\n");
    // Any index outside 0 to Count - 1 throws.
    EXPECT_THROW(list.Strings(2), EStringListError);
    EXPECT_THROW(list.Strings(-1), EStringListError);

    TMemoryStream stream;
    const std::string text = list.Text();
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    stream.SetPosition(0);
    TStringList back;
    back.LoadFromStream(stream);
    EXPECT_EQ(back.Text(), text);
}

TEST(Component, OwnerFreesWhatItOwnsLastFirst) {
    // The vector is static so the local struct can reach it without a capture, and it is cleared
    // in case the test runs again.
    static std::vector<std::string> freed;
    freed.clear();
    struct Tracked : TComponent {
        Tracked(TComponent* owner, std::string name) : TComponent(owner) { Name = std::move(name); }
        void BeforeDestruction() override { freed.push_back(Name); }
    };
    auto* owner = new Tracked(nullptr, "owner");
    new Tracked(owner, "a");
    auto* b = new Tracked(owner, "b");
    new Tracked(b, "b.child");
    new Tracked(owner, "c");
    // Only direct children count: a, b and c; b.child belongs to b.
    EXPECT_EQ(owner->ComponentCount(), 3);
    owner->Free();
    // The owner records itself first, then frees its components last-added first, and each of them
    // finishes its own children before the next one (b before b.child, then a).
    EXPECT_EQ(freed, (std::vector<std::string>{"owner", "c", "b", "b.child", "a"}));
}
