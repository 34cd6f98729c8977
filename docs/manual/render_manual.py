#!/usr/bin/env python3
"""Renders the manual's one source (a small Markdown subset) as a manual page,
as plain text (the Windows read-me) or as Markdown (the docs pages).

    render_manual.py --format man|text|markdown --platform linux|windows
                     [--define NAME=VALUE]... [--crlf] SOURCE OUTPUT

The subset, so that every output can be made from it without guessing:

  % Title                    first line only: the plain text's title
  # Heading, ## Heading      a section, a subsection
  a paragraph                lines up to a blank line; a line ending in a
                             backslash breaks there
  - item                     a bullet; its further lines indented by two;
                             after a blank line, lines (or ``` text) indented
                             by two continue it
  term                       a definition: the term alone on its line, then
  : text                     its text, further lines indented by two; after
                             a blank line, lines indented by two continue it
  ```  ...  ```              text shown as it is (indented by two inside a
                             definition)
  **bold**, *italic*, `literal`, [text](target), \\* for a literal *

Directives, HTML comments so that a Markdown viewer hides them:

  <!-- man NAME SECTION -->          the page's name and section (man only)
  <!-- note TEXT -->                 a remark for the source's reader only
  <!-- include FILE -->              FILE, relative to the including file
  <!-- if linux -->...<!-- end -->   only for that platform (or windows)
  text <!-- linux: WORDS -->, text   within a line: WORDS on that platform
                                     (or windows); elsewhere the comment
                                     and the blanks before it go (so put
                                     none after it), and a line left
                                     blank by that goes too

@NAME@ is replaced by a --define'd value everywhere, as configure_file does.
As Markdown, a line that is only a picture is left out: the installed pages
come without the pictures.
"""

import argparse
import os
import re
import sys
import textwrap

DIRECTIVE = re.compile(r"^<!--\s*(\w+)\s*(.*?)\s*-->\s*$")
PLATFORM_WORDS = re.compile(r"(\s*)<!--\s*(linux|windows):\s*(.*?)\s*-->")


def select_platform_words(line, platform):
    """LINE with its words for PLATFORM kept, and the other platform's
    dropped with the blanks before them (the line's indent stays); None when
    nothing but dropped words stood on it."""
    if not PLATFORM_WORDS.search(line):
        return line
    indent = line[:len(line) - len(line.lstrip())]
    kept = PLATFORM_WORDS.sub(
        lambda match: match.group(1) + match.group(3) if match.group(2) == platform else "", line)
    return indent + kept.lstrip() if kept.strip() else None


def read_source(path, platform, seen=()):
    """The source's lines with includes expanded and other platforms' blocks
    dropped; the `man` directive is kept for the renderer."""
    if path in seen:
        raise SystemExit(f"{path}: includes itself")
    lines = []
    skipping = []  # one entry per open `if`: True where its text is dropped
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source.read().split("\n"), 1):
            line = select_platform_words(line, platform)
            if line is None:
                continue
            match = DIRECTIVE.match(line)
            if match:
                name, argument = match.groups()
                if name == "if":
                    if argument not in ("linux", "windows"):
                        raise SystemExit(f"{path}:{number}: unknown platform {argument!r}")
                    skipping.append(argument != platform)
                    continue
                if name == "end":
                    if not skipping:
                        raise SystemExit(f"{path}:{number}: `end` without `if`")
                    skipping.pop()
                    continue
                if any(skipping):
                    continue
                if name == "include":
                    included = os.path.join(os.path.dirname(path), argument)
                    lines.extend(read_source(included, platform, seen + (path,)))
                    continue
                if name == "man":
                    lines.append(line)
                    continue
                if name == "note":
                    continue
                raise SystemExit(f"{path}:{number}: unknown directive {name!r}")
            if not any(skipping):
                lines.append(line)
    if skipping:
        raise SystemExit(f"{path}: `if` without `end`")
    return lines


def substitute(lines, defines):
    def value(match):
        name = match.group(1)
        if name not in defines:
            raise SystemExit(f"@{name}@ is not defined")
        return defines[name]

    return [re.sub(r"@([A-Z_]+)@", value, line) for line in lines]


# --- Blocks: (kind, payload) with kind one of title, heading1, heading2,
# paragraph, bullet, definition, continuation, code, manpage.


