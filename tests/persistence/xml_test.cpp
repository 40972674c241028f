// The DOM cursor: parsing, walking, building and serialising, with text beyond any ANSI code page.
#include <kxlib/kxdom.h>

#include "support/faults.h"
#include "support/host.h"

#include <memory>
#include <string>

using namespace KXLib300;
using kxtest::Bytes;

namespace {

// Brackets each test with KXDom::Init and Uninitialize. A KXDom local to a test body is destroyed
// before TearDown runs, so none of them outlives the library's shutdown.
class XmlDom : public testing::Test
{
protected:
    void SetUp() override
    {
        kxtest::host();
        ASSERT_TRUE(KXDom::Init());
    }
    void TearDown() override { EXPECT_TRUE(KXDom::Uninitialize()); }

    // Hands over the raw bytes with their length, so the parser has to work out the encoding
    // itself and needs no terminator.
    static short parse(KXDom& dom, std::string_view text)
    {
        return dom.parseBytes(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()),
                              L"test.xml");
    }
};

// findElem and getAttributeData take a non-const pointer. The cast is valid for literals only as
// long as those methods just read the text.
wchar_t* name(const wchar_t* text)
{
    return const_cast<wchar_t*>(text);
}

TEST_F(XmlDom, FindsElementsWithoutRegardToCaseFromTheNextNodeOn)
{
    kxtest::TempFolder folder;
    // A folder and a file whose names no ANSI code page holds.
    const CString inner = folder / L"Пакеты ✓";
    ASSERT_TRUE(CreateDirectoryW(inner, nullptr));
    const CString path = inner + L"\\Packs.xml";
    kxtest::writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- installed -->\n"
                            "<Packs><Pack Name=\"x\" Label=\"Ελληνικά €\">Text</Pack><Other/></Packs>");
    KXDom dom;
    ASSERT_TRUE(dom.parseFile(path, FALSE)) << static_cast<const wchar_t*>(dom.getLastErrorString());
    EXPECT_FALSE(dom.findElem(name(L"pack"))) << "the search starts among the document's children";
    // The failed search above has used up the cursor, so it must be put back before Packs can be
    // found.
    dom.resetPos();
    ASSERT_TRUE(dom.findElem(name(L"packs"))) << "past the comment";
    // findElem looks along one level. Without this step down, Pack, a child of Packs, would not be
    // found.
    ASSERT_TRUE(dom.intoElem());
    ASSERT_TRUE(dom.findElem(name(L"PACK")));
    EXPECT_EQ(dom.getAttributeData(name(L"Name")), L"x");
    EXPECT_EQ(dom.getAttributeData(name(L"Label")), L"Ελληνικά €");
    EXPECT_EQ(dom.getAttributeData(name(L"Absent")), L"");
    EXPECT_EQ(dom.getData(), L"Text");
    // Goes on from the node after Pack, without a reset.
    EXPECT_TRUE(dom.findElem(name(L"other")));
    EXPECT_TRUE(dom.outOfElem());
    // getData reads the first child when that is text: "Text" for Pack, but nothing for Packs,
    // whose first child is Pack.
    EXPECT_EQ(dom.getData(), L"") << "the first child of Packs is an element";
}

TEST_F(XmlDom, AFailedSearchStaysFailedUntilTheCursorMoves)
{
    KXDom dom;
    ASSERT_TRUE(parse(dom, "<r><a/><b/><c/></r>"));
    ASSERT_TRUE(dom.intoElem());
    ASSERT_TRUE(dom.findElem(name(L"b")));
    // From b the search sees only c and runs off the end. The next search fails as well, although
    // c lay ahead of b, until resetPos starts the level again.
    EXPECT_FALSE(dom.findElem(name(L"a"))) << "a lies behind";
    EXPECT_FALSE(dom.findElem(name(L"c"))) << "the search is spent";
    dom.resetPos();
    EXPECT_TRUE(dom.findElem(name(L"c")));
    // The cursor is on c, so the first step up reaches r and the second the document node.
    ASSERT_TRUE(dom.outOfElem());
    EXPECT_TRUE(dom.outOfElem()) << "up to the document node";
    EXPECT_FALSE(dom.outOfElem()) << "which has no parent";
    dom.resetPos();
    EXPECT_TRUE(dom.intoElem());
}

TEST_F(XmlDom, AFailedParseClearsTheCursorAndTheNextParseWorks)
{
    KXDom dom;
    ASSERT_TRUE(parse(dom, "<r><a>1</a></r>"));
    ASSERT_TRUE(dom.intoElem());
    // The missing end tag of a makes this malformed. The document parsed before must be gone too,
    // so each call below comes back empty-handed instead of answering from the old tree.
    EXPECT_FALSE(parse(dom, "<r><a>1</r>"));
    EXPECT_NE(dom.getLastErrorString(), L"");
    EXPECT_FALSE(dom.intoElem());
    EXPECT_FALSE(dom.findElem(name(L"a")));
    EXPECT_EQ(dom.getData(), L"");
    // Any address that is not null will do. It is there to show that getDocBytes sets the pointer
    // to null when there is no document.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&dom);
    EXPECT_EQ(dom.getDocBytes(bytes), 0);
    EXPECT_EQ(bytes, nullptr);

    ASSERT_TRUE(parse(dom, "<r><a>2</a></r>"));
    // A successful parse also has to wipe the message left by the failed one.
    EXPECT_EQ(dom.getLastErrorString(), L"");
    ASSERT_TRUE(dom.intoElem());
    ASSERT_TRUE(dom.findElem(name(L"A")));
    EXPECT_EQ(dom.getData(), L"2");
}

