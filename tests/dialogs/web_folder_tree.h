// A made-up tree of web folders in the shell's namespace, put where the library finds the user's network places.
#pragma once

#include "support/faults.h"

#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

namespace kxtest {

/// How the tree gives an item's names: the three forms of the shell's string record.
enum class NameForm
{
    wide,
    ansi,
    offset
};

/// One folder or file of the tree. Its URL is its parsing name unless `tip` gives it through the information tip.
struct WebNode
{
    std::wstring name;
    std::wstring parsingName;
    std::wstring tip;
    bool folder = false;
    NameForm form = NameForm::wide;
    bool unreadableName = false;
    /// The next listing of this folder fails.
    bool failListing = false;
    std::vector<std::unique_ptr<WebNode>> children;

    WebNode& addFolder(const std::wstring& name, const std::wstring& url);
    WebNode& addFile(const std::wstring& name, const std::wstring& url);
};

/// While it lives, the library's desktop folder is the system's, except that the network places bind to `root`.
/// The tree's folders, listings, icons and tips are the tree's own.
class WebFolderTree
{
public:
    WebFolderTree();
    WebFolderTree(const WebFolderTree&) = delete;
    ~WebFolderTree();

    WebNode root;
    /// How often a folder of the tree was listed.
    int listings = 0;

private:
    std::unique_ptr<ImportPatch> m_patch;
};

} // namespace kxtest
