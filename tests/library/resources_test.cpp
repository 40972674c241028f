// The library's own resources, and the resources that its ids name, in the modules where they must lie.
#include "support/files.h"

#include <kxframe/exception.h>
#include <kxframe/resource_ids.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace kxtest {
namespace {

HMODULE loaded(const wchar_t* name)
{
    const HMODULE module = GetModuleHandleW(name);
    if (!module)
        throw std::runtime_error("module not loaded: " + std::string(afx::narrow(name, CP_UTF8)));
    return module;
}

BOOL CALLBACK collectType(HMODULE, LPWSTR type, LONG_PTR types)
{
    // A named type is no standard one: it counts as ~0, which no standard type equals.
    reinterpret_cast<std::set<ULONG_PTR>*>(types)->insert(IS_INTRESOURCE(type) ? ULONG_PTR(type) : ULONG_PTR(~0));
    return TRUE;
}

TEST(Resources, OfTheLibraryAreOnlyItsVersionAndManifest)
{
    std::set<ULONG_PTR> types;
    ASSERT_TRUE(EnumResourceTypesW(loaded(L"kxlibu-3-0.dll"), collectType, LONG_PTR(&types)));
    EXPECT_EQ(types, (std::set<ULONG_PTR>{ULONG_PTR(RT_VERSION), ULONG_PTR(RT_MANIFEST)}));
}

/// One id of an ids header, with the kind of resource that its name says the code loads.
struct NamedId
{
    std::string name;
    unsigned long id;
    LPCWSTR type; ///< Null: a command or a control, no resource of its own.
};

LPCWSTR typeOf(const std::string& name, bool status, bool dialogHeader)
{
    static const std::pair<std::regex, LPCWSTR> kinds[] = {
        {std::regex("^(AFX_)?ID[SP]_"), RT_STRING}, {std::regex("^IDD_"), RT_DIALOG},
        {std::regex("^IDB_"), RT_BITMAP},           {std::regex("^IDI_"), RT_GROUP_ICON},
        {std::regex("^AFX_IDC_"), RT_GROUP_CURSOR},
    };
    if (status)
        return RT_STRING; // each status code is the id of its message
    for (const auto& [pattern, type] : kinds)
        if (std::regex_search(name, pattern))
            return type;
    // In a header of dialog templates an IDC_ names a control; elsewhere a cursor.
    return name.rfind("IDC_", 0) == 0 && !dialogHeader ? RT_GROUP_CURSOR : nullptr;
}

/// The ids of one header. A group of lines (up to a blank line) whose comment says that a host may supply them is
/// left out: the library loads those only when the host has them.
std::vector<NamedId> idsOf(const CString& header)
{
    const std::string text = readText(header);
    const bool dialogHeader = text.find("#define IDD_") != std::string::npos;
    static const std::regex define(R"(^#define\s+(\w+)\s+(KX_STATUS\()?(0x[0-9A-Fa-f]+|\d+)\)?)");
    std::vector<NamedId> ids;
    bool hostMaySupply = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            hostMaySupply = false;
        else if (line.rfind("//", 0) == 0 && line.find("a host may supply") != std::string::npos)
            hostMaySupply = true;
        std::smatch found;
        if (hostMaySupply || !std::regex_search(line, found, define))
            continue;
        const std::string name = found[1];
        ids.push_back({name, std::stoul(found[3], nullptr, 0), typeOf(name, found[2].matched, dialogHeader)});
    }
    return ids;
}

bool holds(HMODULE module, const NamedId& id)
{
    if (id.type == RT_STRING) {
        const wchar_t* text = nullptr;
        return LoadStringW(module, UINT(id.id), reinterpret_cast<wchar_t*>(&text), 0) > 0;
    }
    return FindResourceW(module, MAKEINTRESOURCEW(id.id), id.type) != nullptr;
}

TEST(Resources, NamedByTheIdsHeadersLieInTheLanguageDllOrTheFramework)
{
    std::vector<CString> headers;
    for (const CString& name : namesIn(treePath(L"shared/interfaces/kxlib/ids")))
        headers.push_back(treePath(L"shared/interfaces/kxlib/ids/") + name);
    headers.push_back(treePath(L"platform/framework/include/kxframe/resource_ids.h"));

    const HMODULE language = loaded(L"kxlibu-3-0_res_en.dll");
    const HMODULE framework = loaded(L"kxframe-1-0.dll");
    int checked = 0;
    for (const CString& header : headers)
        for (const NamedId& id : idsOf(header)) {
            if (!id.type)
                continue;
            ++checked;
            EXPECT_TRUE(holds(language, id) || holds(framework, id))
                << id.name << " (" << id.id << ") of " << afx::narrow(header.GetString(), CP_UTF8)
                << " is in neither module";
        }
    EXPECT_GT(checked, 100) << "the headers were not read";
}