TEST_F(XmlDom, BuildsADocumentAndSerialisesIt)
{
    KXDom dom;
    // With no document yet, the first element added becomes the root.
    ASSERT_TRUE(dom.addElem(L"Table", L"ü"));
    const KXString whole = dom.getDocStringWithEncodingInfo();
    EXPECT_TRUE(whole.startsWith(L"<?xml", TRUE)) << static_cast<const wchar_t*>(whole);
    EXPECT_NE(whole.find(L"UTF-8"), -1);
    EXPECT_NE(whole.find(L"<Table>ü</Table>"), -1);

    ASSERT_TRUE(dom.addElem(L"Row", L"日本"));
    ASSERT_TRUE(dom.addElem(L"Row", L"two"));
    // Adding rows leaves the cursor on Table, so id lands on the root, where it is read back right
    // after parsing below.
    EXPECT_TRUE(dom.setAttributeData(L"id", L"7"));
    // An XML name cannot hold spaces. The refusal must leave the document usable, as the calls
    // after it show.
    EXPECT_FALSE(dom.addElem(L"not a name", L"x"));
    const KXString text = dom.getDocString();
    EXPECT_EQ(text.find(L"<?xml"), -1);
    EXPECT_NE(text.find(L"<Row>日本</Row>"), -1) << static_cast<const wchar_t*>(text);

    unsigned char* bytes = nullptr;
    const int length = dom.getDocBytes(bytes);
    // The caller owns the array and frees it with delete[]. It is taken over before the first
    // ASSERT, which would otherwise leave the test without freeing it.
    const std::unique_ptr<unsigned char[]> owned(bytes);
    ASSERT_GT(length, 0);
    KXDom again;
    ASSERT_TRUE(again.parseBytes(bytes, static_cast<unsigned>(length), L"built"));
    EXPECT_EQ(again.getAttributeData(name(L"id")), L"7");
    ASSERT_TRUE(again.intoElem());
    ASSERT_TRUE(again.findElem(name(L"row")));
    EXPECT_EQ(again.getData(), L"日本");
}

TEST_F(XmlDom, NeverFetchesExternalEntitiesNorExpandsWithoutLimit)
{
    kxtest::TempFolder folder;
    kxtest::writeFile(folder / L"secret.txt", "SECRET");
    const CString path = folder / L"outside.xml";
    kxtest::writeFile(path, "<!DOCTYPE r [<!ENTITY e SYSTEM \"secret.txt\">]><r>&e;</r>");
    KXDom dom;
    EXPECT_FALSE(dom.parseFile(path, FALSE)) << "an external entity is an error, and its file stays unread";
    // The message names the entity's file, which shows that the parse failed over the reference
    // and not over something else.
    EXPECT_NE(dom.getLastErrorString().find(L"secret.txt"), -1);
    const CString dtd = folder / L"typed.xml";
    kxtest::writeFile(dtd, "<!DOCTYPE r SYSTEM \"absent.dtd\"><r>1</r>");
    EXPECT_TRUE(dom.parseFile(dtd, FALSE)) << "an external document type is not fetched";

    // Ten levels of ten references each: 10^9 copies if nothing stops the expansion.
    std::string laughs = "<!DOCTYPE r [<!ENTITY a \"hahahahaha\">";
    // Each entity names the one before it ten times: b stands for 10 copies of a, c for 100, and j
    // for 10^9, all from nine short declarations.
    for (char level = 'b'; level <= 'j'; ++level) {
        laughs += std::string("<!ENTITY ") + level + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += std::string("&") + static_cast<char>(level - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><r>&j;</r>";
    EXPECT_FALSE(parse(dom, laughs));
}

TEST_F(XmlDom, EveryCutAndChangedByteGivesAnAnswer)
{
    const std::string valid = "<a x=\"1\"><b>t</b><c/></a>";
    // Damaged input may still be well formed, for instance with one letter of the text changed, so
    // either outcome is accepted. After a success the cursor calls merely have to return; after a
    // failure there must be no element to enter.
    kxtest::forEachDamage(Bytes(valid.begin(), valid.end()), [&](const Bytes& damaged) {
        KXDom dom;
        if (dom.parseBytes(damaged.data(), static_cast<unsigned>(damaged.size()), L"damaged")) {
            dom.intoElem();
            dom.findElem(name(L"b"));
            dom.getData();
            dom.getDocString();
        } else {
            EXPECT_FALSE(dom.intoElem());
        }
    });
}

TEST_F(XmlDom, StringCopiesOwnTheirText)
{
    KXString2X first(L"α");
    KXString2X second(L"β");
    // Covers assignment over existing text, and the next line covers copy construction. Equal text
    // at different addresses shows that the copies do not share a buffer, which two destructors
    // would otherwise both release.
    second = first;
    KXString2X third(second);
    EXPECT_STREQ(static_cast<wchar_t*>(third), L"α");
    EXPECT_NE(static_cast<wchar_t*>(third), static_cast<wchar_t*>(first));
    // The two wrappers treat null differently: KXString2X keeps it as null, while X2KXString turns
    // it into an empty string.
    EXPECT_EQ(static_cast<wchar_t*>(KXString2X(nullptr)), nullptr);
    EXPECT_EQ(static_cast<KXString>(X2KXString(nullptr)), L"");
    // This character is a surrogate pair, so both units have to survive the conversion.
    EXPECT_EQ(static_cast<KXString>(X2KXString(L"😀")), L"😀");
}

} // namespace
