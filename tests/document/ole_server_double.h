// The OLE server double, loaded and registered for a test.
#pragma once

#include "../doubles/ole_server/ole_server.h"
#include "support/files.h"

#include <kxframe/scoped.h>
#include <kxframe/string.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace doctest {

// Loads the double's DLL, resolves its exports into function pointers and registers the server for
// as long as the object lives. Tests call the public pointers directly, while the log and the
// creation of storages go through methods that supply the buffer or the storage. The pointers lead
// into the loaded module, so none of them may be called once this object is gone.
class OleServer
{
public:
    OleServer() : m_module(LoadLibraryW(kxtest::binaryPath(L"doubles\\ole_server.dll")))
    {
        if (!m_module)
            throw std::runtime_error("the OLE server double is missing");
        const HMODULE module = m_module.get();
        m_revoke = afx::findExport<void()>(module, "Revoke");
        writeObject = afx::findExport<HRESULT(IStorage*, oleserver::Kind, COLORREF)>(module, "WriteObject");
        force = afx::findExport<void(oleserver::Operation, HRESULT, int, int)>(module, "Force");
        setClassChanged = afx::findExport<void(BOOL)>(module, "SetClassChanged");
        setMiscStatus = afx::findExport<void(DWORD)>(module, "SetMiscStatus");
        touch = afx::findExport<void()>(module, "Touch");
        clearLog = afx::findExport<void()>(module, "ClearLog");
        m_log = afx::findExport<int(wchar_t*, int)>(module, "Log");
        // Register is called once and not kept; a result other than S_OK fails the test but does
        // not stop construction.
        EXPECT_EQ(afx::findExport<HRESULT()>(module, "Register")(), S_OK);
    }
    // The destructor's body runs before the members are destroyed, so the server is revoked while
    // m_module still holds the library.
    ~OleServer() { m_revoke(); }

    /// The calls logged since the last clearLog, one a line.
    CString log() const
    {
        wchar_t text[4096];
        m_log(text, 4096);
        return text;
    }

    /// A new storage in memory holding an object of `kind`; the caller releases it.
    IStorage* newObject(oleserver::Kind kind, COLORREF colour) const
    {
        IStorage* storage = nullptr;
        const DWORD mode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE;
        // The short circuit keeps writeObject from being called when no storage was created.
        if (FAILED(StgCreateDocfile(nullptr, mode, 0, &storage)) || FAILED(writeObject(storage, kind, colour)))
            throw std::runtime_error("no object storage");
        return storage;
    }

    HRESULT (*writeObject)(IStorage*, oleserver::Kind, COLORREF) = nullptr;
    void (*force)(oleserver::Operation, HRESULT, int, int) = nullptr;
    void (*setClassChanged)(BOOL) = nullptr;
    void (*setMiscStatus)(DWORD) = nullptr;
    void (*touch)() = nullptr;
    void (*clearLog)() = nullptr;

private:
    afx::UniqueModule m_module;
    void (*m_revoke)() = nullptr;
    int (*m_log)(wchar_t*, int) = nullptr;
};

} // namespace doctest
