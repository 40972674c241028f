// Makes a failed `new` throw the framework's memory exception.
//
// Every module of the process shares one C++ runtime DLL, whose operator new calls the one new-handler of the
// process, so installing it here reaches every module that uses the framework. The nothrow forms catch whatever the
// handler throws and still return null.
#include <kxframe/exception.h>

#include <new>

namespace {

void throwMemoryException()
{
    AfxThrowMemoryException();
}

const struct NewHandlerInstaller
{
    NewHandlerInstaller() { std::set_new_handler(&throwMemoryException); }
} installer;

} // namespace
