// Where the shaping library comes from, and what the port asks of it: checked with a recording stand-in that passes
// every call on to the system's library.
#include <kxlib/kxport.h>

#include "doubles/usp10/recording.h"
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"
#include "support/ui.h"
#include "system/windows_version.h"

#include <kxsettings.h>

#include <numeric>
#include <shlobj.h>
#include <usp10.h>

using namespace KXLib300;

namespace {

// Sits under HKEY_LOCAL_MACHINE; the search test writes "SharedFilesDir" here to point the loader
// at a temporary folder.
constexpr wchar_t kSharedTools[] = LR"(Software\Microsoft\Shared Tools)";

CString doublesFolder()
{
    CString folder = kxtest::binaryPath(L"doubles");
    return folder;
}

// The buffer starts zeroed, so a failing call gives an empty string. A null module would give the
// path of the test program itself, so loadedFrom rules that out before calling.
CString moduleFile(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

/// Loads with LoadUniscribe and gives the file it came from; the module is freed again.
CString loadedFrom()
{
    HINSTANCE module = LoadUniscribe();
    if (!module)
        return L"(none)";
    // The path has to be read while the module is still loaded, because after FreeLibrary the
    // handle may no longer name anything.
    CString file = moduleFile(module);
    FreeLibrary(module);
    // CString compares by case, while Windows paths ignore it, so this side and the expected side,
    // through lower(), are both brought to lower case.
    return file.MakeLower();
}

CString lower(CString text)
{
    return text.MakeLower();
}

class UniscribeSearch : public testing::Test
{
protected:
    kxtest::IsolatedRegistry registry{{HKEY_LOCAL_MACHINE}};
};

TEST_F(UniscribeSearch, TakesTheFamilysFolderFirstWithOrWithoutItsBackslash)
{
    const CString expected = lower(doublesFolder() + L"\\usp10.dll");
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, settings::kSharedKey, L"BINDIR", doublesFolder());
    EXPECT_EQ(loadedFrom(), expected);
    // The same folder, now ending in a backslash, must lead to the identical file.
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, settings::kSharedKey, L"BINDIR", doublesFolder() + L"\\");
    EXPECT_EQ(loadedFrom(), expected);
}

TEST_F(UniscribeSearch, GoesOnToTheOfficeFoldersAndThenTheSystem)
{
    wchar_t common[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, common, CSIDL_PROGRAM_FILES_COMMON, FALSE));
    const CString office = CString(common) + LR"(\Microsoft Shared\Office10\)";
    const kxtest::TempFolder shared;
    // Created empty, so that the folder exists but offers no DLL during the first expectation; the
    // file is copied in later.
    CreateDirectoryW(shared / L"Office10", nullptr);

    // An empty "BINDIR" and a shared folder without the DLL are passed over.
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, settings::kSharedKey, L"BINDIR", L"");
    kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, kSharedTools, L"SharedFilesDir", shared.path());
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, office, nullptr), ERROR_SUCCESS);
    ASSERT_TRUE(CopyFileW(doublesFolder() + L"\\usp10.dll", office + L"usp10.dll", FALSE));
    EXPECT_EQ(loadedFrom(), lower(office + L"usp10.dll"));
    // Deleting works because loadedFrom has freed the module: Windows refuses to delete a DLL that
    // is still loaded. A copy left here could also be found by the last step, which expects the
    // system's own file.
    DeleteFileW(office + L"usp10.dll");

    ASSERT_TRUE(CopyFileW(doublesFolder() + L"\\usp10.dll", shared / L"Office10\\usp10.dll", FALSE));
    EXPECT_EQ(loadedFrom(), lower(shared / L"Office10\\usp10.dll"));
    DeleteFileW(shared / L"Office10\\usp10.dll");

    // With both copies gone, the search has to end in the system folder. GetSystemDirectoryW gives
    // that path without a closing backslash, so one is added below.
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(loadedFrom(), lower(CString(system) + L"\\usp10.dll"));
}

