#!/usr/bin/env python3
"""The code-size check: what it counts as a function, what it skips as text,
and how its exit status and allow-list behave."""

import importlib.util
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                      "check-code-size.py")
_spec = importlib.util.spec_from_file_location("check_code_size", SCRIPT)
check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check)


def functions(src, limit=0):
    """{name: lines} of every function in src longer than limit."""
    found = check.long_functions(check.strip_code(textwrap.dedent(src)), limit)
    return {name: lines for name, _, lines in found}


def body(lines):
    return "".join(f"    x += {i};\n" for i in range(lines))


class WhatCountsAsAFunction(unittest.TestCase):
    def test_kinds_of_function(self):
        cases = [
            ("free", "int f(int a) {\n  return a;\n}\n", {"f": 3}),
            ("member outside its class", "int A::f() const noexcept {\n}\n", {"A::f": 2}),
            ("trailing return", "auto f() -> std::vector<int> {\n}\n", {"f": 2}),
            ("inline in a class", "struct S {\n  int f() const {\n    return 1;\n  }\n};\n",
             {"f": 3}),
            ("nested namespaces", "namespace a::b {\nnamespace {\nvoid g()\n{\n}\n}\n}\n",
             {"g": 2}),
            ("extern C block", 'extern "C" {\nvoid h() {\n}\n}\n', {"h": 2}),
            ("constructor, parenthesised members", "A::A() : a_(1), b_(2) {\n}\n",
             {"A::A": 2}),
            ("constructor, braced members", "A::A()\n    : a_{1}, b_{f(2)} {\n  go();\n}\n",
             {"A::A": 3}),
            ("constructor, braced base argument", "A::A(int p)\n    : B({1, 2}, p) {\n}\n",
             {"A::A": 2}),
            ("operator call", "bool Less::operator()(int a, int b) const {\n}\n",
             {"Less::operator()": 2}),
            ("lambda held at namespace level", "const auto twice = [](int a) {\n  return a;\n};\n",
             {"twice": 3}),
        ]
        for name, src, expected in cases:
            with self.subTest(name):
                self.assertEqual(functions(src), expected)

    def test_not_functions(self):
        cases = [
            ("class body", "class A : public B<int> {\n  int a_{0};\n  int b_ = 1;\n};\n"),
            ("enum", "enum class Kind : int {\n  One,\n  Two\n};\n"),
            ("table", "const Row rows[] = {\n  {1, 2},\n  {3, 4},\n};\n"),
            ("braced variable", "std::vector<int> v{\n  1,\n  2};\n"),
            ("array braced without =", "int a[2] {\n  1,\n  2};\n"),
        ]
        for name, src in cases:
            with self.subTest(name):
                self.assertEqual(functions(src), {})

    def test_lambdas_and_blocks_count_inside_their_function(self):
        src = """
            void f() {
              auto g = [&](int a) {
                if (a) {
                  return;
                }
              };
              struct Local { void m() {
              } };
            }
            """
        self.assertEqual(functions(src), {"f": 9})

    def test_length_runs_from_brace_to_brace(self):
        src = "void f()\n{\n" + body(58) + "}\n"
        self.assertEqual(functions(src), {"f": 60})
        self.assertEqual(functions(src, 60), {})
        self.assertEqual(functions(src, 59), {"f": 60})
        found = check.long_functions(check.strip_code("\n\n" + src), 59)
        self.assertEqual(found[0][1], 4, "reported at the line of its opening brace")


