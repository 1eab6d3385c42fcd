// UpdateLocalVersion's rules for the record, and how the record is read and written back.

#include "core/TextEncoding.h"
#include "engine/filesystem/FileIO.h"
#include "engine/player/Player.h"
#include "engine/scene/SceneObject.h"
#include "resources/AssetUtility.h"
#include "support/UpdateFixture.h"
#include "update/VersionDocument.h"

namespace lumenkite::test {
namespace {

using VersionRecord = UpdateTest;

// It has the 32 hex digits of an MD5. The expected records below spell the same digits out, so
// changing it here means changing them too.
constexpr const char* kHash = "0123456789abcdef0123456789abcdef";

// Each case writes a whole record, makes the same update for a.bundle and compares the file byte
// for byte, so indentation, CRLF line ends and attribute order are part of the contract. In the
// second case both a.bundle elements take the new hash and size while b.bundle between them keeps
// y and 2.
TEST_F(VersionRecord, UpdateLocalVersionAddsReplacesInPlaceOrLeavesAForeignRoot) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"empty root: the first BundleItem",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<AseetBundle />",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<AseetBundle>\r\n"
         "    <BundleItem Name=\"a.bundle\" Hash=\"0123456789abcdef0123456789abcdef\" "
         "Size=\"1.5\" />\r\n</AseetBundle>\r\n"},
        {"every element of the name replaced in place, order kept",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<AseetBundle>\r\n"
         "    <BundleItem Name=\"a.bundle\" Hash=\"x\" Size=\"1\" />\r\n"
         "    <BundleItem Name=\"b.bundle\" Hash=\"y\" Size=\"2\" />\r\n"
         "    <BundleItem Name=\"a.bundle\" Hash=\"z\" Size=\"3\" />\r\n</AseetBundle>\r\n",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<AseetBundle>\r\n"
         "    <BundleItem Name=\"a.bundle\" Hash=\"0123456789abcdef0123456789abcdef\" "
         "Size=\"1.5\" />\r\n"
         "    <BundleItem Name=\"b.bundle\" Hash=\"y\" Size=\"2\" />\r\n"
         "    <BundleItem Name=\"a.bundle\" Hash=\"0123456789abcdef0123456789abcdef\" "
         "Size=\"1.5\" />\r\n</AseetBundle>\r\n"},
        {"another root: written back unchanged",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Other>\r\n    <BundleItem "
         "Name=\"a.bundle\" "
         "/>\r\n</Other>\r\n",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Other>\r\n    <BundleItem "
         "Name=\"a.bundle\" "
         "/>\r\n</Other>\r\n"},
    };
    lk::Player player;
    ABUpdater* updater = lk::SceneObject::create("U")->addComponent<ABUpdater>();
    const fs::path record = AssetUtility::VersionInputPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed write ends the test here, since the comparison below would otherwise read
        // whatever the previous case left.
        ASSERT_TRUE(lk::fs::writeFileAtomic(record, c.before));
        updater->mVersion.reset(); // read from the file, as the Part's step 1 says
        // The address does not reach the record: only name, hash and size appear in the expected
        // text, with 1.5f written as 1.5.
        updater->UpdateLocalVersion({"a.bundle", "http://x/a.bundle", kHash, 1.5f});
        EXPECT_EQ(lk::fs::readFile(record).valueOr(""), c.after);
    }
}

// The document must survive a round trip through UTF-16, including a bundle name outside ASCII.
TEST_F(VersionRecord, WrittenBackInTheEncodingItsDeclarationNames) {
    lk::Player player;
    ABUpdater* updater = lk::SceneObject::create("U")->addComponent<ABUpdater>();
    const fs::path record = AssetUtility::VersionInputPath();
    // UTF-16 with a byte-order mark, as some tools write it.
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<AseetBundle />";
    ASSERT_TRUE(lk::fs::writeFileAtomic(record, TextEncoding::Unicode().encode(utf8)));
    // The name's three escaped bytes are one UTF-8 character, U+8868. The whole size must come out
    // as 1024, with no decimal part.
    updater->UpdateLocalVersion({"\xe8\xa1\xa8.bundle", "", kHash, 1024});
    const std::string bytes = lk::fs::readFile(record).valueOr("");
    ASSERT_TRUE(bytes.starts_with("\xFF\xFE")) << "still UTF-16 LE with its mark";
    // The expected text starts at the declaration, so decoding has to drop the byte-order mark.
    EXPECT_EQ(TextEncoding::Unicode().decode(bytes),
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<AseetBundle>\r\n"
              "    <BundleItem Name=\"\xe8\xa1\xa8.bundle\" "
              "Hash=\"0123456789abcdef0123456789abcdef\" Size=\"1024\" />\r\n</AseetBundle>\r\n");

    // A record that is not XML is not guessed at: the update treats it as absent.
    auto broken = version::parse("<AseetBundle><BundleItem", "Version.xml");
    // It has to stop here on an unexpected success, because there would be no error to read on the
    // next line.
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("not a well-formed XML document"), std::string::npos);
}

TEST_F(VersionRecord, AnEmptyListEndsAtOnceAndWritesNothing) {
    lk::Player player;
    ABUpdater* updater = lk::SceneObject::create("U")->addComponent<ABUpdater>();
    // The first pass has no list at all, the second a list with no items; both must end the same
    // way.
    for (bool none : {true, false}) {
        updater->mResUpdateList =
            none ? std::nullopt
                 : std::optional<std::vector<ResUpdateItem>>(std::vector<ResUpdateItem>{});
        lk::Task task = updater->ResUpLoad();
        // After release() the coroutine frame belongs to the test, hence the destroy() at the end
        // of the pass.
        lk::Task::Handle handle = task.release();
        // A single resume must carry it to the end, so it may not wait for a frame or a download
        // on the way.
        handle.resume();
        EXPECT_TRUE(handle.done());
        handle.destroy();
    }
    // Checked after both passes, so neither may leave even an empty record behind.
    EXPECT_FALSE(fs::exists(AssetUtility::VersionInputPath()));
}

} // namespace
} // namespace lumenkite::test
