"""Holds the library's export table against its public headers.

Usage: exports.py DLL PUBLIC_HEADERS [INTERNAL_SOURCES...]

Every class or function that a public header declares with KXLIB_API must be exported, with each member that the
class declares and does not define inline; every export must belong to such a declaration, or to one that an internal
header marks with KX_TEST_EXPORT (the seams that the tests reach in the DLL). The library's internal helpers (INTERNAL)
are exported under no marker: a public header may not mark them, and nothing of them may be in the table. Prints one
line for each fault and ends with 1 when there is any.
"""

import os
import re
import subprocess
import sys

EXPORT = "KXLIB_API"
TEST_EXPORT = "KX_TEST_EXPORT"

# The helpers that hosts reach only through the exported classes and functions: the themes' drawing objects, the kinds
# of image, the server thread, the side streams, the tag-length-value descriptors, the printer kinds, the font face
# and the carrier of an error chain through an exception.
INTERNAL = {
    "KXThemeSelect", "KXThemeGuideline", "KXThemeRulerHilite",
    "KXDIBImage", "KXMetafileImage", "KXOleImage", "KXDecodedImage",
    "KXDLLServerThread", "KXDLLServerThreadWnd",
    "KXSlipStream",
    "TLVDescriptor", "TLVMemory", "TLVByteStream", "TLVStream", "TLVFile",
    "SpecificPrinter", "DefaultPrinter", "UnPrinter",
    "TypeFace",
    "KXReturnException",
}


def exported_names(dll):
    table = subprocess.run(["llvm-readobj-19", "--coff-exports", dll], check=True, capture_output=True, text=True)
    names = re.findall(r"^\s*Name: (\S+)$", table.stdout, re.M)
    plain = subprocess.run(["llvm-cxxfilt-19"], input="\n".join(names) + "\n", check=True, capture_output=True,
                           text=True).stdout.splitlines()
    return list(zip(names, plain))


def without_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    # A directive is no declaration; macro bodies would only confuse the reader below. The framework's interface
    # parts are nested classes that the class's own export does not cover.
    text = re.sub(r"^\s*#(?:[^\n]*\\\n)*[^\n]*", " ", text, flags=re.M)
    return re.sub(r"BEGIN_\w*INTERFACE_PART\(.*?END_INTERFACE_PART\w*\([^)]*\)", " ", text, flags=re.S)


def without_templates(name):
    while True:
        shorter = re.sub(r"<[^<>]*>", "", name)
        if shorter == name:
            return name.strip()
        name = shorter


