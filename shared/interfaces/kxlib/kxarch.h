// The typed archive: little-endian values, one call each, with a status in place of an exception.
#pragma once

#include <kxframe/archive.h>
#include <kxframe/map.h>
#include <kxlib/kxobject.h>
#include <kxlib/kxtwips.h>

namespace KXLib300 {

class KXFileBase;

/// The word that a class's archive form starts with. Any other is refused with KXRBadFormat.
inline constexpr unsigned short KXArchiveVersion = 0x0500;

/// Holds one framework archive and nothing else, so that any framework archive can be treated as one.
/// A failed call has recorded its status in the error chain; no exception leaves it. Values wait in the archive's
/// buffer until it fills: the destructor writes the rest and drops a failure, so a writer that must hear of one closes
/// the framework archive first (getCArchive().Close(), which throws).
class KXLIB_API KXArchive
{
public:
    /// `file` must be backed by a framework file (getCFilePtr, so not a KXFileBuffer) and outlive the archive; without
    /// one the framework's invalid-argument exception is thrown. `mode` is CArchive::load or CArchive::store.
    KXArchive(KXFileBase* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);

    static KXArchive& Of(CArchive& archive) { return reinterpret_cast<KXArchive&>(archive); }
    CArchive& getCArchive() { return m_archive; }
    BOOL IsStoring() const { return m_archive.IsStoring(); }
    BOOL IsLoading() const { return m_archive.IsLoading(); }

    KXReturn store(unsigned char value);
    KXReturn store(char value);
    KXReturn store(signed char value);
    KXReturn store(unsigned short value);
    KXReturn store(short value);
    KXReturn store(long value);
    KXReturn store(unsigned long value);
    KXReturn store(float value);
    KXReturn store(double value);
    KXReturn store(TwipPoint value);
    KXReturn store(TwipSize value);
    KXReturn store(const TwipRect& value);
    KXReturn store(const CString& text);
    /// A BSTR, which may be null.
    KXReturn store(wchar_t* bstr);
    /// The value must fit 16 bits.
    KXReturn storeEnum(int value);
    KXReturn storeObject(const CObject* object);
    KXReturn storeClass(const CRuntimeClass* runtimeClass);

    KXReturn load(unsigned char& value);
    KXReturn load(char& value);
    KXReturn load(signed char& value);
    KXReturn load(unsigned short& value);
    KXReturn load(short& value);
    KXReturn load(long& value);
    KXReturn load(unsigned long& value);
    KXReturn load(float& value);
    KXReturn load(double& value);
    KXReturn load(TwipPoint& value);
    KXReturn load(TwipSize& value);
    KXReturn load(TwipRect& value);
    KXReturn load(CString& text);
    /// `bstr` must be null; it receives a new BSTR, which the caller frees, unless a null one was stored.
    KXReturn load(wchar_t*& bstr);
    KXReturn loadEnum(int& value);
    /// The caller owns the object; one that was stored twice comes back as the same pointer.
    KXReturn loadObject(CObject*& object, const CRuntimeClass* expectedClass = nullptr);
    KXReturn loadClass(CRuntimeClass*& runtimeClass);

protected:
    CArchive m_archive;

private:
    template <class Action>
    KXReturn storing(Action&& action);
    template <class Action>
    KXReturn loading(Action&& action);
    template <class T>
    KXReturn put(T value);
    template <class T>
    KXReturn get(T& value);
};

/// The archive of a document's main stream. It also hands out side archives, each on a stream of its own beside the
/// main stream, named after it with " SS" and the id; the document (m_pDocument, a KXDoc) opens them.
class KXLIB_API KXMainArchive : public KXArchive
{
public:
    KXMainArchive(KXFileBase* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    /// Deletes the side archives, which drops a failure to write them: call Close to hear of it.
    ~KXMainArchive();

    /// The side archive `id`, made on the first request and the same one for every later request; owned by this
    /// archive. Null when the document refuses the id while loading, the stream has no name, the side stream cannot
    /// be opened or created, or memory runs out; nothing is recorded then.
    KXArchive* getSlipStream(unsigned short id);

    /// Writes out and closes every side archive and its stream, then the main archive. Throws the first failure,
    /// after which the main archive is abandoned and every side archive deleted.
    void Close();

    /// The main stream's archive, for the framework's own serialisation.
    CArchive& getMainCArchive() { return m_archive; }

protected:
    /// Deletes every side archive, each before its stream, and empties the map.
    void closeSlipStreams();

    CMapWordToOb m_slipStreams;
};

} // namespace KXLib300
