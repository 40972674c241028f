// An extension library for the framework's tests, loaded at run time. Its one class, CExtensionWidget, is created by
// name. Besides a string of its own it has its own text for AFX_IDS_UNNAMED_FILE, which the framework has too.
#pragma once

#define BASE_EXTENSION_STRING 0x7A00

#ifndef RC_INVOKED

#include <cstddef>

inline constexpr wchar_t kExtensionFile[] = L"base_extension_tests.dll";
inline constexpr wchar_t kExtensionText[] = L"Text of the extension";
inline constexpr wchar_t kExtensionUnnamedFile[] = L"the extension's unnamed file";

/// Joins the extension to the current module state, as a regular DLL's start-up does.
using JoinExtensionFunction = void();
/// Throws a file exception for ERROR_SHARING_VIOLATION naming "shared.txt".
using ThrowFromExtensionFunction = void();
/// Allocates `size` bytes with new and frees them.
using AllocateInExtensionFunction = void(size_t size);

#endif
