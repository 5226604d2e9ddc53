#!/usr/bin/env python3
"""Keeps product sources small enough to read: no file over 500 lines and no
function body over 60 lines.

A function is a brace block opened at namespace or class level after a
parameter list (or a constructor's member initialisers); its length runs from
the line of its opening brace to the line of its closing one. Lambdas and
local classes count inside the function that holds them. Comments, string and
character literals and preprocessor lines are blanked before the braces are
matched, so a brace in a text or a comment never counts.

Files named in the allow-list (one path a line, from the repository's root;
"#" starts a comment) are still reported, but do not fail the check.

Usage: check-code-size.py [--root DIR] [--allow FILE] [PATH...]
PATH defaults to calc, ui and app under the root; a folder is searched for
.cpp and .h files.
"""

import argparse
import os
import re
import sys

MAX_FILE_LINES = 500
MAX_FUNCTION_LINES = 60
SOURCE_SUFFIXES = (".cpp", ".h")
DEFAULT_PATHS = ("calc", "ui", "app")

_RAW_STRING = re.compile(r'R"([^()\\\s]{0,16})\(')
_STRING_PREFIXES = ("u8", "u", "U", "L")


def _blank(text):
    """The text with everything but its line breaks made spaces."""
    return re.sub(r"[^\n]", " ", text)


def _number_before(src, i):
    """Whether the token that ends at src[i-1] is a number, so that a quote
    at src[i] is a digit separator (1'000'000), not a character literal."""
    j = i
    while j > 0 and (src[j - 1].isalnum() or src[j - 1] in "_."):
        j -= 1
    return j < i and src[j].isdigit()


def _literal_prefix_ok(src, i):
    """Whether the identifier characters just before src[i] are nothing or a
    string prefix (u8, u, U, L), so src[i] starts a literal."""
    j = i
    while j > 0 and (src[j - 1].isalnum() or src[j - 1] == "_"):
        j -= 1
    word = src[j:i]
    return word == "" or word in _STRING_PREFIXES


