// The document base class: an OLE container document in a compound file, main or child, with side streams and the
// encryption settings that record streams are written with.
//
// This is the document's data model, its child list, its stream numbering, its side streams and its encryption
// settings. A document belongs to the user-interface thread and takes no locks.
#pragma once

#include <kxframe/document.h>
#include <kxlib/kxobjname.h>
#include <kxlib/kxstring.h>
#include <kxlib/ordcltn.h>

#include <array>

namespace KXLib300 {

class KXDoc;
class KXOleStreamFile;

/// The child documents of a document, in the order they were enlisted.
class KXLIB_API KXDocList : public KXObArray
{
public:
    /// Does not check the index.
    inline KXDoc* operator[](int index) const;
};

/// How a document was opened: 1 is the default, read-write; 2, 3 and 4 are read-only.
enum KXOpenDocAccessMode : long
{
    KXOpenDocDefault = 1,
    KXOpenDocReadOnly = 2,
    KXOpenDocReadOnlyShared = 3,
    KXOpenDocReadOnlyCopy = 4,
};

/// Side-stream numbers restart at 1 above this.
inline constexpr unsigned long KXMaxStreamID = 99999;
/// The side stream in which named objects keep their names and dispatch ids.
inline constexpr unsigned short KXNamedObjectsSlipStreamID = 257;
/// The encryption version of record stream headers.
inline constexpr unsigned short KXDefaultEncryptionVersion = 0x0100;
/// The base of side-stream names when none is given.
inline constexpr wchar_t KXDefaultStreamBaseName[] = L"Binary Data";

class KXLIB_API KXDoc : public COleDocument, public KXObjectNameManager
{
    DECLARE_DYNAMIC(KXDoc)

public:
    /// Deletes the children, then leaves the parent's list.
    ~KXDoc() override;

    /// The slip stream `id` may be read. The base accepts only KXNamedObjectsSlipStreamID.
    virtual KXBool isValidSlipStreamID(unsigned short id);

    // Side streams.

    /// The stream named "<name> <id>l" (the name KXDefaultStreamBaseName when null) in `storage`, else in the root
    /// storage; created when `mode` has CFile::modeCreate, else opened; `mode` goes on as framework file flags.
    /// Null when the name is too long or the stream cannot be had. The caller owns and deletes the file, which
    /// closes the stream. An id at or above the next stream id raises it to id + 1, unless the ids have wrapped.
    KXOleStreamFile* openStream(unsigned long id, unsigned int mode, const wchar_t* name = nullptr,
                                IStorage* storage = nullptr);
    /// Destroys that stream of the root storage; TRUE when the storage reports success. A name too long for openStream
    /// fails an assertion and gives FALSE.
    KXBool removeStream(unsigned long id, const wchar_t* name = nullptr);

    /// Hands out the next side-stream id, restarting at 1 above KXMaxStreamID.
    unsigned long assignStreamID();
    /// Only the restart.
    void checkNextStreamID();

    // The tree.

    KXDoc* getParent() const { return parent; }
    KXBool isMainDocument() const { return parent == nullptr; }
    KXDoc* getMainDocument();
    const KXDoc* getMainDocument() const;
    unsigned short getNChildren() const { return static_cast<unsigned short>(childList.size()); }
    KXDoc* getNthChild(unsigned short index) const;
    KXDoc* childFromID(unsigned long childID) const;
    unsigned long getID() const { return id; }
    /// "Subdocument " and the id.
    KXString getStorageName() const;

    IStorage* getIStorage() const { return m_lpRootStg; }
    KXOpenDocAccessMode getAccessMode() const { return accessMode; }
    KXBool isReadOnly() const;
    long getLastModificationDate() const { return lastModificationDate; }
    void setLastModificationDate(long date) { lastModificationDate = date; }
    long getLastModificationTime() const { return lastModificationTime; }
    void setLastModificationTime(long time) { lastModificationTime = time; }

    // Encryption settings; the document keeps them and never reads them itself.

    KXBool isEncrypted() const { return encrypted; }
    void setIsEncrypted(short value) { encrypted = value; }
    KXBool useFixedEncryptionKey() const { return fixedEncryptionKey; }
    void setUseFixedEncryptionKey(short value) { fixedEncryptionKey = value; }
    unsigned short getEncryptionVersion() const { return encryptionVersion; }
    void setEncryptionVersion(unsigned short version) { encryptionVersion = version; }
    /// Copies the 16 bytes of the key.
    void getEncryptionKey(unsigned char* out) const;
    void setEncryptionKey(const unsigned char* in);
    KXBool isAlwaysEncrypt() const { return alwaysEncrypt; }

protected:
    /// A main document, in fixed-key mode with the installation's default key.
    KXDoc();
    /// A child of `parent` (not null), with id `childID`, or the next free one for 0. It copies the parent's key,
    /// encryption version, fixed-key flag and access mode once, now.
    KXDoc(KXDoc* parent, unsigned long childID);

    /// A child with id 0 takes the next free id; a child with an id raises the next free one past it.
    void enlistChild(KXDoc* child);
    void delistChild(KXDoc* child);
    void setID(unsigned long newID) { id = newID; }

    KXDoc* parent = nullptr;
    KXDocList childList;
    unsigned long id = 0;
    unsigned long nextChildID = 1;
    unsigned long nextStreamID = 1;
    long refCount = 0;
    short undoIndex = -1;
    KXBool linksUpdated = FALSE;
    KXBool saveable = TRUE;
    long lastModificationDate;
    long lastModificationTime;
    KXBool ignoreViewNotifications = FALSE;
    KXBool saveThumbnail = FALSE;
    KXBool streamIDsWrapped = FALSE;
    KXBool goingToSleep = FALSE;
    KXString deleteOnCloseFile;
    KXBool encrypted = FALSE;
    KXBool fixedEncryptionKey = TRUE;
    unsigned short encryptionVersion = KXDefaultEncryptionVersion;
    std::array<unsigned char, 16> encryptionKey;
    KXBool alwaysEncrypt = TRUE;
    KXOpenDocAccessMode accessMode = KXOpenDocDefault;
};

inline KXDoc* KXDocList::operator[](int index) const
{
    return static_cast<KXDoc*>(KXObArray::operator[](index));
}

} // namespace KXLib300
