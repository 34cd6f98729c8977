#!/usr/bin/env python3
"""The manual renderer's platform words: a text written once for both
platforms keeps each platform's own words and loses the other's, with no
stray blank, indent or broken paragraph left where they stood."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "manual"))
import render_manual  # noqa: E402


def rendered(source, platform, form):
    """SOURCE rendered for PLATFORM as FORM (man or text)."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "page.md")
        with open(path, "w", encoding="utf-8") as file:
            file.write(source)
        blocks = render_manual.parse_blocks(render_manual.read_source(path, platform))
    return render_manual.render_man(blocks, {}) if form == "man" else render_manual.render_text(blocks)


class PlatformWords(unittest.TestCase):
    def test_each_platform_keeps_its_words_alone(self):
        cases = [  # line, on linux, on windows
            ("created <!-- linux: with mode 0600 --> when", "created with mode 0600 when", "created when"),
            ("standard error <!-- linux: (the journal) -->; then", "standard error (the journal); then",
             "standard error; then"),
            ("a <!-- linux: symbolic link --> <!-- windows: link (a reparse point) --> or",
             "a symbolic link or", "a link (a reparse point) or"),
            ("(one line<!-- windows: , ended by CR LF -->):", "(one line):", "(one line, ended by CR LF):"),
            ("  <!-- windows: C:\\\\x --> stays indented", "  stays indented", "  C:\\\\x stays indented"),
            ("no platform words here", "no platform words here", "no platform words here"),
        ]
        for line, linux, windows in cases:
            with self.subTest(line=line):
                self.assertEqual(render_manual.select_platform_words(line, "linux"), linux)
                self.assertEqual(render_manual.select_platform_words(line, "windows"), windows)

    def test_a_line_of_the_other_platform_alone_goes_without_splitting_its_paragraph(self):
        source = "**TERM**\n: first words\n  <!-- windows: the Windows line -->\n  last words\n"
        self.assertEqual(render_manual.select_platform_words("<!-- windows: x -->", "linux"), None)
        man = rendered(source, "linux", "man")
        self.assertEqual(man.count(".TP"), 1, man)
        self.assertNotIn(".IP", man)
        self.assertIn("first words\nlast words", man)
        text = rendered(source, "windows", "text")
        self.assertIn("first words the Windows line last words", text)

    def test_platform_blocks_and_words_of_an_included_part(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "part.md"), "w", encoding="utf-8") as file:
                file.write("<!-- if linux -->\n**NAME**\n: Linux\n<!-- end -->\n<!-- if windows -->\n"
                           "NAME. Windows\n<!-- end -->\n  shared <!-- linux: words -->.\n")
            page = os.path.join(folder, "page.md")
            with open(page, "w", encoding="utf-8") as file:
                file.write("# SECTION\n<!-- include part.md -->\n")
            linux = render_manual.render_text(render_manual.parse_blocks(render_manual.read_source(page, "linux")))
            windows = render_manual.render_text(
                render_manual.parse_blocks(render_manual.read_source(page, "windows")))
        self.assertIn("  NAME            Linux shared words.", linux)
        self.assertIn("NAME. Windows shared.", windows)


class BulletsGoOn(unittest.TestCase):
    # A bullet's command line and the text after it stay in the list, not
    # a broken-off block of their own.
    SOURCE = ("- First words of the item, then a command:\n\n  ```\n  tscon %SESSIONNAME% /dest:console\n"
              "  ```\n\n  and the item's last words.\n- The next item.\n\nA paragraph.\n")

    def test_as_plain_text(self):
        self.assertEqual(rendered(self.SOURCE, "windows", "text"),
                         "  - First words of the item, then a command:\n"
                         "      tscon %SESSIONNAME% /dest:console\n"
                         "    and the item's last words.\n"
                         "  - The next item.\n"
                         "\n"
                         "A paragraph.\n")

    def test_as_a_manual_page(self):
        man = rendered(self.SOURCE, "linux", "man")
        self.assertIn('.IP "" 2\n.RS 4\n.nf\n\\&tscon %SESSIONNAME% /dest:console\n.fi\n.RE\n', man)
        self.assertIn('.IP "" 2\nand the item\'s last words.\n', man)


if __name__ == "__main__":
    unittest.main()
