// Reading zip entries from files and from memory: every size and method, damaged entries, and a
// file that changes under an open archive.

#include "BundleFixture.h"
#include "engine/bundle/ZipArchive.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <zip.h>

namespace lk {
namespace {

// Text that deflate cannot shrink to almost nothing.
std::string variedText(std::size_t size) {
    std::mt19937 random(7);
    std::string text(size, '\0');
    for (char& c : text) {
        c = "abcdefghij klmnop\n"[random() % 18];
    }
    return text;
}

std::uint32_t get32(const std::string& s, std::size_t at) {
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i]));
    };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

std::uint16_t get16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(get32(s, at) & 0xffff);
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

// Where `name`'s local header, its data and its central directory record start.
struct Records {
    std::size_t local = std::string::npos;
    std::size_t data = std::string::npos;
    std::size_t central = std::string::npos;
};

Records recordsOf(const std::string& archive, const std::string& name) {
    Records r;
    for (std::size_t at = 0; at + 46 <= archive.size(); ++at) {
        if (get32(archive, at) == 0x04034b50 && get16(archive, at + 26) == name.size() &&
            archive.compare(at + 30, name.size(), name) == 0) {
            r.local = at;
            r.data = at + 30 + name.size() + get16(archive, at + 28);
        }
        if (get32(archive, at) == 0x02014b50 && get16(archive, at + 28) == name.size() &&
            archive.compare(at + 46, name.size(), name) == 0) {
            r.central = at;
        }
    }
    EXPECT_NE(r.local, std::string::npos) << name;
    EXPECT_NE(r.central, std::string::npos) << name;
    return r;
}

// Adds `delta` to one field that the local header (at `localField`) and the central record (at
// `centralField`) both carry, so that the archive stays consistent.
void shiftField(std::string& archive, const std::string& name, std::size_t localField,
                std::size_t centralField, std::int64_t delta) {
    Records r = recordsOf(archive, name);
    put32(archive, r.local + localField,
          static_cast<std::uint32_t>(get32(archive, r.local + localField) + delta));
    put32(archive, r.central + centralField,
          static_cast<std::uint32_t>(get32(archive, r.central + centralField) + delta));
}