/// The stand-in's record of this process's calls.
class Recording
{
public:
    // GetModuleHandleW finds modules that are already loaded and neither loads one nor adds a
    // reference. Making a Recording therefore can't cause the binding it checks for, and there is
    // nothing to free. The full path matters, since the system's library has the same base name.
    Recording()
    {
        const CString file = doublesFolder() + L"\\usp10.dll";
        m_module = GetModuleHandleW(file);
    }

    bool loaded() const { return m_module != nullptr; }
    // Call this, the index operator and forget() after loaded() has answered true: each looks its
    // export up in the module and calls it without testing for null.
    int count() const { return function<kxtest::RecordedScriptCallsFunction>("RecordedScriptCalls")(); }
    const kxtest::RecordedScriptCall& operator[](int index) const
    {
        return *function<kxtest::RecordedScriptCallFunction>("RecordedScriptCall")(index);
    }
    void forget() const { function<kxtest::ForgetScriptCallsFunction>("ForgetScriptCalls")(); }

private:
    // Nothing checks that the name and the function type belong together; the caller must pair
    // them. The step through void* keeps the compiler from warning about a cast between unrelated
    // function types.
    template <class Function>
    Function function(const char* name) const
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(m_module, name)));
    }

    HMODULE m_module;
};

/// The user's digit substitution as the system's own library records and applies it, packed as the stand-in packs
/// what it hears.
WORD userDigitSubstitution()
{
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const HMODULE library = LoadLibraryW(CString(system) + L"\\usp10.dll");
    if (!library)
        return 0;
    // The signature is borrowed from the declaration in usp10.h; decltype doesn't call the
    // function.
    const auto record = reinterpret_cast<decltype(&ScriptRecordDigitSubstitution)>(
        reinterpret_cast<void*>(GetProcAddress(library, "ScriptRecordDigitSubstitution")));
    const auto apply = reinterpret_cast<decltype(&ScriptApplyDigitSubstitution)>(
        reinterpret_cast<void*>(GetProcAddress(library, "ScriptApplyDigitSubstitution")));
    SCRIPT_DIGITSUBSTITUTE digits{};
    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    WORD packed = 0;
    // The language fills the low bits and the substitution flag goes to bit 15: language 9 with
    // the flag set packs to 0x8009. If any step fails, the result stays 0, which the caller's
    // check of the low 15 bits turns into a test failure.
    if (record && apply && SUCCEEDED(record(LOCALE_USER_DEFAULT, &digits)) &&
        SUCCEEDED(apply(&digits, &control, &state)))
        packed = static_cast<WORD>(control.uDefaultLanguage | (state.fDigitSubstitute << 15));
    FreeLibrary(library);
    return packed;
}

/// A port on a picture whose shaping library is the recording one, bound at the first text output.
class PortTextCalls : public testing::Test
{
protected:
    PortTextCalls()
    {
        // Must be written before the first text output, because the port looks for its library at
        // that moment and not when it is constructed.
        kxtest::setRegistryValue(HKEY_LOCAL_MACHINE, settings::kSharedKey, L"BINDIR", doublesFolder());
        picture.dc().SetBkMode(TRANSPARENT);
        // CTest gives each test a process of its own; run together, each starts from an empty record.
        if (const Recording recording; recording.loaded())
            recording.forget();
    }

    // Stops at the first pixel that isn't white. The background mode is transparent, so text
    // leaves its glyphs and no box behind them.
    bool inked() const
    {
        for (const COLORREF pixel : picture.pixels())
            if (pixel != RGB(255, 255, 255))
                return true;
        return false;
    }

    kxtest::IsolatedRegistry registry{{HKEY_LOCAL_MACHINE}};
    // Has to stay ahead of the port, which is built on this picture's context; members are
    // destroyed in reverse, so the context also outlives the port.
    kxtest::Picture picture{300, 100};
    KXPort port{picture.dc(), TwipSize{0, 0}};
    // In twips, 1440 to the inch: at 96 pixels to the inch this is 288 by 96 pixels, just inside
    // the picture's 300 by 100.
    TwipRect clip{0, 0, 4320, 1440};
};