class WhatIsSkippedAsText(unittest.TestCase):
    def test_braces_in_text_do_not_count(self):
        cases = [
            ("line comment", "void f() {\n  // }\n  x();\n}\n", 4),
            ("block comment", "void f() {\n  /* } { */\n  x();\n}\n", 4),
            ("string", 'void f() {\n  s = "}\\"}";\n  x();\n}\n', 4),
            ("character", "void f() {\n  c = '}';\n  d = '\\'';\n}\n", 4),
            ("prefixed character", "void f() {\n  c = u8'}';\n  d = L'{';\n}\n", 4),
            ("raw string", 'void f() {\n  s = R"x(\n}")\n)x";\n}\n', 5),
            ("prefixed raw string", 'void f() {\n  s = u8R"(}\n{)";\n}\n', 4),
            ("digit separators", "void f() {\n  n = 0xFF'FF + 1'000'000 + g('}');\n  c = '{';\n}\n", 4),
            ("preprocessor", "void f() {\n#define OPEN {\n  x();\n}\n", 4),
            ("continued macro", "#define M(a) \\\n  { a; \\\n  }\nvoid f() {\n  x();\n}\n", 3),
        ]
        for name, src, lines in cases:
            with self.subTest(name):
                self.assertEqual(functions(src), {"f": lines})

    def test_line_numbers_survive_stripping(self):
        src = '/* one\ntwo */ const char* s = R"(\n\n)";\nvoid f() {\n}\n'
        stripped = check.strip_code(src)
        self.assertEqual(len(stripped), len(src))
        self.assertEqual(stripped.count("\n"), src.count("\n"))
        self.assertEqual(check.long_functions(stripped, 0)[0][1], 5)

    def test_unmatched_braces_are_an_error(self):
        for src in ("void f() {\n", "void f() {\n}\n}\n"):
            with self.subTest(src):
                with self.assertRaises(ValueError):
                    functions(src)


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.addCleanup(self.root.cleanup)

    def write(self, path, text):
        full = os.path.join(self.root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *args):
        return subprocess.run([sys.executable, SCRIPT, "--root", self.root.name, *args],
                              capture_output=True, text=True, timeout=60)

    def test_limits_and_exit_status(self):
        at_limit_file = "void f() {}\n" * 500
        at_limit_function = "void f()\n{\n" + body(58) + "}\n"
        self.write("calc/Fine.cpp", at_limit_file)
        self.write("ui/Fine.h", at_limit_function)
        self.write("app/notes.txt", "x\n" * 900)  # not a source
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(result.stdout, "")

        self.write("calc/Long.cpp", at_limit_file + "\n")
        self.write("ui/sub/Long.h", "void g()\n{\n" + body(59) + "}\n")
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        lines = result.stdout.splitlines()
        self.assertEqual(len(lines), 2, result.stdout)
        self.assertRegex(result.stdout, r"calc/Long.cpp: 501 lines")
        self.assertRegex(result.stdout, r"ui/sub/Long.h:2: g is 61 lines")

    def test_unreadable_braces_fail(self):
        self.write("calc/Broken.cpp", "void f() {\n")
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("calc/Broken.cpp: braces not matched", result.stdout)

    def test_allow_list(self):
        self.write("ui/Big.cpp", "void f() {}\n" * 501)
        self.write("ui/Other.cpp", "void f() {}\n" * 501)
        self.write("tools/code-size-allow.txt", "# for now\nui/Big.cpp\nui/Gone.cpp  # moved\n")
        result = self.run_check()
        self.assertEqual(result.returncode, 1, "one file not on the list still fails")
        self.assertIn("ui/Big.cpp: 501 lines (at most 500) [allowed for now]", result.stdout)
        self.assertIn("ui/Other.cpp: 501 lines", result.stdout)
        self.assertIn("ui/Gone.cpp: on the allow-list but within the limits", result.stdout)

        self.write("ui/Other.cpp", "void f() {}\n")
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("[allowed for now]", result.stdout)

    def test_named_paths_only(self):
        self.write("calc/Long.cpp", "void f() {}\n" * 501)
        self.write("ui/Short.cpp", "void f() {}\n")
        self.write("tools/code-size-allow.txt", "calc/Long.cpp\n")
        result = self.run_check("ui")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, "", "an entry outside the paths checked is not stale")
        self.assertEqual(self.run_check("--allow", "", "calc/Long.cpp").returncode, 1)


if __name__ == "__main__":
    unittest.main()
