// The application's profile, in the registry and in an INI file.
#include "support/files.h"
#include "support/host.h"
#include "support/registry.h"

namespace {

/// An application object of its own, in a module state of its own, so that the host's stays as it is.
struct ProfileFixture : testing::Test
{
    kxtest::FreshModuleState state;
    CWinApp app{L"Profile Test"};
};

TEST_F(ProfileFixture, RegistryProfileLivesUnderTheCompanysKey)
{
    const kxtest::IsolatedRegistry registry({HKEY_CURRENT_USER});
    app.SetRegistryKey(L"Ambrix Test");
    EXPECT_STREQ(app.m_pszProfileName, L"Profile Test");

    EXPECT_EQ(app.GetProfileInt(L"Window", L"Width", -3), static_cast<UINT>(-3));
    EXPECT_EQ(app.GetProfileString(L"Window", L"Title", L"none"), L"none");
    ASSERT_TRUE(app.WriteProfileInt(L"Window", L"Width", 640));
    ASSERT_TRUE(app.WriteProfileString(L"Window", L"Title", L"R\u00e9sum\u00e9"));
    EXPECT_EQ(app.GetProfileInt(L"Window", L"Width", 0), 640u);
    EXPECT_EQ(app.GetProfileString(L"Window", L"Title"), L"R\u00e9sum\u00e9");
    const wchar_t* key = L"Software\\Ambrix Test\\Profile Test\\Window";
    EXPECT_EQ(kxtest::registryValue(HKEY_CURRENT_USER, key, L"Title"), CString(L"R\u00e9sum\u00e9"));

    // A text is no number, and a number no text.
    EXPECT_EQ(app.GetProfileInt(L"Window", L"Title", 5), 5u);
    EXPECT_EQ(app.GetProfileString(L"Window", L"Width", L"x"), L"x");

    ASSERT_TRUE(app.WriteProfileString(L"Window", L"Title", nullptr));
    EXPECT_EQ(app.GetProfileString(L"Window", L"Title", L"gone"), L"gone");
    EXPECT_EQ(app.GetProfileInt(L"Window", L"Width", 0), 640u);
    ASSERT_TRUE(app.WriteProfileString(L"Window", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileInt(L"Window", L"Width", 1), 1u);
    EXPECT_TRUE(app.WriteProfileString(L"Window", nullptr, nullptr)) << "a missing section is already deleted";
}

TEST_F(ProfileFixture, IniProfileIsAFileOfSections)
{
    const kxtest::TempFolder folder;
    const CString path = folder / L"settings.ini";
    app.m_pszProfileName = path;

    ASSERT_TRUE(app.WriteProfileInt(L"Window", L"Width", -12));
    ASSERT_TRUE(app.WriteProfileString(L"Window", L"Title", L"Report"));
    ASSERT_TRUE(app.WriteProfileString(L"Recent", L"File1", L"C:\\a.kx"));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Window", L"Width", 0)), -12);
    EXPECT_EQ(app.GetProfileString(L"Window", L"Title"), L"Report");

    // A text longer than any first guess of a buffer comes back whole.
    const CString longText(L'x', 3000);
    ASSERT_TRUE(app.WriteProfileString(L"Window", L"Long", longText));
    EXPECT_EQ(app.GetProfileString(L"Window", L"Long"), longText);

    ASSERT_TRUE(app.WriteProfileString(L"Window", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileString(L"Window", L"Title", L"gone"), L"gone");
    const std::string text = kxtest::readText(path);
    EXPECT_EQ(text.find("[Window]"), std::string::npos);
    EXPECT_NE(text.find("File1=C:\\a.kx"), std::string::npos);
}

} // namespace
