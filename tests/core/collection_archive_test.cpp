// The archive forms of the counted collections, over an archive that keeps its values in memory.
#include "core/collection_archive.h"

#include "support/host.h"

#include <variant>
#include <vector>

using namespace KXLib300;

namespace {

// The number of Items now in existence. Tests compare it with zero at their end to find leaks, so
// each must delete what it made, loaded copies included.
int alive = 0;

// The element type for all object collections here. Constructor and destructor keep the count of
// living Items.
class Item : public KXObject
{
public:
    explicit Item(long value) : value(value) { ++alive; }
    ~Item() override { --alive; }

    // -1 is taken: the archive writes it for null, so an Item with that value would come back as a
    // null pointer.
    const long value;
};

/// Values as the typed archive would write them, in order; an object is written as its value, -1 for null. Reading
/// past the end fails as a short file does.
class MemoryArchive
{
public:
    using Token = std::variant<unsigned long, unsigned short, unsigned char, CString, long>;

    BOOL IsStoring() const { return m_storing; }
    // Switches from writing to reading and goes back to the first token. A smaller keep throws the
    // tail away for good, so a test that needs the full data again must cut a copy.
    void startLoading(size_t keep = SIZE_MAX)
    {
        m_storing = false;
        m_next = 0;
        if (keep < m_tokens.size())
            m_tokens.resize(keep);
    }
    size_t tokenCount() const { return m_tokens.size(); }
    std::vector<Token>& tokens() { return m_tokens; }

    // The overload fixes which alternative the token holds, and loading must ask for the same
    // type. A count is an unsigned long and a word an unsigned short, so mixing them up fails.
    KXReturn store(unsigned long value) { return put(value); }
    KXReturn store(unsigned short value) { return put(value); }
    KXReturn store(unsigned char value) { return put(value); }
    KXReturn store(const CString& text) { return put(text); }
    // The cast is unchecked: nothing but Items may be stored through this archive.
    KXReturn storeObject(const CObject* object) { return put(object ? static_cast<const Item*>(object)->value : -1L); }

    KXReturn load(unsigned long& value) { return take(value); }
    KXReturn load(unsigned short& value) { return take(value); }
    KXReturn load(unsigned char& value) { return take(value); }
    KXReturn load(CString& text) { return take(text); }
    KXReturn loadObject(CObject*& object)
    {
        long value = 0;
        // Returns before object is assigned, so a failed load creates nothing that would need
        // deleting.
        KX_RETURN_IF_FAILED(take(value));
        // The new Item belongs to whoever receives the pointer.
        object = value == -1 ? nullptr : new Item(value);
        return KXRNoError;
    }

private:
    KXReturn put(Token token)
    {
        m_tokens.push_back(std::move(token));
        return KXRNoError;
    }
    template <class T>
    KXReturn take(T& value)
    {
        // A token of another type fails with the same status as the end of the data, and the
        // position stays where it was.
        if (m_next >= m_tokens.size() || !std::holds_alternative<T>(m_tokens[m_next]))
            return recordFailure(AEEndOfFile);
        value = std::get<T>(m_tokens[m_next++]);
        return KXRNoError;
    }

    std::vector<Token> m_tokens;
    size_t m_next = 0;
    bool m_storing = true;
};

std::vector<long> valuesOf(const KXObArray& array)
{
    std::vector<long> values;
    for (const CObject* element : array)
        values.push_back(element ? static_cast<const Item*>(element)->value : -1);
    return values;
}

} // namespace

TEST(CollectionArchive, ObjectArraysComeBackWithTheirNulls)
{
    KXObArray stored;
    stored.add(new Item(1));
    stored.add(nullptr);
    stored.add(new Item(3));
    MemoryArchive archive;
    ASSERT_OK(archive_form::serializeObjects(archive, stored));
    // One token for the count and one for each of the three elements; the null takes a place like
    // the others.
    ASSERT_EQ(archive.tokenCount(), 4u);
    EXPECT_EQ(std::get<unsigned long>(archive.tokens()[0]), 3u);

    archive.startLoading();
    KXObArray loaded;
    ASSERT_OK(archive_form::serializeObjects(archive, loaded));
    EXPECT_EQ(valuesOf(loaded), (std::vector<long>{1, -1, 3}));
    // Both arrays are emptied by hand, because the loaded Items are new objects and not the stored
    // ones.
    loaded.deleteAll();
    stored.deleteAll();
    EXPECT_EQ(alive, 0);
}

TEST(CollectionArchive, AnEmptyArrayIsItsCountAlone)
{
    KXWordArray empty;
    MemoryArchive archive;
    ASSERT_OK(archive_form::serializeValues(archive, empty));
    EXPECT_EQ(archive.tokenCount(), 1u);
    archive.startLoading();
    KXWordArray loaded;
    ASSERT_OK(archive_form::serializeValues(archive, loaded));
    EXPECT_EQ(loaded.size(), 0u);
}