TEST_F(PortTextCalls, BindsTheFamilysLibraryAtTheFirstOutputAndDrawsThroughIt)
{
    EXPECT_FALSE(Recording().loaded()) << "nothing is bound before text is drawn";
    // Differs on purpose from the TA_TOP passed to the call, so an alignment that was not put back
    // would show.
    const UINT before = picture.dc().SetTextAlign(TA_BASELINE);
    // The count 0xFFFFFFFF has the port measure the text up to its terminator, hence the length 12
    // recorded below.
    ASSERT_TRUE(port.extTextOut(150, 300, ETO_CLIPPED, clip, L"Hello, world", 0xFFFFFFFF, nullptr, TA_TOP, nullptr));
    EXPECT_EQ(picture.dc().GetTextAlign(), UINT{TA_BASELINE}) << "the alignment holds for the call alone";
    picture.dc().SetTextAlign(before);

    const Recording recording;
    ASSERT_TRUE(recording.loaded());
    ASSERT_EQ(recording.count(), 2);
    const kxtest::RecordedScriptCall& analysis = recording[0];
    EXPECT_EQ(analysis.kind, kxtest::RecordedScriptCall::analyse);
    EXPECT_EQ(analysis.dc, picture.dc().GetSafeHdc());
    EXPECT_STREQ(analysis.text, L"Hello, world");
    EXPECT_EQ(analysis.length, 12);
    // Half as many glyphs again as characters, plus one: 12 characters ask for 19.
    EXPECT_EQ(analysis.glyphs, 12 * 3 / 2 + 1);
    // Uniscribe takes -1 as the sign that the string is Unicode.
    EXPECT_EQ(analysis.charSet, -1);
    EXPECT_EQ(analysis.flags, DWORD{SSA_LINK | SSA_GLYPHS | SSA_FALLBACK});
    EXPECT_EQ(analysis.requiredWidth, 0);
    EXPECT_FALSE(analysis.advancesGiven);
    EXPECT_EQ(analysis.textAlign, UINT{TA_TOP}) << "the caller's alignment, for the call";
    const WORD digits = userDigitSubstitution();
    // Masks off the flag in bit 15. A zero here would mean that the helper failed, and the
    // comparison below would then prove nothing.
    EXPECT_NE(digits & 0x7FFF, 0) << "the user's locale names a digit language";
    EXPECT_EQ(analysis.digitSubstitute, digits) << "the user's digit substitution, applied";
    const kxtest::RecordedScriptCall& output = recording[1];
    EXPECT_EQ(output.kind, kxtest::RecordedScriptCall::output);
    // 150 twips * 96 / 1440 = 10 pixels across, and 300 twips give 20 down.
    EXPECT_EQ(output.x, 10);
    EXPECT_EQ(output.y, 20);
    EXPECT_EQ(output.options, UINT{ETO_CLIPPED});
    ASSERT_TRUE(output.clipGiven);
    EXPECT_EQ(CRect(output.clip), CRect(0, 0, 288, 96));
    EXPECT_EQ(output.result, S_OK);
    EXPECT_TRUE(inked()) << "the system's library drew the text";
}

TEST_F(PortTextCalls, CallersTwipAdvancesBecomeDeviceAdvancesThatAddUpToTheMappedLength)
{
    // Ten twips are two thirds of a pixel. Rounding each advance by itself would give ten ones, 10
    // pixels in all; rounding the running end positions gives 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, whose
    // differences are the values expected below, 7 in all.
    long advances[10];
    std::fill(std::begin(advances), std::end(advances), 10L);
    ASSERT_TRUE(port.drawString(0, 0, 0, clip, L"0123456789", 10, TA_TOP, advances, nullptr));
    const Recording recording;
    ASSERT_EQ(recording.count(), 2);
    ASSERT_TRUE(recording[0].advancesGiven);
    const std::vector<int> device(recording[0].advances, recording[0].advances + 10);
    EXPECT_THAT(device, testing::ElementsAre(1, 0, 1, 1, 0, 1, 1, 0, 1, 1));
    EXPECT_EQ(std::accumulate(device.begin(), device.end(), 0), MulDiv(100, 96, 1440));
}

