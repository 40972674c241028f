// DLLs loaded at run time.
#pragma once

#include <kxlib/kxmap.h>
#include <kxlib/kxstring.h>
#include <kxlib/ordcltn.h>

namespace KXLib300 {

class KXModule;

/// A DLL loaded at run time. A loaded DLL is listed with the module that was current when it loaded, and that module's
/// ExitInstance unloads and deletes it if it is still listed then; so an object that may stay loaded until then must
/// live on the heap. It is unlisted when it unloads or is destroyed, whichever module is current. It takes no lock.
class KXLIB_API KXDLL : public KXObject
{
    DECLARE_DYNAMIC(KXDLL)

    explicit KXDLL(const wchar_t* path);
    /// Unloads the DLL; a subclass that has an uninitializeDLL unloads it in its own destructor.
    ~KXDLL() override;

    /// Does nothing when already loaded. KXRDLLLoadFailed may be tried again. KXRDLLInitFailed is final: every later
    /// call gives KXRDLLFailedBefore.
    virtual KXReturn loadDLL();
    /// A DLL that is the current module's resource handle (a language DLL) hands that back to the module first.
    virtual KXReturn unloadDLL();
    /// Runs right after the library is loaded. A failure frees it again; KXRDLLFailedBefore says that the subclass
    /// has recorded the error itself.
    virtual KXReturn initializeDLL();
    /// Runs before the library is freed; the result is ignored.
    virtual KXReturn uninitializeDLL();
    /// Null when the DLL is not loaded or has no such export.
    virtual FARPROC getFunction(const char* name) const;

    KXBool loadedSuccessfully() const { return initialized; }
    const KXString& getFilePath() const { return filePath; }
    HINSTANCE getInstance() const { return libraryInstance; }
    /// The file's name without folder and extension, in lower case.
    KXString getModuleName() const;

    /// Forgets the library without freeing it, for a handle that is released elsewhere. The object stays listed until
    /// it is destroyed.
    void databaseDLLKluge();

protected:
    KXString filePath;
    HINSTANCE libraryInstance = nullptr;
    KXBool initialized = FALSE;
    KXBool loadFailed = FALSE;

private:
    friend class KXModule;

    KXModule* m_listedWith = nullptr;
};

/// A DLL object shared by several modules of a process, which counts the application objects that use it. Its owner
/// guards it with a lock of its own, and unloads it when canUnload says that the last user is gone.
class KXLIB_API KXRefTrackingDLL : public KXDLL
{
    DECLARE_DYNAMIC(KXRefTrackingDLL)

    using KXDLL::KXDLL;

protected:
    /// For the current module's application object; a second add keeps one entry.
    void addReference();
    void removeReference();
    KXBool canUnload() const { return references.getStartPosition() == nullptr; }

private:
    KXMapPtrToWord references;
};

/// The DLLs of a module, which the array does not own.
class KXLIB_API KXDLLArray : public KXTypedObjectArray<KXDLL>
{
public:
    using KXTypedObjectArray::KXTypedObjectArray;
};

} // namespace KXLib300