def matching_brace(text, start):
    depth = 0
    for index in range(start, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return index
    return len(text)


def statements(body):
    """The declarations at the top level of a class body, and whether each was defined in place."""
    current, index = "", 0
    while index < len(body):
        char = body[index]
        if char == "{":
            end = matching_brace(body, index)
            yield current, True
            current, index = "", end + 1
            while index < len(body) and body[index] in " \t\n;":
                index += 1
            continue
        if char == ";":
            yield current, False
            current = ""
        else:
            current += char
        index += 1


SKIPPED = re.compile(r"^\s*(?:friend|typedef|using|enum|static_assert|template|class|struct|union|inline)\b")


def member_name(declaration, class_name):
    """The name that a declared member is exported under, or None when it is exported under none of its own."""
    text = re.sub(r"^\s*(?:(?:public|protected|private)\s*:\s*)+", "", declaration).strip()
    if not text or SKIPPED.match(text) or re.search(r"=\s*(?:0|default|delete)\s*$", text):
        return None
    if re.match(r"^[A-Z_][A-Z0-9_]*\s*\(", text):
        return None  # a framework macro, such as a message map
    operator = re.search(r"\boperator\s*([^\s(\w][^(]*|\(\))\s*\(", text)
    if operator:
        return "operator" + operator.group(1).replace(" ", "")
    if re.search(r"\boperator\b", text):
        return None  # a conversion, spelt differently by the demangler
    paren = text.find("(")
    if paren >= 0:
        head = text[:paren]
        if "=" in head or head.rstrip().endswith(("*", "&")) and re.search(r"\(\s*[*&]", text):
            return None
        if re.search(r"\(\s*[*&]", text[paren:paren + 3]):
            return None  # a pointer to a function
        found = re.search(r"(~?\w+)\s*$", head)
        return found.group(1) if found else None
    if re.match(r"^(?:static\s+)(?!constexpr|inline)", text) and "=" not in text:
        found = re.search(r"(\w+)\s*(?:\[[^\]]*\])?\s*$", text)
        return found.group(1) if found else None
    return None


class Declarations:
    def __init__(self, marker):
        self.marker = marker
        self.classes = {}  # name: [(file, member)]
        self.functions = set()
        self.instances = set()  # explicit instantiations: names with their template arguments, spaced as given

    def read(self, path):
        text = without_comments(open(path, encoding="utf-8").read())
        for found in re.finditer(r"\b(?:class|struct)\s+" + self.marker + r"\s+(\w+)[^;{]*\{", text):
            end = matching_brace(text, found.end() - 1)
            members = [member_name(statement, found.group(1))
                       for statement, inline in statements(text[found.end():end]) if not inline]
            self.classes[found.group(1)] = [(path, name) for name in members if name]
        for found in re.finditer(r"extern\s+template\s+(?:class|struct)\s+" + self.marker + r"\s+([^;]+);", text):
            self.instances.add(re.sub(r"\s+", "", found.group(1).replace("KXLib300::", "")))
        outside = re.sub(r"\b(?:class|struct)\s+" + self.marker + r"\s+\w+[^;{]*\{", "", text)
        for found in re.finditer(self.marker + r"\s+[^;{]*?(\boperator\s*[^\s(\w]+|\w+)\s*(?:\(|;|\[)", outside):
            self.functions.add(found.group(1).replace(" ", ""))


OPERATOR = re.compile(r"\boperator\s*(<<=|>>=|<<|>>|<=|>=|->|<|>|\(\)|\[\]|[^\s\w(]+)")


def owner(plain):
    """The names that an export is qualified with, outermost first, and whether it is a member of the last class."""
    plain = re.sub(r"^(?:non-virtual thunk to |virtual thunk to |guard variable for )", "", plain)
    data = re.match(r"^(?:vtable|typeinfo|typeinfo name|VTT|construction vtable) for (.*)$", plain)
    if data:
        plain = data.group(1)
    operators = []
    plain = OPERATOR.sub(lambda found: operators.append(found.group(1)) or f"operator@{len(operators) - 1}", plain)
    depth, cut = 0, len(plain)
    for index, char in enumerate(plain):
        if char == "<":
            depth += 1
        elif char == ">":
            depth -= 1
        elif char == "(" and depth == 0:
            cut = index
            break
    name = without_templates(plain[:cut])
    name = name.split()[-1] if name.split() else name  # drop a return type
    name = re.sub(r"operator@(\d+)", lambda found: "operator" + operators[int(found.group(1))], name)
    parts = [part for part in name.split("::") if part not in ("KXLib300", "")]
    # Members are a class's functions and static data; its tables and type records are not.
    return parts, not data


def read_headers(folders, marker):
    declared = Declarations(marker)
    for top in folders:
        for folder, _, files in os.walk(top):
            for file in sorted(files):
                if file.endswith(".h"):
                    declared.read(os.path.join(folder, file))
    return declared


def main(dll, public_folder, *internal_folders):
    declared = read_headers([public_folder], EXPORT)
    internal = read_headers(internal_folders, TEST_EXPORT)
    templates = {without_templates(instance) for instance in declared.instances}

    faults, for_tests = [], set()
    for name in sorted(INTERNAL & (set(declared.classes) | declared.functions)):
        faults.append(f"{name} is internal to the library but declared with {EXPORT} in a public header")
    members = {}
    for _, plain in exported_names(dll):
        parts, member = owner(plain)
        if INTERNAL & set(parts):
            faults.append(f"exported, but internal to the library: {plain}")
            continue
        classes = [part for part in parts if part in declared.classes]
        if classes:
            for name in classes:
                members.setdefault(name, set())
            if member and len(parts) > 1 and parts[-2] in declared.classes:
                members[parts[-2]].add(parts[-1])
            continue
        free = [part for part in parts if part in declared.functions or part in templates]
        if free:
            members.setdefault(free[0], set())
            continue
        inside = [part for part in parts if part in internal.classes or part in internal.functions]
        if inside:
            for_tests.add(inside[0])
            continue
        faults.append(f"exported, but declared with {EXPORT} in no public header nor with {TEST_EXPORT} in an internal "
                      f"one: {plain}")

    for name, declared_members in sorted(declared.classes.items()):
        if name not in members:
            faults.append(f"class {name} is declared with {EXPORT} but nothing of it is exported")
            continue
        for path, member in declared_members:
            # Windows' headers rename some names to their wide forms, which are then what is exported.
            if not {member, member + "W"} & members[name]:
                faults.append(f"{name}::{member} is declared in {os.path.basename(path)} but not exported")
    for name in sorted(declared.functions - set(members)):
        faults.append(f"{name} is declared with {EXPORT} but not exported")
    for name in sorted(templates - set(members)):
        faults.append(f"{name} is declared as an exported instantiation but not exported")

    for fault in faults:
        print(fault)
    print(f"{len(faults)} fault(s) in {len(declared.classes)} classes and {len(declared.functions)} functions")
    if for_tests:
        print(f"exported from internal headers with {TEST_EXPORT}: {' '.join(sorted(for_tests))}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