TEST(CollectionArchive, ACutShortArchiveGivesAStatusAndKeepsWhatWasRead)
{
    KXObArray stored;
    for (long i = 0; i < 5; ++i)
        stored.add(new Item(i));
    MemoryArchive full;
    ASSERT_OK(archive_form::serializeObjects(full, stored));
    // There are six tokens, the count and five objects. With keep at 3 the count and two objects
    // can be read, so the array ends with 3 - 1 = 2 elements; with keep at 0 even the count is
    // missing.
    for (size_t keep = 0; keep < full.tokenCount(); ++keep) {
        MemoryArchive cut = full;
        cut.startLoading(keep);
        KXObArray loaded;
        EXPECT_EQ(archive_form::serializeObjects(cut, loaded), AEEndOfFile) << keep;
        EXPECT_EQ(loaded.size(), keep == 0 ? 0 : keep - 1) << keep;
        // A failed load still hands over the objects it had read, and they have to be deleted like
        // any others.
        loaded.deleteAll();
    }
    stored.deleteAll();
    EXPECT_EQ(alive, 0);
}

TEST(CollectionArchive, AHugeCountIsRefusedBeforeAnythingIsSized)
{
    // The smallest count above INT_MAX and the largest possible one. The word that follows is
    // there to be read, so the refusal must come from the count itself.
    for (const unsigned long count : {0x80000000ul, 0xFFFFFFFFul}) {
        MemoryArchive archive;
        archive.store(count);
        archive.store(static_cast<unsigned short>(1));
        archive.startLoading();
        KXWordArray words;
        EXPECT_EQ(archive_form::serializeValues(archive, words), KXRBadFormat);
        EXPECT_EQ(words.size(), 0u);
    }
    // A count that the data does not bear out fails at the end of the data, having grown only as far as it got.
    MemoryArchive archive;
    // INT_MAX is still an acceptable count. Sizing the array for it in advance would take about 4
    // GB of words; growing as the values arrive stops after the single 7.
    archive.store(static_cast<unsigned long>(INT_MAX));
    archive.store(static_cast<unsigned short>(7));
    archive.startLoading();
    KXWordArray words;
    EXPECT_EQ(archive_form::serializeValues(archive, words), AEEndOfFile);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], 7);
}

TEST(CollectionArchive, StringsAndMapsRoundTrip)
{
    KXStringArray strings;
    strings.add(KXString(L"alpha"));
    // An empty string is an element of its own and must not be dropped.
    strings.add(KXString(L""));
    MemoryArchive archive;
    ASSERT_OK(archive_form::serializeValues(archive, strings));
    archive.startLoading();
    KXStringArray loadedStrings;
    ASSERT_OK(archive_form::serializeValues(archive, loadedStrings));
    ASSERT_EQ(loadedStrings.size(), 2u);
    EXPECT_EQ(loadedStrings[0], KXString(L"alpha"));

    // The keys live on the stack, so deleteAll on this map may delete the values only.
    Item key1(1), key2(2);
    KXMapObToOb objects;
    objects.add(&key1, new Item(10));
    objects.add(&key2, nullptr);
    MemoryArchive mapArchive;
    ASSERT_OK(archive_form::serializeObjectMap(mapArchive, objects));
    // One count and two key and value pairs: 1 + 2 * 2 = 5 tokens.
    EXPECT_EQ(mapArchive.tokenCount(), 5u);
    EXPECT_EQ(std::get<unsigned long>(mapArchive.tokens()[0]), 2u);
    objects.deleteAll();
    mapArchive.startLoading();
    KXMapObToOb loadedObjects;
    ASSERT_OK(archive_form::serializeObjectMap(mapArchive, loadedObjects));
    // Loading creates new key objects, so the old pointers cannot be looked up and the pairs are
    // compared by value. Keys and values are both deleted by hand here.
    std::vector<std::pair<long, long>> pairs;
    for (POSITION position = loadedObjects.getStartPosition(); position;) {
        void* key = nullptr;
        void* value = nullptr;
        loadedObjects.getNextAssoc(position, key, value);
        pairs.emplace_back(static_cast<Item*>(key)->value, value ? static_cast<Item*>(value)->value : -1);
        delete static_cast<Item*>(key);
        delete static_cast<Item*>(value);
    }
    // A map promises no order of traversal, so the pairs are sorted before they are compared.
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (std::vector<std::pair<long, long>>{{1, 10}, {2, -1}}));

    KXMapStringToOb named;
    named.add(L"ten", new Item(10));
    MemoryArchive namedArchive;
    ASSERT_OK(archive_form::serializeStringObjectMap(namedArchive, named));
    namedArchive.startLoading();
    KXMapStringToOb loaded;
    ASSERT_OK(archive_form::serializeStringObjectMap(namedArchive, loaded));
    KXObject* found = nullptr;
    ASSERT_TRUE(loaded.lookup(L"ten", found));
    EXPECT_EQ(static_cast<Item*>(found)->value, 10);
    // The keys are strings here, so deleting the values is all the cleaning up that either map
    // needs.
    loaded.deleteAll();
    named.deleteAll();
}
