// Sorted object arrays and qsortplus.
#include <kxlib/sortcltn.h>

#include "core/kxassert.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace KXLib300 {

// Keeps objects in sorted order across a list of runs, each a sorted array of limited length, so
// that an insertion shifts one run instead of the whole collection. Searches first pick a run by
// its first element and then search inside it, while access by index walks the run lengths.
// m_nSize counts the elements over all runs and has to change with every insertion and removal;
// full runs are split and emptied ones dropped. The runs belong to the collection, but the objects
// are destroyed only by the delete methods. The file ends with qsortplus, an independent in-place
// sort for plain memory.
IMPLEMENT_DYNAMIC(KXSortedSubArrayBase, KXObjectArray)
IMPLEMENT_DYNAMIC(KXSortedSubArray, KXSortedSubArrayBase)
IMPLEMENT_DYNAMIC(KXSortedObArray, KXObject)

// One run.

KXBool KXSortedSubArray::insertSorted(KXSortableObject* object)
{
    int low = 0;
    int high = m_nSize;
    while (low < high) {
        const int middle = (low + high) / 2;
        // Looks for the first element that sorts after the object, so an object equal to others
        // lands behind them. In keys 1, 3, 3, 5 a new 3 goes to index 3.
        if (object->isLessThan(at(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return insert(object, low);
}

KXSortableObject* KXSortedSubArray::findKey(unsigned long key, int& index) const
{
    int low = 0;
    int high = m_nSize;
    while (low < high) {
        const int middle = (low + high) / 2;
        const unsigned long found = at(middle)->getKey();
        if (found == key) {
            index = middle;
            return at(middle);
        }
        if (key < found)
            high = middle;
        else
            low = middle + 1;
    }
    // Without a match, low is where the key would have to be inserted: searching 4 in 1, 3, 5
    // gives 2.
    index = low;
    return nullptr;
}

KXSortableObject* KXSortedSubArray::findSorted(const KXSortableObject* object, int& index) const
{
    int low = 0;
    int high = m_nSize;
    while (low < high) {
        const int middle = (low + high) / 2;
        KXSortableObject* element = at(middle);
        // Equality is tested before order, and the search stops at whichever equal element it
        // meets first, which need not be the first of several.
        if (element->isEqual(object)) {
            index = middle;
            return element;
        }
        if (object->isLessThan(element))
            high = middle;
        else
            low = middle + 1;
    }
    index = low;
    return nullptr;
}

KXBool KXSortedSubArray::insertAt(KXSortableObject* object, int index)
{
    // A negative index asks for the sorted position; any other is taken on trust, so the caller
    // must have worked it out from the order.
    return index < 0 ? insertSorted(object) : insert(object, index);
}

// The runs.

KXSortedObArray::KXSortedObArray(const KXSortedObArray& other) : KXObject()
{
    *this = other;
}

KXSortedObArray& KXSortedObArray::operator=(const KXSortedObArray& other)
{
    if (&other == this)
        return *this;
    // The old runs are dropped first, so a failure later on leaves an empty array, not the
    // previous content. The objects are shared with the source, not cloned.
    removeAll();
    if (other.m_nArraySize == 0)
        return *this;
    // Every run is copied before any goes in, so that running out of memory leaves the target empty rather than
    // holding null runs that the searches would step on.
    std::vector<std::unique_ptr<KXSortedSubArray>> runs;
    runs.reserve(other.m_nArraySize);
    for (unsigned long i = 0; i < other.m_nArraySize; ++i)
        runs.push_back(std::make_unique<KXSortedSubArray>(*other.m_pArrayData[i]));
    // Called while the vector still owns the copies; the release loop below cannot throw, so each
    // run has exactly one owner at any time.
    if (!setSize(other.m_nArraySize))
        return *this;
    for (unsigned long i = 0; i < other.m_nArraySize; ++i)
        m_pArrayData[i] = runs[i].release();
    m_nSize = other.m_nSize;
    return *this;
}

KXSortedObArray::~KXSortedObArray()
{
    removeAll();
}

// Changes the number of run slots, not of elements. New slots are null, and the caller must fill
// them before any search or index walk, since those dereference every run. Only 0 deletes runs and
// resets the element count.
KXBool KXSortedObArray::setSize(unsigned long runs)
{
    if (runs == 0) {
        for (unsigned long i = 0; i < m_nArraySize; ++i)
            delete m_pArrayData[i];
        delete[] std::exchange(m_pArrayData, nullptr);
        m_nArraySize = m_nMaxArraySize = m_nSize = 0;
        return TRUE;
    }
    if (!m_pArrayData || runs > m_nMaxArraySize) {
        // The same growth rule as for KXObArray: an eighth of the runs, from 4 to 1024. A full
        // table of 40 runs grows to 45 slots.
        const unsigned long step = std::clamp(m_nArraySize / 8, 4ul, 1024ul);
        const unsigned long capacity = m_pArrayData ? std::max(runs, m_nMaxArraySize + step) : runs;
        auto* data = new KXSortedSubArray*[capacity];
        std::copy(m_pArrayData, m_pArrayData + m_nArraySize, data);
        std::fill(data + m_nArraySize, data + capacity, nullptr);
        delete[] std::exchange(m_pArrayData, data);
        m_nMaxArraySize = capacity;
    } else if (runs > m_nArraySize) {
        std::fill(m_pArrayData + m_nArraySize, m_pArrayData + runs, nullptr);
    }
    m_nArraySize = runs;
    return TRUE;
}

// Gives an empty array its first run, which add and insert need in order to have a place to put
// the object.
KXBool KXSortedObArray::ensureRun()
{
    if (m_nArraySize != 0)
        return TRUE;
    // Made before the slot exists, so a failed allocation leaves no null run behind.
    auto run = std::make_unique<KXSortedSubArray>();
    if (!setSize(1))
        return FALSE;
    m_pArrayData[0] = run.release();
    return TRUE;
}

KXBool KXSortedObArray::mapIndex(unsigned long index, unsigned long& arrayIndex, unsigned long& subIndex) const
{
    // Beyond this check the walk finds a run as long as m_nSize equals the sum of the run lengths.
    if (index >= m_nSize)
        return FALSE;
    unsigned long before = 0;
    for (unsigned long run = 0; run < m_nArraySize; ++run) {
        const unsigned long length = m_pArrayData[run]->size();
        // With runs of 3 and 5 elements, index 4 passes the first run, as 4 is not below 3, and
        // lands in run 1 at 4 - 3 = 1.
        if (index < before + length) {
            arrayIndex = run;
            subIndex = index - before;
            return TRUE;
        }
        before += length;
    }
    return FALSE;
}

// The inverse step of mapIndex: adding a position inside the run gives the overall index.
unsigned long KXSortedObArray::elementsBefore(unsigned long arrayIndex) const
{
    unsigned long before = 0;
    for (unsigned long run = 0; run < arrayIndex; ++run)
        before += m_pArrayData[run]->size();
    return before;
}

// Expects a run longer than kRunHalf. The first kRunHalf elements stay, and the rest move to a new
// run directly behind, so the overall order and m_nSize do not change.
KXBool KXSortedObArray::splitArray(unsigned long arrayIndex)
{
    auto upper = std::make_unique<KXSortedSubArray>();
    // A reference to the run itself, not to its slot, so it stays valid when setSize moves the
    // table.
    KXSortedSubArray& lower = *m_pArrayData[arrayIndex];
    const int half = static_cast<int>(kRunHalf);
    const int length = static_cast<int>(lower.size());
    if (!upper->setSize(length - half))
        return FALSE;
    std::copy(lower.begin() + half, lower.end(), &(*upper)[0]);
    if (!setSize(m_nArraySize + 1))
        return FALSE;
    // Opens the slot behind the split run. m_nArraySize already counts it, and the copy goes
    // backwards because the ranges overlap.
    std::copy_backward(m_pArrayData + arrayIndex + 1, m_pArrayData + m_nArraySize - 1, m_pArrayData + m_nArraySize);
    m_pArrayData[arrayIndex + 1] = upper.release();
    // The lower run is cut only after everything that can fail is done; until then it still holds
    // all its elements.
    lower.setSize(half);
    lower.freeExtra();
    return TRUE;
}

void KXSortedObArray::dropRun(unsigned long arrayIndex)
{
    // Deletes the run and not its objects; removeAt calls this only for a run that has become
    // empty.
    delete m_pArrayData[arrayIndex];
    std::copy(m_pArrayData + arrayIndex + 1, m_pArrayData + m_nArraySize, m_pArrayData + arrayIndex);
    m_pArrayData[--m_nArraySize] = nullptr;
}

KXSortableObject* KXSortedObArray::operator[](unsigned long index) const
{
    unsigned long run = 0;
    unsigned long at = 0;
    if (!KX_VERIFY(mapIndex(index, run, at)))
        return nullptr;
    return m_pArrayData[run]->at(static_cast<int>(at));
}

KXSortableObject*& KXSortedObArray::operator[](unsigned long index)
{
    unsigned long run = 0;
    unsigned long at = 0;
    KX_VERIFY(mapIndex(index, run, at));
    // A sortable object's CObject part lies at its own address.
    return reinterpret_cast<KXSortableObject*&>((*m_pArrayData[run])[static_cast<int>(at)]);
}

void KXSortedObArray::setAt(KXSortableObject* object, unsigned long index)
{
    (*this)[index] = object;
}

// Returns the run and the position inside it where the object is, or where it would have to go.
// add relies on the second meaning when nothing is found.
KXBool KXSortedObArray::indexOf(const KXSortableObject* object, unsigned long& arrayIndex,
                                unsigned long& subIndex) const
{
    arrayIndex = subIndex = 0;
    if (m_nArraySize == 0)
        return FALSE;
    // The candidate is the last run whose first element the object does not sort before.
    unsigned long low = 0;
    unsigned long high = m_nArraySize;
    unsigned long candidate = 0;
    while (low < high) {
        const unsigned long middle = (low + high) / 2;
        const KXSortedSubArray& run = *m_pArrayData[middle];
        if (run.size() == 0) {
            arrayIndex = middle;
            return FALSE;
        }
        const KXSortableObject* first = run.at(0);
        if (object->isEqual(first)) {
            arrayIndex = middle;
            return TRUE;
        }
        if (object->isLessThan(first)) {
            high = middle;
            // With runs starting at 10, 20 and 30, the object 25 is compared with 20 and then 30,
            // and candidate ends at run 1. An object below the first run's start stays with run 0.
            candidate = middle > 0 ? middle - 1 : 0;
        } else {
            low = middle + 1;
            candidate = middle;
        }
    }
    int at = 0;
    // The candidate's first element was not enough to decide, so the whole run is searched.
    const bool found = m_pArrayData[candidate]->findSorted(object, at) != nullptr;
    arrayIndex = candidate;
    subIndex = static_cast<unsigned long>(at);
    return found;
}

KXSortableObject* KXSortedObArray::findMember(const KXSortableObject* object, unsigned long& index) const
{
    index = 0;
    if (m_nSize == 0)
        return nullptr;
    unsigned long run = 0;
    unsigned long at = 0;
    const bool found = indexOf(object, run, at);
    // Set even when nothing is found: it is then the insertion index over all runs.
    index = elementsBefore(run) + at;
    return found ? m_pArrayData[run]->at(static_cast<int>(at)) : nullptr;
}

KXBool KXSortedObArray::hasMember(const KXSortableObject* object) const
{
    unsigned long index = 0;
    return findMember(object, index) != nullptr;
}

KXBool KXSortedObArray::add(KXSortableObject* object, KXBool noDuplicates)
{
    if (!ensureRun())
        return FALSE;
    unsigned long run = 0;
    unsigned long at = 0;
    // With duplicates allowed, a match still supplies the position, and the new object goes in
    // front of the equal one found. FALSE for a refused duplicate looks the same to the caller as
    // a failed allocation.
    if (indexOf(object, run, at) && noDuplicates)
        return FALSE;
    if (m_pArrayData[run]->size() >= kRunLimit) {
        if (!splitArray(run))
            return FALSE;
        // After a split, the upper run starts at the old position kRunHalf. A position equal to
        // kRunHalf may stay with the lower run, where it means append, and the order is the same
        // either way.
        if (at > kRunHalf) {
            ++run;
            at -= kRunHalf;
        }
    }
    // The position is handed over ready, so the run is not searched again.
    if (!m_pArrayData[run]->insertAt(object, static_cast<int>(at)))
        return FALSE;
    ++m_nSize;
    return TRUE;
}

KXBool KXSortedObArray::insert(KXSortableObject* object, unsigned long index)
{
    KX_ASSERT(index <= m_nSize);
    index = std::min(index, m_nSize);
    // The order is guarded against the true neighbours, wherever the runs divide them.
    const KXSortableObject* previous = index > 0 ? (*this)[index - 1] : nullptr;
    const KXSortableObject* next = index < m_nSize ? (*this)[index] : nullptr;
    // An object equal to a neighbour passes, since neither sorts before the other. One that would
    // break the order is refused before any run is created or split.
    if (!KX_VERIFY(!(previous && object->isLessThan(previous)) && !(next && next->isLessThan(object))))
        return FALSE;
    if (!ensureRun())
        return FALSE;
    // Starts from the end of the last run, which is the right place for an append; mapIndex
    // replaces it for an index inside the array.
    unsigned long run = m_nArraySize - 1;
    unsigned long at = m_pArrayData[run]->size();
    if (index < m_nSize)
        mapIndex(index, run, at);
    if (m_pArrayData[run]->size() >= kRunLimit) {
        if (!splitArray(run))
            return FALSE;
        // Here position kRunHalf goes to the start of the upper run, in front of the element it
        // was meant to precede.
        if (at >= kRunHalf) {
            ++run;
            at -= kRunHalf;
        }
    }
    if (!m_pArrayData[run]->insertAt(object, static_cast<int>(at)))
        return FALSE;
    ++m_nSize;
    return TRUE;
}

void KXSortedObArray::removeAt(unsigned long index)
{
    unsigned long run = 0;
    unsigned long at = 0;
    if (!KX_VERIFY(mapIndex(index, run, at)))
        return;
    m_pArrayData[run]->removeAt(static_cast<int>(at));
    --m_nSize;
    // An empty run would stop the searches early, so it stays only as the one run of an empty array.
    if (m_pArrayData[run]->size() == 0 && m_nArraySize > 1)
        dropRun(run);
}

// The const operator yields null for an index out of range, which ends the call here.
void KXSortedObArray::deleteAt(unsigned long index)
{
    KXSortableObject* object = static_cast<const KXSortedObArray&>(*this)[index];
    if (!object)
        return;
    // Removal precedes the delete, so no run refers to a destroyed object.
    removeAt(index);
    delete object;
}

// Frees the runs and leaves the objects alive; the destructor does the same.
void KXSortedObArray::removeAll()
{
    setSize(0);
}

void KXSortedObArray::deleteAll()
{
    for (unsigned long run = 0; run < m_nArraySize; ++run) {
        // Read before the run's deleteAll, which sets the run's size to 0.
        m_nSize -= m_pArrayData[run]->size();
        m_pArrayData[run]->deleteAll();
    }
    KX_ASSERT(m_nSize == 0);
    removeAll();
}

// qsortplus.

namespace {

void swapBytes(unsigned char* a, unsigned char* b, unsigned long width)
{
    // Swapping an element with itself is skipped, because swap_ranges requires ranges that do not
    // overlap.
    if (a != b)
        std::swap_ranges(a, a + width, b);
}

/// Ranges this short are sorted by selection.
constexpr unsigned long kShortRange = 8;
/// The smaller part is always sorted first, so the pending ranges never exceed the bits of a count.
constexpr int kStackDepth = 62;

void selectionSort(unsigned char* low, unsigned char* high, unsigned long width, KXQSortCompare compare,
                   unsigned long long context)
{
    // Each pass moves the largest element to the end and shortens the range by one. Here high
    // points at the last element, not past it.
    while (high > low) {
        unsigned char* largest = low;
        for (unsigned char* p = low + width; p <= high; p += width)
            if (compare(p, largest, context) > 0)
                largest = p;
        swapBytes(largest, high, width);
        high -= width;
    }
}

} // namespace

void qsortplus(void* base, unsigned long count, unsigned long width, KXQSortCompare compare, unsigned long long context)
{
    // Without this check a count of 0 would make count - 1 wrap around.
    if (count < 2 || width == 0)
        return;
    unsigned char* lowStack[kStackDepth];
    unsigned char* highStack[kStackDepth];
    int pending = 0;
    unsigned char* low = static_cast<unsigned char*>(base);
    unsigned char* high = low + static_cast<size_t>(width) * (count - 1);
    for (;;) {
        // Both ends are inclusive: elements of 4 bytes with high 8 bytes above low give 8 / 4 + 1
        // = 3.
        const size_t size = static_cast<size_t>(high - low) / width + 1;
        if (size <= kShortRange) {
            selectionSort(low, high, width, compare, context);
        } else {
            // The middle element becomes the pivot and waits at low during the partition. This
            // keeps input that is already sorted from splitting off one element at a time.
            swapBytes(low + (size / 2) * width, low, width);
            unsigned char* lowGuy = low;
            unsigned char* highGuy = high + width;
            // lowGuy climbs over elements not above the pivot and highGuy descends over those not
            // below it; each pair they stop at is swapped. The range tests in both loops come
            // before compare, so it is not called on memory outside the range.
            for (;;) {
                do
                    lowGuy += width;
                while (lowGuy <= high && compare(lowGuy, low, context) <= 0);
                do
                    highGuy -= width;
                while (highGuy > low && compare(highGuy, low, context) >= 0);
                if (highGuy < lowGuy)
                    break;
                swapBytes(lowGuy, highGuy, width);
            }
            // highGuy now stands on the last element that belongs in the lower part, or on low, so
            // the pivot takes its final place there. Elements between highGuy and lowGuy equal the
            // pivot and are left out of both parts.
            swapBytes(low, highGuy, width);
            // Push the larger part, sort the smaller one next.
            if (highGuy - width - low >= high - lowGuy) {
                // Parts of one element or none are already sorted and are not pushed.
                if (low + width < highGuy) {
                    lowStack[pending] = low;
                    highStack[pending++] = highGuy - width;
                }
                if (lowGuy < high) {
                    low = lowGuy;
                    continue;
                }
            } else {
                if (lowGuy < high) {
                    lowStack[pending] = lowGuy;
                    highStack[pending++] = high;
                }
                if (low + width < highGuy) {
                    high = highGuy - width;
                    continue;
                }
            }
        }
        // Reached after a short range or when neither part was left to continue with; an empty
        // stack means that everything is in order.
        if (pending == 0)
            return;
        --pending;
        low = lowStack[pending];
        high = highStack[pending];
    }
}

} // namespace KXLib300