def strip_code(src):
    """The source with comments, literals and preprocessor lines blanked;
    every character keeps its place, so line numbers stay."""
    out = []
    i = 0
    n = len(src)
    line_start = True
    while i < n:
        c = src[i]
        if line_start and c == "#":
            j = i
            while True:
                k = src.find("\n", j)
                if k < 0:
                    k = n
                    break
                if k > 0 and src[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            out.append(_blank(src[i:k]))
            i = k
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            # A line comment ending in a backslash goes on to the next line.
            while j < n and j > 0 and src[j - 1] == "\\":
                k = src.find("\n", j + 1)
                j = n if k < 0 else k
            out.append(_blank(src[i:j]))
            i = j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(_blank(src[i:j]))
            i = j
            continue
        if c == "R" and src.startswith('R"', i) and _literal_prefix_ok(src, i):
            m = _RAW_STRING.match(src, i)
            if m:
                end = ")" + m.group(1) + '"'
                j = src.find(end, m.end())
                j = n if j < 0 else j + len(end)
                out.append('""' + _blank(src[i + 2 : j]))
                i = j
                continue
        if c == '"' or (c == "'" and not _number_before(src, i)):
            j = i + 1
            while j < n and src[j] != c and src[j] != "\n":
                if src[j] == "\\":
                    j += 1
                j += 1
            j = min(j + 1, n)
            out.append(c + c + _blank(src[i + 2 : j]) if j - i >= 2 else c)
            i = j
            continue
        out.append(c)
        i += 1
    return "".join(out)


_QUALIFIERS = r"(?:\s*(?:const|volatile|override|final|noexcept(?:\s*\(\s*\w*\s*\))?|mutable|&&|&))*"
_FUNCTION_HEAD = re.compile(r"\)" + _QUALIFIERS + r"(?:\s*->[^;{}=]*)?\s*$")
_LAMBDA_HEAD = re.compile(r"[=(,]\s*\[[^\[\]]*\]\s*$")
_NAMESPACE_HEAD = re.compile(r"(?:\bnamespace\b[\w\s:]*|\bextern\s*\"\")\s*$")
_CLASS_HEAD = re.compile(r"\b(?:class|struct|union|enum)\b[^;{}()]*$")
_INIT_HEAD = re.compile(r"[\w>]\s*$")
_NAME = re.compile(
    r"((?:~?[A-Za-z_]\w*\s*(?:<[^<>;{}()]*>)?\s*::\s*)*"
    r"(?:operator\s*(?:\(\s*\)|[^\s(]+)|~?[A-Za-z_]\w*))\s*\("
)


def _function_name(head):
    held = re.search(r"(\w+)\s*=\s*\[[^\[\]]*\][^=]*$", head)
    if held:
        return held.group(1)  # a lambda held in a variable
    for m in _NAME.finditer(head):
        name = re.sub(r"\s+", "", m.group(1))
        last = name.split("::")[-1]
        if last.startswith("Q_") or re.fullmatch(r"[A-Z][A-Z0-9]*_[A-Z0-9_]*", last):
            continue  # a macro before the declaration
        return name
    return "function"


class Finding:
    def __init__(self, path, line, message):
        self.path = path
        self.line = line
        self.message = message

    def __str__(self):
        where = self.path if self.line is None else f"{self.path}:{self.line}"
        return f"{where}: {self.message}"


def _line_of(code, pos):
    return code.count("\n", 0, pos) + 1


def long_functions(code, limit=MAX_FUNCTION_LINES):
    """(name, first line, lines) of every function body longer than limit,
    or raises ValueError where the braces do not match."""
    found = []
    stack = []  # (kind, open position, head text)
    head_start = 0
    last_closed_init = -1
    for m in re.finditer(r"[{};]", code):
        ch = m.group()
        pos = m.start()
        outer = all(kind in ("namespace", "class") for kind, _, _ in stack)
        if ch == ";":
            if outer:
                head_start = pos + 1
            continue
        if ch == "{":
            head = code[head_start:pos]
            pre = head.rstrip()
            kind = "block"
            if outer:
                if _NAMESPACE_HEAD.search(pre):
                    kind = "namespace"
                elif _FUNCTION_HEAD.search(pre) or _LAMBDA_HEAD.search(pre):
                    kind = "function"
                elif pre.endswith("}") and last_closed_init == len(pre) - 1 + head_start:
                    kind = "function"  # after a member initialiser a{x}
                elif _CLASS_HEAD.search(pre):
                    kind = "class"
                elif _INIT_HEAD.search(pre):
                    kind = "init"  # a member's or a variable's braced value
            stack.append((kind, pos, head))
            if kind in ("namespace", "class", "function"):
                head_start = pos + 1
            continue
        if not stack:
            raise ValueError(f"line {_line_of(code, pos)}: '}}' without its '{{'")
        kind, opened, head = stack.pop()
        if kind == "function":
            first = _line_of(code, opened)
            lines = _line_of(code, pos) - first + 1
            if lines > limit:
                found.append((_function_name(head), first, lines))
        if kind == "init":
            last_closed_init = pos
        elif kind != "block" and all(k in ("namespace", "class") for k, _, _ in stack):
            head_start = pos + 1  # a braced value, as in f({1, 2}), goes on the head
    if stack:
        raise ValueError(f"line {_line_of(code, stack[-1][1])}: '{{' never closed")
    return found


def check_file(path, shown, max_file=MAX_FILE_LINES, max_function=MAX_FUNCTION_LINES):
    with open(path, encoding="utf-8") as f:
        src = f.read()
    findings = []
    lines = src.count("\n") + (0 if src.endswith("\n") or not src else 1)
    if lines > max_file:
        findings.append(Finding(shown, None, f"{lines} lines (at most {max_file})"))
    try:
        for name, first, length in long_functions(strip_code(src), max_function):
            findings.append(
                Finding(shown, first, f"{name} is {length} lines long (at most {max_function})")
            )
    except ValueError as e:
        findings.append(Finding(shown, None, f"braces not matched, {e}"))
    return findings


def source_files(root, paths):
    for p in paths:
        full = os.path.join(root, p)
        if os.path.isfile(full):
            yield full
            continue
        for folder, dirs, files in os.walk(full):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def read_allow_list(path):
    if not path or not os.path.exists(path):
        return set()
    allowed = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            entry = line.split("#", 1)[0].strip()
            if entry:
                allowed.add(os.path.normpath(entry))
    return allowed


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--allow", default=None, help="allow-list file")
    parser.add_argument("paths", nargs="*")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    allow_path = args.allow
    if allow_path is None:
        allow_path = os.path.join(root, "tools", "code-size-allow.txt")
    allowed = read_allow_list(allow_path)

    failed = False
    used = set()
    seen = set()
    for path in source_files(root, args.paths or DEFAULT_PATHS):
        shown = os.path.normpath(os.path.relpath(path, root))
        seen.add(shown)
        findings = check_file(path, shown)
        if not findings:
            continue
        if shown in allowed:
            used.add(shown)
            for f in findings:
                print(f"{f} [allowed for now]")
        else:
            failed = True
            for f in findings:
                print(f)
    missing = {e for e in allowed if not os.path.exists(os.path.join(root, e))}
    for entry in sorted(((allowed & seen) | missing) - used):
        print(f"{entry}: on the allow-list but within the limits; take it off the list")
    if failed:
        print(
            f"code size: split the files over {MAX_FILE_LINES} lines and the functions "
            f"over {MAX_FUNCTION_LINES} lines named above",
            file=sys.stderr,
        )
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
