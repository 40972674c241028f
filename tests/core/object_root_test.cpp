// The object root, dependency notification and status sinks.
#include <kxlib/kxdepend.h>

#include "support/assertions.h"
#include "support/host.h"

#include <string>
#include <vector>

using namespace KXLib300;

namespace {

// One notification as it was heard. The defaulted comparison takes in all three members, data by
// address, so whole sequences can be checked in one step.
struct Call
{
    std::string who;
    unsigned short code;
    void* data;

    friend bool operator==(const Call&, const Call&) = default;
};

/// A dependent that writes down what it hears and may act on it.
class Listener : public KXObject
{
public:
    Listener(std::string name, std::vector<Call>& calls) : m_name(std::move(name)), m_calls(calls) {}

    void dependeeChanged(KXObject* from, unsigned short code, void* data) override
    {
        // Written down before the action runs, so the record keeps the order of the notifications
        // whatever the action does to the list.
        m_calls.push_back({m_name, code, data});
        if (onChange)
            onChange(static_cast<KXObjectWithDependencies*>(from));
    }

    std::function<void(KXObjectWithDependencies*)> onChange;

private:
    std::string m_name;
    // Shared by the listeners of a test, which is how the order between different listeners
    // becomes visible.
    std::vector<Call>& m_calls;
};

class Subject : public KXObjectWithDependencies
{
public:
    unsigned long dependents() const { return dependencyList.size(); }

    // Takes the first entry out until none is left. Tests that add listeners declare them before
    // the subject, so this runs while they still exist.
    ~Subject() override
    {
        while (dependencyList.size() != 0)
            dependencyList.removeAt(0);
    }
};

} // namespace

TEST(ObjectRoot, EqualityIsIdentityAndPlainObjectsDoNotSort)
{
    Subject first;
    Subject second;
    EXPECT_TRUE(first.isEqual(&first));
    EXPECT_FALSE(first.isEqual(&second));
    EXPECT_FALSE(first.isSortable());
}

TEST(Dependencies, AreToldFromTheLastAddedWithTheCodeGiven)
{
    std::vector<Call> calls;
    Listener a("A", calls), b("B", calls), c("C", calls);
    Subject subject;
    for (Listener* dependent : {&a, &b, &c})
        ASSERT_TRUE(subject.addDependent(dependent));

    // Without arguments the dependents hear the code 0xFFFF and a null datum.
    subject.changed();
    int datum = 0;
    subject.changed(7, &datum);

    // Added as A, B, C and told as C, B, A, with one full round finished before the next begins.
    const std::vector<Call> expected{{"C", 0xFFFF, nullptr}, {"B", 0xFFFF, nullptr}, {"A", 0xFFFF, nullptr},
                                     {"C", 7, &datum},       {"B", 7, &datum},       {"A", 7, &datum}};
    EXPECT_EQ(calls, expected);
}

TEST(Dependencies, OneThatLeavesDuringTheNotificationDoesNotStopTheOthers)
{
    std::vector<Call> calls;
    Listener a("A", calls), b("B", calls), c("C", calls), late("late", calls);
    Subject subject;
    for (Listener* dependent : {&a, &b, &c})
        subject.addDependent(dependent);
    // B leaves, takes C (already told) with it, and brings in one that must not be told this time.
    b.onChange = [&](KXObjectWithDependencies* from) {
        // At this point C and B have been told and A has not. The list goes from A, B, C to A,
        // late, and the walk must still reach A, without telling the newcomer that took a place
        // behind it.
        from->removeDependent(&b);
        from->removeDependent(&c);
        from->addDependent(&late);
        b.onChange = nullptr;
    };

    subject.changed(1);

    EXPECT_EQ(calls, (std::vector<Call>{{"C", 1, nullptr}, {"B", 1, nullptr}, {"A", 1, nullptr}}));
    // Three were added, two left and one came, which makes two.
    EXPECT_EQ(subject.dependents(), 2u);
}