TEST_F(PortTextCalls, EmptyTextDrawsNothingAndAStringNeedsItsCount)
{
    EXPECT_TRUE(port.extTextOut(0, 0, 0, clip, L"", 0xFFFFFFFF, nullptr, TA_TOP, nullptr));
    EXPECT_TRUE(port.extTextOut(0, 0, 0, clip, nullptr, 3, nullptr, TA_TOP, nullptr));
    EXPECT_FALSE(port.drawString(0, 0, 0, clip, L"abc", 0xFFFFFFFF, TA_TOP, nullptr, nullptr));
    const Recording recording;
    // The order of the test matters: the count can't be asked for when the library was never
    // bound.
    EXPECT_TRUE(!recording.loaded() || recording.count() == 0) << "no call reached the library";
    EXPECT_FALSE(inked());
}

TEST_F(PortTextCalls, RotatesThePointAndTheClipBeforeMappingThem)
{
    // A quarter turn about the page's origin, landing it 2 inches down: (1440, 0) turns to (0, 1440).
    KXRotation turn(TwipPoint{0, 2880}, TwipPoint{0, 0}, 90);
    // The turn takes (x, y) to (y, 2880 - x), so this box covers 0 to 720 across and 1440 to 2880
    // down. In pixels that is (0, 96) to (48, 192): the sides have changed places.
    TwipRect box{0, 0, 1440, 720};
    ASSERT_TRUE(port.extTextOut(1440, 0, ETO_CLIPPED | ETO_OPAQUE, box, L"up", 2, nullptr, TA_TOP, &turn));
    const Recording recording;
    ASSERT_EQ(recording.count(), 2);
    EXPECT_EQ(CPoint(recording[1].x, recording[1].y), CPoint(0, 96));
    EXPECT_EQ(CRect(recording[1].clip), CRect(0, 96, 48, 192));
    EXPECT_EQ(recording[1].options, UINT{ETO_CLIPPED | ETO_OPAQUE});
}

// Fills in the platform and the version 4.10, which together mean Windows 98; the other fields
// stay as the caller left them.
BOOL WINAPI presentWindows98(OSVERSIONINFOW* version)
{
    version->dwMajorVersion = 4;
    version->dwMinorVersion = 10;
    version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    return TRUE;
}

TEST_F(PortTextCalls, OnTheWindows95FamilyTextIsForMetafilesAndClippedByTheContextForTheCallAlone)
{
    SetWindowsVersionSource(presentWindows98);
    // About 100 by 50 pixels, smaller than the picture, so clipping left behind in the context
    // would show in the clip box read at the end.
    TwipRect narrow{0, 0, 1500, 750};
    const bool drawn = port.extTextOut(0, 0, ETO_CLIPPED, narrow, L"Clipped", 7, nullptr, TA_TOP, nullptr);
    // Taken back before the assertion, because a failing ASSERT leaves the test at once and would
    // keep the false version in force for whatever runs next in this process.
    SetWindowsVersionSource(nullptr);
    ASSERT_TRUE(drawn);
    const Recording recording;
    ASSERT_EQ(recording.count(), 2);
    EXPECT_EQ(recording[0].flags, DWORD{SSA_LINK | SSA_GLYPHS | SSA_FALLBACK | SSA_METAFILE});
    CRect box;
    picture.dc().GetClipBox(box);
    EXPECT_EQ(box, CRect(0, 0, 300, 100)) << "the context's clipping is as it was";
}

} // namespace