// An archive whose one entry has a local extra field of `extraSize` bytes.
std::string archiveWithLocalExtra(const std::string& name, const std::string& content,
                                  std::uint16_t extraSize) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), data, 0);
    std::vector<zip_uint8_t> extra(extraSize, 0x5a);
    EXPECT_EQ(zip_file_extra_field_set(archive, static_cast<zip_uint64_t>(index), 0xcafe,
                                       ZIP_EXTRA_FIELD_NEW, extra.data(), extraSize, ZIP_FL_LOCAL),
              0);
    EXPECT_EQ(zip_close(archive), 0);
    zip_stat_t st;
    zip_stat_init(&st);
    zip_source_stat(buffer, &st);
    std::string out(static_cast<std::size_t>(st.size), '\0');
    zip_source_open(buffer);
    zip_source_read(buffer, out.data(), st.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

// The bundle tests' temporary folder, for archive files.
class ZipArchiveTest : public test::BundleTest {
protected:
    // The same archive opened from a file and from memory.
    std::vector<std::pair<std::string, std::unique_ptr<ZipArchive>>>
    openBoth(const std::string& bytes) {
        std::vector<std::pair<std::string, std::unique_ptr<ZipArchive>>> out;
        auto fromFile = ZipArchive::openFile(write("archive" + std::to_string(files++), bytes));
        auto fromMemory = ZipArchive::openMemory(bytes);
        EXPECT_TRUE(fromFile) << fromFile.error();
        EXPECT_TRUE(fromMemory) << fromMemory.error();
        if (fromFile && fromMemory) {
            out.emplace_back("file", std::move(*fromFile));
            out.emplace_back("memory", std::move(*fromMemory));
        }
        return out;
    }

    int files = 0;
};

TEST_F(ZipArchiveTest, ReadsEveryEntryOfEverySizeAndMethodFromFileAndMemory) {
    std::vector<ZipEntry> entries = {
        {"empty.txt", ""},
        {"small.txt", "hello"},
        {"stored.bin", variedText(3000), ZipCompression::Store},
        {"big.txt", variedText(300'000)}, // more than one piece of compressed data
        {"big.bin", variedText(200'000), ZipCompression::Store},
        {"dir/", ""},
    };
    if (zipCompressionSupported(ZipCompression::Xz)) {
        entries.push_back({"xz.txt", variedText(5000), ZipCompression::Xz});
    }
    Result<std::string> bytes = writeZipArchive(entries);
    ASSERT_TRUE(bytes) << bytes.error();
    for (auto& [label, archive] : openBoth(*bytes)) {
        for (const ZipEntry& e : entries) {
            Result<std::string> read = archive->read(e.name, 1 << 20);
            ASSERT_TRUE(read) << label << " " << e.name << ": " << read.error();
            EXPECT_EQ(*read, e.bytes) << label << " " << e.name;
        }
        Result<std::string> tooBig = archive->read("big.txt", 1000);
        ASSERT_FALSE(tooBig) << label;
        EXPECT_NE(tooBig.error().find("at most 1000"), std::string::npos) << tooBig.error();
        EXPECT_FALSE(archive->read("missing.txt", 1000)) << label;
    }

    // A local header whose extra field is short, or longer than what is read along with it.
    for (std::uint16_t extraSize : {8, 300}) {
        std::string content = variedText(2000);
        for (auto& [label, archive] :
             openBoth(archiveWithLocalExtra("extra.txt", content, extraSize))) {
            Result<std::string> read = archive->read("extra.txt", 1 << 20);
            ASSERT_TRUE(read) << label << " " << extraSize << ": " << read.error();
            EXPECT_EQ(*read, content) << label << " " << extraSize;
        }
    }
}

// A damaged entry fails with the reason, from a file and from memory alike, and the archive's
// other entries still read.
TEST_F(ZipArchiveTest, DamagedEntriesFailWithTheReason) {
    // Field offsets in the local header and the central record.
    constexpr std::size_t kLocalCrc = 14, kLocalCompressed = 18, kLocalSize = 22;
    constexpr std::size_t kCentralCrc = 16, kCentralCompressed = 20, kCentralSize = 24;
    const std::string content = variedText(4000);
    struct Case {
        const char* what;
        ZipCompression compression;
        std::function<void(std::string&)> damage;
        const char* reason;
    };
    auto flipData = [](std::string& a) { a[recordsOf(a, "e.txt").data + 40] ^= 0x55; };
    const std::vector<Case> cases = {
        {"deflated data changed", ZipCompression::Deflate, flipData, "damaged"},
        {"stored data changed", ZipCompression::Store, flipData, "CRC error"},
        {"checksum changed", ZipCompression::Deflate,
         [](std::string& a) { shiftField(a, "e.txt", kLocalCrc, kCentralCrc, 1); }, "CRC error"},
        {"stated size too large", ZipCompression::Deflate,
         [](std::string& a) { shiftField(a, "e.txt", kLocalSize, kCentralSize, 1); },
         "shorter than its stated size"},
        {"stated size too small", ZipCompression::Deflate,
         [](std::string& a) { shiftField(a, "e.txt", kLocalSize, kCentralSize, -1); },
         "longer than its stated size"},
        {"compressed data cut short", ZipCompression::Deflate,
         [](std::string& a) { shiftField(a, "e.txt", kLocalCompressed, kCentralCompressed, -100); },
         "damaged"},
        {"stored size unlike its stated size", ZipCompression::Store,
         [](std::string& a) { shiftField(a, "e.txt", kLocalSize, kCentralSize, 1); }, "damaged"},
    };
    // Deflated, so that it goes through the same inflate state right after the failed read.
    const std::string goodText = variedText(2000);
    for (const Case& c : cases) {
        Result<std::string> bytes =
            writeZipArchive({{"e.txt", content, c.compression}, {"good.txt", goodText}});
        ASSERT_TRUE(bytes);
        c.damage(*bytes);
        for (auto& [label, archive] : openBoth(*bytes)) {
            Result<std::string> read = archive->read("e.txt", 1 << 20);
            ASSERT_FALSE(read) << c.what << ", " << label;
            EXPECT_NE(read.error().find(c.reason), std::string::npos)
                << c.what << ", " << label << ": " << read.error();
            Result<std::string> good = archive->read("good.txt", 1 << 20);
            ASSERT_TRUE(good) << c.what << ", " << label << ": " << good.error();
            EXPECT_EQ(*good, goodText) << c.what << ", " << label;
        }
    }
}

// Compressed data that goes on past the end of its deflate stream: whatever the read of that
// entry says, nothing of it is left over for the next entry read through the same inflate state.
TEST_F(ZipArchiveTest, DataPastAnEntrysStreamIsNotCarriedIntoTheNextRead) {
    constexpr std::size_t kLocalCompressed = 18, kCentralCompressed = 20;
    const std::string first = variedText(4000), second = variedText(3000);
    Result<std::string> bytes = writeZipArchive({{"e.txt", first}, {"next.txt", second}});
    ASSERT_TRUE(bytes);
    shiftField(*bytes, "e.txt", kLocalCompressed, kCentralCompressed, 16);
    for (auto& [label, archive] : openBoth(*bytes)) {
        Result<std::string> read = archive->read("e.txt", 1 << 20);
        if (read) {
            EXPECT_EQ(*read, first) << label;
        }
        Result<std::string> next = archive->read("next.txt", 1 << 20);
        ASSERT_TRUE(next) << label << ": " << next.error();
        EXPECT_EQ(*next, second) << label;
    }
}

// The archive's file overwritten or cut short while it is open: reads fail clearly instead of
// handing out other bytes.
TEST_F(ZipArchiveTest, AFileChangedUnderAnOpenArchiveFailsItsReadsClearly) {
    Result<std::string> bytes =
        writeZipArchive({{"a.txt", variedText(1000)}, {"b.txt", variedText(50'000)}});
    ASSERT_TRUE(bytes);
    std::filesystem::path file = write("changing.zip", *bytes);
    Result<std::unique_ptr<ZipArchive>> archive = ZipArchive::openFile(file);
    ASSERT_TRUE(archive) << archive.error();

    Records a = recordsOf(*bytes, "a.txt");
    {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(a.local));
        out.write("XXXX", 4);
    }
    Result<std::string> readA = (*archive)->read("a.txt", 1 << 20);
    ASSERT_FALSE(readA);
    EXPECT_NE(readA.error().find("no local header"), std::string::npos) << readA.error();

    std::filesystem::resize_file(file, recordsOf(*bytes, "b.txt").data + 10);
    Result<std::string> readB = (*archive)->read("b.txt", 1 << 20);
    ASSERT_FALSE(readB);
    EXPECT_NE(readB.error().find("ends inside the entry"), std::string::npos) << readB.error();
}

} // namespace
} // namespace lk