// No id names these: a cursor missing under one of them would load as null, and a view would pan with no cursor.
TEST(Resources, LoadedByNameLieInTheLanguageDll)
{
    const HMODULE language = loaded(L"kxlibu-3-0_res_en.dll");
    for (const wchar_t* cursor :
         {L"2DPAN", L"PAN", L"SCROLL", L"EAST", L"WEST", L"SOUTH", L"NORTH", L"NE", L"NW", L"SE", L"SW"})
        EXPECT_NE(FindResourceW(language, cursor, RT_GROUP_CURSOR), nullptr)
            << afx::narrow(cursor, CP_UTF8) << " is not a cursor of the language DLL";
}

/// A resource that the code names by a string of its own, where it is loaded.
struct NamedResource
{
    std::string name;
    LPCWSTR type;
    std::string where;
};

/// The resources that the code of `folder` loads by a literal name: the loaders of cursors, bitmaps and icons, and
/// the search for a resource of a given type. Names that a host passes in are the host's to supply.
std::vector<NamedResource> namedLoadsIn(const wchar_t* folder)
{
    static const std::pair<std::regex, LPCWSTR> loaders[] = {
        {std::regex(R"re(\b[Ll]oad\w*Cursor\w*\(\s*(?:[^,()]*,\s*)?L"(\w+)")re"), RT_GROUP_CURSOR},
        {std::regex(R"re(\b[Ll]oad\w*Bitmap\w*\(\s*(?:[^,()]*,\s*)?L"(\w+)")re"), RT_BITMAP},
        {std::regex(R"re(\b[Ll]oad\w*Icon\w*\(\s*(?:[^,()]*,\s*)?L"(\w+)")re"), RT_GROUP_ICON},
        {std::regex(R"re(\bFindResource\w*\([^,]*,\s*L"(\w+)",\s*RT_BITMAP\b)re"), RT_BITMAP},
        {std::regex(R"re(\bFindResource\w*\([^,]*,\s*L"(\w+)",\s*RT_DIALOG\b)re"), RT_DIALOG},
        {std::regex(R"re(\bFindResource\w*\([^,]*,\s*L"(\w+)",\s*RT_GROUP_CURSOR\b)re"), RT_GROUP_CURSOR},
        {std::regex(R"re(\bFindResource\w*\([^,]*,\s*L"(\w+)",\s*RT_GROUP_ICON\b)re"), RT_GROUP_ICON},
        {std::regex(R"re(\bMAKEINTRESOURCEW?\(\s*L"(\w+)"\s*\))re"), nullptr},
    };
    std::vector<NamedResource> found;
    const std::filesystem::path top(treePath(folder).GetString());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
        const std::wstring extension = entry.path().extension().wstring();
        if (extension != L".cpp" && extension != L".h")
            continue;
        // Every such call names its resource on one line; only lines with a wide literal are searched.
        std::istringstream lines(readText(entry.path().c_str()));
        for (std::string line; std::getline(lines, line);) {
            if (line.find("L\"") == std::string::npos)
                continue;
            for (const auto& [pattern, type] : loaders)
                for (std::sregex_iterator match(line.begin(), line.end(), pattern), end; match != end; ++match)
                    found.push_back({(*match)[1], type, entry.path().filename().string()});
        }
    }
    return found;
}

bool holdsNamed(HMODULE module, const NamedResource& resource)
{
    const std::wstring name(resource.name.begin(), resource.name.end());
    if (resource.type)
        return FindResourceW(module, name.c_str(), resource.type) != nullptr;
    // A name in no loader's call is looked for among the kinds that the code loads by name.
    for (const LPCWSTR type : {RT_GROUP_CURSOR, RT_BITMAP, RT_GROUP_ICON, RT_DIALOG})
        if (FindResourceW(module, name.c_str(), type))
            return true;
    return false;
}

TEST(Resources, LoadedByNameLieInTheLanguageDllOrTheFramework)
{
    const HMODULE language = loaded(L"kxlibu-3-0_res_en.dll");
    const HMODULE framework = loaded(L"kxframe-1-0.dll");
    std::set<std::string> names;
    for (const wchar_t* folder : {L"source", L"wrapper", L"platform/framework"})
        for (const NamedResource& resource : namedLoadsIn(folder)) {
            names.insert(resource.name);
            EXPECT_TRUE(holdsNamed(language, resource) || holdsNamed(framework, resource))
                << "\"" << resource.name << "\", loaded in " << resource.where << ", is in neither module";
        }
    // The panning cursors at least: else the sources were not read.
    EXPECT_GE(names.size(), 11u);
    EXPECT_TRUE(names.contains("2DPAN"));
}

TEST(Resources, OfEveryFileAndArchiveCauseLieInTheFramework)
{
    // The descriptions of the causes follow their first string one by one, each at its base plus the cause.
    const HMODULE framework = loaded(L"kxframe-1-0.dll");
    const std::pair<UINT, int> lists[] = {{AFX_IDP_FILE_NONE, CFileException::endOfFile},
                                          {AFX_IDP_ARCH_NONE, CArchiveException::bufferFull}};
    for (const auto& [base, last] : lists)
        for (int cause = 0; cause <= last; ++cause) {
            const wchar_t* text = nullptr;
            EXPECT_GT(LoadStringW(framework, base + cause, reinterpret_cast<wchar_t*>(&text), 0), 0)
                << "cause " << cause << " of the list at " << base;
        }
}

} // namespace
} // namespace kxtest