def parse_blocks(lines):
    blocks = []
    i = 0
    within = None  # "definition" or "bullet": what lines indented by two continue

    def take_indented(start):
        """Lines from START while they are indented by two, unindented."""
        taken = []
        j = start
        while j < len(lines) and lines[j].startswith("  ") and lines[j].strip():
            taken.append(lines[j][2:])
            j += 1
        return taken, j

    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if DIRECTIVE.match(line):
            blocks.append(("manpage", DIRECTIVE.match(line).group(2).split()))
            i += 1
            continue
        if i == 0 and line.startswith("% "):
            blocks.append(("title", line[2:]))
            i += 1
            continue
        if line.startswith("## "):
            blocks.append(("heading2", line[3:]))
            within = None
            i += 1
            continue
        if line.startswith("# "):
            blocks.append(("heading1", line[2:]))
            within = None
            i += 1
            continue
        fence = line.strip()
        if fence.startswith("```"):
            indented = line.startswith("  ")
            code = []
            i += 1
            while i < len(lines) and lines[i].strip() != "```":
                code.append(lines[i][2:] if indented else lines[i])
                i += 1
            i += 1
            blocks.append(("code", (code, within if indented else None)))
            continue
        if line.startswith("- "):
            rest, i = take_indented(i + 1)
            blocks.append(("bullet", [line[2:]] + rest))
            within = "bullet"
            continue
        if line.startswith("  ") and within:
            text, i = take_indented(i)
            blocks.append(("continuation", (text, within)))
            continue
        if i + 1 < len(lines) and lines[i + 1].startswith(": "):
            rest, j = take_indented(i + 2)
            blocks.append(("definition", (line, [lines[i + 1][2:]] + rest)))
            within = "definition"
            i = j
            continue
        paragraph = []
        while i < len(lines) and lines[i].strip() and not lines[i].startswith(("# ", "## ", "```", "- ")):
            paragraph.append(lines[i])
            i += 1
        blocks.append(("paragraph", paragraph))
        within = None
    return blocks


# --- Inline text: escapes, `literal`, **bold**, *italic*, [text](target).

INLINE = re.compile(r"\\(.)|`([^`]+)`|\*\*((?:\\.|[^\\])+?)\*\*|\*((?:\\.|[^\\*])+?)\*|\[([^\]]+)\]\(([^)]+)\)", re.S)


def inline_spans(text):
    """(style, text) pairs, style one of plain, literal, bold, italic."""
    spans = []
    position = 0
    for match in INLINE.finditer(text):
        if match.start() > position:
            spans.append(("plain", text[position:match.start()]))
        escaped, literal, bold, italic, link_text, target = match.groups()
        if escaped is not None:
            spans.append(("plain", escaped))
        elif literal is not None:
            spans.append(("literal", literal))
        elif bold is not None:
            spans.extend(("bold" if style == "plain" else style, part) for style, part in inline_spans(bold))
        elif italic is not None:
            spans.append(("italic", italic))
        else:
            spans.extend(inline_spans(link_text))
            if not target.startswith("#") and not target.endswith(".md") and "://" in target:
                spans.append(("plain", f" <{target}>"))
        position = match.end()
    if position < len(text):
        spans.append(("plain", text[position:]))
    return spans


ROFF_CHARACTERS = {
    "\u2014": r"\(em", "\u201c": r"\(lq", "\u201d": r"\(rq", "\u00d7": r"\(mu",
    "\u00e9": r"\('e", "\u2022": r"\(bu",
}
TEXT_CHARACTERS = {
    "\u2014": "--", "\u201c": '"', "\u201d": '"', "\u00d7": "x", "\u00e9": "e", "\u2022": "*",
}


def roff_escape(text, literal=False):
    out = []
    for character in text:
        if character == "\\":
            out.append(r"\e")
        elif character == "-":
            out.append(r"\-")
        elif character == "'" and literal:
            out.append(r"\(aq")
        else:
            out.append(ROFF_CHARACTERS.get(character, character))
    return "".join(out)


def roff_inline(text):
    out = []
    for style, part in inline_spans(text):
        if style == "plain":
            out.append(roff_escape(part))
        elif style == "italic":
            out.append(r"\fI" + roff_escape(part) + r"\fP")
        else:
            out.append(r"\fB" + roff_escape(part, literal=style == "literal") + r"\fP")
    return "".join(out)


def roff_lines(lines):
    """Running text, its lines as in the source (a span may go on over a
    line's end); a line that starts with a dot or quote would be read as a
    request."""
    rendered = roff_inline("\n".join(lines)).split("\n")
    return [r"\&" + line if line.startswith((".", "'")) else line for line in rendered]


