// Object names and their register.
#include <kxlib/kxobjname.h>

#include "support/host.h"

using namespace KXLib300;

namespace {

/// A named object of a type with the given base name and type id, listed with one manager.
class Named : public KXObjectName
{
public:
    // The type id defaults to 5, whose numbers keep counting up. A test that passes 0 gets an
    // unnumbered type, whose freed numbers are used again.
    Named(KXObjectNameManager* manager, const wchar_t* baseName = L"Field", unsigned short typeId = 5)
        : m_manager(manager), m_baseName(baseName), m_typeId(typeId)
    {}

    KXObjectNameManager* getNameManager() override { return m_manager; }
    void getBaseName(KXString& baseName) override { baseName = m_baseName; }
    unsigned short getTypeID() override { return m_typeId; }

    using KXObjectName::fixName;
    using KXObjectName::storedName;

private:
    // Not owned, and null for an object outside a register. The tests declare the manager before
    // the objects it lists, so it outlives them.
    KXObjectNameManager* m_manager;
    // The pointer is kept, not the text, so the caller must pass something that lives as long as
    // the object, such as a literal.
    const wchar_t* m_baseName;
    unsigned short m_typeId;
};

} // namespace

TEST(ObjectName, ValidNamesStartWithALetterOfAnyScript)
{
    KXObjectNameManager manager;
    Named object(&manager);
    // An underscore or a digit, including the non-Latin digit in the last name, is accepted once a
    // letter has come first.
    for (const wchar_t* name : {L"a", L"Total_2", L"\u00C9t\u00E9", L"\u0414\u0430\u0442\u0430", L"x\u0661"})
        EXPECT_TRUE(object.isNameValid(name)) << CString(name).GetString();
    for (const wchar_t* name : {L"", L"2nd", L"_x", L"two words", L"a-b", L"a.b"})
        EXPECT_FALSE(object.isNameValid(name)) << CString(name).GetString();
}

TEST(ObjectName, NamesAreUniqueWithoutRegardToCase)
{
    KXObjectNameManager manager;
    Named first(&manager), second(&manager);
    ASSERT_TRUE(first.setName(L"Amount"));
    EXPECT_FALSE(second.setName(L"AMOUNT"));
    // Refused for its blank, not for being taken: no object holds this name.
    EXPECT_FALSE(second.setName(L"no good"));
    EXPECT_TRUE(first.isNamed(L"aMoUnT"));
    EXPECT_EQ(manager.lookupNamedObject(L"amount"), &first);

    // Renaming moves the listing; the object may take its own name in another case.
    ASSERT_TRUE(first.setName(L"Total"));
    EXPECT_EQ(manager.lookupNamedObject(L"Amount"), nullptr);
    EXPECT_TRUE(second.setName(L"Amount"));
    // The name matches the object's own listing when case is ignored, so the uniqueness check must
    // not count the object against itself.
    EXPECT_TRUE(first.setName(L"TOTAL"));
    EXPECT_EQ(manager.lookupNamedObject(L"total"), &first);

    first.clearName();
    EXPECT_EQ(manager.lookupNamedObject(L"total"), nullptr);
}

TEST(ObjectName, SerialNumbersOnlyGrowWhileUnnumberedTypesReuseFreeNumbers)
{
    KXObjectNameManager manager;
    Named one(&manager), two(&manager), three(&manager);
    // Asking an unnamed object for its name generates one, so the order of these getName calls
    // decides who gets which number.
    EXPECT_STREQ(one.getName(), L"Field1");
    EXPECT_STREQ(two.getName(), L"Field2");
    // This gives up Field2, yet the next object gets Field3, because the count for type 5 has
    // already passed 2.
    two.setName(L"Renamed");
    EXPECT_STREQ(three.getName(), L"Field3");

    Named a(&manager, L"Box", 0), b(&manager, L"Box", 0);
    EXPECT_STREQ(a.getName(), L"Box1");
    EXPECT_STREQ(b.getName(), L"Box2");
    // Box1 becomes free while Box2 is still held. With type id 0 the search finds the lowest free
    // number, so the next object is Box1 and not Box3.
    a.clearName();
    Named c(&manager, L"Box", 0);
    EXPECT_STREQ(c.getName(), L"Box1");

    // A generated name skips one that the user took.
    Named user(&manager);
    // Field4 would have been the next generated name after Field3, so the generator has to step
    // over it to Field5.
    user.setName(L"Field4");
    Named next(&manager);
    EXPECT_STREQ(next.getName(), L"Field5");
}