TEST(Dependencies, AddingTwiceOrRemovingAStrangerIsReported)
{
    // Collects the assertion failures raised while it lives, so the test can count them.
    const kxtest::AssertionLog log;
    std::vector<Call> calls;
    Listener a("A", calls), stranger("S", calls);
    Subject subject;
    subject.addDependent(&a);
    subject.addDependent(&a);
    subject.removeDependent(&stranger);
    EXPECT_EQ(log.failures().size(), 2u);
}

namespace {

class CountedSink : public KXStatusSink
{
public:
    // The counter lives outside the sink, because it is read after the sink has been deleted.
    explicit CountedSink(int& deletions) : m_deletions(deletions) {}
    ~CountedSink() override { ++m_deletions; }

private:
    int& m_deletions;
};

} // namespace

TEST(StatusSink, TheLastUserDeletesItAndClearsItsHolder)
{
    int deletions = 0;
    // Made with new because the last user's release deletes it. Nothing in the test may delete it
    // again.
    KXStatusSink* holder = new CountedSink(deletions);
    holder->usingStatusSink();
    holder->usingStatusSink();

    // Two uses were registered, so this one brings the count to one and leaves both the sink and
    // the holder as they are.
    holder->notUsingStatusSink(&holder);
    EXPECT_NE(holder, nullptr);
    EXPECT_EQ(deletions, 0);

    // The count reaches zero: the sink is deleted and null is written through the address passed
    // in, so the holder does not keep a dead pointer.
    holder->notUsingStatusSink(&holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(deletions, 1);
}

namespace {

/// A named object outside any document, which takes loaded names for the register it is given.
class Part : public KXObjectWithName
{
public:
    // With no document to supply a register, the tests hand one to adoptLoadedName directly.
    KXDoc* getDocument() const override { return nullptr; }
    void getBaseName(KXString& baseName) override { baseName = L"Part"; }
    unsigned short getTypeID() override { return 3; }

    using KXObjectWithName::adoptLoadedName;
};

} // namespace

TEST(NamedObject, ALoadedNameThatIsTakenGetsTheFirstFreeNumber)
{
    const kxtest::AssertionLog log(1);
    KXObjectNameManager names;
    Part first, second, third;
    ASSERT_OK(first.adoptLoadedName(L"Total", &names));
    ASSERT_OK(second.adoptLoadedName(L"Total1", &names));
    // "total" clashes with "Total" and "total1" with "Total1", since case is ignored, so 2 is the
    // first free number. The name keeps the case it was loaded with.
    ASSERT_OK(third.adoptLoadedName(L"total", &names));

    EXPECT_STREQ(third.getName(), L"total2");
    EXPECT_EQ(names.lookupNamedObject(L"TOTAL2"), &third);
    EXPECT_EQ(names.lookupNamedObject(L"Total"), &first);
    // Both messages are expected in this order: first the clash, then the name that settled it.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "An object with name 'total' already exists. Attempting to generate unique name.",
                               "Successfully generated a valid unique name 'total2' for object."}));
}

TEST(NamedObject, ALoadedNameIsRepairedOrLeftEmpty)
{
    KXObjectNameManager names;
    Part spaced, empty;
    // The blank becomes an underscore, and the object is listed under the repaired name rather
    // than the loaded one.
    ASSERT_OK(spaced.adoptLoadedName(L"net amount", &names));
    EXPECT_STREQ(spaced.getName(), L"net_amount");
    EXPECT_EQ(names.lookupNamedObject(L"net_amount"), &spaced);

    // A name loaded over another takes the old one's listing away.
    ASSERT_OK(spaced.adoptLoadedName(L"gross", &names));
    // Without this removal the register would still lead from the old name to an object that is
    // now called something else.
    EXPECT_EQ(names.lookupNamedObject(L"net_amount"), nullptr);
    EXPECT_EQ(names.lookupNamedObject(L"gross"), &spaced);

    ASSERT_OK(empty.adoptLoadedName(L"", &names));
    EXPECT_EQ(names.lookupNamedObject(L""), nullptr);
    // Unnamed and without a manager of its own, it generates nothing.
    EXPECT_STREQ(empty.getName(), L"");
}