def render_man(blocks, defines):
    out = []
    paragraph_needed = False  # a .PP before the next running text
    for kind, payload in blocks:
        if kind == "manpage":
            name, section = payload
            out.append(f'.TH {name} {section} "{defines.get("TUNZO_MANUAL_DATE", "")}" '
                       f'"Tunzo {defines.get("PROJECT_VERSION", "")}" "User Commands"')
        elif kind == "title":
            continue
        elif kind in ("heading1", "heading2"):
            macro = ".SH" if kind == "heading1" else ".SS"
            out.append(f"{macro} {roff_escape(payload)}")
            paragraph_needed = False
        elif kind == "paragraph":
            if paragraph_needed:
                out.append(".PP")
            # A backslash that ends a source line breaks the line there.
            segment = []
            for line in payload:
                if line.endswith("\\") and not line.endswith("\\\\"):
                    segment.append(line[:-1].rstrip())
                    out.extend(roff_lines(segment) + [".br"])
                    segment = []
                else:
                    segment.append(line)
            if segment:
                out.extend(roff_lines(segment))
            paragraph_needed = True
        elif kind == "bullet":
            out.append(r".IP \(bu 2")
            out.extend(roff_lines(payload))
            paragraph_needed = True
        elif kind == "definition":
            term, text = payload
            out.append(".TP")
            out.extend(roff_lines([term]))
            out.extend(roff_lines(text))
            paragraph_needed = True
        elif kind == "continuation":
            text, within = payload
            out.append('.IP "" 7' if within == "definition" else '.IP "" 2')
            out.extend(roff_lines(text))
        elif kind == "code":
            code, within = payload
            if within:
                out.append('.IP "" 7' if within == "definition" else '.IP "" 2')
            elif paragraph_needed:
                out.append(".PP")
            out.append(".RS 4")
            out.append(".nf")
            out.extend(r"\&" + roff_escape(line, literal=True) for line in code)
            out.append(".fi")
            out.append(".RE")
            paragraph_needed = True
    return "\n".join(out) + "\n"


def plain_inline(text):
    return "".join(part for _, part in inline_spans(text)).translate(str.maketrans(TEXT_CHARACTERS))


WIDTH = 70


def wrap(text, indent, first_indent=None):
    return textwrap.wrap(text, WIDTH, initial_indent=" " * (indent if first_indent is None else first_indent),
                         subsequent_indent=" " * indent, break_long_words=False, break_on_hyphens=False)


def joined(lines):
    return plain_inline(" ".join(line.strip() for line in lines))


def render_text(blocks):
    out = []

    def gap(count=1):
        while out and not out[-1]:
            out.pop()
        if out:
            out.extend([""] * count)

    for kind, payload in blocks:
        if kind == "manpage":
            continue
        if kind == "title":
            title = plain_inline(payload)
            out.extend([title, "=" * len(title)])
        elif kind == "heading1":
            gap(2)
            out.extend([plain_inline(payload).upper(), ""])
        elif kind == "heading2":
            gap()
            title = plain_inline(payload)
            out.extend([title, "-" * len(title), ""])
        elif kind == "paragraph":
            gap()
            broken = [i for i, line in enumerate(payload) if line.endswith("\\")]
            if broken:
                out.extend(plain_inline(line.rstrip("\\").rstrip()) for line in payload)
            else:
                out.extend(wrap(joined(payload), 0))
            out.append("")
        elif kind == "bullet":
            wrapped = wrap(joined(payload), 4)
            wrapped[0] = "  - " + wrapped[0][4:]
            out.extend(wrapped)
        elif kind == "definition":
            term, text = payload
            term = plain_inline(term)
            body = wrap(joined(text), 18)
            if len(term) <= 14:
                out.append("  " + term.ljust(16) + body[0][18:])
                out.extend(body[1:])
            else:
                out.append("  " + term)
                out.extend(body)
        elif kind == "continuation":
            text, within = payload
            if within == "definition":
                gap()
                out.extend(wrap(joined(text), 18))
                out.append("")
            else:  # a bullet's further text stays in the list, as its first did
                out.extend(wrap(joined(text), 4))
        elif kind == "code":
            code, within = payload
            in_bullet = within == "bullet"
            if not in_bullet:
                gap()
            indent = " " * {"definition": 18, "bullet": 6}.get(within, 2)
            out.extend((indent + line.translate(str.maketrans(TEXT_CHARACTERS))).rstrip() for line in code)
            if not in_bullet:
                out.append("")
    while out and not out[-1]:
        out.pop()
    return "\n".join(out) + "\n"


IMAGE = re.compile(r"^!\[[^\]]*\]\([^)]*\)\s*$")


def render_markdown(lines):
    """The source without its directives, and without its pictures, which
    an installed page has no file for."""
    kept = [line for line in lines if not DIRECTIVE.match(line) and not IMAGE.match(line)]
    return "\n".join(kept).rstrip("\n") + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--format", choices=("man", "text", "markdown"), required=True)
    parser.add_argument("--platform", choices=("linux", "windows"), required=True)
    parser.add_argument("--define", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("--crlf", action="store_true", help="end lines with CR LF, for Notepad")
    parser.add_argument("source")
    parser.add_argument("output")
    arguments = parser.parse_args()
    defines = dict(definition.split("=", 1) for definition in arguments.define)

    lines = substitute(read_source(arguments.source, arguments.platform), defines)
    if arguments.format == "markdown":
        result = render_markdown(lines)
    elif arguments.format == "man":
        result = render_man(parse_blocks(lines), defines)
    else:
        result = render_text(parse_blocks(lines))
    with open(arguments.output, "w", encoding="utf-8", newline="\r\n" if arguments.crlf else "\n") as output:
        output.write(result)


if __name__ == "__main__":
    sys.exit(main())