TEST(ObjectName, WithoutManagerOrBaseNameNothingIsGenerated)
{
    Named loose(nullptr);
    EXPECT_STREQ(loose.getName(), L"");
    // With no register there is nothing to clash with, so a valid name is simply taken.
    EXPECT_TRUE(loose.setName(L"Free"));
    KXObjectNameManager manager;
    Named baseless(&manager, L"");
    EXPECT_STREQ(baseless.getName(), L"");
}

TEST(ObjectName, FixNameRepairsCharactersThenNumbers)
{
    KXObjectNameManager manager;
    Named holder(&manager), object(&manager);
    KXString name = L"two words";
    EXPECT_OK(object.fixName(name));
    EXPECT_EQ(name, KXString(L"two_words"));

    // The repaired text now collides with a listed name, so a number is added after the repair:
    // "two words" becomes "two_words", then "two_words1".
    holder.setName(L"two_words");
    name = L"two words";
    EXPECT_OK(object.fixName(name));
    EXPECT_EQ(name, KXString(L"two_words1"));

    KXString empty;
    EXPECT_EQ(object.fixName(empty), KXRProgrammingError);
}

TEST(ObjectName, FixNameGivesUpAfterNinetyNineTakenNumbers)
{
    KXObjectNameManager manager;
    // The manager hands back object addresses, so the objects live on the heap, where growth of
    // the vector cannot move them.
    std::vector<std::unique_ptr<Named>> taken;
    // Index 0 takes the bare name and 1 to 99 take the numbered ones, 100 names in all, which
    // leaves fixName no number to try.
    for (int i = 0; i <= 99; ++i) {
        taken.push_back(std::make_unique<Named>(&manager));
        ASSERT_TRUE(taken.back()->setName(i == 0 ? CString(L"Dup") : CString::Formatted(L"Dup%d", i)));
    }
    Named object(&manager);
    KXString name = L"Dup";
    EXPECT_EQ(object.fixName(name), KXRProgrammingError);
    // On failure the argument holds the last name tried, not the one passed in, so a caller that
    // needs the original must keep it.
    EXPECT_EQ(name, KXString(L"Dup99"));
}

TEST(ObjectName, ACopyIsNotListedAndItsEndLeavesTheOriginalListed)
{
    KXObjectNameManager manager;
    Named original(&manager);
    original.setName(L"Header");
    {
        const Named copy(original);
        EXPECT_STREQ(copy.storedName(), L"Header");
        EXPECT_EQ(manager.lookupNamedObject(L"Header"), &original);
    }
    EXPECT_EQ(manager.lookupNamedObject(L"Header"), &original);
}

TEST(ObjectName, AssigningOverAListedNameGivesUpItsListing)
{
    KXObjectNameManager manager;
    Named source(&manager), target(&manager);
    source.setName(L"Source");
    target.setName(L"Target");
    {
        Named scratch(&manager);
        // The scratch object gets the text but not the listing, so its end must not remove the
        // entry that belongs to the target.
        scratch = target;
    }
    EXPECT_EQ(manager.lookupNamedObject(L"Target"), &target);

    // The target drops its old listing and now carries the text "Source" unlisted, while the
    // register still answers with the first holder.
    target = source;
    EXPECT_EQ(manager.lookupNamedObject(L"Target"), nullptr);
    EXPECT_EQ(manager.lookupNamedObject(L"Source"), &source);
    // The name is free again, so no entry is left to point at an object that goes.
    Named other(&manager);
    EXPECT_TRUE(other.setName(L"Target"));
}
